#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/node/plane_coord.h"
#include "vyr/types/shape.h"
#include "vyr/types/switch.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;
using vyr::PLANE_COORD;
using Nodes = std::vector<CVYRNode*>;

// With the default camera the fence maps world points straight to clip space: this one keeps
// 0 <= x <= 10, -5 <= y <= 5 and -100 <= z <= 100.
D3DXMATRIX Fence() {
    D3DXMATRIX fence;
    vyr::D3DXMatrixOrthoOffCenterRH(&fence, 0.0f, 10.0f, -5.0f, 5.0f, -100.0f, 100.0f);
    return fence;
}

class FenceWalkTest : public SceneTest {
protected:
    // A mesh whose geometry fills the box from min to max; owned by the parent.
    static CVYRShape* AddMesh(CVYRNode& parent, D3DXVECTOR3 min, D3DXVECTOR3 max) {
        auto* mesh = new CVYRShape();  // NOLINT(cppcoreguidelines-owning-memory)
        vyr::VYR_SetBox(mesh->m_OrigBoundBox, min, max);
        EXPECT_TRUE(parent.AddChild(mesh));
        return mesh;
    }
    static CVYRShape* Inside(CVYRNode& parent) {
        return AddMesh(parent, D3DXVECTOR3(4, -1, -1), D3DXVECTOR3(6, 1, 1));
    }
    static CVYRShape* Outside(CVYRNode& parent) {
        return AddMesh(parent, D3DXVECTOR3(-30, -1, -1), D3DXVECTOR3(-20, 1, 1));
    }
    CVYRNode* AddGroup(CVYRNode& parent) {
        CVYRNode* group = NewNode();
        EXPECT_TRUE(parent.AddChild(group));
        return group;
    }
    // The four-argument walk under the fence, as the matrix form sets it up.
    bool Walk(CVYRNode& node, Nodes& list, bool collectAll, bool any) {
        EXPECT_TRUE(Root().RecalculateBound());
        Context().SetProjMat(Fence(), true);
        return node.FenceSelect(list, collectAll, any, true);
    }
};

TEST_F(FenceWalkTest, AGroupWhollyInsideIsListedOnceWithoutItsChildren) {
    CVYRNode* group = AddGroup(Root());
    Inside(*group);
    Inside(*group);
    Outside(Root());  // or the root itself would be wholly inside
    ASSERT_TRUE(Root().RecalculateBound());
    Nodes list;
    Root().FenceSelect(Fence(), list);
    EXPECT_EQ(list, Nodes{group});
}

TEST_F(FenceWalkTest, ACrossingGroupIsDecidedByItsChildrenInOrder) {
    CVYRNode* group = AddGroup(Root());
    Outside(*group);
    CVYRShape* inside = Inside(*group);
    struct Case {
        bool collectAll;
        bool any;
        bool result;
        Nodes listed;
    };
    const Case cases[] = {
        {true, false, false, {inside}},  // every child walked; the outside one spoils "all"
        {false, false, false, {}},       // stops at the outside child
        {false, true, true, {inside}},   // goes on until one is found
        {true, true, true, {inside}},
    };
    for (const Case& c : cases) {
        Nodes list;
        EXPECT_EQ(Walk(*group, list, c.collectAll, c.any), c.result) << c.collectAll << c.any;
        EXPECT_EQ(list, c.listed) << c.collectAll << c.any;
    }

    // A crossing leaf satisfies "any" and fails "all"; an outside node fails both.
    CVYRShape* crossing = AddMesh(Root(), D3DXVECTOR3(-5, -1, -1), D3DXVECTOR3(5, 1, 1));
    CVYRShape* outside = Outside(Root());
    for (const bool any : {false, true}) {
        Nodes list;
        EXPECT_EQ(Walk(*crossing, list, true, any), any);
        EXPECT_FALSE(Walk(*outside, list, true, any));
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(FenceWalkTest, HiddenAndDisabledNodesTakeNoPart) {
    CVYRNode* group = AddGroup(Root());
    Outside(*group);
    CVYRShape* hidden = Inside(*group);
    hidden->ShowNode(false, false);
    CVYRShape* shown = Inside(*group);

    // Hidden: satisfied for "all", not found for "any", never listed.
    Nodes list;
    EXPECT_TRUE(Walk(*hidden, list, true, false));
    EXPECT_FALSE(Walk(*hidden, list, true, true));
    EXPECT_TRUE(list.empty());
    Root().FenceSelect(Fence(), list);
    EXPECT_EQ(list, Nodes{shown});

    shown->m_bDisabled = true;
    list.clear();
    EXPECT_FALSE(Walk(*shown, list, true, false));
    EXPECT_FALSE(Walk(*group, list, true, true));  // outside, hidden and disabled
    EXPECT_TRUE(list.empty());
}

TEST_F(FenceWalkTest, TheWalkGoesThroughEveryChildOfASwitch) {
    auto* selector = new vyr::CVYRSwitch();  // NOLINT(cppcoreguidelines-owning-memory)
    ASSERT_TRUE(Root().AddChild(selector));
    CVYRNode* crossing = AddGroup(*selector);
    AddMesh(*crossing, D3DXVECTOR3(-5, -1, -1), D3DXVECTOR3(5, 1, 1));
    CVYRNode* inside = AddGroup(*selector);
    Inside(*inside);
    // A switch bounds its active child alone: each child is bounded while it is the active one.
    // The active child crosses the fence, so the switch's box does too.
    const auto activate = [&](int32_t index) {
        selector->m_FrameIdx = index;
        Root().ReportBoundChanged();
        EXPECT_TRUE(Root().RecalculateBound());
    };
    activate(1);
    activate(0);

    Nodes list;
    Root().FenceSelect(Fence(), list);
    EXPECT_EQ(list, Nodes{inside});

    // The switch's own three-argument form walks the active child alone.
    list.clear();
    Context().SetProjMat(Fence(), true);
    EXPECT_FALSE(selector->FenceSelect(list, true, false));
    EXPECT_TRUE(selector->FenceSelect(list, true, true));
    EXPECT_TRUE(list.empty());
    activate(1);
    EXPECT_TRUE(selector->FenceSelect(list, true, false));
    EXPECT_EQ(list, Nodes{inside});

    list.clear();
    selector->m_FrameIdx = 2;  // names no child
    EXPECT_FALSE(selector->FenceSelect(list, true, false));
    EXPECT_FALSE(selector->FenceSelect(list, true, true));
    selector->m_FrameIdx = 1;
    selector->ShowNode(false, false);
    EXPECT_TRUE(selector->FenceSelect(list, true, false));
    EXPECT_FALSE(selector->FenceSelect(list, true, true));
    EXPECT_TRUE(list.empty());
}

TEST_F(FenceWalkTest, IntersectionTestsTheSubtreeAndRestoresTheProjection) {
    CVYRNode* group = AddGroup(Root());
    Outside(*group);
    Inside(*group);
    ASSERT_TRUE(Root().RecalculateBound());
    D3DXMATRIX projection;
    vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.5f, 1.0f, 1000.0f);
    Context().m_bInfiniteProj = true;
    Context().SetProjMat(projection, false);
    const D3DXMATRIX device = Context().m_DevProjMat;

    EXPECT_TRUE(Root().HasIntersection(Fence(), true, true));
    EXPECT_FALSE(Root().HasIntersection(Fence(), false, true));
    Nodes list;
    Root().FenceSelect(Fence(), list);
    EXPECT_EQ(Context().GetProjMat(), projection);
    EXPECT_EQ(Context().m_DevProjMat, device);

    // Without local the walk starts from the node's world matrix; with it, from the stack top.
    group->Translate(D3DXVECTOR3(100, 0, 0));
    ASSERT_TRUE(Root().RecalculateBound());
    CVYRNode* inside = group->Children().back().get();
    EXPECT_FALSE(inside->HasIntersection(Fence(), true, false));
    EXPECT_TRUE(inside->HasIntersection(Fence(), true, true));
}

// A mesh that keeps the face frames handed to it.
class MappingProbe : public CVYRShape {
public:
    bool ApplyBoxMapping(std::vector<PLANE_COORD>& faces) override {
        m_Faces = faces;
        ++m_Calls;
        return true;
    }
    using CVYRNode::ApplyBoxMapping;
    std::vector<PLANE_COORD> m_Faces;
    int m_Calls = 0;
};

using BoxMappingTest = SceneTest;

TEST_F(BoxMappingTest, AThinBoxHandsDownOnlyTheFramesOfItsTwoLargeFaces) {
    CVYRNode* group = NewNode();
    ASSERT_TRUE(Root().AddChild(group));
    auto* probe = new MappingProbe();  // NOLINT(cppcoreguidelines-owning-memory)
    vyr::VYR_SetBox(probe->m_OrigBoundBox, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(5, 5, 0.05f));
    ASSERT_TRUE(group->AddChild(probe));
    group->Translate(D3DXVECTOR3(1, 2, 3));
    ASSERT_TRUE(Root().RecalculateBound());

    EXPECT_TRUE(group->ApplyBoxMapping());
    ASSERT_EQ(probe->m_Calls, 1);
    ASSERT_EQ(probe->m_Faces.size(), 2u);
    // Faces z = z0 and z = z1 of the world box, in that order (first corners 5 and 7, second
    // corners 4 and 6); each frame takes the face's first edge to +x and its first corner to the
    // face's origin.
    vyr::BOUNDBOX world;
    ASSERT_TRUE(group->GetBoundBoxInWorldSpace(world));
    const int firstCorners[2][2] = {{5, 4}, {7, 6}};
    for (size_t i = 0; i < 2; ++i) {
        const PLANE_COORD& face = probe->m_Faces[i];
        const D3DXVECTOR3& c0 = world.m_Corner[firstCorners[i][0]];
        const D3DXVECTOR3& c1 = world.m_Corner[firstCorners[i][1]];
        EXPECT_NEAR(c0.z, c1.z, 1e-5f);
        D3DXVECTOR3 mapped[2];
        vyr::D3DXVec3TransformCoord(&mapped[0], &c0, &face.frame);
        vyr::D3DXVec3TransformCoord(&mapped[1], &c1, &face.frame);
        const D3DXVECTOR3 edge = mapped[1] - mapped[0];
        const D3DXVECTOR3 start = mapped[0] - face.origin;
        EXPECT_NEAR(edge.x, 5.0f, 1e-4f) << i;
        EXPECT_NEAR(edge.y, 0.0f, 1e-4f) << i;
        EXPECT_NEAR(edge.z, 0.0f, 1e-4f) << i;
        EXPECT_NEAR(vyr::D3DXVec3Length(&start), 0.0f, 1e-4f) << i;
    }
    const float depth = world.m_Corner[7].z - world.m_Corner[5].z;
    EXPECT_NEAR(std::fabs(depth), 0.05f, 1e-5f);
    EXPECT_NEAR(std::fmin(world.m_Corner[5].z, world.m_Corner[7].z), 3.0f, 1e-5f);
}

TEST_F(BoxMappingTest, ANodeWithoutAWorldBoxMapsNothing) {
    auto* probe = new MappingProbe();  // NOLINT(cppcoreguidelines-owning-memory)
    ASSERT_TRUE(Root().AddChild(probe));
    ASSERT_TRUE(Root().RecalculateBound());
    probe->ShowNode(false, false);
    EXPECT_FALSE(probe->ApplyBoxMapping());
    EXPECT_EQ(probe->m_Calls, 0);
}

}  // namespace
}  // namespace test
