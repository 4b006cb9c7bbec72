#pragma once

#include <GLES2/gl2.h>

#include <cstddef>

namespace test {

// The names of live GL objects of every kind in the current context. Names come from a counter
// that each new object advances, so the names below a fresh one cover every object there is.
inline size_t LiveGlNames() {
    size_t live = 0;
    const auto count = [&](GLuint below, GLboolean (*is)(GLuint)) {
        for (GLuint name = 1; name < below; ++name) live += is(name) == GL_TRUE ? 1 : 0;
    };
    GLuint probe = 0;
    glGenTextures(1, &probe);
    glBindTexture(GL_TEXTURE_2D, probe);
    count(probe, glIsTexture);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &probe);
    glGenBuffers(1, &probe);
    count(probe, glIsBuffer);
    glDeleteBuffers(1, &probe);
    glGenFramebuffers(1, &probe);
    count(probe, glIsFramebuffer);
    glDeleteFramebuffers(1, &probe);
    glGenRenderbuffers(1, &probe);
    count(probe, glIsRenderbuffer);
    glDeleteRenderbuffers(1, &probe);
    // Programs and shaders share one counter.
    probe = glCreateShader(GL_VERTEX_SHADER);
    for (GLuint name = 1; name < probe; ++name) {
        live += glIsProgram(name) == GL_TRUE || glIsShader(name) == GL_TRUE ? 1 : 0;
    }
    glDeleteShader(probe);
    return live;
}

}  // namespace test
