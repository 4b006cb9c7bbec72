/*
 * Keeps the linked programs in one list, with a slot-to-index table beside it and a cache of
 * uniform locations in each entry. Append fills the list and the table together, so an index stays
 * good until Clear or Abandon empties both.
 */
#include "vyr/context/program_set.h"

#include <utility>

namespace vyr {

int32_t ProgramSet::Append(ProgramSlot slot, gl::Program program) {
    const int32_t index = Size();
    m_Programs.push_back({std::move(program), slot, UNI_TABLE()});
    // A slot appended twice keeps both programs in the list, and the table points at the later
    // one.
    m_IndexOfSlot[static_cast<size_t>(slot)] = index;
    return index;
}

void ProgramSet::Clear() {
    m_Programs.clear();
    m_IndexOfSlot.fill(-1);
    m_Lookups = 0;
}

void ProgramSet::Abandon() {
    // The owners must let go of their names first, or the clearing below would delete them through
    // GL.
    for (Entry& entry : m_Programs) {
        entry.program.Abandon();
    }
    Clear();
}

GLuint ProgramSet::Name(int32_t index) const {
    if (index < 0 || index >= Size()) {
        return 0;
    }
    return m_Programs[static_cast<size_t>(index)].program.Get();
}

bool ProgramSet::Use(int32_t index) const {
    if (index < 0 || index >= Size()) {
        return false;
    }
    glUseProgram(m_Programs[static_cast<size_t>(index)].program.Get());
    return true;
}

GLint ProgramSet::UniformLocation(int32_t index, int32_t uniformId) {
    if (index < 0 || index >= Size() || uniformId < 0 || uniformId >= kUniformCount) {
        return -1;
    }
    Entry& entry = m_Programs[static_cast<size_t>(index)];
    GLint& slot = entry.uniforms.Locations[static_cast<size_t>(uniformId)];
    if (slot == UNI_TABLE::kNotLookedUp) {
        slot = glGetUniformLocation(entry.program.Get(),
                                    kUniformNames[static_cast<size_t>(uniformId)]);
        ++m_Lookups;
    }
    return slot;
}

}  // namespace vyr
