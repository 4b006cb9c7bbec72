#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

namespace vyr::gl {

// What the driver offers beyond plain OpenGL ES 2.0, in one place. The engine asks here instead
// of testing extension strings itself, and tests clear a flag to run a fallback.
struct DeviceCaps {
    // GL_OES_vertex_array_object, with its functions found at run time.
    bool vertexArrayObjects = false;
    // GL_OES_element_index_uint: 32-bit indices in glDrawElements.
    bool uintIndices = false;
    // GL_OES_packed_depth_stencil: one renderbuffer for depth 24 and stencil 8.
    bool packedDepthStencil = false;
    // GL_MAX_TEXTURE_SIZE, in texels per side.
    int32_t maxTextureSize = 64;
};

// The capabilities of the current GL context, all false until QueryDeviceCaps ran. GL thread.
const DeviceCaps& Caps();

// Reads the capabilities of the current context and looks up the extension functions. Run it
// once a context is current, and again for the context that replaces a lost one.
const DeviceCaps& QueryDeviceCaps();

// For tests: replaces the flags (a flag can only be cleared where the driver lacks it, since the
// functions behind it must exist). The next QueryDeviceCaps reads the driver again.
void SetDeviceCapsForTesting(const DeviceCaps& caps);

// Vertex-array objects through the extension's functions. Without support the calls do nothing
// and GenVertexArray gives 0.
GLuint GenVertexArray();
void DeleteVertexArray(GLuint name);
void BindVertexArray(GLuint name);
// The bound vertex-array object, 0 without support.
GLuint BoundVertexArray();

}  // namespace vyr::gl
