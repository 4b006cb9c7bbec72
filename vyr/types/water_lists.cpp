// The water's two node lists: the nodes mirrored in its surface and those seen through it.

#include <algorithm>
#include <string>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/types/water.h"
#include "vyr/util/clamped_sum.h"

namespace vyr {

namespace {

// An entry by its cached slot while the node there has the entry's ID, else by ID; the entry is
// left as it is. A stale slot that now holds another node must not stand for the listed one.
CVYRNode* Resolve(const NODE_INFO& entry) {
    const CVYR& context = *gpVYR;
    CVYRNode* node = context.GetNodePtrByIdx(entry.Idx);
    if (node != nullptr && node->GetID() == entry.ID) {
        return node;
    }
    return context.GetNodePtrByID(entry.ID);
}

// A list holds no node together with one of its ancestors or descendants: a listed node or one
// below a listed node is refused, and the new node replaces its listed descendants.
void AddToList(std::vector<NODE_INFO>& list, int32_t& triangles, CVYRNode* node,
               const char* operation) {
    if (node == nullptr || gpVYR == nullptr) {
        return;
    }
    for (const NODE_INFO& entry : list) {
        const CVYRNode* listed = Resolve(entry);
        if (listed == nullptr) {
            continue;
        }
        if (listed->GetID() == node->GetID()) {
            VYR_OutputErrMsg(std::string("VYR WarnMsg: CVYRWater->") + operation +
                             "() => This node has existed in the list.\n");
            return;
        }
        if (listed->IsAncestorOf(node)) {
            VYR_OutputErrMsg(std::string("VYR WarnMsg: CVYRWater->") + operation +
                             "() => Some one parent node has existed in the list.\n");
            return;
        }
    }
    // A file may list a node twice: its copies go with it, and its triangles count once.
    std::vector<NODE_INFO> replaced;
    std::erase_if(list, [&](const NODE_INFO& entry) {
        if (std::find(replaced.begin(), replaced.end(), entry) != replaced.end()) {
            return true;
        }
        CVYRNode* listed = Resolve(entry);
        if (listed == nullptr || !listed->IsDescendantOf(node)) {
            return false;
        }
        triangles = VYR_ClampedSum(triangles, -int64_t{listed->GetTotalTriangles(true)});
        replaced.push_back(entry);
        return true;
    });
    list.push_back(NODE_INFO{node->GetID(), gpVYR->GetNodeIdxByID(node->GetID())});
    triangles = VYR_ClampedSum(triangles, node->GetTotalTriangles(true));
}

bool RemoveFromList(std::vector<NODE_INFO>& list, int32_t& triangles, CVYRNode* node) {
    if (node == nullptr) {
        return false;
    }
    const auto at = std::find_if(list.begin(), list.end(),
                                 [node](const NODE_INFO& e) { return e.ID == node->GetID(); });
    if (at == list.end()) {
        return false;
    }
    list.erase(at);
    triangles = VYR_ClampedSum(triangles, -int64_t{node->GetTotalTriangles(true)});
    return true;
}

void RemoveAllFromList(std::vector<NODE_INFO>& list, int32_t& triangles) {
    if (gpVYR != nullptr) {
        for (const NODE_INFO& entry : list) {
            if (CVYRNode* listed = Resolve(entry); listed != nullptr) {
                triangles = VYR_ClampedSum(triangles, -int64_t{listed->GetTotalTriangles(true)});
            }
        }
    }
    list.clear();
}

std::vector<unsigned> ResolvedIDs(std::vector<NODE_INFO>& list) {
    std::vector<unsigned> ids;
    if (gpVYR == nullptr) {
        return ids;
    }
    const bool loading = gpVYR->m_bLoading;
    std::erase_if(list, [&](NODE_INFO& entry) {
        if (VYR_GetSafeNodePtr(entry) != nullptr) {
            ids.push_back(entry.ID);
            return false;
        }
        return !loading;
    });
    return ids;
}

}  // namespace

void CVYRWater::AddAboveWaterObj(CVYRNode* node) {
    AddToList(m_AboveWaterObjs, m_ReflectTriCount, node, "AddAboveWaterObj");
}

void CVYRWater::AddUnderWaterObj(CVYRNode* node) {
    AddToList(m_UnderWaterObjs, m_ReflectTriCount, node, "AddUnderWaterObj");
}

bool CVYRWater::RemoveAboveWaterObj(CVYRNode* node) {
    return RemoveFromList(m_AboveWaterObjs, m_ReflectTriCount, node);
}

bool CVYRWater::RemoveUnderWaterObj(CVYRNode* node) {
    return RemoveFromList(m_UnderWaterObjs, m_ReflectTriCount, node);
}

void CVYRWater::RemoveAllAboveWaterObj() {
    RemoveAllFromList(m_AboveWaterObjs, m_ReflectTriCount);
}

void CVYRWater::RemoveAllUnderWaterObj() {
    RemoveAllFromList(m_UnderWaterObjs, m_ReflectTriCount);
}

std::vector<unsigned> CVYRWater::GetReflectionObjList() {
    return ResolvedIDs(m_AboveWaterObjs);
}

std::vector<unsigned> CVYRWater::GetRefractionObjList() {
    return ResolvedIDs(m_UnderWaterObjs);
}

}  // namespace vyr
