#pragma once

#include <GLES2/gl2.h>

namespace platform {

// The 3D engine may use vertex-array objects. While one is bound, the 2D layer's attribute
// set-up would be written into it; this unbinds it for the guard's life and binds it back.
class VertexArrayGuard {
public:
    VertexArrayGuard();
    ~VertexArrayGuard();
    VertexArrayGuard(const VertexArrayGuard&) = delete;
    VertexArrayGuard& operator=(const VertexArrayGuard&) = delete;

    // Looks the extension's functions up in the current context; again after a lost one.
    static void lookUp();

private:
    GLint m_Saved = 0;
};

}  // namespace platform
