#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "vyr/context/id_mapping.h"
#include "vyr/context/record_tags.h"

namespace vyr {

// What a pool section's reader needs of the scene load it belongs to.
struct PoolLoad {
    uint32_t fileVersion = kSceneFileVersion;  // the version word of the file being read
    bool merge = false;                        // the file joins the current scene
    // The next ID to hand out; a merge load gives each entry the next one.
    int32_t& nextID;
    // (file ID, new ID) of each entry of a merge load.
    std::vector<ID_MAPPING>& mapping;
    // Called after each entry is read (the load-progress report); may be empty.
    std::function<void()> onEntryRead;
};

// Save progress: the percentage reached, called after each entry written; may be empty.
using SaveProgress = std::function<void(int32_t percent)>;

}  // namespace vyr
