#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/node/node.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;

// Two unit squares facing +y, one at y = 0 and one at y = 1, in a group under the root.
class PickingTest : public MeshTest {
protected:
    PickingTest() {
        m_Group = new CVYRNode();  // NOLINT: handed to the root
        EXPECT_TRUE(Context().AddChild(m_Group));
        m_Lower = NewSquare().release();
        m_Upper = NewSquare().release();
        D3DXMATRIX up;
        vyr::D3DXMatrixTranslation(&up, 0.0f, 1.0f, 0.0f);
        m_Upper->SetMatrix(up);
        // The upper square comes first in the tree: the nearer hit wins, not the later one.
        EXPECT_TRUE(m_Group->AddChild(m_Upper));
        EXPECT_TRUE(m_Group->AddChild(m_Lower));
        Context().ReportBoundChangedAndRecalculate();
    }

    // A vertical ray through (0.4, 0.3) of both squares.
    CVYRNode* PickDown(float fromY, float* distance = nullptr, D3DXVECTOR3* point = nullptr) {
        std::vector<CVYRNode*> hits;
        D3DXVECTOR3 hitPoint;
        float along = 0.0f;
        if (!Context().Pick(D3DXVECTOR3(0.4f, fromY, 0.3f), D3DXVECTOR3(0.0f, -1.0f, 0.0f), along,
                            hits, hitPoint, true, false)) {
            return nullptr;
        }
        if (distance != nullptr) *distance = along;
        if (point != nullptr) *point = hitPoint;
        return hits.front();
    }

    CVYRNode* m_Group = nullptr;
    CVYRShape* m_Lower = nullptr;
    CVYRShape* m_Upper = nullptr;
};

TEST_F(PickingTest, TheNearestTriangleAlongTheRayIsTheHit) {
    float distance = 0.0f;
    D3DXVECTOR3 point;
    EXPECT_EQ(PickDown(5.0f, &distance, &point), m_Upper);
    EXPECT_FLOAT_EQ(distance, 4.0f);
    EXPECT_NEAR(point.x, 0.4f, 1e-5f);
    EXPECT_NEAR(point.y, 1.0f, 1e-5f);
    EXPECT_NEAR(point.z, 0.3f, 1e-5f);

    // The hit node comes first and the start node last; the plane is the hit triangle's.
    std::vector<CVYRNode*> hits;
    D3DXVECTOR3 hitPoint;
    vyr::D3DXPLANE plane(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Context().Pick(D3DXVECTOR3(0.4f, 5.0f, 0.3f), D3DXVECTOR3(0.0f, -1.0f, 0.0f),
                               distance, hits, hitPoint, plane, false, false));
    EXPECT_EQ(hits, (std::vector<CVYRNode*>{m_Upper, m_Group, &Context()}));
    EXPECT_NEAR(plane.b * 1.0f + plane.d, 0.0f, 1e-5f);  // y = 1 lies on it
    EXPECT_NEAR(std::fabs(plane.b), 1.0f, 1e-5f);

    // Beside both squares: a miss writes nothing.
    hits.clear();
    EXPECT_FALSE(Context().Pick(D3DXVECTOR3(3.0f, 5.0f, 0.3f), D3DXVECTOR3(0.0f, -1.0f, 0.0f),
                                distance, hits, hitPoint, false, false));
    EXPECT_TRUE(hits.empty());
}

TEST_F(PickingTest, ATriangleBehindTheOriginIsNeverTheHit) {
    // Between the squares, inside the group's box: the upper square lies behind.
    float distance = 0.0f;
    EXPECT_EQ(PickDown(0.5f, &distance), m_Lower);
    EXPECT_FLOAT_EQ(distance, 0.5f);
    // Below both, looking down: nothing ahead.
    EXPECT_EQ(PickDown(-0.5f), nullptr);

    // Mirrored, the squares lie at y = 0 and y = -1 and are tested two-sided in their own
    // frame, where the plane test alone no longer keeps the one behind out.
    D3DXMATRIX mirror;
    vyr::D3DXMatrixScaling(&mirror, 1.0f, -1.0f, 1.0f);
    m_Group->SetMatrix(mirror);
    Context().ReportBoundChangedAndRecalculate();
    for (CVYRShape* shape : {m_Lower, m_Upper}) {
        shape->EnableTwoSides(true);
    }
    EXPECT_EQ(PickDown(-0.5f, &distance), m_Upper);
    EXPECT_FLOAT_EQ(distance, 0.5f);
    EXPECT_EQ(PickDown(-1.5f), nullptr);
}

TEST_F(PickingTest, AlmostInvisibleMeshesLetTheRayThrough) {
    struct Case {
        uint32_t alpha;
        bool keyAlpha;
        bool upperPicked;
    };
    for (const Case c : {Case{0, false, false}, Case{2, false, false}, Case{3, false, true},
                         Case{255, true, false}, Case{255, false, true}}) {
        m_Upper->m_bBlend = !c.keyAlpha;
        m_Upper->m_Color = (c.alpha << 24) | 0x00FFFFFF;
        m_Upper->m_bKeyAlpha = c.keyAlpha;
        m_Upper->m_KeyAlpha = 0.005f;
        EXPECT_EQ(PickDown(5.0f), c.upperPicked ? static_cast<CVYRNode*>(m_Upper) : m_Lower)
            << c.alpha << " " << c.keyAlpha;
    }
}

TEST_F(PickingTest, BackFacesCountOnlyOnTwoSidedMeshes) {
    std::vector<CVYRNode*> hits;
    D3DXVECTOR3 point;
    float distance = 0.0f;
    const auto pickUp = [&] {
        hits.clear();
        return Context().Pick(D3DXVECTOR3(0.4f, -2.0f, 0.3f), D3DXVECTOR3(0.0f, 1.0f, 0.0f),
                              distance, hits, point, true, false);
    };
    EXPECT_FALSE(pickUp());
    m_Lower->EnableTwoSides(true);
    ASSERT_TRUE(pickUp());
    EXPECT_EQ(hits.front(), m_Lower);
    EXPECT_FLOAT_EQ(distance, 2.0f);
}

TEST_F(PickingTest, HiddenOrUnpickableSubtreesAreNotSearched) {
    m_Group->EnablePick(false);
    EXPECT_EQ(PickDown(5.0f), nullptr);
    m_Group->EnablePick(true);
    m_Upper->ShowNode(false, false);
    Context().ReportBoundChangedAndRecalculate();
    EXPECT_EQ(PickDown(5.0f), m_Lower);
}

TEST_F(PickingTest, ATapPicksWhatIsUnderTheFinger) {
    // Looking straight down from y = 10 on a tall view.
    D3DXMATRIX camera;
    vyr::D3DXMatrixRotationX(&camera, -1.5707964f);
    camera._41 = 0.5f;
    camera._42 = 10.0f;
    camera._43 = 0.5f;
    Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    D3DXMATRIX projection;
    vyr::D3DXMatrixIdentity(&projection);
    const float f = 1.0f / std::tan(0.4f);
    const float aspect = 720.0f / 1280.0f;
    projection._11 = f / aspect;
    projection._22 = f;
    projection._33 = -1001.0f / 999.0f;
    projection._34 = -1.0f;
    projection._43 = -2000.0f / 999.0f;
    projection._44 = 0.0f;
    Context().SetProjMat(projection, false);

    std::vector<CVYRNode*> hits;
    D3DXVECTOR3 point;
    ASSERT_TRUE(Context().Pick(vyr::tagPOINT{360, 640}, 720, 1280, hits, point, true));
    EXPECT_EQ(hits.front(), m_Upper);
    EXPECT_NEAR(point.y, 1.0f, 1e-4f);
    // The screen's corner sees neither square. A tap brings the frame's occluders up to date
    // first, hit or not: this scene has none.
    hits.clear();
    Context().m_FrameOccluderList.emplace_back();
    EXPECT_FALSE(Context().Pick(vyr::tagPOINT{0, 0}, 720, 1280, hits, point, true));
    EXPECT_TRUE(Context().m_FrameOccluderList.empty());
}

TEST_F(PickingTest, ATapSkipsATriangleBeyondTheFarPlaneThatARayPickFinds) {
    m_Upper->ShowNode(false, false);
    m_Lower->ShowNode(false, false);
    // One mesh: a triangle at y = 1 beside the ray, and one at y = 0 under it. Its box reaches
    // into the view, so only the triangle test can leave the second out.
    const std::vector<PosNormTex> vertices = {{2, 1, 0, 0, 1, 0, 0, 0}, {2, 1, 1, 0, 1, 0, 0, 1},
                                              {3, 1, 1, 0, 1, 0, 1, 1}, {0, 0, 0, 0, 1, 0, 0, 0},
                                              {0, 0, 1, 0, 1, 0, 0, 1}, {1, 0, 1, 0, 1, 0, 1, 1}};
    const std::vector<unsigned> indices = {0, 1, 2, 3, 4, 5};
    auto* mesh = new CVYRShape(vertices.data(), 6, kPosNormTex, indices.data(), 6);  // NOLINT
    ASSERT_TRUE(m_Group->AddChild(mesh));
    Context().ReportBoundChangedAndRecalculate();

    // Looking straight down from y = 10, the far plane 9.5 away: y = 1 is in view, y = 0 not.
    D3DXMATRIX camera;
    vyr::D3DXMatrixRotationX(&camera, -1.5707964f);
    camera._41 = 0.25f;
    camera._42 = 10.0f;
    camera._43 = 0.75f;
    Context().SetCameraMat(camera, 0, 0.0f, 0.0f);
    const float near = 1.0f;
    const float far = 9.5f;
    D3DXMATRIX projection;
    vyr::D3DXMatrixIdentity(&projection);
    projection._11 = 1.0f / std::tan(0.4f);
    projection._22 = 1.0f / std::tan(0.4f);
    projection._33 = -(far + near) / (far - near);
    projection._34 = -1.0f;
    projection._43 = -2.0f * far * near / (far - near);
    projection._44 = 0.0f;
    Context().SetProjMat(projection, false);

    std::vector<CVYRNode*> hits;
    D3DXVECTOR3 point;
    EXPECT_FALSE(Context().Pick(vyr::tagPOINT{50, 50}, 100, 100, hits, point, true));
    float along = 0.0f;
    ASSERT_TRUE(Context().Pick(D3DXVECTOR3(0.25f, 10.0f, 0.75f), D3DXVECTOR3(0.0f, -1.0f, 0.0f),
                               along, hits, point, true, false));
    EXPECT_EQ(hits.front(), mesh);
    EXPECT_NEAR(along, 10.0f, 1e-4f);
}

}  // namespace
}  // namespace test
