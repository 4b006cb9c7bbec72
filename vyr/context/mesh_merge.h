#pragma once

#include <vector>

#include "vyr/math/types.h"

namespace vyr {

class CVYRNode;
class CVYRShape;

// The plane of the nearest surface of the current scene along the node's six local axes, seen
// from the centre of its world box (the node itself is not hit), and the virtual-shadow direction
// turned to face it. direction: in the node's frame as for a surface below it; replaced by the
// world-space direction for the surface found. False, both untouched, when no ray hits or the
// node has no box.
bool VYR_FindVirtualShadowParam(CVYRNode* node, D3DXPLANE& plane, D3DXVECTOR3& direction);

// One new mesh from the geometry of the shapes, expressed in the space of parent (world space
// without one): positions carried by each shape's geometry and world matrices, normals too in
// formats that have them, and mirrored shapes turned so that their faces keep facing out. The
// first shape with vertices sets the vertex format: later vertices are cut or padded with zero
// bytes to it. Added to parent when given. Null, and nothing added, when no triangle results,
// when the mesh cannot be made, or when parent refuses the child.
CVYRShape* VYR_Merge(const std::vector<CVYRShape*>& shapes, CVYRNode* parent);

}  // namespace vyr
