#pragma once

#include <string>
#include <vector>

namespace vyr {
class CVYR;
class CVYRNode;
}  // namespace vyr

// The calls of the 3D view into the scene context that go beyond construction, Init, loading,
// the matrices, the clock, the frame and picking. Each names what it stands for; where the context
// does not offer the operation yet, the call does nothing and says so below, and the view works
// around the gap instead of pretending. All on the GL thread.
namespace viewer_engine {

// The node under a pixel of the view (y downwards) of the given size, and its path up to the
// root, the node hit first.
bool Pick(vyr::CVYR& context, int x, int y, int viewWidth, int viewHeight,
          std::vector<vyr::CVYRNode*>& path);

// Whether the node's own trigger is set, and the tap on it: starts the animation of its subtree,
// or stops it while it plays.
bool IsTriggerSet(vyr::CVYRNode& node);
void Trigger(vyr::CVYRNode& node);

// Reads a point cloud into a new node that the caller adds under the root; the current scene is
// replaced first. Null, with the scene as it was, when the file is refused.
vyr::CVYRNode* LoadPointCloud(vyr::CVYR& context, const std::string& path);

// Rebuilds every GL object of the context after the GL context was lost, with the new one
// current and between frames.
void ReloadGLResource(vyr::CVYR& context);

}  // namespace viewer_engine
