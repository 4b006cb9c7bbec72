#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/shape.h"
#include "vyr/util/scoped_value.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::HMAP_UNIT;

// A horizontal rectangle at height y, facing up.
std::unique_ptr<CVYRShape> Flat(float x0, float x1, float z0, float z1, float y) {
    const std::vector<PosNormTex> vertices = {{x0, y, z0, 0, 1, 0, 0, 0},
                                              {x0, y, z1, 0, 1, 0, 0, 1},
                                              {x1, y, z1, 0, 1, 0, 1, 1},
                                              {x1, y, z0, 0, 1, 0, 1, 0}};
    const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3};
    return std::make_unique<CVYRShape>(vertices.data(), 4, kPosNormTex, indices.data(), 6);
}

class HeightGenerationTest : public MeshTest {
protected:
    CVYRShape* AddFlat(CVYRNode& parent, float x0, float x1, float z0, float z1, float y) {
        std::unique_ptr<CVYRShape> shape = Flat(x0, x1, z0, z1, y);
        EXPECT_TRUE(shape->m_bGeomRegistered);
        CVYRShape* raw = shape.release();
        EXPECT_TRUE(parent.AddChild(raw));
        return raw;
    }
    const HMAP_UNIT& Unit(int32_t id) { return *Context().m_HMapPool.Find(id); }
    float HeightAt(int32_t id, int32_t column, int32_t row) {
        const HMAP_UNIT& unit = Unit(id);
        return unit.Heights[static_cast<size_t>(row) * static_cast<size_t>(unit.HVtxCount) +
                            static_cast<size_t>(column)];
    }
};

TEST_F(HeightGenerationTest, RaysFindTheMembersHeightsOverAGridOneSpacingBeyondTheirBox) {
    // Two steps under a group raised by 3: the box spans 95 x 40, the higher step from x = 50.
    auto* group = new CVYRNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(group));
    D3DXMATRIX raised;
    vyr::D3DXMatrixTranslation(&raised, 0.0f, 3.0f, 0.0f);
    group->SetMatrix(raised);
    AddFlat(*group, 0.0f, 50.0f, 0.0f, 40.0f, 2.0f);
    AddFlat(*group, 50.0f, 95.0f, 0.0f, 40.0f, 6.0f);
    ASSERT_TRUE(Context().HMap_AddNode(4, group));

    ASSERT_TRUE(Context().HMap_CreateDataByLength(4, 10.0f, 10.0f));
    const HMAP_UNIT& unit = Unit(4);
    EXPECT_EQ(unit.HVtxCount, 13);
    EXPECT_EQ(unit.VVtxCount, 7);
    EXPECT_FLOAT_EQ(unit.StartPoint.x, -10.0f);
    EXPECT_FLOAT_EQ(unit.StartPoint.y, 9.0f + 100.0f);
    EXPECT_FLOAT_EQ(unit.StartPoint.z, -10.0f);
    EXPECT_TRUE(Context().HMap_IsDataGenerated(4));
    // Column c lies at x = 10 (c - 1); the lower step is hit up to x = 40 (column 5), the
    // higher one from x = 60 (column 7); at x = 50 the rays meet the two steps' shared edge.
    EXPECT_NEAR(HeightAt(4, 3, 3), 5.0f, 1e-4f);
    EXPECT_NEAR(HeightAt(4, 8, 2), 9.0f, 1e-4f);
    float height = 0.0f;
    ASSERT_TRUE(Context().HMap_GetHeight(4, height, 25.0f, 15.0f));
    EXPECT_NEAR(height, 5.0f, 1e-4f);
    ASSERT_TRUE(Context().HMap_GetHeight(4, height, 80.0f, 15.0f));
    EXPECT_NEAR(height, 9.0f, 1e-4f);
    // Missed cells take the nearest hit along +x first: the first column from the second, the
    // last row (z = 50, beyond the box) from the row before it along -z.
    EXPECT_NEAR(HeightAt(4, 0, 3), 5.0f, 1e-4f);
    EXPECT_NEAR(HeightAt(4, 12, 3), 9.0f, 1e-4f);
    EXPECT_NEAR(HeightAt(4, 9, 6), 9.0f, 1e-4f);
    // The whole scene hears of the new ground.
    EXPECT_TRUE(Context().m_bShadowChanged);

    // By counts the spacing divides the box into count - 3 parts.
    ASSERT_TRUE(Context().HMap_CreateDataByVertice(4, 13, 7));
    EXPECT_FLOAT_EQ(Unit(4).HUnitLength, 9.5f);
    EXPECT_FLOAT_EQ(Unit(4).VUnitLength, 10.0f);
    ASSERT_TRUE(Context().HMap_GetHeight(4, height, 25.0f, 15.0f));
    EXPECT_NEAR(height, 5.0f, 1e-4f);
}

TEST_F(HeightGenerationTest, ACellThatNoRayHitsTakesTheFirstHitFoundAtTheNearestDistance) {
    // Two strips with a gap between x = 11 and x = 19.
    auto* ground = new CVYRNode();  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(ground));
    AddFlat(*ground, 0.0f, 11.0f, 0.0f, 30.0f, 1.0f);
    AddFlat(*ground, 19.0f, 30.0f, 0.0f, 30.0f, 4.0f);
    ASSERT_TRUE(Context().HMap_AddNode(0, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(0, 5.0f, 5.0f));
    // Columns lie at x = 5 (c - 1): x = 15 (column 4) lies over the gap, with hits at distance 1
    // on both sides; +x is tried first.
    EXPECT_NEAR(HeightAt(0, 4, 3), 4.0f, 1e-4f);
    EXPECT_NEAR(HeightAt(0, 3, 3), 1.0f, 1e-4f);
    EXPECT_NEAR(HeightAt(0, 5, 3), 4.0f, 1e-4f);
}

TEST_F(HeightGenerationTest, UnusableRequestsAreRefusedAndLeaveTheHeightMapWithoutHeights) {
    CVYRShape* ground = AddFlat(Context(), 0.0f, 10.0f, 0.0f, 10.0f, 0.0f);
    ASSERT_TRUE(Context().HMap_AddNode(1, ground));
    ASSERT_TRUE(Context().HMap_CreateDataByLength(1, 1.0f, 1.0f));
    struct Case {
        const char* name;
        bool (*call)(vyr::CVYR&);
        const char* printed;
    };
    const Case cases[] = {
        {"zero spacing", [](vyr::CVYR& c) { return c.HMap_CreateDataByLength(1, 0.0f, 1.0f); },
         "Unit length can't be zero or less than zero."},
        {"NaN spacing",
         [](vyr::CVYR& c) {
             return c.HMap_CreateDataByLength(1, 1.0f, std::numeric_limits<float>::quiet_NaN());
         },
         "Unit length can't be zero"},
        {"no points", [](vyr::CVYR& c) { return c.HMap_CreateDataByVertice(1, 0, 5); },
         "The number of vertice must large than zero."},
        {"three points leave no spacing",
         [](vyr::CVYR& c) { return c.HMap_CreateDataByVertice(1, 3, 5); }, "at least 4"},
        {"no members", [](vyr::CVYR& c) { return c.HMap_CreateDataByLength(2, 1.0f, 1.0f); }, ""},
        {"an unknown height map",
         [](vyr::CVYR& c) { return c.HMap_CreateDataByLength(128, 1.0f, 1.0f); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(c.call(Context()));
        EXPECT_NE(::testing::internal::GetCapturedStdout().find(c.printed), std::string::npos);
    }
    // The refused calls kept the earlier heights; a refusal once the members' box is known does
    // not: a grid of 10^7 x 10^7 samples is never allocated.
    EXPECT_TRUE(Context().HMap_IsDataGenerated(1));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(Context().HMap_CreateDataByLength(1, 1e-6f, 1e-6f));
    EXPECT_NE(::testing::internal::GetCapturedStdout().find("too large"), std::string::npos);
    EXPECT_FALSE(Context().HMap_IsDataGenerated(1));
    {
        const vyr::ScopedValue loading(Context().m_bLoading, true);
        ::testing::internal::CaptureStdout();
        EXPECT_FALSE(Context().HMap_CreateDataByLength(1, 1.0f, 1.0f));
        EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                      "CVYR->HMap_CreateDataByLength() => Could not call this function"),
                  std::string::npos);
    }
    // A member that no longer resolves leaves nothing to cast at.
    ASSERT_TRUE(Context().HMap_CreateDataByLength(1, 1.0f, 1.0f));
    Context().ReleaseChild(ground);
    EXPECT_FALSE(Context().HMap_CreateDataByLength(1, 1.0f, 1.0f));
    EXPECT_FALSE(Context().HMap_IsDataGenerated(1));
}

}  // namespace
}  // namespace test
