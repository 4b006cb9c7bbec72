#include "vyr/types/shape.h"

namespace vyr {

CVYRShape::CVYRShape() {
    m_NodeType = NodeType::Shape;
    m_bLeaf = true;
}

void CVYRShape::SaveOriginalGeomMatrix(const D3DXMATRIX* matrix) {
    m_OriGeomMatrix = *matrix;
    VYR_BoundTransform(m_OrigBoundBox, m_OrigBoundBox, *matrix);
}

}  // namespace vyr
