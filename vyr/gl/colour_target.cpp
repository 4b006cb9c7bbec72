/*
 * Allocates level 0 with undefined contents and returns the owner once the guard has restored unit
 * 0's binding.
 */
#include "vyr/gl/colour_target.h"

#include "vyr/gl/state.h"

namespace vyr::gl {

Texture CreateColourTarget(GLsizei width, GLsizei height) {
    Texture texture = Texture::Create();
    if (!texture) return texture;
    const ScopedTexture2D bound(GL_TEXTURE0, texture.Get());
    // GL's default minification filter expects mipmaps; with level 0 alone the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    return texture;
}

}  // namespace vyr::gl
