/*
 * Poses nodes from their key frames and ties that to the scene clock, the sound pool and the
 * change reports; the free functions of animation.h, key_editing.h and key_frame_file.h work on a
 * single node's keys. While the clock runs, GetMatrix advances the animation, hands the key
 * transparency to the subtree and combines m_AniMatrix with the local matrix. A changed pose stays
 * marked in m_bAniMatrixChanged until it may be reported. Without a context there are no sounds,
 * and the clock reads as not yet started.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "vyr/context/context.h"
#include "vyr/context/sound_registry.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/node/animation.h"
#include "vyr/node/key_editing.h"
#include "vyr/node/key_frame_file.h"
#include "vyr/node/node.h"

namespace vyr {
namespace {

// The current context's sounds; none without a context.
SoundPool* ContextSounds() {
    return gpVYR != nullptr ? &gpVYR->m_SoundPool : nullptr;
}

// The scene clock in ms; -1 s before the first SetTimer and without a context.
int32_t ClockNow() {
    return ClockMilliseconds(gpVYR != nullptr ? gpVYR->m_TotalTime : -1.0f);
}

}  // namespace

// ---- In place of transforms.cpp's GetMatrix ----------------------------------------------------
D3DXMATRIX* CVYRNode::GetMatrix(D3DXMATRIX* out, bool animated) {
    // Any one of these gives the plain local matrix. The context test has to come before the clock
    // is read, and it lets the code below use gpVYR unchecked.
    if (!animated || m_KeyFrames.empty() || gpVYR == nullptr || !ClockRuns(gpVYR->m_TotalTime)) {
        *out = m_LocalMatrix;
        return out;
    }
    KeyFrameValues pose;
    if (AdvanceAnimation(*this, ClockNow(), ContextSounds(), pose))
        SetKeyFrameTransparency(pose.m_bTransparency, pose.m_Transparency);
    // In row-vector order the key pose acts first, in the node's own frame, and the local matrix
    // then carries the result into the parent's.
    D3DXMatrixMultiply(out, &m_AniMatrix, &m_LocalMatrix);
    // A change met while bounds are recalculated, or while reports are muted, is reported by the
    // first call after.
    if (m_bAniMatrixChanged && !m_bAniMuteReports && !gpVYR->m_bCalculatingBound) {
        // Cleared before reporting, so that a GetMatrix call made during the reports would not
        // start them again.
        m_bAniMatrixChanged = false;
        ReportAnimationChange();
    }
    return out;
}

void CVYRNode::ReportAnimationChange() {
    ReportBoundChanged();
    ReportShadowChanged(0);
    if (gpVYR != nullptr) gpVYR->ResetNodeVisited();
    ReportLightChanged();
}

bool CVYRNode::PlayAnimation(bool recursive, _VYR_ANIMATION_START_POS start) {
    bool started = StartAnimation(*this, start);
    if (recursive) {
        // The child's call stands left of ||, so it runs even when started is already true;
        // swapped, the first success would leave the remaining children unstarted.
        for (const auto& child : m_Children) started = child->PlayAnimation(true, start) || started;
    }
    return started;
}

void CVYRNode::StopAnimation(bool recursive, bool force) {
    // The qualifier is needed: inside the class the plain name finds this member, which hides the
    // free function.
    vyr::StopAnimation(*this, force);
    if (recursive) {
        for (const auto& child : m_Children) child->StopAnimation(true, force);
    }
}

void CVYRNode::ResetAnimationState(bool recursive) {
    if (ResetAnimationPose(*this)) m_AniMatrix = ComputeAniMatrix(ClockNow());
    if (recursive) {
        // Children go through ResetAnimation, so each sends its own reports, ahead of this node's,
        // unless its own mute flag is set.
        for (const auto& child : m_Children) child->ResetAnimation(true);
    }
}

void CVYRNode::ResetAnimation(bool recursive) {
    ResetAnimationState(recursive);
    if (m_bAniMuteReports) return;
    ReportBoundChanged();
    ReportShadowChanged(2);
    if (gpVYR != nullptr) gpVYR->ResetNodeVisited();
    ReportLightChanged();
}

// Returns the matrix without storing it; the callers here assign it to m_AniMatrix. The
// transparency at t, however, is applied to the subtree at once.
D3DXMATRIX CVYRNode::ComputeAniMatrix(int32_t t) {
    KeyFrameValues pose;
    const D3DXMATRIX matrix = vyr::ComputeAniMatrix(*this, t, ContextSounds(), pose);
    SetKeyFrameTransparency(pose.m_bTransparency, pose.m_Transparency);
    return matrix;
}

bool CVYRNode::ComputeCurKeyFrame(int32_t t, CKeyFrame& out) {
    return vyr::ComputeCurKeyFrame(*this, t, out, ContextSounds());
}

void CVYRNode::SetKeyFrameTransparency(bool on, float alpha) {
    m_bKeyAlpha = on;
    m_KeyAlpha = alpha;
    // Overwrites what the descendants held, so of a node and its ancestors the last to call this
    // decides.
    for (const auto& child : m_Children) child->SetKeyFrameTransparency(on, alpha);
}

bool CVYRNode::StopAtSpecificKeyFrameTime(int32_t time, int32_t scope) {
    time = StopTimeFor(*this, time);
    // Returns before this node is posed itself: the walk from the root reaches it with scope 1.
    // False without a context.
    if (scope == 4) return gpVYR != nullptr && gpVYR->Root()->StopAtSpecificKeyFrameTime(time, 1);
    // When this answers false the matrix stays and nothing is reported, but the relatives are
    // still visited.
    if (BeginPoseAt(*this, time)) {
        m_AniMatrix = ComputeAniMatrix(time);
        if (!m_bAniMuteReports) ReportAnimationChange();
    }
    if (scope == 0) return true;
    // Upward calls carry scope 2 and downward calls scope 1, so neither walk turns back. For scope
    // 3 the parent gets 2 and the children get 1; siblings are not touched.
    if ((scope == 2 || scope == 3) && m_pParent != nullptr)
        m_pParent->StopAtSpecificKeyFrameTime(time, 2);
    if (scope == 1 || scope == 3) {
        for (const auto& child : m_Children) child->StopAtSpecificKeyFrameTime(time, 1);
    }
    return true;
}

bool CVYRNode::DoesAnimationExist(bool recursive) {
    return !m_KeyFrames.empty() ||
           (recursive && std::any_of(m_Children.begin(), m_Children.end(), [](const auto& child) {
                return child->DoesAnimationExist(true);
            }));
}

bool CVYRNode::DoesAnimationPlay(bool recursive, bool countLooping) {
    return IsAnimationPlaying(*this, countLooping) ||
           (recursive &&
            std::any_of(m_Children.begin(), m_Children.end(), [countLooping](const auto& child) {
                return child->DoesAnimationPlay(true, countLooping);
            }));
}

bool CVYRNode::IsTriggerSet(bool recursive) {
    return m_bTrigger ||
           (recursive && std::any_of(m_Children.begin(), m_Children.end(),
                                     [](const auto& child) { return child->IsTriggerSet(true); }));
}

bool CVYRNode::Trigger(bool recursive) {
    if (!IsTriggerSet(recursive)) return false;
    // Looks at the whole subtree whatever recursive says. Loops do not count as playing here, so a
    // tap while only loops run goes on to PlayAnimation.
    if (!DoesAnimationPlay(true, false))
        return PlayAnimation(recursive, _VYR_ANIMATION_START_POS::Current);
    StopAnimation(recursive, false);
    return true;
}

CVYRNode* CVYRNode::FindFirstAncestorTriggerNode() {
    for (CVYRNode* node = this; node != nullptr; node = node->m_pParent) {
        if (node->m_bTrigger) return node;
    }
    return nullptr;
}

bool CVYRNode::SetKeyFrame(CKeyFrame key) {
    return PutKeyFrame(*this, std::move(key), ContextSounds(), this);
}

bool CVYRNode::GetKeyFrame(CKeyFrame& key) const {
    return CopyKeyFrameAt(*this, key);
}

bool CVYRNode::DelKeyFrame(int32_t time) {
    return EraseKeyFrame(*this, time, ContextSounds(), this);
}

bool CVYRNode::DoesKeyFrameExist(int32_t time) const {
    return HasKeyFrameAt(*this, time);
}

bool CVYRNode::RemoveAllKeyFrames(bool recursive) {
    ClearKeyFrames(*this, ContextSounds(), this);
    if (recursive) {
        for (const auto& child : m_Children) child->RemoveAllKeyFrames(true);
    }
    return true;
}

bool CVYRNode::CopyKeyFrameToNode(CVYRNode* target) {
    // A null target copies nothing and still answers true.
    if (target != nullptr) CopyAnimation(*this, *target, ContextSounds(), target);
    return true;
}

void CVYRNode::DoubleKeyFrameSpeed(bool recursive) {
    vyr::DoubleKeyFrameSpeed(*this);
    if (recursive) {
        for (const auto& child : m_Children) child->DoubleKeyFrameSpeed(true);
    }
}

void CVYRNode::HalfKeyFrameSpeed(bool recursive) {
    vyr::HalfKeyFrameSpeed(*this);
    if (recursive) {
        for (const auto& child : m_Children) child->HalfKeyFrameSpeed(true);
    }
}

bool CVYRNode::SetInitFrameTime(int32_t time) {
    // The node is posed only if SetInitTime accepts the time. Scope 0 answers true, so the result
    // is that of SetInitTime.
    return SetInitTime(*this, time) && StopAtSpecificKeyFrameTime(time, 0);
}

bool CVYRNode::CreateSoundObj(CVYRNode* node) {
    if (node == nullptr) return true;
    RegisterKeySounds(*node, ContextSounds(), node);
    for (const auto& child : node->m_Children) CreateSoundObj(child.get());
    return true;
}

bool CVYRNode::SaveKeyFrameList(const std::string& path) {
    return SaveKeyFrameListFile(path, m_KeyFrames);
}

bool CVYRNode::LoadKeyFrameList(const std::string& path) {
    return LoadKeyFrameListFile(path, m_KeyFrames, ContextSounds(), this);
}

}  // namespace vyr
