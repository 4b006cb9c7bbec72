#include <algorithm>
#include <array>
#include <vector>

#include "vyr/context/context.h"
#include "vyr/context/geometry_shadow.h"
#include "vyr/context/geometry_unit.h"
#include "vyr/context/view_volume.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/node.h"
#include "vyr/types/shape.h"
#include "vyr/types/switch.h"
#include "vyr/util/outcode.h"

namespace vyr {

namespace {

constexpr double kNoHit = 1.7e308;
// A mesh this transparent lets the ray through.
constexpr float kMinPickOpacity = 0.01f;

// The box as 12 triangles over its corners.
constexpr int kBoxTriangles[12][3] = {{0, 3, 2}, {0, 2, 1}, {0, 1, 5}, {0, 5, 4},
                                      {0, 4, 7}, {0, 7, 3}, {6, 5, 1}, {6, 1, 2},
                                      {6, 2, 3}, {6, 3, 7}, {6, 7, 4}, {6, 4, 5}};

// The test of CVYRNode::IntersectTriangle, inline for the per-triangle loop of a pick.
[[gnu::always_inline]] inline bool RayMeetsTriangle(const D3DXVECTOR3& origin,
                                                    const D3DXVECTOR3& direction,
                                                    const D3DXVECTOR3& a, const D3DXVECTOR3& b,
                                                    const D3DXVECTOR3& c, float* t, float* u,
                                                    float* v, bool twoSided) {
    const D3DXVECTOR3 edge1 = b - a;
    const D3DXVECTOR3 edge2 = c - a;
    D3DXVECTOR3 p;
    D3DXVec3Cross(&p, &direction, &edge2);
    float det = D3DXVec3Dot(&edge1, &p);
    D3DXVECTOR3 s;
    // A front face seen from behind its plane is missed; that test needs a square root, so it
    // runs last, on what the cheap tests let through.
    const bool front = det > 0.0f;
    if (front) {
        s = origin - a;
    } else if (twoSided) {
        s = a - origin;
        det = -det;
    } else {
        return false;
    }
    if (det < 0.000001f) {
        return false;
    }
    const float along = D3DXVec3Dot(&s, &p);
    if (along < 0.0f || along > det) {
        return false;
    }
    D3DXVECTOR3 q;
    D3DXVec3Cross(&q, &s, &edge1);
    const float across = D3DXVec3Dot(&direction, &q);
    if (across < 0.0f || along + across > det) {
        return false;
    }
    const float inverse = 1.0f / det;
    const float distance = D3DXVec3Dot(&edge2, &q) * inverse;
    // A triangle behind the ray's origin is not on the ray.
    if (distance < 0.0f) {
        return false;
    }
    if (front) {
        D3DXPLANE plane;
        D3DXPlaneFromPoints(&plane, &a, &b, &c);
        if (D3DXPlaneDotCoord(&plane, &origin) < 0.0f) {
            return false;
        }
    }
    *t = distance;
    *u = along * inverse;
    *v = across * inverse;
    return true;
}

// The triangle lies wholly outside the view volume of toClip.
bool OutsideView(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                 const D3DXMATRIX& toClip) {
    std::array<D3DXVECTOR4, 3> clip;
    D3DXVec3Transform(&clip[0], &a, &toClip);
    D3DXVec3Transform(&clip[1], &b, &toClip);
    D3DXVec3Transform(&clip[2], &c, &toClip);
    return VYR_ClipTri(clip.data()) == ClipResult::Outside;
}

void AppendHits(CVYRNode* hit, const CVYRNode* start, bool onlyHit, std::vector<CVYRNode*>& hits) {
    hits.push_back(hit);
    if (onlyHit || hit == start) {
        return;
    }
    for (CVYRNode* node = hit->GetParent(); node != nullptr; node = node->GetParent()) {
        hits.push_back(node);
        if (node == start) {
            break;
        }
    }
}

// What follows a local hit of a pick, rare among a mesh's triangles: the view test, the test in
// world space and the nearest hit. A call of its own, so that the walk over the triangles keeps
// its corners and the local ray in registers.
class WorldTest {
public:
    WorldTest(CVYR& context, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction,
              const D3DXMATRIX& toWorld, const D3DXMATRIX& toClip, bool twoSided)
        : m_Context(context),
          m_Origin(origin),
          m_Direction(direction),
          m_ToWorld(toWorld),
          m_ToClip(toClip),
          m_bTwoSided(twoSided) {}

    // The triangle, in the mesh's space and in the winding that met the local ray.
    [[gnu::noinline]] void Try(D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 c) {
        // The view test only rejects, whatever the winding: run on the few local hits instead
        // of every triangle, it rejects the same ones.
        if (m_Context.m_bPickViewTest && OutsideView(a, b, c, m_ToClip)) {
            return;
        }
        D3DXVECTOR3 wa;
        D3DXVECTOR3 wb;
        D3DXVECTOR3 wc;
        D3DXVec3TransformCoord(&wa, &a, &m_ToWorld);
        D3DXVec3TransformCoord(&wb, &b, &m_ToWorld);
        D3DXVec3TransformCoord(&wc, &c, &m_ToWorld);
        float t = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        if (!RayMeetsTriangle(m_Origin, m_Direction, wa, wb, wc, &t, &u, &v, m_bTwoSided) ||
            !(static_cast<double>(t) < m_Context.m_PickNearestDist)) {
            return;
        }
        m_Context.m_PickNearestDist = t;
        D3DXPLANE plane;
        D3DXPlaneFromPoints(&plane, &wa, &wb, &wc);
        const D3DXVECTOR3 ahead = m_Origin + m_Direction;
        D3DXPlaneIntersectLine(&m_Context.m_PickHitPoint, &plane, &m_Origin, &ahead);
        m_Context.m_PickHitPlane = plane;
        m_bAccepted = true;
    }

    bool Accepted() const { return m_bAccepted; }

private:
    CVYR& m_Context;
    const D3DXVECTOR3 m_Origin;
    const D3DXVECTOR3 m_Direction;
    const D3DXMATRIX m_ToWorld;
    const D3DXMATRIX m_ToClip;
    const bool m_bTwoSided;
    bool m_bAccepted = false;
};

// The test of each triangle in the mesh's space, inline in the walk over them; a hit goes on to
// the world test. The two switches are constants of each loop: no branch on them per triangle.
template <bool TwoSided, bool Mirrored>
struct LocalTest {
    D3DXVECTOR3 origin;
    D3DXVECTOR3 direction;
    WorldTest* world = nullptr;

    [[gnu::always_inline]] bool operator()(const D3DXVECTOR3& a, const D3DXVECTOR3& b,
                                           const D3DXVECTOR3& c) const {
        // The local test's results are not used: loop locals, they can stay in registers.
        float t = 0.0f;
        float u = 0.0f;
        float v = 0.0f;
        if (RayMeetsTriangle(origin, direction, a, b, c, &t, &u, &v, Mirrored)) {
            world->Try(a, b, c);
        } else if (TwoSided && RayMeetsTriangle(origin, direction, a, c, b, &t, &u, &v, false)) {
            world->Try(a, c, b);
        }
        return true;
    }
};

// The mesh's nearest triangle beyond the context's nearest hit: true when one was accepted.
bool PickMesh(CVYRShape& shape, const D3DXVECTOR3& origin, const D3DXVECTOR3& direction) {
    CVYR& context = *gpVYR;
    if (shape.m_bBlend || shape.m_bKeyAlpha) {
        float opacity = 1.0f - shape.GetTransparencyFactor();
        if (shape.m_bKeyAlpha) {
            opacity *= shape.m_KeyAlpha;
        }
        if (opacity < kMinPickOpacity) {
            return false;
        }
    }
    CVYRMatrixStack& stack = context.m_MatrixStack;
    const ScopedStackLevel level(stack);
    stack.MultMatrixLocal(shape.m_OriGeomMatrix);
    if (shape.m_bBillboard) {
        stack.MultMatrix(shape.m_BillboardMatrix);
    }
    GEOMETRY_UNIT unit;
    if (!shape.GetGeomUnit(unit)) {
        return false;
    }
    const D3DXMATRIX toWorld = stack.GetTop();
    D3DXMATRIX toClip;
    const D3DXMATRIX view = context.GetViewMatInDevice();
    D3DXMatrixMultiply(&toClip, &toWorld, &view);
    D3DXMatrixMultiply(&toClip, &toClip, &context.m_DevProjMat);
    D3DXMATRIX toLocal;
    D3DXMatrixInverse(&toLocal, nullptr, &toWorld);
    D3DXVECTOR3 localOrigin;
    D3DXVECTOR3 localDirection;
    D3DXVec3TransformCoord(&localOrigin, &origin, &toLocal);
    D3DXVec3TransformNormal(&localDirection, &direction, &toLocal);
    D3DXVec3Normalize(&localDirection, &localDirection);
    D3DXMATRIX linear = toLocal;
    linear._41 = 0.0f;
    linear._42 = 0.0f;
    linear._43 = 0.0f;
    // A mirroring matrix turns the local winding over.
    const bool mirrored = D3DXMatrixDeterminant(&linear) < 0.0f;

    // Only what the unit holds: a damaged count never reads past its arrays.
    const ShadowData shadow(unit);
    const auto triangleCount = static_cast<size_t>(std::max(shape.m_TriCount, 0));
    WorldTest world(context, origin, direction, toWorld, toClip, shape.IsTwoSides());
    const auto scan = [&](auto test) {
        test.origin = localOrigin;
        test.direction = localDirection;
        test.world = &world;
        shadow.ForEachTriangle(triangleCount, test);
    };
    if (shape.IsTwoSides()) {
        mirrored ? scan(LocalTest<true, true>()) : scan(LocalTest<true, false>());
    } else {
        mirrored ? scan(LocalTest<false, true>()) : scan(LocalTest<false, false>());
    }
    return world.Accepted();
}

}  // namespace

bool CVYRNode::Pick(tagPOINT point, int32_t viewWidth, int32_t viewHeight,
                    std::vector<CVYRNode*>& hits, D3DXVECTOR3& hitPoint, bool onlyHit) {
    if (m_bDisabled || gpVYR == nullptr) {
        return false;
    }
    CVYR& context = *gpVYR;
    D3DXVECTOR3 origin;
    D3DXVECTOR3 direction;
    if (!context.ComputePickRay(point, viewWidth, viewHeight, origin, direction)) {
        return false;
    }
    context.m_PickNearestDist = kNoHit;
    context.m_PickHitPoint = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    context.m_bPickViewTest = true;
    // A tap comes between frames: the occluders are brought up to the camera it was made under.
    context.BuildOccluderList();
    CVYRNode* hit = Pick_VYR(origin, direction, true);
    context.m_bPickViewTest = false;
    if (hit == nullptr) {
        return false;
    }
    hitPoint = context.m_PickHitPoint;
    AppendHits(hit, this, onlyHit, hits);
    return true;
}

bool CVYRNode::Pick(D3DXVECTOR3 origin, D3DXVECTOR3 direction, float& distance,
                    std::vector<CVYRNode*>& hits, D3DXVECTOR3& hitPoint, bool onlyHit,
                    bool inViewOnly) {
    if (m_bDisabled || gpVYR == nullptr) {
        return false;
    }
    CVYR& context = *gpVYR;
    context.m_PickNearestDist = kNoHit;
    context.m_PickHitPoint = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    context.m_bPickViewTest = false;
    CVYRNode* hit = Pick_VYR(origin, direction, inViewOnly);
    if (hit == nullptr) {
        return false;
    }
    distance = static_cast<float>(context.m_PickNearestDist);
    hitPoint = context.m_PickHitPoint;
    AppendHits(hit, this, onlyHit, hits);
    return true;
}

bool CVYRNode::Pick(D3DXVECTOR3 origin, D3DXVECTOR3 direction, float& distance,
                    std::vector<CVYRNode*>& hits, D3DXVECTOR3& hitPoint, D3DXPLANE& plane,
                    bool onlyHit, bool inViewOnly) {
    if (gpVYR == nullptr) {
        return false;
    }
    gpVYR->m_PickHitPlane = D3DXPLANE(0.0f, 0.0f, 1.0f, 0.0f);
    if (!Pick(origin, direction, distance, hits, hitPoint, onlyHit, inViewOnly)) {
        return false;
    }
    plane = gpVYR->m_PickHitPlane;
    return true;
}

CVYRNode* CVYRNode::Pick_VYR(D3DXVECTOR3 origin, D3DXVECTOR3 direction, bool inViewOnly) {
    if (m_bDisabled) {
        return nullptr;
    }
    CVYRMatrixStack& stack = gpVYR->m_MatrixStack;
    const ScopedStackLevel level(stack);
    D3DXMATRIX matrix;
    stack.MultMatrixLocal(*GetMatrix(&matrix, true));
    if (!m_bVisible || !m_bPickable || (inViewOnly && Clip() == 0) ||
        !PickBound(origin, direction, m_BoundBox)) {
        return nullptr;
    }
    // A point cloud is picked by its box.
    if (m_NodeType == NodeType::Points) {
        return this;
    }
    if (auto* shape = dynamic_cast<CVYRShape*>(this)) {
        return PickMesh(*shape, origin, direction) ? this : nullptr;
    }
    // A switch is searched through its active child alone.
    if (const auto* choice = dynamic_cast<const CVYRSwitch*>(this)) {
        CVYRNode* active = choice->GetActiveChild();
        return active != nullptr ? active->Pick_VYR(origin, direction, inViewOnly) : nullptr;
    }
    CVYRNode* result = nullptr;
    for (const auto& child : m_Children) {
        if (CVYRNode* hit = child->Pick_VYR(origin, direction, inViewOnly)) {
            result = hit;
        }
    }
    return result;
}

bool CVYRNode::PickBound(D3DXVECTOR3 origin, D3DXVECTOR3 direction, const BOUNDBOX& box) {
    const D3DXMATRIX top = gpVYR->m_MatrixStack.GetTop();
    std::array<D3DXVECTOR3, BOUNDBOX::kCornerCount> corners;
    for (int i = 0; i < BOUNDBOX::kCornerCount; ++i) {
        D3DXVec3TransformCoord(&corners[static_cast<size_t>(i)], &box.m_Corner[i], &top);
    }
    float t = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    for (const auto& triangle : kBoxTriangles) {
        if (IntersectTriangle(origin, direction, corners[static_cast<size_t>(triangle[0])],
                              corners[static_cast<size_t>(triangle[1])],
                              corners[static_cast<size_t>(triangle[2])], &t, &u, &v, true)) {
            return true;
        }
    }
    return false;
}

bool CVYRNode::IntersectTriangle(const D3DXVECTOR3& origin, const D3DXVECTOR3& direction,
                                 const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                                 float* t, float* u, float* v, bool twoSided) {
    return RayMeetsTriangle(origin, direction, a, b, c, t, u, v, twoSided);
}

}  // namespace vyr
