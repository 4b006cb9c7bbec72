/*
 * Copies a subtree in two phases and then points the copy's references at copied nodes. Clone
 * resets the context's ID table, InternalClone builds the nodes while BeginClone records pairs of
 * source and copy IDs, and UpdateEntireNodeID then walks the copy to remap its lists through that
 * table. The second phase has to wait for the whole first one, because a node may refer to another
 * that is copied later. The table and the update root live in the context, so without one the
 * nodes are copied but no IDs are remapped.
 */
#include <memory>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/node/key_editing.h"
#include "vyr/node/node.h"
#include "vyr/types/light.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

SoundPool* ContextSoundPool() {
    return gpVYR != nullptr ? &gpVYR->m_SoundPool : nullptr;
}

}  // namespace

// The copy comes back without a parent and belongs to the caller. The result is null while a file
// loads and for a root node.
CVYRNode* CVYRNode::Clone(bool withGeometry) {
    if (IsLoading()) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->Clone() => Could not call this function when loading a scene "
            "graph file!\n");
        return nullptr;
    }
    if (m_NodeType == NodeType::Root) {
        VYR_OutputErrMsg("VYR WarnMsg: CVYRNode->Clone() => The CVYR node can't be cloned!\n");
        return nullptr;
    }
    if (gpVYR != nullptr) {
        CVYR::ResetIDMappingTable(gpVYR->m_NodeIDMapping);
    }
    CVYRNode* copy = InternalClone(withGeometry);
    if (copy != nullptr && gpVYR != nullptr) {
        // UpdateNodeID compares lights against this root to tell those inside the copy from those
        // outside, so it is set just for the walk below.
        const ScopedValue<CVYRNode*> root(gpVYR->m_IDUpdateRoot, copy);
        // Every reference of the copy is remapped through the finished table: one lookup each.
        const ScopedIDTableIndex index(gpVYR->m_NodeIDMapping);
        copy->UpdateEntireNodeID();
    }
    return copy;
}

// withGeometry has no effect on the node made here; it is only handed down to the children. The
// unique_ptr frees a half-built copy if copying a child throws.
CVYRNode* CVYRNode::InternalClone(bool withGeometry) {
    auto copy = std::make_unique<CVYRNode>();
    BeginClone(copy.get());
    CloneChildren(copy.get(), withGeometry);
    return copy.release();
}

void CVYRNode::BeginClone(CVYRNode* copy) const {
    if (gpVYR != nullptr) {
        CVYR::AddIDIntoMappingTable(gpVYR->m_NodeIDMapping, {static_cast<int32_t>(m_ID),
                                                             static_cast<int32_t>(copy->GetID())});
    }
    CloneData(copy);
}

void CVYRNode::CloneChildren(CVYRNode* copy, bool withGeometry) const {
    for (const auto& child : m_Children) {
        std::unique_ptr<CVYRNode> childCopy(child->InternalClone(withGeometry));
        // AddChild takes ownership only when it returns true. A refused copy stays with childCopy
        // and is destroyed, subtree included, at the end of this pass.
        if (childCopy != nullptr && copy->AddChild(childCopy.get())) {
            (void)childCopy.release();  // the copy owns it now
        }
    }
}

void CVYRNode::CloneData(CVYRNode* target) const {
    target->m_Name = m_Name;
    target->m_LocalMatrix = m_LocalMatrix;
    target->m_ReflectTriCount = m_ReflectTriCount;
    target->m_LightList = m_LightList;
    target->m_bBoundValid = m_bBoundValid;
    target->m_BoundBox = m_BoundBox;
    target->m_bShowBound2 = m_bShowBound2;
    target->m_BoundColor = m_BoundColor;
    target->m_Param14 = m_Param14;
    // Provisional: AddChild overwrites it with the real list size as the copied children are
    // attached.
    target->m_ChildCount = m_ChildCount;

    target->m_bShadow = m_bShadow;
    target->m_ShadowType = m_ShadowType;
    target->m_ShadowTexWidth = m_ShadowTexWidth;
    target->m_ShadowTexHeight = m_ShadowTexHeight;
    target->m_ShadowProjScale = m_ShadowProjScale;
    target->m_ShadowMeshLift = m_ShadowMeshLift;
    target->m_ShadowIntensity = m_ShadowIntensity;
    target->m_bShadowParam21 = m_bShadowParam21;
    target->m_ShadowParam22 = m_ShadowParam22;
    target->m_bShadowFlatGrid = m_bShadowFlatGrid;
    target->m_bShadowFade = m_bShadowFade;
    target->m_ShadowHMapID = m_ShadowHMapID;
    target->m_ShadowColor = m_ShadowColor;
    target->m_ShadowColorAlt = m_ShadowColorAlt;

    target->m_bVisible = m_bVisible;
    target->m_bPickable = m_bPickable;
    target->m_ShowMode = m_ShowMode;
    target->m_ShowColor = m_ShowColor;
    target->m_ShowWidth = m_ShowWidth;

    // The keys are copied with their sounds; a copied sound names no file or effect of the
    // source's until it is registered for the copy.
    SoundPool* sounds = ContextSoundPool();
    // This must come before the assignment below, while the target still holds the keys whose
    // sounds are registered.
    UnregisterKeySounds(*target, sounds, target);
    target->m_KeyFrames = m_KeyFrames;
    for (size_t key = 0; key < target->m_KeyFrames.size(); ++key) {
        for (SOUND_DESC& sound : target->m_KeyFrames.Sounds(key)) {
            sound.Path.clear();
        }
    }
    RegisterKeySounds(*target, sounds, target);
    target->m_AniLastClock = m_AniLastClock;
    target->m_AniMatrix = m_AniMatrix;
    target->m_bAniPlaying = m_bAniPlaying;
    target->m_bAniStartPending = m_bAniStartPending;
    target->m_AniStartPos = m_AniStartPos;
    target->m_AniCurTime = m_AniCurTime;
    target->m_AniInitTime = m_AniInitTime;
    target->m_AniPlayMode = m_AniPlayMode;
    target->m_AniDirection = m_AniDirection;
    target->m_bAniMuteReports = m_bAniMuteReports;
    target->m_bKeyAlpha = m_bKeyAlpha;
    target->m_KeyAlpha = m_KeyAlpha;
    target->m_bTrigger = m_bTrigger;
    target->m_AniPivot = m_AniPivot;

    target->m_InsideHMapID = m_InsideHMapID;
    // Copying the ID alone does not tell the height map about the new node, so it is added
    // explicitly; a negative ID skips this.
    if (m_InsideHMapID >= 0 && gpVYR != nullptr) {
        gpVYR->HMap_AddNode(m_InsideHMapID, target);
    }
    target->m_bReflection = m_bReflection;
    target->m_ReflectList = m_ReflectList;
    target->m_ReflectionFactor = m_ReflectionFactor;
    target->m_bReflectionInherited = m_bReflectionInherited;
    target->m_ShadowVector53 = m_ShadowVector53;
    target->m_VirtualShadowLightDir = m_VirtualShadowLightDir;
    target->m_VirtualShadowPlane = m_VirtualShadowPlane;
    target->m_UserData = m_UserData;

    // CalculateBound returns early for a node that is not dirty, so without this flag the box
    // copied from the source would stay in use.
    target->m_bBoundDirty = true;
    target->m_bShadowChanged = true;
}

// Parents are updated before their children. The result of UpdateNodeID is ignored, so a node that
// fails does not keep the rest of the subtree from being remapped.
bool CVYRNode::UpdateEntireNodeID() {
    UpdateNodeID();
    for (const auto& child : m_Children) {
        child->UpdateEntireNodeID();
    }
    return true;
}

bool CVYRNode::UpdateNodeID() {
    if (gpVYR == nullptr) {
        return true;
    }
    const std::vector<ID_MAPPING>& table = gpVYR->m_NodeIDMapping;
    if (!CVYR::RefreshIDForList(table, m_ReflectList) ||
        !CVYR::RefreshIDForList(table, m_LightList)) {
        VYR_OutputErrMsg(
            "VYR ErrMsg: CVYRNode->UpdateNodeID() => Update ID error!!(Serious ERROR)\n");
        // A node whose lists could not be remapped is switched off: a disabled node gives no box,
        // counts no triangles and is passed over by fence selection.
        m_bDisabled = true;
        return false;
    }
    // A light copied with the subtree is already the copy's (its own update rebuilds its
    // users); one outside it gains this node as a user through AddLight.
    const CVYRNode* updateRoot = gpVYR->m_IDUpdateRoot;
    // The list is emptied first because the loop refills m_LightList itself. Entries that do not
    // resolve to a light are dropped on the way.
    std::vector<NODE_INFO> lights;
    lights.swap(m_LightList);
    for (NODE_INFO& entry : lights) {
        auto* light = dynamic_cast<CVYRLight*>(VYR_GetSafeNodePtr(entry));
        if (light == nullptr) {
            continue;
        }
        if (updateRoot != nullptr && light->IsDescendantOf(updateRoot)) {
            m_LightList.push_back(entry);
        } else {
            AddLight(light);
        }
    }
    return true;
}

bool CVYRNode::VerifyID(std::vector<CVYRNode*>& bad) {
    bool result = true;
    for (const auto& child : m_Children) {
        // The call stands to the left of && so that children after a failed one are still visited
        // and can add to the list.
        result = child->VerifyID(bad) && result;
    }
    return result;
}

}  // namespace vyr
