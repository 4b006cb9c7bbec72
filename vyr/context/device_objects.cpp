#include "vyr/context/context.h"

namespace vyr {

bool CVYR::DeleteDeviceObjects() {
    // The nodes first: they give their references on the pools back.
    CVYRNode::DeleteDeviceObjects();
    if (m_pBkSound != nullptr) {
        Sections().RemoveSound(*m_pBkSound);
        m_pBkSound.reset();
    }
    // Pools, occluders and height maps, with their GL objects and temporary sound copies.
    Sections().ResetForReplacingLoad();
    ReleasePools();
    m_Programs.Clear();
    DestroyReflectionResources();
    m_TransShapes.Clear();
    m_bInitialized = false;
    return true;
}

}  // namespace vyr
