/*
 * Pins down the layout of BOUNDBOX and the functions that build, transform, compare and measure
 * it. VYR_SetBox fills eight corners and six axis points from two opposite corners, and most later
 * checks rest on that corner numbering. The corners keep the order of the arguments, so a box
 * built maximum first has its top face at corners 0 to 3. The reserved words are filled with marks
 * to show which functions leave them alone.
 */
#include "vyr/util/bound_box.h"

#include <gtest/gtest.h>

#include "tests/support/math_expect.h"

namespace vyr {
namespace {

using test::ExpectNear;

// Sets the reserved words alone; the callers fill in the corners and axis points with VYR_SetBox
// or VYR_BoundTransform.
BOUNDBOX MarkedBox(uint32_t mark) {
    BOUNDBOX box;
    for (uint32_t& word : box.m_Reserved) word = mark;
    return box;
}

TEST(BoundBox, SetBoxWritesCornersInOrderAndAxisPoints) {
    BOUNDBOX box = MarkedBox(0xA5A5A5A5);
    VYR_SetBox(box, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 2, 2));
    // Corner 0 is the first argument and corner 6 the second. Corners 0 to 3 run round the box at
    // the first y, and corner i + 4 has the same x and z at the second y.
    const D3DXVECTOR3 corners[8] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 2}, {0, 0, 2},
                                    {0, 2, 0}, {1, 2, 0}, {1, 2, 2}, {0, 2, 2}};
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(box.m_Corner[i] == corners[i]) << i;
    // Centre (0.5, 1, 1), diagonal 3, so the axis points lie 1.65 from it.
    const D3DXVECTOR3 axis[6] = {{-1.15f, 1, 1},   {2.15f, 1, 1},     {0.5f, -0.65f, 1},
                                 {0.5f, 2.65f, 1}, {0.5f, 1, -0.65f}, {0.5f, 1, 2.65f}};
    for (int i = 0; i < 6; ++i) ExpectNear(box.m_AxisPoint[i], axis[i]);
    for (const uint32_t word : box.m_Reserved) EXPECT_EQ(word, 0xA5A5A5A5u);
}

TEST(BoundBox, FacesAreFlatQuadsAroundTheBox) {
    BOUNDBOX box;
    VYR_SetBox(box, D3DXVECTOR3(4, 6, 8), D3DXVECTOR3(1, 2, 3));
    for (int k = 0; k < 4; ++k) {
        // The arguments come maximum first here, so the step from the first y to the second is 2 -
        // 6 = -4.
        const D3DXVECTOR3 step = box.m_Corner[k + 4] - box.m_Corner[k];
        EXPECT_TRUE(step == D3DXVECTOR3(0, -4, 0)) << k;
    }
    // Each face keeps one coordinate, and its corners run round it: neighbours share an edge.
    for (const auto& face : kBoxFaces) {
        // Counts the coordinates that are equal at four corners of the face. The box has some
        // extent along x, y and z, so a flat face gives exactly 1; a count of 0 would mean that
        // the corners don't lie in one side of the box.
        int sharedAxes = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const auto at = [&](int i) {
                const D3DXVECTOR3& c = box.m_Corner[face[i]];
                return axis == 0 ? c.x : axis == 1 ? c.y : c.z;
            };
            if (at(0) == at(1) && at(1) == at(2) && at(2) == at(3)) ++sharedAxes;
        }
        EXPECT_EQ(sharedAxes, 1);
        for (int i = 0; i < 4; ++i) {
            const D3DXVECTOR3 d = box.m_Corner[face[(i + 1) % 4]] - box.m_Corner[face[i]];
            // An edge changes one coordinate, while a diagonal of the face would change two, so
            // this catches corners listed in a crossed order.
            EXPECT_EQ((d.x != 0) + (d.y != 0) + (d.z != 0), 1);
        }
    }
}

TEST(BoundBox, MakeBoundBoxTakesCornersInTheOrderGiven) {
    const D3DXVECTOR3 max(3, 4, 5);
    const D3DXVECTOR3 min(-1, -2, -3);
    const BOUNDBOX box = VYR_MakeBoundBox(max, min);
    EXPECT_TRUE(box.m_Corner[0] == max);
    EXPECT_TRUE(box.m_Corner[6] == min);
    // Corner 2 takes x and z from the second argument and y from the first. Unlike VYR_SetBox,
    // this function leaves the axis points at zero, and it clears the reserved words.
    EXPECT_TRUE(box.m_Corner[2] == D3DXVECTOR3(-1, 4, -3));
    for (const D3DXVECTOR3& p : box.m_AxisPoint) EXPECT_TRUE(p == D3DXVECTOR3(0, 0, 0));
    for (const uint32_t word : box.m_Reserved) EXPECT_EQ(word, 0u);
}

TEST(BoundBox, TransformCarriesAllFourteenPointsAndKeepsReserved) {
    BOUNDBOX in = MarkedBox(1);
    VYR_SetBox(in, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 2, 2));

    // The output carries a different mark from the input, so the check for 2 shows that the
    // reserved words are neither copied nor cleared.
    BOUNDBOX out = MarkedBox(2);
    VYR_BoundTransform(out, in, test::Identity());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(out.m_Corner[i] == in.m_Corner[i]) << i;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(out.m_AxisPoint[i] == in.m_AxisPoint[i]) << i;
    for (const uint32_t word : out.m_Reserved) EXPECT_EQ(word, 2u);

    // A translation with w = 2 moves every point by (1, 2, 3) and then halves it.
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, 1, 2, 3);
    // Row vectors pick up w from the last column, so a point gets w = 2 and is divided by it: the
    // corner (0, 0, 0) becomes (0.5, 1, 1.5).
    m._44 = 2;
    BOUNDBOX moved = in;
    // Input and output are the same box here, so the transform must work in place.
    VYR_BoundTransform(moved, moved, m);
    for (int i = 0; i < 8; ++i) {
        ExpectNear(moved.m_Corner[i], (in.m_Corner[i] + D3DXVECTOR3(1, 2, 3)) / 2);
    }
    for (int i = 0; i < 6; ++i) {
        ExpectNear(moved.m_AxisPoint[i], (in.m_AxisPoint[i] + D3DXVECTOR3(1, 2, 3)) / 2);
    }
}

TEST(BoundBox, MaxMinOfPoints) {
    const D3DXVECTOR3 points[] = {{1, 5, 0}, {2, 3, 0}, {-4, 4, 7}};
    D3DXVECTOR3 max;
    D3DXVECTOR3 min;
    VYR_GetMaxMinVtx(points, 1, max, min);
    EXPECT_TRUE(max == points[0] && min == points[0]);
    VYR_GetMaxMinVtx(points, 2, max, min);
    // The extremes are taken for each coordinate on its own: x comes from the second point and y
    // from the first, so the result need not be one of the points.
    EXPECT_TRUE(max == D3DXVECTOR3(2, 5, 0));
    EXPECT_TRUE(min == D3DXVECTOR3(1, 3, 0));
    VYR_GetMaxMinVtx(points, 3, max, min);
    EXPECT_TRUE(max == D3DXVECTOR3(2, 5, 7));
    EXPECT_TRUE(min == D3DXVECTOR3(-4, 3, 0));
    // No points (an empty mesh): nothing is read.
    VYR_GetMaxMinVtx(nullptr, 0, max, min);
    // Both outputs still held the extremes of the three points, so these zeros were written by the
    // call.
    EXPECT_TRUE(max == D3DXVECTOR3(0, 0, 0) && min == D3DXVECTOR3(0, 0, 0));
}

TEST(BoundBox, CompareLooksAtCorners) {
    BOUNDBOX a;
    VYR_SetBox(a, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(1, 1, 1));
    BOUNDBOX b = a;
    b.m_AxisPoint[3] = D3DXVECTOR3(9, 9, 9);
    b.m_Reserved[0] = 7;
    EXPECT_TRUE(VYR_CompareBoundBox(a, b));
    // Corner 7 is (0, 1, 1) in this box, so one changed coordinate of one corner is enough to make
    // the boxes differ.
    b.m_Corner[7].z = 1.5f;
    EXPECT_FALSE(VYR_CompareBoundBox(a, b));
}

TEST(BoundBox, FrameOfTheTopFace) {
    // Built maximum first, as node bounds are: the face at y = 3 faces up.
    BOUNDBOX box;
    VYR_SetBox(box, D3DXVECTOR3(2, 3, 4), D3DXVECTOR3(0, 0, 0));
    float first = 0;
    float second = 0;
    float third = 0;
    const D3DXMATRIX frame = VYR_GetCoordFromBoundBox(box, first, second, third);
    EXPECT_FLOAT_EQ(first, 2);
    EXPECT_FLOAT_EQ(second, 3);
    EXPECT_FLOAT_EQ(third, 4);
    D3DXMATRIX expected;
    // The frame carries world points into box space with the centre as origin. The centre is (1,
    // 1.5, 2), hence the negative translation.
    D3DXMatrixTranslation(&expected, -1, -1.5f, -2);
    ExpectNear(frame, expected);

    // Turned about y, the same face is chosen and its centre lies straight above the origin.
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, 0.7f);
    BOUNDBOX turned;
    VYR_BoundTransform(turned, box, turn);
    const D3DXMATRIX turnedFrame = VYR_GetCoordFromBoundBox(turned, first, second, third);
    EXPECT_NEAR(first, 2, 1e-5f);
    EXPECT_NEAR(second, 3, 1e-5f);
    EXPECT_NEAR(third, 4, 1e-5f);
    // The middle of the top face, before the turn. Turned into the world and then carried through
    // the frame, it must land half the height, 3 / 2, above the centre.
    const D3DXVECTOR3 top(1, 3, 2);
    D3DXVECTOR3 topWorld;
    D3DXVec3TransformCoord(&topWorld, &top, &turn);
    D3DXVECTOR3 local;
    D3DXVec3TransformCoord(&local, &topWorld, &turnedFrame);
    ExpectNear(local, D3DXVECTOR3(0, 1.5f, 0));
}

// By the numbering of VYR_SetBox, the pairs listed with a corner are joined by an edge: 1 to 5
// runs along y, 3 to 2 along x, 7 to 4 along z. Corners 0 and 2 have no entry and give -1, as does
// 8, which is past the last corner.
TEST(BoundBox, CornerAcrossTheBoxFromEachFace) {
    const struct {
        int corner;
        int across;
    } cases[] = {{1, 5}, {3, 2}, {4, 0}, {5, 6}, {6, 7}, {7, 4}, {0, -1}, {2, -1}, {8, -1}};
    for (const auto& c : cases) EXPECT_EQ(GetV4(c.corner), c.across) << c.corner;
}

}  // namespace
}  // namespace vyr
