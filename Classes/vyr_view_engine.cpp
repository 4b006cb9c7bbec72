/*
 * Forwards the view's requests to the scene context and its nodes, fixing the arguments that the
 * caller is not offered; nothing here keeps state.
 */
#include "Classes/vyr_view_engine.h"

#include "vyr/context/context.h"
#include "vyr/node/screen_point.h"
#include "vyr/util/log.h"

namespace viewer_engine {

bool Pick(vyr::CVYR& context, int x, int y, int viewWidth, int viewHeight,
          std::vector<vyr::CVYRNode*>& path) {
    // Nodes of an earlier pick must not remain in the caller's vector after a miss.
    path.clear();
    // The context's Pick requires a place for the hit point; this wrapper drops it.
    vyr::D3DXVECTOR3 hit;
    return context.Pick(vyr::tagPOINT{x, y}, viewWidth, viewHeight, path, hit, false);
}

bool IsTriggerSet(vyr::CVYRNode& node) {
    return node.IsTriggerSet(false);
}

void Trigger(vyr::CVYRNode& node) {
    node.Trigger(true);
}

vyr::CVYRNode* LoadPointCloud(vyr::CVYR& context, const std::string& path) {
    // Replaces the scene; the view adds the returned cloud under the root.
    return context.LoadPCDFile(path, false, false, nullptr);
}

void ReloadGLResource(vyr::CVYR& context) {
    context.ReloadGLResource();
}

}  // namespace viewer_engine
