/*
 * Renders a small scene three times through one context and checks that the second and third
 * frames allocate nothing. The transparent meshes put themselves in the context's transparent list
 * during each frame, and their draw counters show that the frames did real work.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/counted_allocations.h"
#include "tests/support/gl_context.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::D3DXMATRIX;
using vyr::RenderPass;

// A transparent mesh that queues itself in the main pass with its lights.
class QueuedGlass : public vyr::CVYRShape {
public:
    explicit QueuedGlass(float z) {
        vyr::D3DXMatrixTranslation(&m_LocalMatrix, 0.0f, 0.0f, z);
        vyr::VYR_SetBox(m_OrigBoundBox, vyr::D3DXVECTOR3(-1, -1, -1), vyr::D3DXVECTOR3(1, 1, 1));
    }
    bool InternalRender() override {
        // Without the pass test the mesh would queue itself again in any further pass that calls
        // this method.
        if (vyr::gpVYR->m_Pass == RenderPass::Normal) QueueAsTransparent(*this);
        return true;
    }
    bool RenderShape() override {
        ++m_Draws;
        return true;
    }
    int m_Draws = 0;
};

class SteadyFrameTest : public SceneTest {
protected:
    GlContext m_Gl;
};

TEST_F(SteadyFrameTest, AFrameLikeTheOneBeforeAllocatesNothing) {
    ASSERT_TRUE(m_Gl.IsValid());
    D3DXMATRIX projection;
    vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.0f, 1.0f, 1000.0f);
    Context().SetProjMat(projection, false);
    auto* light = new vyr::CVYRLight();  // NOLINT: handed to the root
    ASSERT_TRUE(Root().AddChild(light));
    CVYRNode* group = NewNode();
    ASSERT_TRUE(Root().AddChild(group));
    ASSERT_TRUE(group->AddLight(light));
    std::vector<QueuedGlass*> glasses;
    // The depths are neither ascending nor descending, so sorting by depth has entries to move.
    for (const float z : {-5.0f, -30.0f, -12.0f, -8.0f}) {
        auto* glass = new QueuedGlass(z);  // NOLINT: handed to the group
        ASSERT_TRUE(group->AddChild(glass));
        ASSERT_TRUE(glass->AddLight(light));
        glasses.push_back(glass);
    }
    const auto frame = [this] {
        Context().SaveGLStates();
        Context().RenderEx();
        Context().RestoreGLStates();
    };
    frame();  // the first frame sizes the lists

    // Counting starts after the warm-up frame and stops before the first result is compared.
    StartCountingAllocations();
    frame();
    frame();
    EXPECT_EQ(StopCountingAllocations(), 0);
    // The uncounted first frame drew too: 1 + 2 = 3.
    EXPECT_EQ(glasses[0]->m_Draws, 3);
    // Entries kept from earlier frames would make this 12.
    EXPECT_EQ(Context().TransShapes().Size(), 4U);
}

}  // namespace
}  // namespace test
