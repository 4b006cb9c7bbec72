/*
 * Reads and changes a node's placement, held in m_LocalMatrix relative to its parent. Matrices
 * follow the D3DX row-vector order, where the left factor of a product applies first, so a world
 * matrix is the node's own matrix times each parent's in turn. Edits in the node's own frame
 * multiply on the left. The camera-space methods first carry their input through the camera matrix
 * and the inverse of the world matrix, or wrap a world-space rotation between the world matrix and
 * its inverse.
 */
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/value_forms.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/node.h"
#include "vyr/types/shape.h"

namespace vyr {

namespace {

D3DXMATRIX Translation(const D3DXVECTOR3& v) {
    D3DXMATRIX out;
    D3DXMatrixTranslation(&out, v.x, v.y, v.z);
    return out;
}

// m must be invertible; a matrix with a zero scale on an axis has no inverse.
D3DXMATRIX Inverse(const D3DXMATRIX& m) {
    D3DXMATRIX out;
    D3DXMatrixInverse(&out, nullptr, &m);
    return out;
}

// The camera's placement in world space; the identity without a context.
D3DXMATRIX CameraMatrix() {
    if (gpVYR != nullptr) {
        return gpVYR->GetCameraMat();
    }
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
}

}  // namespace

// The animated flag concerns this node alone; the ancestors are asked for their animated matrices
// either way. Returns out, so a call can be nested in an expression.
D3DXMATRIX* CVYRNode::GetMatrixInWorldSpace(D3DXMATRIX* out, bool animated) {
    GetMatrix(out, animated);
    for (CVYRNode* up = m_pParent; up != nullptr; up = up->m_pParent) {
        D3DXMATRIX matrix;
        *out *= *up->GetMatrix(&matrix, true);
    }
    return out;
}

void CVYRNode::SetMatrix(D3DXMATRIX matrix) {
    m_LocalMatrix = matrix;
    NotifyTransformed();
}

// Pushes the transforms down to the leaves; the first call may pass null for no outer matrix. With
// a parent moved by 5 and a child shape moved by 2 along the same axis, the shape is handed a move
// of 7 and both local matrices become the identity.
void CVYRNode::TransferMatrixToIdentity(const D3DXMATRIX* matrix) {
    const D3DXMATRIX accumulated =
        matrix != nullptr ? Product(m_LocalMatrix, *matrix) : m_LocalMatrix;
    if (!m_Children.empty()) {
        for (const auto& child : m_Children) {
            child->TransferMatrixToIdentity(&accumulated);
        }
        D3DXMatrixIdentity(&m_LocalMatrix);
    } else if (auto* shape = dynamic_cast<CVYRShape*>(this)) {
        shape->SaveOriginalGeomMatrix(&accumulated);
        D3DXMatrixIdentity(&m_LocalMatrix);
    } else {
        // A leaf that is no shape has no geometry to take the transform, so it keeps the product
        // as its local matrix. The nodes above it in the walk end up as identities, which leaves
        // its world placement unchanged.
        m_LocalMatrix = accumulated;
    }
}

// The transform is applied first, in the node's own frame.
void CVYRNode::Translate(D3DXVECTOR3 offset) {
    // The offset is measured along the node's own axes and in its own units: under a local scale
    // of 2, an offset of 1 moves the node by 2 in its parent.
    m_LocalMatrix = Product(Translation(offset), m_LocalMatrix);
    NotifyTransformed();
}

void CVYRNode::Scale(D3DXVECTOR3 scale) {
    D3DXMATRIX scaling;
    // Scales about the node's origin, whereas Rotate turns about the centre of the box.
    D3DXMatrixScaling(&scaling, scale.x, scale.y, scale.z);
    m_LocalMatrix = Product(scaling, m_LocalMatrix);
    NotifyTransformed();
}

// Rewrites the caller's matrix: on return it holds the rotation about the centre. Passing the same
// matrix again would wrap it a second time.
void CVYRNode::Rotate(D3DXMATRIX& rotation) {
    // The centre of the box as stored, in the node's own frame.
    const D3DXVECTOR3 center = (m_BoundBox.m_Corner[0] + m_BoundBox.m_Corner[6]) / 2.0f;
    // Moves the centre to the origin, turns, and moves it back, so the centre itself stays put.
    rotation = Product(Product(Translation(-center), rotation), Translation(center));
    m_LocalMatrix = Product(rotation, m_LocalMatrix);
    NotifyTransformed();
}

void CVYRNode::RotateX(float angle) {
    D3DXMATRIX rotation;
    // The D3DX call returns a pointer to the local matrix it filled, which gives Rotate an object
    // it may rewrite. The angle is in radians.
    Rotate(*D3DXMatrixRotationX(&rotation, angle));
}

void CVYRNode::RotateY(float angle) {
    D3DXMATRIX rotation;
    Rotate(*D3DXMatrixRotationY(&rotation, angle));
}

void CVYRNode::RotateZ(float angle) {
    D3DXMATRIX rotation;
    Rotate(*D3DXMatrixRotationZ(&rotation, angle));
}

void CVYRNode::Rotate(const D3DXVECTOR3& axis, float angle) {
    D3DXMATRIX rotation;
    Rotate(*D3DXMatrixRotationAxis(&rotation, &axis, angle));
}

void CVYRNode::TranslateInCameraSpace(D3DXVECTOR3 offset) {
    D3DXMATRIX world;
    GetMatrixInWorldSpace(&world, false);
    const D3DXMATRIX toNode = Product(CameraMatrix(), Inverse(world));
    // With w = 0 the translation parts drop out, so the offset turns and scales with the frames
    // but does not depend on where the camera stands.
    const D3DXVECTOR4 direction(offset.x, offset.y, offset.z, 0.0f);
    D3DXVECTOR4 moved;
    D3DXVec4Transform(&moved, &direction, &toNode);
    Translate(D3DXVECTOR3(moved.x, moved.y, moved.z));
}

void CVYRNode::SetPosInCameraSpace(const D3DXVECTOR3& position) {
    // The centre in the node's own frame, where the target is worked out too. Without a box the
    // node has no centre to move.
    D3DXVECTOR3 center;
    if (!GetCenter(center, true)) {
        return;
    }
    D3DXMATRIX world;
    GetMatrixInWorldSpace(&world, false);
    const D3DXMATRIX toNode = Product(CameraMatrix(), Inverse(world));
    D3DXVECTOR3 target;
    // Here the input is a point, so the translation parts do count, unlike in
    // TranslateInCameraSpace.
    D3DXVec3TransformCoord(&target, &position, &toNode);
    Translate(target - center);
}

void CVYRNode::RotateInCameraSpace(const D3DXVECTOR3& axis, float angle) {
    D3DXVECTOR3 localCenter;
    if (!GetCenter(localCenter, true)) {
        return;
    }
    const D3DXMATRIX camera = CameraMatrix();
    D3DXVECTOR3 worldAxis;
    D3DXVec3TransformNormal(&worldAxis, &axis, &camera);
    D3DXMATRIX world;
    GetMatrixInWorldSpace(&world, false);
    D3DXVECTOR3 center;
    D3DXVec3TransformCoord(&center, &localCenter, &world);
    D3DXMATRIX rotation;
    // The angle is negated, so a positive angle turns the opposite way from Rotate with the same
    // axis and angle.
    D3DXMatrixRotationAxis(&rotation, &worldAxis, -angle);
    // world x inverse(world) x local would be the identity change: the rotation about the
    // world-space centre is put between them.
    D3DXMATRIX matrix = Product(world, Translation(-center));
    matrix = Product(matrix, rotation);
    matrix = Product(matrix, Translation(center));
    matrix = Product(matrix, Inverse(world));
    // World is local times the parents' matrices, so the new world matrix works out as the old one
    // followed by the rotation about the centre; the parents need no separate handling.
    SetMatrix(Product(matrix, m_LocalMatrix));
}

}  // namespace vyr
