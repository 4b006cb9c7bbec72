#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <string>

#include "vyr/image/tex_file_type.h"

namespace vyr {

// One texture of the context's texture pool: the GL texture made from an image and where the
// image's bytes lie in the texture temporary file, to rebuild the texture after a context loss
// and to write it into scene files. The pool deletes GLTex when the unit leaves it.
struct TEX_UNIT {
    int32_t ID = 0;
    int32_t RefCount = 0;
    std::string FileName;  // of the image file; its extension gives FileType
    GLuint GLTex = 0;
    uint32_t Reserved = 0;   // carried to and from scene files
    uint8_t bNormalMap = 0;  // the image is a height image, uploaded as its normal map
    float NormalMapScale = 0.0f;
    int32_t TmpFileOffset = 0;  // of the image's record in the temporary file; -1: not stored
    TexFileType FileType = TexFileType::Bmp;
};

// Deletes the unit's GL texture, when it has one, and forgets its name; the rest of the unit
// stays. Always true.
bool VYR_ReleaseTextureData(TEX_UNIT& unit);

// A specular lookup texture for one exponent.
struct SPECULAR_MAP_UNIT {
    float Exponent = 0.0f;
    GLuint Texture = 0;
};

}  // namespace vyr
