/*
 * Checks how FenceSelect decides whether a mesh lies in the view volume and joins the selection.
 * With the context's transforms at identity, the corners of an unmoved mesh are already clip
 * coordinates, and x beyond 1 is outside. The third argument picks the rule: with true, reaching
 * into the volume is enough; with false, the whole mesh must be inside.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/shape.h"

namespace {

using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

// The view volume is clip space itself: camera, projection and stack are identities.
class FenceTest : public test::MeshTest {
protected:
    FenceTest() {
        D3DXMATRIX identity;
        vyr::D3DXMatrixIdentity(&identity);
        Context().SetCameraMat(identity, 0, 0.0f, 0.0f);
        Context().SetProjMat(identity, false);
        Context().m_MatrixStack.LoadIdentity();
    }

    // One triangle in the middle of the volume and one that reaches out of it to x = 3.
    static std::unique_ptr<CVYRShape> Poking() {
        const std::vector<float> positions = {-0.5f, -0.5f, 0.0f, 0.5f, -0.5f, 0.0f,
                                              0.0f,  0.5f,  0.0f, 0.2f, 0.0f,  0.0f,
                                              3.0f,  0.0f,  0.0f, 0.2f, 0.3f,  0.0f};
        const std::vector<unsigned> indices = {0, 1, 2, 3, 4, 5};
        auto shape = std::make_unique<CVYRShape>(positions.data(), 6, 2, indices.data(), 6);
        // The box must span the second triangle too. It runs from x = -0.5 to 3 and so crosses the
        // border at x = 1, which leaves the answer to the triangles.
        shape->m_BoundBox =
            vyr::VYR_MakeBoundBox(D3DXVECTOR3(-0.5f, -0.5f, -0.1f), D3DXVECTOR3(3, 0.5f, 0.1f));
        return shape;
    }
};

TEST_F(FenceTest, CrossingMeshIsDecidedByItsTriangles) {
    auto shape = Poking();
    std::vector<CVYRNode*> selected;
    EXPECT_TRUE(shape->FenceSelect(selected, false, true));
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0], shape.get());

    selected.clear();
    EXPECT_FALSE(shape->FenceSelect(selected, false, false));
    EXPECT_TRUE(selected.empty());

    // A larger triangle count than the unit holds reads no triangle that is not there.
    shape->m_TriCount = 1000;
    EXPECT_TRUE(shape->FenceSelect(selected, false, true));
    // The stack is as it was.
    D3DXMATRIX identity;
    vyr::D3DXMatrixIdentity(&identity);
    EXPECT_EQ(Context().m_MatrixStack.GetTop(), identity);
}

TEST_F(FenceTest, BoxInsideOrOutsideDecidesAlone) {
    auto shape = Poking();
    shape->m_BoundBox =
        vyr::VYR_MakeBoundBox(D3DXVECTOR3(-0.5f, -0.5f, -0.1f), D3DXVECTOR3(0.5f, 0.5f, 0.1f));
    std::vector<CVYRNode*> selected;
    EXPECT_TRUE(shape->FenceSelect(selected, false, false));
    EXPECT_EQ(selected.size(), 1u);

    D3DXMATRIX away;
    vyr::D3DXMatrixTranslation(&away, 10.0f, 0.0f, 0.0f);
    // Shifted by 10, the box covers x from 9.5 to 10.5, so even the rule that accepts a partial
    // hit rejects it.
    shape->SetMatrix(away);
    selected.clear();
    EXPECT_FALSE(shape->FenceSelect(selected, false, true));
    EXPECT_TRUE(selected.empty());
}

TEST_F(FenceTest, HiddenMeshNeitherVetoesNorJoins) {
    auto shape = Poking();
    shape->ShowNode(false, false);
    std::vector<CVYRNode*> selected;
    // A hidden mesh answers true under the strict rule and false under the loose one, so it
    // changes neither outcome. The list stays empty both times: a true result does not prove that
    // something was selected.
    EXPECT_TRUE(shape->FenceSelect(selected, false, false));
    EXPECT_FALSE(shape->FenceSelect(selected, false, true));
    EXPECT_TRUE(selected.empty());
}

}  // namespace
