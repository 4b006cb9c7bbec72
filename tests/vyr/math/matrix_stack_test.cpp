/*
 * Checks the stack of matrices: loading replaces the top, Push saves it, Pop brings the saved one
 * back, and four products combine the top with another matrix. Vectors are rows, so the left
 * factor of a product acts first. The product tests tell the two orders apart by where the origin
 * lands.
 */
#include <numbers>

#include <gtest/gtest.h>

#include "tests/support/math_expect.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/matrix_stack.h"
#include "vyr/math/vector_functions.h"

namespace {

using namespace vyr;

D3DXMATRIX Identity() {
    D3DXMATRIX m;
    return *D3DXMatrixIdentity(&m);
}

// A rotation alone leaves the origin in place and a translation moves it, so the result shows
// which of the two acted first.
D3DXVECTOR3 Origin(const CVYRMatrixStack& stack) {
    const D3DXVECTOR3 origin(0, 0, 0);
    const D3DXMATRIX top = stack.GetTop();
    D3DXVECTOR3 out;
    return *D3DXVec3TransformCoord(&out, &origin, &top);
}

TEST(MatrixStack, StartsAtTheIdentityAndRestoresWhatWasPushed) {
    CVYRMatrixStack stack;
    EXPECT_TRUE(stack.GetTop() == Identity());

    D3DXMATRIX t;
    D3DXMatrixTranslation(&t, 1, 2, 3);
    stack.LoadMatrix(t);
    stack.Push();
    D3DXMATRIX s;
    // Loading replaces the top and leaves the copy saved by Push alone; s keeps the scaling for
    // the comparison after the first Pop.
    stack.LoadMatrix(*D3DXMatrixScaling(&s, 2, 2, 2));
    stack.Push();
    stack.LoadIdentity();
    EXPECT_TRUE(stack.GetTop() == Identity());
    stack.Pop();
    EXPECT_TRUE(stack.GetTop() == s);
    stack.Pop();
    EXPECT_TRUE(stack.GetTop() == t);
    // With nothing saved the top stays.
    stack.Pop();
    EXPECT_TRUE(stack.GetTop() == t);
}

TEST(MatrixStack, LocalProductsApplyFirst) {
    D3DXMATRIX t;
    D3DXMATRIX r;
    D3DXMatrixTranslation(&t, 1, 0, 0);
    D3DXMatrixRotationZ(&r, std::numbers::pi_v<float> / 2);

    CVYRMatrixStack local;
    local.LoadMatrix(t);
    // The rotation comes first and leaves the origin at 0, then the translation moves it to (1, 0,
    // 0).
    local.MultMatrixLocal(r);
    test::ExpectNear(Origin(local), {1, 0, 0}, 1e-6f);
    CVYRMatrixStack left;
    left.LoadMatrix(t);
    left.MultMatrixLeft(r);
    EXPECT_TRUE(left.GetTop() == local.GetTop());

    CVYRMatrixStack global;
    global.LoadMatrix(t);
    // The translation comes first, to (1, 0, 0), and the quarter turn then carries that point to
    // (0, 1, 0).
    global.MultMatrix(r);
    test::ExpectNear(Origin(global), {0, 1, 0}, 1e-6f);
    CVYRMatrixStack right;
    right.LoadMatrix(t);
    right.MultMatrixRight(r);
    EXPECT_TRUE(right.GetTop() == global.GetTop());
}

TEST(MatrixStack, MultiplyingByTheTopSquaresIt) {
    const D3DXMATRIX m(1, 2, 0, 0, 0, 1, 3, 0, 0, 0, 1, 0, 1, 1, 1, 1);
    D3DXMATRIX square;
    D3DXMatrixMultiply(&square, &m, &m);
    CVYRMatrixStack stack;
    stack.LoadMatrix(m);
    // The factor comes from the stack's own top, so a product that overwrote elements it still had
    // to read would give a wrong square.
    stack.MultMatrix(stack.GetTop());
    EXPECT_TRUE(stack.GetTop() == square);
    stack.LoadMatrix(m);
    stack.MultMatrixLocal(stack.GetTop());
    EXPECT_TRUE(stack.GetTop() == square);
}

}  // namespace
