#pragma once

#include <GLES2/gl2.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "vyr/context/enums.h"
#include "vyr/gl/objects.h"

namespace vyr {

// The uniform locations of one program, by uniform ID. A slot holds kNotLookedUp until the first
// use asks GL; a uniform the program lacks is then cached as -1, so GL is asked once for it too.
struct UNI_TABLE {
    static constexpr GLint kNotLookedUp = -2;

    UNI_TABLE() { Locations.fill(kNotLookedUp); }

    std::array<GLint, kUniformTableSize> Locations;
};

// The programs of one build, in the order in which they linked: a program's index is its place
// here. A program that failed to link is absent, and the programs after it move down; Find tells
// where a program stands in this build, so that a renderer can skip what did not link.
class ProgramSet {
public:
    ProgramSet() { m_IndexOfSlot.fill(-1); }

    // Takes over a linked program and gives it the next index.
    int32_t Append(ProgramSlot slot, gl::Program program);
    // Deletes every program.
    void Clear();
    // Forgets every program without deleting it: the GL context that held them is gone.
    void Abandon();

    int32_t Size() const { return static_cast<int32_t>(m_Programs.size()); }
    // The index of the program in this build; -1 when it did not link. One array read.
    int32_t Find(ProgramSlot slot) const { return m_IndexOfSlot[static_cast<size_t>(slot)]; }
    // The index is one of this build and holds that program.
    bool Holds(int32_t index, ProgramSlot slot) const { return index >= 0 && index == Find(slot); }
    // The GL name at an index; 0 outside the list.
    GLuint Name(int32_t index) const;

    // Makes the program at an index current; false, with no GL call, outside the list.
    bool Use(int32_t index) const;
    // -1 for an index outside the list, an ID outside the table or a uniform the program lacks.
    GLint UniformLocation(int32_t index, int32_t uniformId);
    // How often GL was asked for a location since the set was built.
    int64_t LookupCount() const { return m_Lookups; }

private:
    struct Entry {
        gl::Program program;
        ProgramSlot slot;
        UNI_TABLE uniforms;
    };

    std::vector<Entry> m_Programs;
    std::array<int32_t, kProgramCount> m_IndexOfSlot{};
    int64_t m_Lookups = 0;
};

}  // namespace vyr
