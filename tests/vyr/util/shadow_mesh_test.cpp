/*
 * Checks that reversing an edge swaps its vertices and its faces together, and that a triangle
 * record keeps its byte layout.
 */
#include "vyr/util/shadow_mesh.h"

#include <gtest/gtest.h>

#include <cstring>

namespace vyr {
namespace {

TEST(Edge, InverseSwapsVerticesAndFaces) {
    const CEdge edge{3, 7, 12, 20};
    const CEdge inverse = edge.InverseIdx();
    EXPECT_EQ(inverse.m_Vtx0, 7);
    EXPECT_EQ(inverse.m_Vtx1, 3);
    EXPECT_EQ(inverse.m_Face0, 20);
    EXPECT_EQ(inverse.m_Face1, 12);
    EXPECT_EQ(edge.m_Vtx0, 3);  // unchanged
    EXPECT_EQ(edge.m_Face0, 12);
}

// The first four bytes are not set here, so their zeros come from CTriangle itself. The third
// index sits at byte 12; the normal's z at byte 24 puts the normal's start at 16.
TEST(Triangle, StoredRecordHasZeroFlagAndPadding) {
    CTriangle triangle;
    triangle.m_Vtx0 = 1;
    triangle.m_Vtx1 = 2;
    triangle.m_Vtx2 = 0x01020304;
    triangle.m_Normal = D3DXVECTOR3(0, 0, 1);
    unsigned char bytes[sizeof(CTriangle)];
    std::memcpy(bytes, &triangle, sizeof bytes);
    const unsigned char head[4] = {0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes, head, 4), 0);
    int32_t third = 0;
    std::memcpy(&third, bytes + 12, 4);
    EXPECT_EQ(third, 0x01020304);
    float z = 0;
    std::memcpy(&z, bytes + 24, 4);
    EXPECT_EQ(z, 1.0f);
}

}  // namespace
}  // namespace vyr
