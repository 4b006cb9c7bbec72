/*
 * Flattens the GL state that the drawing code may change into one vector of integers, so that
 * tests can compare before and after with a plain ==. Values are appended in a fixed order, so
 * equal positions mean the same state and a mismatch can be traced back to its query. It only
 * reads, and it needs a current context.
 */
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "vyr/gl/caps.h"

namespace test {

// Every GL state that the engine's guards may touch, as numbers: equal snapshots mean that
// nothing was left changed.
inline std::vector<GLint> GlStateSnapshot() {
    std::vector<GLint> state;
    for (const GLenum capability :
         {GL_DEPTH_TEST, GL_BLEND, GL_SCISSOR_TEST, GL_CULL_FACE, GL_STENCIL_TEST}) {
        state.push_back(glIsEnabled(capability));
    }
    // Stencil state exists separately for front and back faces, so both are read. The 2D texture
    // binding belongs to the active unit, which is why the unit is recorded along with it.
    const GLenum integers[] = {GL_DEPTH_FUNC,
                               GL_BLEND_SRC_RGB,
                               GL_BLEND_DST_RGB,
                               GL_BLEND_SRC_ALPHA,
                               GL_BLEND_DST_ALPHA,
                               GL_CULL_FACE_MODE,
                               GL_FRONT_FACE,
                               GL_STENCIL_FUNC,
                               GL_STENCIL_REF,
                               GL_STENCIL_VALUE_MASK,
                               GL_STENCIL_FAIL,
                               GL_STENCIL_PASS_DEPTH_FAIL,
                               GL_STENCIL_PASS_DEPTH_PASS,
                               GL_STENCIL_WRITEMASK,
                               GL_STENCIL_BACK_FUNC,
                               GL_STENCIL_BACK_REF,
                               GL_STENCIL_BACK_WRITEMASK,
                               GL_FRAMEBUFFER_BINDING,
                               GL_CURRENT_PROGRAM,
                               GL_ACTIVE_TEXTURE,
                               GL_TEXTURE_BINDING_2D,
                               GL_ARRAY_BUFFER_BINDING,
                               GL_ELEMENT_ARRAY_BUFFER_BINDING,
                               GL_UNPACK_ALIGNMENT};
    for (const GLenum parameter : integers) {
        GLint value = 0;
        glGetIntegerv(parameter, &value);
        state.push_back(value);
    }
    // These two queries write four integers, so they cannot share the single-value loop above.
    for (const GLenum parameter : {GL_SCISSOR_BOX, GL_VIEWPORT}) {
        GLint box[4] = {};
        glGetIntegerv(parameter, box);
        state.insert(state.end(), box, box + 4);
    }
    GLboolean masks[5] = {};
    glGetBooleanv(GL_COLOR_WRITEMASK, masks);
    // The colour mask fills the first four entries and the depth mask goes into the fifth.
    glGetBooleanv(GL_DEPTH_WRITEMASK, masks + 4);
    state.insert(state.end(), masks, masks + 5);
    GLfloat clear[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // Scaled to thousandths to fit the integer vector: 0.25 becomes 250.
    for (const GLfloat c : clear) state.push_back(static_cast<GLint>(c * 1000));
    // The two arrays that the texture quads draw from.
    for (const GLuint location : {0u, 3u}) {
        for (const GLenum parameter : {GL_VERTEX_ATTRIB_ARRAY_ENABLED, GL_VERTEX_ATTRIB_ARRAY_SIZE,
                                       GL_VERTEX_ATTRIB_ARRAY_TYPE, GL_VERTEX_ATTRIB_ARRAY_STRIDE,
                                       GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING}) {
            GLint value = 0;
            glGetVertexAttribiv(location, parameter, &value);
            state.push_back(value);
        }
        // The pointer has its own query function. It holds a byte offset when the array reads from
        // a buffer and a client address otherwise.
        void* pointer = nullptr;
        glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        const auto address = reinterpret_cast<uintptr_t>(pointer);
        // A 64-bit address does not fit one GLint, so the low 31 bits and the next ones are stored
        // separately. An offset of 8 gives 8 and 0.
        state.push_back(static_cast<GLint>(address & 0x7FFFFFFF));
        state.push_back(static_cast<GLint>(address >> 31));
    }
    // Goes through the engine's wrapper, which returns 0 where vertex-array objects are turned
    // off, rather than querying an enum the driver may not know.
    state.push_back(static_cast<GLint>(vyr::gl::BoundVertexArray()));
    return state;
}

}  // namespace test
