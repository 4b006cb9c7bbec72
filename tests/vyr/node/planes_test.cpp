#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/math/matrix_functions.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::D3DXMATRIX;
using vyr::D3DXPLANE;

// A leaf that answers the two plane questions as a flat mesh does, with a plane already in its
// parent's frame, and counts them. Past its budget it answers "not flat", so that a walk which
// asks far too often ends early, and fails, instead of running for ever.
class FlatLeaf : public CVYRNode {
public:
    static constexpr int kBudget = 100000;

    FlatLeaf(const D3DXPLANE& plane, int& questions) : m_Plane(plane), m_Questions(questions) {}
    bool IsPlane() override { return Ask(); }
    bool GetPlane(D3DXPLANE* plane, int /*mode*/) override {
        if (!Ask()) return false;
        *plane = m_Plane;
        return true;
    }

private:
    bool Ask() { return ++m_Questions <= kBudget; }

    D3DXPLANE m_Plane;
    int& m_Questions;
};

D3DXMATRIX Lift(float y) {
    D3DXMATRIX m;
    vyr::D3DXMatrixTranslation(&m, 0.0f, y, 0.0f);
    return m;
}

class PlanesTest : public SceneTest {
protected:
    // A group under parent with the given local matrix.
    static CVYRNode* AddGroup(CVYRNode& parent, const D3DXMATRIX& matrix) {
        CVYRNode* group = NewNode();
        group->SetMatrix(matrix);
        EXPECT_TRUE(parent.AddChild(group));
        return group;
    }
    // levels groups, each inside the one before and each lifted by step; the deepest.
    static CVYRNode* AddChain(CVYRNode& parent, int levels, float step) {
        CVYRNode* at = &parent;
        for (int level = 0; level < levels; ++level) at = AddGroup(*at, Lift(step));
        return at;
    }
    FlatLeaf* AddLeaf(CVYRNode& parent, const D3DXPLANE& plane) {
        auto* leaf = new FlatLeaf(plane, m_Questions);  // NOLINT: handed to the parent
        EXPECT_TRUE(parent.AddChild(leaf));
        return leaf;
    }

    int m_Questions = 0;
};

struct PlaneCase {
    const char* name;
    std::vector<D3DXPLANE> leaves;  // in the deepest group's frame
};

// 300 groups, each lifted by 0.01, answer as one group lifted by 3 does: the same flatness and
// the same plane, whatever the leaves' planes are.
TEST_F(PlanesTest, ADeepChainOfGroupsAnswersAsOneGroupWithTheWholeTransform) {
    constexpr int kLevels = 300;
    constexpr float kStep = 0.01f;
    const std::vector<PlaneCase> cases = {
        {"agreeing within 0.01", {{0, 1, 0, 0}, {0, 1, 0, 0.005f}}},
        {"apart by 0.02 in d", {{0, 1, 0, 0}, {0, 1, 0, 0.02f}}},
        {"a leaf without a normal first", {{0, 0, 0, 0}, {0, 0, 1, -2}, {0, 0, 1, -2}}},
        {"tilted", {{0, 1, 0, 0}, {0.6f, 0.8f, 0, 0}}},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVYRNode* deepTop = AddGroup(Root(), Lift(kStep));
        CVYRNode* bottom = AddChain(*deepTop, kLevels - 1, kStep);
        CVYRNode* shallow = AddGroup(Root(), Lift(kStep * kLevels));
        for (const D3DXPLANE& plane : c.leaves) {
            AddLeaf(*bottom, plane);
            AddLeaf(*shallow, plane);
        }
        ASSERT_EQ(deepTop->IsPlane(), shallow->IsPlane());
        D3DXPLANE deep(9, 9, 9, 9);
        D3DXPLANE flat(9, 9, 9, 9);
        ASSERT_EQ(deepTop->GetPlane(&deep, 0), shallow->GetPlane(&flat, 0));
        EXPECT_NEAR(deep.a, flat.a, 1e-4f);
        EXPECT_NEAR(deep.b, flat.b, 1e-4f);
        EXPECT_NEAR(deep.c, flat.c, 1e-4f);
        EXPECT_NEAR(deep.d, flat.d, 1e-3f);
        EXPECT_LT(m_Questions, FlatLeaf::kBudget);
        Root().RemoveAllChildren();
        m_Questions = 0;
    }
}

TEST_F(PlanesTest, TheWorkedAnswersOfTheFlatCases) {
    CVYRNode* lifted = AddGroup(Root(), Lift(3.0f));
    AddLeaf(*AddChain(*lifted, 299, 0.0f), {0, 1, 0, 0});
    AddLeaf(*lifted, {0, 1, 0, 0.005f});
    ASSERT_TRUE(lifted->IsPlane());
    D3DXPLANE plane;
    ASSERT_TRUE(lifted->GetPlane(&plane, 0));
    // y = 0 lifted by 3 is y = 3.
    EXPECT_NEAR(plane.b, 1.0f, 1e-6f);
    EXPECT_NEAR(plane.d, -3.0f, 1e-5f);
    AddLeaf(*lifted, {0, 1, 0, 0.02f});
    EXPECT_FALSE(lifted->IsPlane());
    EXPECT_FALSE(lifted->GetPlane(&plane, 0));
}

// Every leaf is asked each question once per query, at any depth: the flat halves of a mirror
// 512 groups down, a leaf beside every group of the chain, and the callers that ask.
TEST_F(PlanesTest, AQueryAsksEachLeafOnceAtAnyDepth) {
    constexpr int kLevels = 512;
    CVYRNode* top = AddGroup(Root(), Lift(0.0f));
    CVYRNode* bottom = AddChain(*top, kLevels - 1, 0.0f);
    AddLeaf(*bottom, {0, 1, 0, 0});
    AddLeaf(*bottom, {0, 1, 0, 0});
    const auto asked = [this](auto&& query) {
        m_Questions = 0;
        EXPECT_TRUE(query());
        return m_Questions;
    };
    D3DXPLANE plane;
    EXPECT_EQ(asked([&] { return top->IsPlane(); }), 4);
    EXPECT_EQ(asked([&] { return top->GetPlane(&plane, 1); }), 4);
    EXPECT_EQ(asked([&] { return top->EnableReflection(true); }), 4);
    EXPECT_EQ(asked([&] { return top->EnableReflection(false); }), 0);
    EXPECT_EQ(asked([&] { return top->EnableOccluder(true); }), 4);

    // A leaf beside every group: 513 leaves, two questions each.
    CVYRNode* comb = AddGroup(Root(), Lift(0.0f));
    CVYRNode* at = comb;
    for (int level = 0; level < kLevels; ++level) {
        AddLeaf(*at, {0, 0, 1, 0});
        at = AddGroup(*at, Lift(0.0f));
    }
    AddLeaf(*at, {0, 0, 1, 0});
    EXPECT_EQ(asked([&] { return comb->GetPlane(&plane, 1); }), 2 * (kLevels + 1));
    EXPECT_NEAR(plane.c, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace test
