/*
 * Turns the bytes of an image file into a GL texture. The file type picks a decoder, the decoded
 * component count picks the GL format, and the size decides between a direct mipmapped upload and
 * the resizing one. A height image is swapped for its normal map in between, which changes buffer,
 * format and component count together. The caller fills in the unit's file type and normal-map
 * fields beforehand, and a GL context must be current.
 */
#include "vyr/context/texture_upload.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <new>
#include <vector>

#include "vyr/gl/objects.h"
#include "vyr/gl/state.h"
#include "vyr/image/decoded_image.h"
#include "vyr/image/decoders.h"
#include "vyr/util/gl_error.h"
#include "vyr/util/log.h"

namespace vyr {

namespace {

// Exclusive: a 256 x 256 image is uploaded directly, a 512 x 512 one goes through the resizing
// upload.
constexpr int32_t kDirectUploadLimit = 512;

using Decoder = int (*)(const uint8_t*, int32_t, uint8_t**, int32_t*, int32_t*, int32_t*);

// A null result means no decoder, which LoadTextureFromMem turns into false before it touches the
// data.
Decoder DecoderOf(TexFileType type) {
    switch (type) {
        case TexFileType::Bmp: return load_bmp;
        case TexFileType::Jpg: return load_jpeg;
        case TexFileType::Tga: return load_tga;
        case TexFileType::Png: return load_png;
        case TexFileType::Unknown:
            std::printf("CVYR:LoadTexture()-> Not support UNKNOWN file format.\n");
            return nullptr;
        case TexFileType::Dds:
            std::printf("CVYR:LoadTexture()-> Not support DDS file format for now.\n");
            return nullptr;
    }
    return nullptr;
}

GLenum FormatOf(int32_t components) {
    switch (components) {
        // A luminance texel is sampled as (L, L, L, 1), so shaders read a grey image like a
        // coloured one.
        case 1: return GL_LUMINANCE;
        case 2: return GL_LUMINANCE_ALPHA;
        case 3: return GL_RGB;
        case 4: return GL_RGBA;
        default: VYR_LOG("Bad number of jpg components\n"); return GL_RGB;
    }
}

GLuint UploadMipmapped(const uint8_t* pixels, int32_t width, int32_t height, GLenum format) {
    gl::Texture texture = gl::Texture::Create();
    const gl::ScopedTexture2D bound(GL_TEXTURE0, texture.Get());
    // Rows are packed: three-byte texels leave no row on a four-byte boundary.
    const gl::ScopedPixelStore alignment(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // OpenGL ES 2.0 wants the internal format to equal the pixel format, hence the same value
    // twice.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), width, height, 0, format,
                 GL_UNSIGNED_BYTE, pixels);
    // Has to follow the upload, since the smaller levels are computed from level 0. Without them
    // the minifying filter set above would leave the texture incomplete.
    glGenerateMipmap(GL_TEXTURE_2D);
    // Gives up ownership; otherwise the destructor would delete the texture on return.
    return texture.Release();
}

}  // namespace

bool LoadTextureFromMem(const uint8_t* data, int32_t length, TEX_UNIT& unit,
                        const TexPixelProgram& texPixel) {
    const Decoder decode = DecoderOf(unit.FileType);
    if (decode == nullptr || data == nullptr || length <= 0) return false;
    uint8_t* decoded = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t components = 0;
    if (decode(data, length, &decoded, &width, &height, &components) == 0 || decoded == nullptr) {
        return false;
    }
    // Owns the decoder's buffer from here on, so the later returns free it.
    ImagePixels pixels(decoded);
    GLenum format = FormatOf(components);

    std::vector<NORMAL_PIXEL> normals;
    const uint8_t* upload = pixels.get();
    if (unit.bNormalMap != 0) {
        try {
            // One element per pixel. The sides are widened before the multiplication so that the
            // product is not computed in 32-bit signed arithmetic.
            normals.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
        } catch (const std::bad_alloc&) {
            return false;
        }
        VYR_ComputeNormalMap(pixels.get(), components, normals.data(), width, height,
                             unit.NormalMapScale);
        // The decoded pixels are no longer needed and are freed before the upload. The upload
        // pointer still refers to them at this point, so it must be moved to the normals, which
        // live until the function returns.
        pixels.reset();
        upload = reinterpret_cast<const uint8_t*>(normals.data());
        format = GL_RGB;
        components = 3;
    }
    VYR_CHECK_GL_ERROR();

    if (width < kDirectUploadLimit && height < kDirectUploadLimit && IsPowerOf2(width) &&
        IsPowerOf2(height)) {
        unit.GLTex = UploadMipmapped(upload, width, height, format);
    } else {
        auto glFormat = static_cast<int32_t>(format);
        unit.GLTex = VYR_ResizingTex(upload, width, height, components, glFormat, texPixel);
    }
    VYR_CHECK_GL_ERROR();
    // True means that the image was decoded; GLTex may still be 0 after the resizing upload.
    return true;
}

}  // namespace vyr
