#pragma once

#include <GLES2/gl2.h>

#include <utility>

namespace platform {

// A move-only owner of one GL name; 0 is the empty state. After the GL context was lost the
// name means nothing: abandon() forgets it without a GL call, so that a name the new context
// hands out again is never deleted by mistake.
template <void (*Delete)(GLuint)>
class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : m_Name(name) {}
    ~GlName() { reset(); }

    GlName(GlName&& other) noexcept : m_Name(std::exchange(other.m_Name, 0)) {}
    GlName& operator=(GlName&& other) noexcept {
        if (this != &other) {
            reset();
            m_Name = std::exchange(other.m_Name, 0);
        }
        return *this;
    }
    GlName(const GlName&) = delete;
    GlName& operator=(const GlName&) = delete;

    GLuint get() const { return m_Name; }
    explicit operator bool() const { return m_Name != 0; }
    void reset() {
        if (m_Name != 0) Delete(m_Name);
        m_Name = 0;
    }
    void abandon() { m_Name = 0; }

private:
    GLuint m_Name = 0;
};

namespace gl_delete {
inline void texture(GLuint name) {
    glDeleteTextures(1, &name);
}
inline void buffer(GLuint name) {
    glDeleteBuffers(1, &name);
}
inline void program(GLuint name) {
    glDeleteProgram(name);
}
inline void shader(GLuint name) {
    glDeleteShader(name);
}
}  // namespace gl_delete

using GlTexture = GlName<gl_delete::texture>;
using GlBuffer = GlName<gl_delete::buffer>;
using GlProgram = GlName<gl_delete::program>;
using GlShader = GlName<gl_delete::shader>;

}  // namespace platform
