/*
 * Checks how scene nodes move, combine their matrices and report changes, mostly by sending known
 * points through a matrix and comparing coordinates. Nodes are hung under the fixture's root
 * before they are transformed, so results that depend on ancestors or travel up to them can be
 * seen. Later tests cover visibility, searches through a subtree, the baking of matrices into
 * meshes and the walk up to an enclosing object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "tests/vyr/node/scene_fixture.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

// A quarter turn carries one axis onto another, so the expected coordinates below stay whole
// numbers.
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2.0f;

// Treats p as a position, so the matrix's translation counts; that is why sending the origin
// through it reads out where a node has been moved to.
D3DXVECTOR3 Apply(const D3DXMATRIX& m, D3DXVECTOR3 p) {
    D3DXVECTOR3 out;
    vyr::D3DXVec3TransformCoord(&out, &p, &m);
    return out;
}

// The tolerance is needed because the cosine of a float quarter turn is a tiny number, not exactly
// 0.
void ExpectNear(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

D3DXMATRIX RotationY(float angle) {
    D3DXMATRIX m;
    vyr::D3DXMatrixRotationY(&m, angle);
    return m;
}

using TransformsTest = SceneTest;

TEST_F(TransformsTest, TranslateActsInTheNodesOwnRotatedFrame) {
    CVYRNode* node = NewNode();
    ASSERT_TRUE(Root().AddChild(node));
    node->SetMatrix(RotationY(kQuarterTurn));
    // The move is applied before the rotation already in the matrix: the origin goes to (1, 0, 0)
    // and is then turned to (0, 0, -1). Applied after it, the move would leave the origin at (1,
    // 0, 0).
    node->Translate(D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    // RotationY turns +x to -z.
    ExpectNear(Apply(node->m_LocalMatrix, D3DXVECTOR3(0.0f, 0.0f, 0.0f)),
               D3DXVECTOR3(0.0f, 0.0f, -1.0f));
}

TEST_F(TransformsTest, RotateTurnsAboutTheCentreOfTheNodesOwnBox) {
    CVYRNode* node = NewNode();
    ASSERT_TRUE(Root().AddChild(node));
    // These corners put the centre at (10, 0, 0), away from the node's origin.
    vyr::VYR_SetBox(node->m_BoundBox, D3DXVECTOR3(11.0f, 1.0f, 1.0f),
                    D3DXVECTOR3(9.0f, -1.0f, -1.0f));
    node->RotateX(kQuarterTurn);
    ExpectNear(Apply(node->m_LocalMatrix, D3DXVECTOR3(10.0f, 0.0f, 0.0f)),
               D3DXVECTOR3(10.0f, 0.0f, 0.0f));
    // One unit above the centre along +y turns to one unit along +z.
    ExpectNear(Apply(node->m_LocalMatrix, D3DXVECTOR3(10.0f, 1.0f, 0.0f)),
               D3DXVECTOR3(10.0f, 0.0f, 1.0f));

    // The centre lies on the x axis, so the turn about x gives the same result around the origin.
    // This turn about y depends on the pivot: around the origin, (10, 0, 0) would go to (0, 0,
    // -10).
    D3DXMATRIX turn = RotationY(kQuarterTurn);
    node->Rotate(turn);
    // The caller's matrix comes back pivoted: it too keeps the centre in place.
    ExpectNear(Apply(turn, D3DXVECTOR3(10.0f, 0.0f, 0.0f)), D3DXVECTOR3(10.0f, 0.0f, 0.0f));
    // The offset of +1 along x from the centre becomes -1 along z.
    ExpectNear(Apply(turn, D3DXVECTOR3(11.0f, 0.0f, 0.0f)), D3DXVECTOR3(10.0f, 0.0f, -1.0f));
}

TEST_F(TransformsTest, ATransformReportsBoundsShadowsAndLights) {
    auto* node = new ProbeNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(node));
    // The counter and both flags are cleared after AddChild, so what is checked below comes from
    // Scale alone.
    node->m_LightReports = 0;
    node->m_bBoundDirty = false;
    Root().m_bBoundDirty = false;
    node->Scale(D3DXVECTOR3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(node->m_bBoundDirty);
    // The dirty mark has to climb to the parent as well, since the parent's bounds enclose the
    // child.
    EXPECT_TRUE(Root().m_bBoundDirty);
    EXPECT_EQ(node->m_LightReports, 1);
    ExpectNear(Apply(node->m_LocalMatrix, D3DXVECTOR3(1.0f, 1.0f, 1.0f)),
               D3DXVECTOR3(2.0f, 2.0f, 2.0f));
}

TEST_F(TransformsTest, TheWorldMatrixComposesOwnThenAncestors) {
    CVYRNode* parent = NewNode();
    CVYRNode* child = NewNode();
    ASSERT_TRUE(Root().AddChild(parent));
    ASSERT_TRUE(parent->AddChild(child));
    parent->SetMatrix(RotationY(kQuarterTurn));
    // The child's own move acts first and the parent's turn second, taking the origin to (1, 0, 0)
    // and then (0, 0, -1). In the opposite order it would end at (1, 0, 0).
    child->Translate(D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    D3DXMATRIX world;
    child->GetMatrixInWorldSpace(&world, true);
    ExpectNear(Apply(world, D3DXVECTOR3(0.0f, 0.0f, 0.0f)), D3DXVECTOR3(0.0f, 0.0f, -1.0f));
}

TEST_F(TransformsTest, CameraSpaceMovesFollowTheCamera) {
    auto* node = new vyr::CVYRShape();  // NOLINT: handed to the root
    // The box is centred on the mesh's origin, so the image of (0, 0, 0) under the local matrix is
    // also the position of the centre in the checks below.
    vyr::VYR_SetBox(node->m_OrigBoundBox, D3DXVECTOR3(1.0f, 1.0f, 1.0f),
                    D3DXVECTOR3(-1.0f, -1.0f, -1.0f));
    ASSERT_TRUE(Root().AddChild(node));
    // A camera turned a quarter about y: its x axis is the world's -z.
    Context().SetCameraMat(RotationY(kQuarterTurn), 0, 15.0f, 105.0f);
    node->TranslateInCameraSpace(D3DXVECTOR3(2.0f, 0.0f, 0.0f));
    ExpectNear(Apply(node->m_LocalMatrix, D3DXVECTOR3(0.0f, 0.0f, 0.0f)),
               D3DXVECTOR3(0.0f, 0.0f, -2.0f));

    // The centre lands on the point although the node is already moved.
    node->SetPosInCameraSpace(D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    // The camera is turned about y, so its y axis is still the world's and the target reads the
    // same in both spaces. If the call added to the earlier move, the result would be (0, 3, -2).
    ExpectNear(Apply(node->m_LocalMatrix, D3DXVECTOR3(0.0f, 0.0f, 0.0f)),
               D3DXVECTOR3(0.0f, 3.0f, 0.0f));

    // Turning about the camera's z (the world's x) keeps the centre where it is.
    node->RotateInCameraSpace(D3DXVECTOR3(0.0f, 0.0f, 1.0f), kQuarterTurn);
    ExpectNear(Apply(node->m_LocalMatrix, D3DXVECTOR3(0.0f, 0.0f, 0.0f)),
               D3DXVECTOR3(0.0f, 3.0f, 0.0f));
    // This point sits on the turning axis through the centre, so its x stays 1. A quarter turn
    // about the world's y or z would bring x to 0.
    D3DXVECTOR3 axisPoint = Apply(node->m_LocalMatrix, D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(axisPoint.x, 1.0f, 1e-4f);
}

TEST_F(TransformsTest, ShowNodeReportsOnlyChangesAndReachesChildrenWhenAsked) {
    auto* node = new ProbeNode();   // NOLINT: handed to the root
    auto* child = new ProbeNode();  // NOLINT: handed to the node
    ASSERT_TRUE(Root().AddChild(node));
    ASSERT_TRUE(node->AddChild(child));
    node->m_ShadowReports = 0;
    node->ShowNode(false, false);
    node->ShowNode(false, false);
    // The second identical call changes nothing and so adds no report.
    EXPECT_EQ(node->m_ShadowReports, 1);
    EXPECT_FALSE(node->IsShowNode(false));
    // With false the node's own flag decides; with true a hidden ancestor hides the child too,
    // although its own flag still says visible.
    EXPECT_TRUE(child->IsShowNode(false));
    EXPECT_FALSE(child->IsShowNode(true));

    child->ShowNode(false, false);
    node->ShowNode(false, true);  // already hidden itself; the child still hears it
    node->ShowNode(true, true);
    // The child was hidden by its own call above, so showing the parent alone would not bring it
    // back; the request has to be passed down.
    EXPECT_TRUE(child->m_bVisible);
    EXPECT_TRUE(child->IsShowNode(true));
}

TEST_F(TransformsTest, SubtreeQueriesFindMeshesByTheirFlags) {
    CVYRNode* group = NewNode();
    auto* plain = new vyr::CVYRShape();  // NOLINT: handed to the group
    auto* board = new vyr::CVYRShape();  // NOLINT
    ASSERT_TRUE(Root().AddChild(group));
    ASSERT_TRUE(group->AddChild(plain));
    ASSERT_TRUE(group->AddChild(board));
    // Fresh meshes carry none of these flags, which gives the baseline for the changes below.
    EXPECT_FALSE(Root().IncludeBillboard());
    EXPECT_FALSE(Root().IncludeTransparency());
    EXPECT_EQ(Root().FindGeomCenterDummy(), nullptr);

    board->m_bBillboard = true;
    board->m_bBillboardSymmetry = true;
    plain->m_bBlend = true;
    board->m_bGeomCenterDummy = true;
    plain->m_bGeomCenterDummy = true;
    EXPECT_TRUE(Root().IncludeBillboard());
    // The one billboard in the tree is symmetric here, so there is nothing asymmetric to find
    // until its flag is cleared.
    EXPECT_FALSE(Root().IncludeAsymmetryBillboard());
    board->m_bBillboardSymmetry = false;
    EXPECT_TRUE(group->IncludeAsymmetryBillboard());
    EXPECT_TRUE(Root().IncludeTransparency());
    // The blended mesh is a sibling of this one, and the query looks down from the node it is
    // called on, not sideways.
    EXPECT_FALSE(board->IncludeTransparency());
    EXPECT_EQ(Root().FindGeomCenterDummy(), plain);  // the first in pre-order
}

TEST_F(TransformsTest, BakingMovesTheMatricesOfAGroupIntoItsMeshes) {
    CVYRNode* group = NewNode();
    auto* near = new vyr::CVYRShape();  // NOLINT: handed to the group
    auto* far = new vyr::CVYRShape();   // NOLINT
    ASSERT_TRUE(Root().AddChild(group));
    ASSERT_TRUE(group->AddChild(near));
    ASSERT_TRUE(group->AddChild(far));
    vyr::VYR_SetBox(far->m_OrigBoundBox, D3DXVECTOR3(1.0f, 1.0f, 1.0f),
                    D3DXVECTOR3(0.0f, 0.0f, 0.0f));
    group->SetMatrix(RotationY(kQuarterTurn));
    near->Translate(D3DXVECTOR3(1.0f, 0.0f, 0.0f));
    far->Translate(D3DXVECTOR3(5.0f, 0.0f, 0.0f));
    D3DXMATRIX nearBefore;
    // Must be read before baking, which resets the matrices this product is made from.
    near->GetMatrixInWorldSpace(&nearBefore, false);

    group->TransferMatrixToIdentity(nullptr);
    D3DXMATRIX identity;
    vyr::D3DXMatrixIdentity(&identity);
    // A braced list needs a single element type, hence the casts of the mesh pointers.
    for (const CVYRNode* node :
         {group, static_cast<CVYRNode*>(near), static_cast<CVYRNode*>(far)}) {
        // Compared with == instead of a tolerance: the matrices are expected to be reset, not
        // merely to come out close to identity.
        EXPECT_EQ(node->m_LocalMatrix, identity);
    }
    // The mesh now holds the whole former chain itself: its origin still maps to (1, 0, 0) and
    // then, by the group's turn, to (0, 0, -1).
    EXPECT_EQ(near->m_OriGeomMatrix, nearBefore);
    // (1, 1, 1) moved by 5 along x, then turned a quarter about y: (1, 1, -6).
    ExpectNear(far->m_OrigBoundBox.m_Corner[0], D3DXVECTOR3(1.0f, 1.0f, -6.0f));

    // A leaf that is no mesh keeps the product itself.
    CVYRNode* holder = NewNode();
    CVYRNode* plain = NewNode();
    ASSERT_TRUE(Root().AddChild(holder));
    ASSERT_TRUE(holder->AddChild(plain));
    holder->Translate(D3DXVECTOR3(0.0f, 2.0f, 0.0f));
    holder->TransferMatrixToIdentity(nullptr);
    // The leaf was never moved itself, so the 2 along y comes entirely from its parent.
    ExpectNear(Apply(plain->m_LocalMatrix, D3DXVECTOR3(0.0f, 0.0f, 0.0f)),
               D3DXVECTOR3(0.0f, 2.0f, 0.0f));
}

TEST_F(TransformsTest, TheFirstAncestorObjectIsFoundUpwards) {
    auto* object = new vyr::CVYRObj("table");  // NOLINT: handed to the root
    CVYRNode* leg = NewNode();
    ASSERT_TRUE(Root().AddChild(object));
    ASSERT_TRUE(object->AddChild(leg));
    EXPECT_EQ(object->GetNodeType(), vyr::NodeType::Object);
    EXPECT_EQ(leg->FindFirstAncestorObject(), object);
    // The search starts at the node itself, so an object finds itself before any ancestor.
    EXPECT_EQ(object->FindFirstAncestorObject(), object);
    // With no object at the root and nothing above it, the walk ends in null.
    EXPECT_EQ(Root().FindFirstAncestorObject(), nullptr);
}

}  // namespace
}  // namespace test
