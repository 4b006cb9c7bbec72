#pragma once

#include <GLES2/gl2.h>

#include <utility>

#include "vyr/gl/caps.h"

namespace vyr::gl {

// A move-only owner of one GL object name. The empty owner holds 0 and deletes nothing. Owners
// belong to the GL thread and to the context that made their names: after that context is lost
// the names mean nothing, and Abandon() forgets them without deleting whatever the new context
// gave the same numbers to.
template <class Traits>
class Object {
public:
    Object() = default;
    // Takes over a name made elsewhere.
    explicit Object(GLuint name) : m_Name(name) {}
    ~Object() { Reset(); }

    Object(Object&& other) noexcept : m_Name(std::exchange(other.m_Name, 0)) {}
    Object& operator=(Object&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.m_Name, 0));
        return *this;
    }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Makes a new object; the owner is empty when GL gives none.
    template <class... Arguments>
    static Object Create(Arguments... arguments) {
        return Object(Traits::Create(arguments...));
    }

    GLuint Get() const { return m_Name; }
    explicit operator bool() const { return m_Name != 0; }

    // Deletes the object held and takes the given name (0: becomes empty).
    void Reset(GLuint name = 0) {
        if (m_Name != 0) Traits::Delete(m_Name);
        m_Name = name;
    }
    // Hands the name over; the owner becomes empty.
    [[nodiscard]] GLuint Release() { return std::exchange(m_Name, 0); }
    // Forgets a name whose context is gone.
    void Abandon() { m_Name = 0; }

private:
    GLuint m_Name = 0;
};

namespace traits {

struct Buffer {
    static GLuint Create() {
        GLuint name = 0;
        glGenBuffers(1, &name);
        return name;
    }
    static void Delete(GLuint name) { glDeleteBuffers(1, &name); }
};

struct Texture {
    static GLuint Create() {
        GLuint name = 0;
        glGenTextures(1, &name);
        return name;
    }
    static void Delete(GLuint name) { glDeleteTextures(1, &name); }
};

struct Framebuffer {
    static GLuint Create() {
        GLuint name = 0;
        glGenFramebuffers(1, &name);
        return name;
    }
    static void Delete(GLuint name) { glDeleteFramebuffers(1, &name); }
};

struct Renderbuffer {
    static GLuint Create() {
        GLuint name = 0;
        glGenRenderbuffers(1, &name);
        return name;
    }
    static void Delete(GLuint name) { glDeleteRenderbuffers(1, &name); }
};

struct Shader {
    // type: GL_VERTEX_SHADER or GL_FRAGMENT_SHADER.
    static GLuint Create(GLenum type) { return glCreateShader(type); }
    static void Delete(GLuint name) { glDeleteShader(name); }
};

struct Program {
    static GLuint Create() { return glCreateProgram(); }
    static void Delete(GLuint name) { glDeleteProgram(name); }
};

// Only where the device has vertex-array objects (Caps().vertexArrayObjects); else empty.
struct VertexArray {
    static GLuint Create() { return GenVertexArray(); }
    static void Delete(GLuint name) { DeleteVertexArray(name); }
};

}  // namespace traits

using Buffer = Object<traits::Buffer>;
using Texture = Object<traits::Texture>;
using Framebuffer = Object<traits::Framebuffer>;
using Renderbuffer = Object<traits::Renderbuffer>;
using Shader = Object<traits::Shader>;
using Program = Object<traits::Program>;
using VertexArray = Object<traits::VertexArray>;

}  // namespace vyr::gl
