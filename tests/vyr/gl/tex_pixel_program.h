/*
 * Builds the texture-pixel program from its shader files and wraps it in the plain struct that the
 * engine's drawing functions take.
 */
#pragma once

#include <GLES2/gl2.h>

#include "tests/support/shader_files.h"
#include "vyr/gl/objects.h"
#include "vyr/gl/program.h"
#include "vyr/gl/texture_prep.h"

namespace test {

// The scene context's texture-pixel program, built from the packaged shader pair.
inline vyr::gl::Program BuildTexPixelProgram() {
    const vyr::gl::AttribBinding attributes[] = {{vyr::VertexAttrib::Position, "position"},
                                                 {vyr::VertexAttrib::TexCoord0, "texcoord0"}};
    return vyr::gl::BuildProgram(ReadShader("TexPixel.vsh"), ReadShader("TexPixel.fsh"),
                                 attributes);
}

// The struct carries just the program's name, so the owning Program has to outlive it.
inline vyr::TexPixelProgram TexPixel(const vyr::gl::Program& program, int maxTextureSize = 4096) {
    return {program.Get(), glGetUniformLocation(program.Get(), "base_tex"), maxTextureSize};
}

}  // namespace test
