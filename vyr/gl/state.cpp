/*
 * Implements the state guards: constructors query GL for the current values and then change them,
 * destructors write the saved values back. Nothing is cached between guards, so nested guards on
 * the same state work as long as they end in reverse order, which block scope ensures. Some GL
 * state belongs to another binding (a texture to its unit, an attribute to its vertex-array
 * object), and there the order of calls inside a guard, or of the guards themselves, matters.
 */
#include "vyr/gl/state.h"

#include "vyr/gl/caps.h"

namespace vyr::gl {
namespace {

// For parameters with a single value; a box or a mask with four values would write past the
// integer, so those guards query into arrays instead.
GLint GetInteger(GLenum parameter) {
    GLint value = 0;
    glGetIntegerv(parameter, &value);
    return value;
}

void SetCapability(GLenum capability, bool enable) {
    if (enable) {
        glEnable(capability);
    } else {
        glDisable(capability);
    }
}

}  // namespace

// The old state is read in the initialiser list, before the body changes it. ScopedDepthTest and
// ScopedScissorTest inherit this pair and add nothing to it.
ScopedCapability::ScopedCapability(GLenum capability, bool enable)
    : m_Capability(capability), m_Saved(glIsEnabled(capability) == GL_TRUE) {
    SetCapability(capability, enable);
}

ScopedCapability::~ScopedCapability() {
    SetCapability(m_Capability, m_Saved);
}

ScopedDepthWrite::ScopedDepthWrite(bool write) {
    glGetBooleanv(GL_DEPTH_WRITEMASK, &m_Saved);
    glDepthMask(write ? GL_TRUE : GL_FALSE);
}

ScopedDepthWrite::~ScopedDepthWrite() {
    glDepthMask(m_Saved);
}

ScopedDepthFunc::ScopedDepthFunc(GLenum function) : m_Saved(GetInteger(GL_DEPTH_FUNC)) {
    glDepthFunc(function);
}

ScopedDepthFunc::~ScopedDepthFunc() {
    glDepthFunc(static_cast<GLenum>(m_Saved));
}

// The factors are saved even while blending is off, because code inside the scope may set them.
// RGB and alpha have separate factors in ES 2.0, hence four values.
void ScopedBlend::Save() {
    m_SavedEnabled = glIsEnabled(GL_BLEND) == GL_TRUE;
    m_SavedFactors = {GetInteger(GL_BLEND_SRC_RGB), GetInteger(GL_BLEND_DST_RGB),
                      GetInteger(GL_BLEND_SRC_ALPHA), GetInteger(GL_BLEND_DST_ALPHA)};
}

ScopedBlend::ScopedBlend(GLenum source, GLenum destination) {
    Save();
    glEnable(GL_BLEND);
    // Sets the same pair for RGB and alpha. A host that used different pairs still gets both back,
    // since the destructor restores through glBlendFuncSeparate.
    glBlendFunc(source, destination);
}

// Keeps the current factors, so with enable true the caller draws with whatever was set before.
ScopedBlend::ScopedBlend(bool enable) {
    Save();
    SetCapability(GL_BLEND, enable);
}

ScopedBlend::~ScopedBlend() {
    glBlendFuncSeparate(
        static_cast<GLenum>(m_SavedFactors[0]), static_cast<GLenum>(m_SavedFactors[1]),
        static_cast<GLenum>(m_SavedFactors[2]), static_cast<GLenum>(m_SavedFactors[3]));
    SetCapability(GL_BLEND, m_SavedEnabled);
}

ScopedCull::ScopedCull(bool enable, GLenum face)
    : m_SavedEnabled(glIsEnabled(GL_CULL_FACE) == GL_TRUE),
      m_SavedFace(GetInteger(GL_CULL_FACE_MODE)) {
    // The face is set even when culling is being turned off; that has no effect on drawing, and
    // the destructor restores it in either case.
    glCullFace(face);
    SetCapability(GL_CULL_FACE, enable);
}

ScopedCull::~ScopedCull() {
    glCullFace(static_cast<GLenum>(m_SavedFace));
    SetCapability(GL_CULL_FACE, m_SavedEnabled);
}

ScopedFrontFace::ScopedFrontFace(GLenum winding) : m_Saved(GetInteger(GL_FRONT_FACE)) {
    glFrontFace(winding);
}

ScopedFrontFace::~ScopedFrontFace() {
    glFrontFace(static_cast<GLenum>(m_Saved));
}

// Front and back are saved separately because the host may have set them differently, while the
// setters below change both at once. The function, operations and masks stay as they were until a
// setter is called.
ScopedStencil::ScopedStencil(bool enable)
    : m_SavedEnabled(glIsEnabled(GL_STENCIL_TEST) == GL_TRUE) {
    m_Front = {GetInteger(GL_STENCIL_FUNC),
               GetInteger(GL_STENCIL_REF),
               GetInteger(GL_STENCIL_VALUE_MASK),
               GetInteger(GL_STENCIL_FAIL),
               GetInteger(GL_STENCIL_PASS_DEPTH_FAIL),
               GetInteger(GL_STENCIL_PASS_DEPTH_PASS),
               GetInteger(GL_STENCIL_WRITEMASK)};
    m_Back = {GetInteger(GL_STENCIL_BACK_FUNC),
              GetInteger(GL_STENCIL_BACK_REF),
              GetInteger(GL_STENCIL_BACK_VALUE_MASK),
              GetInteger(GL_STENCIL_BACK_FAIL),
              GetInteger(GL_STENCIL_BACK_PASS_DEPTH_FAIL),
              GetInteger(GL_STENCIL_BACK_PASS_DEPTH_PASS),
              GetInteger(GL_STENCIL_BACK_WRITEMASK)};
    SetCapability(GL_STENCIL_TEST, enable);
}

ScopedStencil::~ScopedStencil() {
    // Masks were read as signed integers; the cast gives the bits back, so -1 becomes 0xFFFFFFFF.
    const auto restore = [](GLenum face, const Face& saved) {
        glStencilFuncSeparate(face, static_cast<GLenum>(saved.function), saved.reference,
                              static_cast<GLuint>(saved.valueMask));
        glStencilOpSeparate(face, static_cast<GLenum>(saved.fail),
                            static_cast<GLenum>(saved.depthFail), static_cast<GLenum>(saved.pass));
        glStencilMaskSeparate(face, static_cast<GLuint>(saved.writeMask));
    };
    restore(GL_FRONT, m_Front);
    restore(GL_BACK, m_Back);
    SetCapability(GL_STENCIL_TEST, m_SavedEnabled);
}

// The setters save nothing themselves, as the constructor already holds the old values. They
// return the guard so that calls can be chained.
ScopedStencil& ScopedStencil::Func(GLenum function, GLint reference, GLuint mask) {
    glStencilFunc(function, reference, mask);
    return *this;
}

ScopedStencil& ScopedStencil::Op(GLenum stencilFail, GLenum depthFail, GLenum pass) {
    glStencilOp(stencilFail, depthFail, pass);
    return *this;
}

// The write mask also limits glClear on the stencil buffer, whether or not the stencil test is on.
ScopedStencil& ScopedStencil::WriteMask(GLuint mask) {
    glStencilMask(mask);
    return *this;
}

ScopedScissor::ScopedScissor(GLint x, GLint y, GLsizei width, GLsizei height)
    : m_SavedEnabled(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
    glGetIntegerv(GL_SCISSOR_BOX, m_SavedBox.data());
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, width, height);
}

// Leaves the box as it is but saves it too, so a glScissor call inside the scope is undone as
// well.
ScopedScissor::ScopedScissor(bool enable)
    : m_SavedEnabled(glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE) {
    glGetIntegerv(GL_SCISSOR_BOX, m_SavedBox.data());
    SetCapability(GL_SCISSOR_TEST, enable);
}

ScopedScissor::~ScopedScissor() {
    glScissor(m_SavedBox[0], m_SavedBox[1], m_SavedBox[2], m_SavedBox[3]);
    SetCapability(GL_SCISSOR_TEST, m_SavedEnabled);
}

// The mask applies to glClear as well as to drawing, so a full clear needs all four channels on.
ScopedColorMask::ScopedColorMask(bool red, bool green, bool blue, bool alpha) {
    glGetBooleanv(GL_COLOR_WRITEMASK, m_Saved.data());
    glColorMask(red ? GL_TRUE : GL_FALSE, green ? GL_TRUE : GL_FALSE, blue ? GL_TRUE : GL_FALSE,
                alpha ? GL_TRUE : GL_FALSE);
}

ScopedColorMask::~ScopedColorMask() {
    glColorMask(m_Saved[0], m_Saved[1], m_Saved[2], m_Saved[3]);
}

// The viewport is context state and does not follow the framebuffer binding, so a pass that
// switches to a target of another size needs this guard beside ScopedFramebuffer.
ScopedViewport::ScopedViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
    glGetIntegerv(GL_VIEWPORT, m_Saved.data());
    glViewport(x, y, width, height);
}

ScopedViewport::~ScopedViewport() {
    glViewport(m_Saved[0], m_Saved[1], m_Saved[2], m_Saved[3]);
}

ScopedClearColor::ScopedClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) {
    glGetFloatv(GL_COLOR_CLEAR_VALUE, m_Saved.data());
    glClearColor(red, green, blue, alpha);
}

ScopedClearColor::~ScopedClearColor() {
    glClearColor(m_Saved[0], m_Saved[1], m_Saved[2], m_Saved[3]);
}

ScopedFramebuffer::ScopedFramebuffer(GLuint framebuffer)
    : m_Saved(GetInteger(GL_FRAMEBUFFER_BINDING)) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

ScopedFramebuffer::~ScopedFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_Saved));
}

ScopedProgram::ScopedProgram(GLuint program) : m_Saved(GetInteger(GL_CURRENT_PROGRAM)) {
    glUseProgram(program);
}

ScopedProgram::~ScopedProgram() {
    glUseProgram(static_cast<GLuint>(m_Saved));
}

// GL_TEXTURE_BINDING_2D reports the active unit, so the unit is switched before the binding is
// read; read in the initialiser list, it would be the old unit's texture. With unit 3 active and
// texture 7 on unit 0, a guard for unit 0 saves unit 3 and texture 7.
ScopedTexture2D::ScopedTexture2D(GLenum unit, GLuint texture)
    : m_SavedUnit(GetInteger(GL_ACTIVE_TEXTURE)), m_Unit(unit) {
    glActiveTexture(unit);
    m_SavedTexture = GetInteger(GL_TEXTURE_BINDING_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
}

ScopedTexture2D::~ScopedTexture2D() {
    // Code inside the scope may have activated another unit, so the guarded one is selected again
    // before its texture is bound back.
    glActiveTexture(m_Unit);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(m_SavedTexture));
    glActiveTexture(static_cast<GLenum>(m_SavedUnit));
}

// Any target other than GL_ELEMENT_ARRAY_BUFFER is saved as the array buffer. The element binding
// belongs to the bound vertex-array object, so a ScopedVertexArray used with it should enclose
// this guard.
ScopedBuffer::ScopedBuffer(GLenum target, GLuint buffer)
    : m_Target(target),
      m_Saved(GetInteger(target == GL_ELEMENT_ARRAY_BUFFER ? GL_ELEMENT_ARRAY_BUFFER_BINDING
                                                           : GL_ARRAY_BUFFER_BINDING)) {
    glBindBuffer(target, buffer);
}

ScopedBuffer::~ScopedBuffer() {
    glBindBuffer(m_Target, static_cast<GLuint>(m_Saved));
}

ScopedVertexArray::ScopedVertexArray(GLuint vertexArray) : m_Saved(BoundVertexArray()) {
    BindVertexArray(vertexArray);
}

ScopedVertexArray::~ScopedVertexArray() {
    BindVertexArray(m_Saved);
}

// Reads but changes nothing; the caller then sets the attribute freely. These values belong to the
// bound vertex-array object, so the same one must be bound when the guard ends.
ScopedAttribArray::ScopedAttribArray(GLuint location) : m_Location(location) {
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &m_Enabled);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_SIZE, &m_Size);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_TYPE, &m_Type);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_NORMALIZED, &m_Normalized);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_STRIDE, &m_Stride);
    glGetVertexAttribiv(location, GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &m_Buffer);
    glGetVertexAttribPointerv(location, GL_VERTEX_ATTRIB_ARRAY_POINTER, &m_Pointer);
}

ScopedAttribArray::~ScopedAttribArray() {
    // The pointer is an offset into the buffer it was set with, or client memory without one.
    const ScopedBuffer buffer(GL_ARRAY_BUFFER, static_cast<GLuint>(m_Buffer));
    // This call records the buffer bound to GL_ARRAY_BUFFER at that moment, so the saved buffer is
    // bound first. The local guard then puts back the array buffer that was current before.
    glVertexAttribPointer(m_Location, m_Size, static_cast<GLenum>(m_Type),
                          m_Normalized != 0 ? GL_TRUE : GL_FALSE, m_Stride, m_Pointer);
    if (m_Enabled != 0) {
        glEnableVertexAttribArray(m_Location);
    } else {
        glDisableVertexAttribArray(m_Location);
    }
}

ScopedPixelStore::ScopedPixelStore(GLenum parameter, GLint value)
    : m_Parameter(parameter), m_Saved(GetInteger(parameter)) {
    glPixelStorei(parameter, value);
}

ScopedPixelStore::~ScopedPixelStore() {
    glPixelStorei(m_Parameter, m_Saved);
}

}  // namespace vyr::gl
