#include "platform/ui/vertex_array_guard.h"

#include <EGL/egl.h>
#include <GLES2/gl2ext.h>

#include <cstring>

namespace platform {
namespace {

PFNGLBINDVERTEXARRAYOESPROC gBind = nullptr;

}  // namespace

void VertexArrayGuard::lookUp() {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    gBind = nullptr;
    if (extensions && std::strstr(extensions, "GL_OES_vertex_array_object")) {
        gBind = reinterpret_cast<PFNGLBINDVERTEXARRAYOESPROC>(
            eglGetProcAddress("glBindVertexArrayOES"));
    }
}

VertexArrayGuard::VertexArrayGuard() {
    if (!gBind) return;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &m_Saved);
    if (m_Saved != 0) gBind(0);
}

VertexArrayGuard::~VertexArrayGuard() {
    if (gBind && m_Saved != 0) gBind(static_cast<GLuint>(m_Saved));
}

}  // namespace platform
