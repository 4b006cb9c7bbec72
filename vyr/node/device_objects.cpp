#include <algorithm>

#include "vyr/context/context.h"
#include "vyr/node/key_editing.h"
#include "vyr/node/node.h"

namespace vyr {

bool CVYRNode::InvalidateDeviceObjects() {
    // Shadow textures are made again on demand; the shadow meshes survive.
    const bool hadShadows =
        std::any_of(std::begin(m_ShadowTex), std::end(m_ShadowTex),
                    [](const gl::Texture& texture) { return static_cast<bool>(texture); });
    for (gl::Texture& texture : m_ShadowTex) {
        texture.Reset();
    }
    if (hadShadows) {
        ReportShadowChanged(1);
    }
    if (m_bLeaf) {
        return true;
    }
    return std::all_of(m_Children.begin(), m_Children.end(),
                       [](const auto& child) { return child->InvalidateDeviceObjects(); });
}

bool CVYRNode::RestoreDeviceObjects() {
    if (m_bLeaf) {
        return true;
    }
    return std::all_of(m_Children.begin(), m_Children.end(),
                       [](const auto& child) { return child->RestoreDeviceObjects(); });
}

void CVYRNode::AbandonGLObjects() {
    // Every slot, whatever the shadow flag says now: a slot filled while the shadow was on keeps
    // its names after the shadow is turned off.
    for (int slot = 0; slot < kShadowSlots; ++slot) {
        m_ShadowTex[slot].Abandon();
        m_ShadowVB[slot].Abandon();
        m_ShadowIB[slot].Abandon();
        m_ShadowVAO[slot].Abandon();
    }
    m_bShadowChanged = true;
}

void CVYRNode::ReleaseGLObjects() {
    for (int slot = 0; slot < kShadowSlots; ++slot) {
        m_ShadowTex[slot].Reset();
        m_ShadowVB[slot].Reset();
        m_ShadowIB[slot].Reset();
        m_ShadowVAO[slot].Reset();
    }
    m_bShadowChanged = true;
}

bool CVYRNode::DeleteDeviceObjects() {
    CVYRNode::InvalidateDeviceObjects();
    // The context's height maps and occluders name this node only if it is this context's node:
    // one that belongs to another context, or outlives its own, must not edit the current one's.
    // While a file loads they are the loader's, which puts them back if the file fails.
    CVYR* const context =
        gpVYR != nullptr && !gpVYR->m_bLoading && gpVYR->GetNodePtrByIdx(m_RegistryIdx) == this
            ? gpVYR
            : nullptr;
    if (context != nullptr && m_InsideHMapID >= 0) {
        context->HMap_RemoveNode(this);
    }
    for (int slot = 0; slot < kShadowSlots; ++slot) {
        m_ShadowVB[slot].Reset();
        m_ShadowIB[slot].Reset();
        m_ShadowVAO[slot].Reset();
    }
    // The keys go with their sounds, which leave the pool they were registered with.
    ClearKeyFrames(*this, gpVYR != nullptr ? &gpVYR->m_SoundPool : nullptr, this);
    ReleaseChildren();
    m_ChildCount = 0;
    // The lights are not told: their entries for this node stop resolving and they drop them.
    m_LightList.clear();
    if (context != nullptr && m_bOccluder) {
        context->RemoveOccluder(this);
    }
    return true;
}

}  // namespace vyr
