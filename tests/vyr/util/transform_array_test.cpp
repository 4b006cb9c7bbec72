/*
 * Checks the array transforms, which step through source and destination with separate byte
 * strides, and the two comparisons with a tolerance. Points take the matrix's translation and
 * directions do not; neither is divided by w.
 */
#include "vyr/util/transform_array.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/math_expect.h"

namespace vyr {
namespace {

using test::ExpectNear;

// Position, then two floats of something else, as vertex arrays interleave them.
struct Vertex {
    // Must stay first: the test casts the vertex array to D3DXVECTOR3 pointers and relies on the
    // position lying at offset 0.
    float position[3];
    float texcoord[2];
};

D3DXVECTOR3 PositionOf(const Vertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}

TEST(TransformArray, PointsAndDirectionsThroughStrides) {
    Vertex vertices[3] = {{{1, 0, 0}, {7, 8}}, {{0, 2, 0}, {7, 8}}, {{0, 0, 3}, {7, 8}}};
    // A turn of 90 degrees about z, then a move by (10, 20, 30); column 3 is not (0, 0, 0, 1).
    const D3DXMATRIX m(0, 1, 0, 5,   //
                       -1, 0, 0, 5,  //
                       0, 0, 1, 5,   //
                       10, 20, 30, 9);
    auto* positions = reinterpret_cast<D3DXVECTOR3*>(vertices);
    D3DXVECTOR3 points[3];
    // For (0, 2, 0) the result is 2 * (-1, 0, 0) + (10, 20, 30) = (8, 20, 30). Column 3 would give
    // w = 2 * 5 + 9 = 19, so a division would show at once.
    VYR_TransformCoordArray(points, sizeof(D3DXVECTOR3), positions, sizeof(Vertex), &m, 3);
    ExpectNear(points[0], D3DXVECTOR3(10, 21, 30));  // undivided
    ExpectNear(points[1], D3DXVECTOR3(8, 20, 30));
    ExpectNear(points[2], D3DXVECTOR3(10, 20, 33));

    // In place, into the interleaved array: the other attributes stay.
    VYR_TransformNormalArray(positions, sizeof(Vertex), positions, sizeof(Vertex), &m, 3);
    ExpectNear(PositionOf(vertices[0]), D3DXVECTOR3(0, 1, 0));
    ExpectNear(PositionOf(vertices[1]), D3DXVECTOR3(-2, 0, 0));
    ExpectNear(PositionOf(vertices[2]), D3DXVECTOR3(0, 0, 3));
    for (const Vertex& v : vertices) {
        EXPECT_EQ(v.texcoord[0], 7);
        EXPECT_EQ(v.texcoord[1], 8);
    }
}

TEST(TransformArray, NothingToDo) {
    const D3DXMATRIX m = test::Identity();
    D3DXVECTOR3 untouched(1, 2, 3);
    // With a count of 0 the null source is not read and the destination stays as it was.
    VYR_TransformCoordArray(&untouched, 12, nullptr, 12, &m, 0);
    EXPECT_TRUE(untouched == D3DXVECTOR3(1, 2, 3));
}

TEST(CompareMatrix, WithinTheToleranceIsEqual) {
    const D3DXMATRIX a = test::Identity();
    D3DXMATRIX b = a;
    b._32 = 0.5f;  // differs by exactly the tolerance
    EXPECT_TRUE(VYR_CompareMatrix(a, b, 0.5f));
    b._32 = 0.5001f;
    EXPECT_FALSE(VYR_CompareMatrix(a, b, 0.5f));
    EXPECT_FALSE(VYR_CompareMatrix(b, a, 0.5f));
    EXPECT_TRUE(VYR_CompareMatrix(a, a, 0));
}

// Unlike VYR_CompareMatrix, a difference equal to the tolerance fails here, so with tolerance 0
// even equal numbers do not match.
TEST(CompareMatrix, FloatsCloserThanTheTolerance) {
    EXPECT_FALSE(compare(1, 1.5f, 0.5f));
    EXPECT_TRUE(compare(1, 1.25f, 0.5f));
    EXPECT_TRUE(compare(-1, -1.25f, 0.5f));
    EXPECT_FALSE(compare(2, 2, 0));
}

}  // namespace
}  // namespace vyr
