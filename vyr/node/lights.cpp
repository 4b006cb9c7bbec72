/*
 * Keeps the list of lights that act on a node's subtree, and with it the reverse link: each listed
 * light is told its users through AddUser and RemoveUser. Entries hold an ID and a cached registry
 * slot, so a light that no longer resolves can be detected and dropped. The editing calls for
 * single lights refuse to run while a scene file loads; ConnectNodeAndLight then sets up the
 * reverse links for the loaded entries. Changes are notified only when a light that is on was
 * involved.
 */
#include <algorithm>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/node/node.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"

namespace vyr {

void CVYRNode::PruneLightList() {
    std::erase_if(m_LightList,
                  [](NODE_INFO& entry) { return VYR_GetSafeNodePtr(entry) == nullptr; });
}

bool CVYRNode::AddLight(CVYRLight* light) {
    if (light == nullptr) {
        return false;
    }
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->AddLight() => Could not call this function when loading a "
            "scene graph file!\n");
        return false;
    }
    if (dynamic_cast<CVYRLight*>(this) != nullptr) {
        VYR_OutputErrMsg(
            "VYR WarnMsg: CVYRNode->AddLight() => Can't add a light into another light node!\n");
        return false;
    }
    // Runs before the duplicate test, so stale entries go even when the light is then refused.
    PruneLightList();
    const uint32_t id = light->GetID();
    // Every remaining entry resolves, with its cached slot refreshed.
    if (std::any_of(m_LightList.begin(), m_LightList.end(),
                    [id](const NODE_INFO& entry) { return entry.ID == id; })) {
        return false;
    }
    // Without a context there is no slot to cache, and -1 marks that.
    m_LightList.push_back({id, gpVYR != nullptr ? gpVYR->GetNodeIdxByID(id) : -1});
    light->AddUser(this);
    if (light->IsON()) {
        NotifyLightsChanged();
    }
    return true;
}

bool CVYRNode::RemoveLight(CVYRLight* light) {
    if (light == nullptr) {
        return false;
    }
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->RemoveLight() => Could not call this function when loading a "
            "scene graph file!\n");
        return false;
    }
    if (dynamic_cast<CVYRLight*>(this) != nullptr) {
        VYR_OutputErrMsg(
            "VYR WarnMsg: CVYRNode->RemoveLight() => A light node can't call this function!\n");
        return false;
    }
    const uint32_t id = light->GetID();
    const auto at = std::find_if(m_LightList.begin(), m_LightList.end(),
                                 [id](const NODE_INFO& entry) { return entry.ID == id; });
    const bool removed = at != m_LightList.end();
    if (removed) {
        m_LightList.erase(at);
    }
    // Also done when the list did not hold the light; only the result and the notification depend
    // on removed.
    light->RemoveUser(this);
    if (removed && light->IsON()) {
        NotifyLightsChanged();
    }
    return removed;
}

bool CVYRNode::AddLight(CVYRLamp* lamp) {
    if (lamp == nullptr) {
        return true;
    }
    CVYRLight* light = nullptr;
    if (lamp->GetLight(&light) && light != nullptr) {
        // The result is ignored: a light already listed does not stop the rest of the bundle. Each
        // newly added light that is on notifies separately, so three of them give three
        // notifications.
        AddLight(light);
    }
    std::vector<CVYRLamp*> lamps;
    lamp->GetChildLampList(lamps);
    for (CVYRLamp* child : lamps) {
        AddLight(child);
    }
    return true;
}

bool CVYRNode::RemoveLight(CVYRLamp* lamp) {
    if (lamp == nullptr) {
        return false;
    }
    std::vector<CVYRLight*> lights;
    lamp->GetDescendantLightList(lights);
    for (CVYRLight* light : lights) {
        RemoveLight(light);
    }
    return true;
}

bool CVYRNode::RemoveAllLights() {
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->RemoveAllLights() => Could not call this function when "
            "loading a scene graph file!\n");
        return false;
    }
    bool anyOn = false;
    for (NODE_INFO& entry : m_LightList) {
        // Entries that do not resolve to a light have no user link to undo; the clear below drops
        // them too.
        if (auto* light = dynamic_cast<CVYRLight*>(VYR_GetSafeNodePtr(entry))) {
            light->RemoveUser(this);
            anyOn = anyOn || light->IsON();
        }
    }
    // Emptied before the single notification, so that whatever reacts to it finds no lights left
    // in the list.
    m_LightList.clear();
    if (anyOn) {
        NotifyLightsChanged();
    }
    return true;
}

std::vector<uint32_t> CVYRNode::GetLightList() {
    std::vector<uint32_t> ids;
    const bool keepUnresolved = IsLoading();
    std::erase_if(m_LightList, [&](const NODE_INFO& entry) {
        const CVYRNode* node = gpVYR != nullptr ? gpVYR->GetNodePtrByIdx(entry.Idx) : nullptr;
        // The slot may have passed to another node, so the ID must match too. An entry with ID 12
        // and slot 5 is not returned if slot 5 now holds node 40, and it is erased unless a file
        // is loading.
        if (node != nullptr && node->GetID() == entry.ID) {
            ids.push_back(entry.ID);
            return false;
        }
        return !keepUnresolved;
    });
    return ids;
}

bool CVYRNode::ConnectNodeAndLight(CVYRNode* subtree) {
    if (subtree == nullptr) {
        return true;
    }
    // Light entries come from the file with no slot; resolving them here stores their slots, so
    // that later lookups by slot alone find them.
    std::vector<CVYRNode*> pending{subtree};
    // An explicit stack takes the place of recursion, so a deep scene does not use up the call
    // stack.
    while (!pending.empty()) {
        CVYRNode* node = pending.back();
        pending.pop_back();
        if (dynamic_cast<CVYRLight*>(node) != nullptr) {
            // Skips the light's whole subtree as well, since its children are never pushed.
            continue;
        }
        std::erase_if(node->m_LightList, [node](NODE_INFO& entry) {
            auto* light = dynamic_cast<CVYRLight*>(VYR_GetSafeNodePtr(entry));
            if (light == nullptr) {
                return true;
            }
            light->AddUser(node);
            return false;
        });
        // Reversed, so that nodes are visited in pre-order.
        for (auto child = node->m_Children.rbegin(); child != node->m_Children.rend(); ++child) {
            // With children A and B, B is pushed first and A is popped next, so A's subtree is
            // finished before B.
            pending.push_back(child->get());
        }
    }
    return true;
}

}  // namespace vyr
