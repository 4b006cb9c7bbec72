/*
 * Gathers waters and the nodes above or under them by name, and joins the two in ProcessWater.
 * Since names are matched only there, waters and nodes can be added in any order, as long as
 * ProcessWater runs after them.
 */
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/types/water.h"

namespace vyr {

namespace {

// Files the node under every name of the comma-separated text, each name as it stands.
void FileUnderNames(std::vector<WATER_NODE_INFO>& list, CVYRNode* node, std::string names) {
    // "a,b" files the node under "a" and "b", and "a," under "a" alone. A leading comma files it
    // under an empty name first, and an empty text files nothing.
    while (!names.empty()) {
        std::string name;
        if (const size_t comma = names.find(','); comma != std::string::npos) {
            name = names.substr(0, comma);
            names.erase(0, comma + 1);
        } else {
            // Takes the last name and empties the text, which ends the loop.
            name = std::exchange(names, std::string());
        }
        bool filed = false;
        for (WATER_NODE_INFO& entry : list) {
            if (entry.WaterName == name) {
                entry.Nodes.push_back(node);
                filed = true;
            }
        }
        // The first node under a name creates its entry; later ones join it. A name repeated in
        // the text adds the node again.
        if (!filed) {
            list.push_back(WATER_NODE_INFO{name, {node}});
        }
    }
}

// Nodes whose name matches no water, or a water with a null pointer, are passed over silently.
template <class Add>
void HandOver(const std::vector<WATER_INFO>& waters, const std::vector<WATER_NODE_INFO>& list,
              const Add& add) {
    for (const WATER_NODE_INFO& entry : list) {
        const auto water =
            std::find_if(waters.begin(), waters.end(),
                         [&entry](const WATER_INFO& info) { return info.Name == entry.WaterName; });
        if (water == waters.end() || water->pWater == nullptr) {
            continue;
        }
        for (CVYRNode* node : entry.Nodes) {
            add(*water->pWater, node);
        }
    }
}

}  // namespace

bool CVYR::AddToWaterList(CVYRWater* water, std::string name) {
    // Names must be unique because HandOver stops at the first match. The water registered first
    // keeps the name, and the later one is not added.
    if (std::any_of(m_WaterList.begin(), m_WaterList.end(),
                    [&name](const WATER_INFO& info) { return info.Name == name; })) {
        std::printf(
            "VYR ErrMsg: CVYR->AddToWaterList() => Different water node has the same property "
            "value.\n");
        return false;
    }
    m_WaterList.push_back(WATER_INFO{std::move(name), water});
    return true;
}

bool CVYR::AddToAboveWaterList(CVYRNode* node, std::string names) {
    FileUnderNames(m_AboveWaterList, node, std::move(names));
    return true;
}

bool CVYR::AddToUnderWaterList(CVYRNode* node, std::string names) {
    FileUnderNames(m_UnderWaterList, node, std::move(names));
    return true;
}

// The lists stay filled, so another call hands every matched node over again.
bool CVYR::ProcessWater() {
    HandOver(m_WaterList, m_AboveWaterList,
             [](CVYRWater& water, CVYRNode* node) { water.AddAboveWaterObj(node); });
    HandOver(m_WaterList, m_UnderWaterList,
             [](CVYRWater& water, CVYRNode* node) { water.AddUnderWaterObj(node); });
    return true;
}

}  // namespace vyr
