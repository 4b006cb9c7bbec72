#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "tests/support/gl_context.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/shape.h"

// Counts the allocations of this program while a test asks for it.
namespace {
std::atomic<bool> g_Counting{false};
std::atomic<long> g_Allocations{0};
}  // namespace

// Every plain form of the global allocation functions, so that each pair meets in malloc and free.
// g++ sees only the free() of an inlined delete and takes it for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
void* CountedAllocation(std::size_t size) noexcept {
    if (g_Counting.load(std::memory_order_relaxed)) {
        g_Allocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = CountedAllocation(size)) {
        return memory;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& /*tag*/) noexcept {
    return CountedAllocation(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t /*size*/) noexcept {
    std::free(memory);
}
void operator delete(void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t& /*tag*/) noexcept {
    std::free(memory);
}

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

    g_Allocations = 0;
    g_Counting = true;
    frame();
    frame();
    g_Counting = false;
    EXPECT_EQ(g_Allocations.load(), 0);
    EXPECT_EQ(glasses[0]->m_Draws, 3);
    EXPECT_EQ(Context().TransShapes().Size(), 4U);
}

}  // namespace
}  // namespace test
