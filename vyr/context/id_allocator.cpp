/*
 * Hands out IDs by counting up and refuses at the limit, leaving the counter as it was. Typed
 * units get a logged refusal, nodes the silent kNoNodeID.
 */
#include "vyr/context/id_allocator.h"

#include <algorithm>

#include "vyr/util/log.h"

namespace vyr {

namespace {

const char* KindName(IDKind kind) {
    switch (kind) {
        case IDKind::Geometry: return "geometry";
        case IDKind::Texture: return "texture";
        case IDKind::SoundCopy: return "sound copy";
    }
    return "unit";
}

}  // namespace

bool VYR_CanTakeID(int32_t counter, IDKind kind, const char* caller) {
    if (counter < 0) {
        VYR_LOG_ERR("VYR ErrMsg: %s => The next %s ID is negative (%d): the scene is damaged!",
                    caller, KindName(kind), counter);
        return false;
    }
    if (counter >= kIDLimit) {
        VYR_LOG_ERR("VYR ErrMsg: %s => No %s ID is left!", caller, KindName(kind));
        return false;
    }
    return true;
}

std::optional<int32_t> VYR_TakeID(int32_t& counter, IDKind kind, const char* caller) {
    if (!VYR_CanTakeID(counter, kind, caller)) return std::nullopt;
    // The last ID given is 2147483646; the counter then rests at 2147483647 without overflowing.
    return counter++;
}

uint32_t VYR_TakeNodeID(uint32_t& counter) {
    if (counter >= static_cast<uint32_t>(kIDLimit)) {
        return kNoNodeID;
    }
    return counter++;
}

void VYR_ReserveNodeID(uint32_t& counter, uint32_t id) {
    const uint32_t limit = static_cast<uint32_t>(kIDLimit);
    // Never moves the counter back: at 10, a stored 4 leaves 10 and a stored 20 gives 21. The
    // limit is tested first because 4294967295 + 1 would wrap to 0.
    counter = std::max(counter, id >= limit ? limit : id + 1);
}

void VYR_ReportNoNodeID(const char* caller) {
    VYR_LOG_ERR("VYR ErrMsg: %s => No node ID is left!", caller);
}

}  // namespace vyr
