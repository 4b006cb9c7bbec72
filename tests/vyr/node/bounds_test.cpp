#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"
#include "vyr/util/scoped_value.h"

namespace test {
namespace {

using vyr::BOUNDBOX;
using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class BoundsTest : public SceneTest {
protected:
    // A mesh whose geometry fills the box from min to max.
    static CVYRShape* NewMesh(D3DXVECTOR3 max, D3DXVECTOR3 min) {
        auto* mesh = new CVYRShape();  // NOLINT: handed to a parent by the caller
        vyr::VYR_SetBox(mesh->m_OrigBoundBox, max, min);
        return mesh;
    }
};

TEST_F(BoundsTest, AGroupOfOneTakesItsChildsTurnedBoxOfTwoTheAlignedBoxAroundBoth) {
    CVYRNode* group = NewNode();
    CVYRShape* cube = NewMesh(D3DXVECTOR3(1.0f, 1.0f, 1.0f), D3DXVECTOR3(-1.0f, -1.0f, -1.0f));
    ASSERT_TRUE(Root().AddChild(group));
    ASSERT_TRUE(group->AddChild(cube));
    D3DXMATRIX turn;
    vyr::D3DXMatrixRotationY(&turn, std::numbers::pi_v<float> / 4.0f);
    cube->SetMatrix(turn);
    ASSERT_TRUE(Root().RecalculateBound());

    // Corner (1, 1, 1) turned by 45 degrees about y lies at (sqrt 2, 1, 0).
    BOUNDBOX box;
    ASSERT_TRUE(group->GetBoundBox(box, true));
    ExpectNear(box.m_Corner[0], D3DXVECTOR3(std::sqrt(2.0f), 1.0f, 0.0f));
    EXPECT_FALSE(group->m_bBoundDirty);

    CVYRShape* far = NewMesh(D3DXVECTOR3(6.0f, 1.0f, 1.0f), D3DXVECTOR3(4.0f, 0.0f, 0.0f));
    ASSERT_TRUE(group->AddChild(far));  // adding recalculates at once
    ASSERT_TRUE(group->GetBoundBox(box, true));
    ExpectNear(box.m_Corner[0], D3DXVECTOR3(6.0f, 1.0f, std::sqrt(2.0f)));
    ExpectNear(box.m_Corner[6], D3DXVECTOR3(-std::sqrt(2.0f), -1.0f, -std::sqrt(2.0f)));

    float radius = 0.0f;
    D3DXVECTOR3 center;
    ASSERT_TRUE(far->GetRadius(radius));
    EXPECT_NEAR(radius, std::sqrt(6.0f) / 2.0f, 1e-5f);
    ASSERT_TRUE(far->GetCenter(center, true));
    ExpectNear(center, D3DXVECTOR3(5.0f, 0.5f, 0.5f));
}

TEST_F(BoundsTest, ParentFrameAndWorldQueriesCarryTheBoxThroughTheMatrices) {
    CVYRNode* group = NewNode();
    CVYRShape* mesh = NewMesh(D3DXVECTOR3(2.0f, 2.0f, 2.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Root().AddChild(group));
    ASSERT_TRUE(group->AddChild(mesh));
    group->Translate(D3DXVECTOR3(0.0f, 10.0f, 0.0f));
    mesh->Translate(D3DXVECTOR3(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Root().RecalculateBound());

    D3DXVECTOR3 max;
    D3DXVECTOR3 min;
    ASSERT_TRUE(mesh->GetBoundMaxMinVtx(max, min, false));
    ExpectNear(max, D3DXVECTOR3(7.0f, 2.0f, 2.0f));
    ExpectNear(min, D3DXVECTOR3(5.0f, 0.0f, 0.0f));
    ASSERT_TRUE(mesh->GetBoundMaxMinVtxInWorldSpace(max, min));
    ExpectNear(max, D3DXVECTOR3(7.0f, 12.0f, 2.0f));
    D3DXVECTOR3 center;
    ASSERT_TRUE(mesh->GetCenterInWorldSpace(center, true));
    ExpectNear(center, D3DXVECTOR3(6.0f, 11.0f, 1.0f));
    ASSERT_TRUE(Root().GetCenter(center, true));
    ExpectNear(center, D3DXVECTOR3(6.0f, 11.0f, 1.0f));
}

TEST_F(BoundsTest, AGroupWithoutVisibleChildrenHasNoBox) {
    CVYRNode* group = NewNode();
    CVYRShape* mesh = NewMesh(D3DXVECTOR3(1.0f, 1.0f, 1.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Root().AddChild(group));
    ASSERT_TRUE(group->AddChild(mesh));
    const BOUNDBOX before = group->m_BoundBox;
    mesh->ShowNode(false, false);
    group->m_bBoundDirty = true;
    EXPECT_FALSE(group->CalculateBound(false, false));
    EXPECT_FALSE(group->m_bBoundDirty);
    EXPECT_TRUE(vyr::VYR_CompareBoundBox(group->m_BoundBox, before));
    float radius = -1.0f;
    EXPECT_FALSE(group->GetRadius(radius));
    EXPECT_EQ(radius, -1.0f);

    // While a file loads the stored box answers, shown or not.
    Context().m_bLoading = true;
    EXPECT_TRUE(mesh->GetRadius(radius));
    Context().m_bLoading = false;
}

TEST_F(BoundsTest, ALightHasNoBoxEvenAboveMeshes) {
    auto* light = new vyr::CVYRLight();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(light));
    EXPECT_EQ(light->JudgeBound(), 0);
    EXPECT_FALSE(light->m_bBoundValid);
    D3DXVECTOR3 center;
    EXPECT_FALSE(light->GetCenter(center, true));
}

TEST_F(BoundsTest, ReportBoundChangedMarksThePathAndTheSubtreeOnly) {
    CVYRNode* a = NewNode();
    CVYRNode* b = NewNode();
    CVYRShape* leaf = NewMesh(D3DXVECTOR3(1.0f, 1.0f, 1.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    CVYRShape* sibling = NewMesh(D3DXVECTOR3(1.0f, 1.0f, 1.0f), D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Root().AddChild(a));
    ASSERT_TRUE(Root().AddChild(b));
    ASSERT_TRUE(a->AddChild(leaf));
    ASSERT_TRUE(b->AddChild(sibling));
    ASSERT_TRUE(Root().RecalculateBound());
    for (CVYRNode* node :
         {&Root(), a, b, static_cast<CVYRNode*>(leaf), static_cast<CVYRNode*>(sibling)}) {
        ASSERT_FALSE(node->m_bBoundDirty);
    }
    a->ReportBoundChanged();
    EXPECT_TRUE(Root().m_bBoundDirty);
    EXPECT_TRUE(a->m_bBoundDirty);
    EXPECT_TRUE(leaf->m_bBoundDirty);
    EXPECT_FALSE(b->m_bBoundDirty);
    EXPECT_FALSE(sibling->m_bBoundDirty);
}

TEST_F(BoundsTest, ABillboardBoxIsItsGeometryTurnedAboutTheNode) {
    CVYRShape* board = NewMesh(D3DXVECTOR3(1.0f, 1.0f, 0.0f), D3DXVECTOR3(-1.0f, -1.0f, 0.0f));
    board->m_bBillboard = true;
    Context().StopRefreshBillboardMat(true);  // the turn below stays as it is set
    vyr::D3DXMatrixRotationY(&board->m_BillboardMatrix, std::numbers::pi_v<float> / 2.0f);
    ASSERT_TRUE(Root().AddChild(board));
    board->Translate(D3DXVECTOR3(3.0f, 0.0f, 0.0f));
    ASSERT_TRUE(Root().RecalculateBound());
    // The billboard matrix acts in the frame the walk started in, about its origin: corner
    // (1, 1, 0) goes to (4, 1, 0) there, turns to (0, 1, -4) and comes back as (-3, 1, -4).
    BOUNDBOX box;
    ASSERT_TRUE(board->GetBoundBox(box, true));
    ExpectNear(box.m_Corner[0], D3DXVECTOR3(-3.0f, 1.0f, -4.0f));
}

TEST_F(BoundsTest, ABillboardBoxFacesTheCameraOrTheLightOfAShadowTexture) {
    // A board in the z = 0 plane whose front is +z; a type-0 billboard turns about y.
    CVYRShape* board = NewMesh(D3DXVECTOR3(1.0f, 1.0f, 0.0f), D3DXVECTOR3(-1.0f, -1.0f, 0.0f));
    board->m_bBillboard = true;
    ASSERT_TRUE(Root().AddChild(board));
    const auto extent = [&] {
        board->ReportBoundChanged();
        EXPECT_TRUE(Root().RecalculateBound());
        D3DXVECTOR3 max;
        D3DXVECTOR3 min;
        EXPECT_TRUE(board->GetBoundMaxMinVtx(max, min, true));
        return max - min;
    };
    D3DXMATRIX camera;
    vyr::D3DXMatrixIdentity(&camera);
    Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    ExpectNear(extent(), D3DXVECTOR3(2.0f, 2.0f, 0.0f));

    // A camera that looks along x sees the board turned edge-on to x.
    vyr::D3DXMatrixRotationY(&camera, std::numbers::pi_v<float> / 2.0f);
    Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    ExpectNear(extent(), D3DXVECTOR3(0.0f, 2.0f, 2.0f));
    // Held still, the board keeps its last turn.
    vyr::D3DXMatrixIdentity(&camera);
    Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    Context().StopRefreshBillboardMat(true);
    ExpectNear(extent(), D3DXVECTOR3(0.0f, 2.0f, 2.0f));
    Context().StopRefreshBillboardMat(false);
    ExpectNear(extent(), D3DXVECTOR3(2.0f, 2.0f, 0.0f));

    // While a shadow texture is drawn the board faces the light, which shines along -x here,
    // whatever the camera sees; its camera turn is left alone.
    {
        const vyr::ScopedValue pass(Context().m_Pass, vyr::RenderPass::ShadowTexture);
        const vyr::ScopedValue virtualShadow(Context().m_bVirtualShadow, true);
        Context().m_CurVirtualShadowDir = D3DXVECTOR3(-1.0f, 0.0f, 0.0f);
        ExpectNear(extent(), D3DXVECTOR3(0.0f, 2.0f, 2.0f));
    }
    ExpectNear(extent(), D3DXVECTOR3(2.0f, 2.0f, 0.0f));
}

TEST_F(BoundsTest, TheExtremesStartAtTheFirstChildWhoseBoxCouldBeMade) {
    // A group over a mesh whose stored flag says it bounds nothing: the group is judged to carry
    // geometry, but no box can be made for it, and it answers with the zero box it kept.
    const auto groupWithoutBox = [] {
        CVYRNode* group = NewNode();
        CVYRShape* empty = NewMesh(D3DXVECTOR3(9.0f, 9.0f, 9.0f), D3DXVECTOR3(8.0f, 8.0f, 8.0f));
        empty->m_bBoundValid = false;
        EXPECT_TRUE(group->AddChild(empty));
        return group;
    };
    const D3DXVECTOR3 farMax(6.0f, 1.0f, 1.0f);
    const D3DXVECTOR3 farMin(4.0f, 0.0f, 0.0f);
    for (const bool groupFirst : {true, false}) {
        CVYRNode* parent = NewNode();
        ASSERT_TRUE(Root().AddChild(parent));
        if (groupFirst) {
            ASSERT_TRUE(parent->AddChild(groupWithoutBox()));
        }
        ASSERT_TRUE(parent->AddChild(NewMesh(farMax, farMin)));
        if (!groupFirst) {
            ASSERT_TRUE(parent->AddChild(groupWithoutBox()));
        }
        ASSERT_TRUE(Root().RecalculateBound());
        D3DXVECTOR3 max;
        D3DXVECTOR3 min;
        ASSERT_TRUE(parent->GetBoundMaxMinVtx(max, min, true));
        ExpectNear(max, farMax);
        // Met first, the kept box is passed over; met later, it widens the extremes.
        ExpectNear(min, groupFirst ? farMin : D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    }
}

TEST_F(BoundsTest, ShowBoundSettings) {
    CVYRNode* node = NewNode();
    ASSERT_TRUE(Root().AddChild(node));
    node->SetShowBound(true, true, 3, 2.5f);
    bool show = false;
    bool show2 = false;
    uint32_t color = 0;
    int32_t type = 0;
    float value = 0.0f;
    node->GetBoundInfo(show, show2, color, type, value);
    EXPECT_TRUE(show);
    EXPECT_TRUE(show2);
    EXPECT_EQ(color, 0xFFFFFF40U);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(value, 2.5f);
}

}  // namespace
}  // namespace test
