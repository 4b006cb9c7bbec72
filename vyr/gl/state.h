#pragma once

// State guards: each reads the GL state it is about to change, changes it, and puts back what it
// read when the scope ends, early returns included. GL thread only.

#include <GLES2/gl2.h>

#include <array>

namespace vyr::gl {

class [[nodiscard]] Guard {
public:
    Guard() = default;
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
};

// Turns one glEnable capability on or off.
class [[nodiscard]] ScopedCapability : Guard {
public:
    ScopedCapability(GLenum capability, bool enable);
    ~ScopedCapability();

private:
    GLenum m_Capability;
    bool m_Saved;
};

class [[nodiscard]] ScopedDepthTest : ScopedCapability {
public:
    explicit ScopedDepthTest(bool enable) : ScopedCapability(GL_DEPTH_TEST, enable) {}
};

class [[nodiscard]] ScopedScissorTest : ScopedCapability {
public:
    explicit ScopedScissorTest(bool enable) : ScopedCapability(GL_SCISSOR_TEST, enable) {}
};

class [[nodiscard]] ScopedDepthWrite : Guard {
public:
    explicit ScopedDepthWrite(bool write);
    ~ScopedDepthWrite();

private:
    GLboolean m_Saved = GL_TRUE;
};

class [[nodiscard]] ScopedDepthFunc : Guard {
public:
    explicit ScopedDepthFunc(GLenum function);
    ~ScopedDepthFunc();

private:
    GLint m_Saved = GL_LESS;
};

// Blending on with these factors, or off; the factors and the enable state come back.
class [[nodiscard]] ScopedBlend : Guard {
public:
    ScopedBlend(GLenum source, GLenum destination);
    explicit ScopedBlend(bool enable);
    ~ScopedBlend();

private:
    void Save();

    bool m_SavedEnabled = false;
    std::array<GLint, 4> m_SavedFactors{};  // source RGB, destination RGB, source A, dest A
};

// Face culling on (with the face to cull) or off; enable state and face come back.
class [[nodiscard]] ScopedCull : Guard {
public:
    explicit ScopedCull(bool enable, GLenum face = GL_BACK);
    ~ScopedCull();

private:
    bool m_SavedEnabled = false;
    GLint m_SavedFace = GL_BACK;
};

class [[nodiscard]] ScopedFrontFace : Guard {
public:
    explicit ScopedFrontFace(GLenum winding);
    ~ScopedFrontFace();

private:
    GLint m_Saved = GL_CCW;
};

// The stencil test and all its state (both faces): set what the pass needs through the setters.
class [[nodiscard]] ScopedStencil : Guard {
public:
    explicit ScopedStencil(bool enable);
    ~ScopedStencil();

    ScopedStencil& Func(GLenum function, GLint reference, GLuint mask);
    ScopedStencil& Op(GLenum stencilFail, GLenum depthFail, GLenum pass);
    ScopedStencil& WriteMask(GLuint mask);

private:
    struct Face {
        GLint function = GL_ALWAYS;
        GLint reference = 0;
        GLint valueMask = -1;
        GLint fail = GL_KEEP;
        GLint depthFail = GL_KEEP;
        GLint pass = GL_KEEP;
        GLint writeMask = -1;
    };
    bool m_SavedEnabled = false;
    Face m_Front;
    Face m_Back;
};

// The scissor test on with this box (window pixels, origin at the bottom left), or off.
class [[nodiscard]] ScopedScissor : Guard {
public:
    ScopedScissor(GLint x, GLint y, GLsizei width, GLsizei height);
    explicit ScopedScissor(bool enable);
    ~ScopedScissor();

private:
    bool m_SavedEnabled = false;
    std::array<GLint, 4> m_SavedBox{};
};

class [[nodiscard]] ScopedColorMask : Guard {
public:
    ScopedColorMask(bool red, bool green, bool blue, bool alpha);
    ~ScopedColorMask();

private:
    std::array<GLboolean, 4> m_Saved{GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
};

class [[nodiscard]] ScopedViewport : Guard {
public:
    ScopedViewport(GLint x, GLint y, GLsizei width, GLsizei height);
    ~ScopedViewport();

private:
    std::array<GLint, 4> m_Saved{};
};

class [[nodiscard]] ScopedClearColor : Guard {
public:
    ScopedClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
    ~ScopedClearColor();

private:
    std::array<GLfloat, 4> m_Saved{};
};

// Binds a framebuffer (0: the window's).
class [[nodiscard]] ScopedFramebuffer : Guard {
public:
    explicit ScopedFramebuffer(GLuint framebuffer);
    ~ScopedFramebuffer();

private:
    GLint m_Saved = 0;
};

class [[nodiscard]] ScopedProgram : Guard {
public:
    explicit ScopedProgram(GLuint program);
    ~ScopedProgram();

private:
    GLint m_Saved = 0;
};

// Makes a texture unit active and binds a 2D texture to it; the active unit and that unit's
// binding come back.
class [[nodiscard]] ScopedTexture2D : Guard {
public:
    ScopedTexture2D(GLenum unit, GLuint texture);
    ~ScopedTexture2D();

private:
    GLint m_SavedUnit = GL_TEXTURE0;
    GLint m_SavedTexture = 0;
    GLenum m_Unit;
};

// Binds GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER.
class [[nodiscard]] ScopedBuffer : Guard {
public:
    ScopedBuffer(GLenum target, GLuint buffer);
    ~ScopedBuffer();

private:
    GLenum m_Target;
    GLint m_Saved = 0;
};

// Binds a vertex-array object (0: client arrays); nothing without device support.
class [[nodiscard]] ScopedVertexArray : Guard {
public:
    explicit ScopedVertexArray(GLuint vertexArray);
    ~ScopedVertexArray();

private:
    GLuint m_Saved = 0;
};

// Keeps one vertex attribute array as it was: enable state, pointer and the buffer it reads.
class [[nodiscard]] ScopedAttribArray : Guard {
public:
    explicit ScopedAttribArray(GLuint location);
    ~ScopedAttribArray();

private:
    GLuint m_Location;
    GLint m_Enabled = 0;
    GLint m_Size = 4;
    GLint m_Type = GL_FLOAT;
    GLint m_Normalized = 0;
    GLint m_Stride = 0;
    GLint m_Buffer = 0;
    void* m_Pointer = nullptr;
};

class [[nodiscard]] ScopedPixelStore : Guard {
public:
    // GL_UNPACK_ALIGNMENT or GL_PACK_ALIGNMENT: 1, 2, 4 or 8.
    ScopedPixelStore(GLenum parameter, GLint value);
    ~ScopedPixelStore();

private:
    GLenum m_Parameter;
    GLint m_Saved = 4;
};

}  // namespace vyr::gl
