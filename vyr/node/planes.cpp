#include <cmath>
#include <unordered_map>

#include "vyr/math/matrix_functions.h"
#include "vyr/math/plane_functions.h"
#include "vyr/node/node.h"
#include "vyr/util/scoped_value.h"

namespace vyr {

namespace {

constexpr float kPlaneTolerance = 0.01f;

bool HasNormal(const D3DXPLANE& plane) {
    return plane.a != 0.0f || plane.b != 0.0f || plane.c != 0.0f;
}

bool SamePlane(const D3DXPLANE& p, const D3DXPLANE& q) {
    return std::fabs(p.a - q.a) < kPlaneTolerance && std::fabs(p.b - q.b) < kPlaneTolerance &&
           std::fabs(p.c - q.c) < kPlaneTolerance && std::fabs(p.d - q.d) < kPlaneTolerance;
}

// A group's two answers: IsPlane, and GetPlane's plane in the parent's frame when it has one.
struct GroupPlane {
    bool flat = false;
    bool given = false;
    D3DXPLANE plane{0.0f, 0.0f, 0.0f, 0.0f};
};

// The answers of the groups met by the outermost plane query that runs now (GL thread only).
// A group asks each child both IsPlane and GetPlane, and a group's GetPlane needs its IsPlane:
// without these the work would grow by a factor of about 2.6 a level. With them every group is
// walked once per outermost query and every other node is asked each question once.
std::unordered_map<const CVYRNode*, GroupPlane>* g_Answers = nullptr;

GroupPlane WalkGroup(CVYRNode& node) {
    const CVYRNode::ChildList& children = node.Children();
    if (children.empty()) {
        return {};
    }
    bool firstGiven = false;
    D3DXPLANE first(0.0f, 0.0f, 0.0f, 0.0f);
    bool haveNormal = false;
    D3DXPLANE normalPlane(0.0f, 0.0f, 0.0f, 0.0f);
    for (size_t index = 0; index < children.size(); ++index) {
        CVYRNode& child = *children[index];
        if (!child.IsPlane()) {
            return {};
        }
        D3DXPLANE plane(0.0f, 0.0f, 0.0f, 0.0f);
        const bool given = child.GetPlane(&plane, 1);
        if (index == 0) {
            firstGiven = given;
            first = plane;
        }
        if (!given || !HasNormal(plane)) {
            continue;
        }
        if (!haveNormal) {
            normalPlane = plane;
            haveNormal = true;
        } else if (!SamePlane(normalPlane, plane)) {
            return {};
        }
    }
    GroupPlane answer;
    answer.flat = true;
    // Child 0's plane, into the parent's frame by the inverse transpose of the local matrix,
    // without animation.
    D3DXMATRIX inverse;
    if (!firstGiven || D3DXMatrixInverse(&inverse, nullptr, &node.m_LocalMatrix) == nullptr) {
        return answer;
    }
    D3DXMATRIX inverseTranspose;
    D3DXMatrixTranspose(&inverseTranspose, &inverse);
    D3DXPlaneTransform(&first, &first, &inverseTranspose);
    D3DXPlaneNormalize(&answer.plane, &first);
    answer.given = true;
    return answer;
}

GroupPlane AnswerGroup(CVYRNode& node) {
    if (g_Answers == nullptr) {
        std::unordered_map<const CVYRNode*, GroupPlane> answers;
        const ScopedValue outermost(g_Answers, &answers);
        return AnswerGroup(node);
    }
    if (const auto known = g_Answers->find(&node); known != g_Answers->end()) {
        return known->second;
    }
    const GroupPlane answer = WalkGroup(node);
    g_Answers->emplace(&node, answer);
    return answer;
}

}  // namespace

bool CVYRNode::IsPlane() {
    return AnswerGroup(*this).flat;
}

bool CVYRNode::GetPlane(D3DXPLANE* plane, int /*mode*/) {
    if (plane == nullptr) {
        return false;
    }
    const GroupPlane answer = AnswerGroup(*this);
    if (!answer.given) {
        return false;
    }
    *plane = answer.plane;
    return true;
}

}  // namespace vyr
