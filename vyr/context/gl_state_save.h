#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <vector>

namespace vyr {

// What SaveGLStates keeps of the host's GL state for RestoreGLStates: one level deep.
struct GL_STATE_SAVE {
    GLint Program = 0;
    GLint ArrayBuffer = 0;
    std::vector<bool> AttribEnabled;  // one per attribute location, refilled in place
    GLint ElementArrayBuffer = 0;
    GLint ActiveTexture = GL_TEXTURE0;
    GLint Texture2D = 0;  // on the active unit
    std::array<GLint, 4> Viewport{};
    std::array<GLfloat, 4> ClearColor{};
    std::array<GLint, 4> ScissorBox{};
    bool bScissorTest = false;
    GLint CullFaceMode = GL_BACK;
    bool bDepthTest = false;
    bool bBlend = false;
    GLint BlendSrc = GL_ONE;
    GLint BlendDst = GL_ZERO;
};

}  // namespace vyr
