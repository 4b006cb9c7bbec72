#pragma once

#include <cstdint>
#include <limits>
#include <optional>

namespace vyr {

// The counters that hand out the IDs of new units: nodes, geometry units, textures and the
// temporary sound copies. Scene files set the first three to any value they hold, so every
// handing out goes through here and stops at the end of the range.
//
// An ID handed out is a non-negative int32 below kIDLimit: it fits the int32 fields in which files
// and the merge tables keep IDs (where a negative value names nothing), and the counter after it
// still fits too. A counter at the limit or beyond hands out nothing more; so does a negative one,
// which `CVYR::VerifyID` reports as damage. Either way the counter keeps its value.
inline constexpr int32_t kIDLimit = std::numeric_limits<int32_t>::max();

// The ID of a node made while no node ID was left. No counter hands it out; such a node joins no
// scene.
inline constexpr uint32_t kNoNodeID = std::numeric_limits<uint32_t>::max();

enum class IDKind { Geometry, Texture, SoundCopy };

// The counter's value, after which it counts one up; nothing at the limit or below 0, with a
// message naming the kind and the caller, so that the caller refuses its new unit.
std::optional<int32_t> VYR_TakeID(int32_t& counter, IDKind kind, const char* caller);
// Whether VYR_TakeID would hand out an ID, with its message when not: for a caller that takes the
// ID only once the unit stands, so that a refused unit uses up none.
bool VYR_CanTakeID(int32_t counter, IDKind kind, const char* caller);

// The next node ID from the node counter, or kNoNodeID without a message: a node made during a
// replacing load takes its ID from the file, so the refusal is told where a node joins a scene.
uint32_t VYR_TakeNodeID(uint32_t& counter);

// Moves the node counter past an ID that a file gave a node; a stored ID at or beyond the limit
// leaves none to hand out.
void VYR_ReserveNodeID(uint32_t& counter, uint32_t id);

// The message of a node refused for want of an ID.
void VYR_ReportNoNodeID(const char* caller);

}  // namespace vyr
