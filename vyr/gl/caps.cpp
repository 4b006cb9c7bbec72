/*
 * Records what the current GL context supports and wraps the vertex array extension behind calls
 * that do nothing, or return 0, without it. QueryDeviceCaps fills the shared g_Caps and
 * g_VertexArrays, on which all the wrappers depend, so it runs with a context current and again
 * for each new context. The references handed out alias g_Caps and show later changes.
 */
#include "vyr/gl/caps.h"

#include <EGL/egl.h>
#include <GLES2/gl2ext.h>

#include <cstring>
#include <string_view>

namespace vyr::gl {
namespace {

struct VertexArrayFunctions {
    PFNGLGENVERTEXARRAYSOESPROC gen = nullptr;
    PFNGLDELETEVERTEXARRAYSOESPROC remove = nullptr;
    PFNGLBINDVERTEXARRAYOESPROC bind = nullptr;

    bool Complete() const { return gen != nullptr && remove != nullptr && bind != nullptr; }
};

DeviceCaps g_Caps{.maxTextureSize = 0};
VertexArrayFunctions g_VertexArrays;

// Whole names only: "GL_OES_vertex_array_object" must not match a longer name that starts so.
bool HasExtension(std::string_view extensions, std::string_view name) {
    size_t at = 0;
    while ((at = extensions.find(name, at)) != std::string_view::npos) {
        const bool starts = at == 0 || extensions[at - 1] == ' ';
        const size_t end = at + name.size();
        if (starts && (end == extensions.size() || extensions[end] == ' ')) return true;
        // A rejected hit is skipped whole and the search goes on, since the exact name may still
        // follow a longer one.
        at = end;
    }
    return false;
}

template <class Function>
Function Lookup(const char* name) {
    return reinterpret_cast<Function>(eglGetProcAddress(name));
}

}  // namespace

const DeviceCaps& Caps() {
    return g_Caps;
}

const DeviceCaps& QueryDeviceCaps() {
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // glGetString returns null when it fails, and a string_view must not be built from a null
    // pointer.
    const std::string_view extensions = text != nullptr ? text : "";

    // A lost context may take its functions with it: look them up for every new one.
    g_VertexArrays = {};
    // The extension list decides, because eglGetProcAddress may return a non-null pointer even for
    // a function that the context does not support.
    if (HasExtension(extensions, "GL_OES_vertex_array_object")) {
        g_VertexArrays.gen = Lookup<PFNGLGENVERTEXARRAYSOESPROC>("glGenVertexArraysOES");
        g_VertexArrays.remove = Lookup<PFNGLDELETEVERTEXARRAYSOESPROC>("glDeleteVertexArraysOES");
        g_VertexArrays.bind = Lookup<PFNGLBINDVERTEXARRAYOESPROC>("glBindVertexArrayOES");
    }

    DeviceCaps caps;
    caps.vertexArrayObjects = g_VertexArrays.Complete();
    caps.uintIndices = HasExtension(extensions, "GL_OES_element_index_uint");
    caps.packedDepthStencil = HasExtension(extensions, "GL_OES_packed_depth_stencil");
    // Starts at 0 so that a failed query, which writes nothing, ends at the minimum below.
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    // ES 2.0 guarantees 64.
    caps.maxTextureSize = maxTextureSize >= 64 ? maxTextureSize : 64;
    g_Caps = caps;
    return g_Caps;
}

void SetDeviceCapsForTesting(const DeviceCaps& caps) {
    g_Caps = caps;
    // A test can switch vertex arrays off, but on only when all three pointers were found, since
    // the wrappers call them without a null check.
    g_Caps.vertexArrayObjects = caps.vertexArrayObjects && g_VertexArrays.Complete();
}

GLuint GenVertexArray() {
    GLuint name = 0;
    if (g_Caps.vertexArrayObjects) g_VertexArrays.gen(1, &name);
    return name;
}

void DeleteVertexArray(GLuint name) {
    if (g_Caps.vertexArrayObjects && name != 0) g_VertexArrays.remove(1, &name);
}

void BindVertexArray(GLuint name) {
    if (g_Caps.vertexArrayObjects) g_VertexArrays.bind(name);
}

GLuint BoundVertexArray() {
    // Without the extension the binding enum is unknown to ES 2.0, and the query would raise a GL
    // error.
    if (!g_Caps.vertexArrayObjects) return 0;
    GLint name = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING_OES, &name);
    return static_cast<GLuint>(name);
}

}  // namespace vyr::gl
