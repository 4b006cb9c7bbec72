#pragma once

#include <cstdint>

#include "vyr/context/texture_unit.h"
#include "vyr/gl/texture_prep.h"

namespace vyr {

// Decodes an image held in memory by the unit's FileType (BMP, JPEG, TGA or PNG; DDS and
// unknown types are refused) and makes the unit's GLTex from it: directly, mipmapped, when both
// sides are powers of two below 512, else through the resizing upload, which gives 0 for an
// image the device cannot hold. A height image (bNormalMap) becomes its normal map first. Grey
// with alpha is uploaded as luminance and alpha. False, with GLTex untouched, when nothing could
// be decoded. The GL state it uses is put back.
bool LoadTextureFromMem(const uint8_t* data, int32_t length, TEX_UNIT& unit,
                        const TexPixelProgram& texPixel);

}  // namespace vyr
