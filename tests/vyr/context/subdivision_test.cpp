#include "vyr/context/subdivision.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/vyr/context/geometry_builder.h"
#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/gl/caps.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::GEOMETRY_UNIT;
using vyr::HVYRRET;

std::vector<uint32_t> SubdivIndices(const GEOMETRY_UNIT& unit) {
    std::vector<uint32_t> indices(static_cast<size_t>(unit.SubdivIdxCount));
    for (size_t i = 0; i < indices.size(); ++i) {
        indices[i] = vyr::IndexAt(unit.SubdivIndices.data(), unit.SubdivIdxFormat, i);
    }
    return indices;
}

vyr::D3DXVECTOR3 SubdivPosition(const GEOMETRY_UNIT& unit, int vertex) {
    float xyz[3];
    std::memcpy(xyz, unit.SubdivVertices.data() + 12 * vertex, sizeof xyz);
    return {xyz[0], xyz[1], xyz[2]};
}

class SubdivisionTest : public ::testing::Test {
protected:
    SubdivisionTest() {
        const vyr::gl::DeviceCaps& caps = vyr::gl::QueryDeviceCaps();
        m_Device = {caps.vertexArrayObjects, caps.uintIndices};
    }
    ~SubdivisionTest() override { vyr::GeometryPool::DeleteGLResources(m_Unit); }

    HVYRRET Subdivide(int32_t level, int64_t limit = vyr::kMaxSubdividedTriangles) {
        return vyr::SubdivideGeometry(m_Unit, level, m_Device, limit);
    }

    GlContext m_Gl;
    CapturedLog m_Log;
    vyr::GeometryDevice m_Device;
    GEOMETRY_UNIT m_Unit = MakeUnit({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {0, 1, 2});
};

TEST_F(SubdivisionTest, EachLevelSplitsEveryTriangleInFourAtItsEdgeMidpoints) {
    ASSERT_EQ(Subdivide(1), HVYRRET::Ok);
    EXPECT_EQ(m_Unit.SubdivLevel, 1);
    EXPECT_EQ(m_Unit.SubdivVtxCount, 6);
    EXPECT_EQ(m_Unit.SubdivIdxCount, 12);
    EXPECT_EQ(m_Unit.SubdivFVF, 2u);
    EXPECT_EQ(m_Unit.SubdivIdxFormat, vyr::_D3DFORMAT::Index16);
    // a, ab, ca, ab, b, bc, ab, bc, ca, ca, bc, c with ab = 3, bc = 4, ca = 5.
    EXPECT_EQ(SubdivIndices(m_Unit), (std::vector<uint32_t>{0, 3, 5, 3, 1, 4, 3, 4, 5, 5, 4, 2}));
    EXPECT_EQ(SubdivPosition(m_Unit, 3), vyr::D3DXVECTOR3(2, 0, 0));
    EXPECT_EQ(SubdivPosition(m_Unit, 4), vyr::D3DXVECTOR3(2, 2, 0));
    EXPECT_EQ(SubdivPosition(m_Unit, 5), vyr::D3DXVECTOR3(0, 2, 0));
    EXPECT_NE(m_Unit.SubdivVBO, 0u);
    EXPECT_NE(m_Unit.SubdivIBO, 0u);

    ASSERT_EQ(Subdivide(2), HVYRRET::Ok);
    EXPECT_EQ(m_Unit.SubdivVtxCount, 15);
    EXPECT_EQ(m_Unit.SubdivIdxCount, 48);

    // The current level changes nothing; a lower one starts again from the base set.
    const auto vertices = m_Unit.SubdivVertices;
    EXPECT_EQ(Subdivide(2), HVYRRET::Ok);
    EXPECT_TRUE(m_Unit.SubdivVertices.SharesWith(vertices));
    ASSERT_EQ(Subdivide(1), HVYRRET::Ok);
    EXPECT_EQ(m_Unit.SubdivVtxCount, 6);
    ASSERT_EQ(Subdivide(0), HVYRRET::Ok);
    EXPECT_EQ(m_Unit.SubdivLevel, 0);
    EXPECT_TRUE(m_Unit.SubdivVertices.empty());
}

TEST_F(SubdivisionTest, AnEdgeSharedTheOtherWayRoundGetsOneMidpoint) {
    vyr::GeometryPool::DeleteGLResources(m_Unit);
    m_Unit = MakeUnit({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {0, 1, 2, 2, 1, 3});
    ASSERT_EQ(Subdivide(1), HVYRRET::Ok);
    EXPECT_EQ(m_Unit.SubdivVtxCount, 9);
    EXPECT_EQ(m_Unit.SubdivIdxCount, 24);
}

TEST_F(SubdivisionTest, StopsAtTheLimitsWithTheLastLevelUsable) {
    // The scene's limit: level 2 would need 16 triangles.
    ASSERT_EQ(Subdivide(1, 15), HVYRRET::Ok);
    EXPECT_EQ(Subdivide(5, 15), HVYRRET::Failed);
    EXPECT_EQ(m_Unit.SubdivLevel, 1);
    EXPECT_EQ(m_Unit.SubdivVtxCount, 6);
    EXPECT_EQ(SubdivIndices(m_Unit).size(), 12u);
    // A huge request ends at the limit instead of running on.
    EXPECT_EQ(Subdivide(1000000), HVYRRET::Failed);
    if (m_Device.uintIndices) {
        // 4^10 triangles fit in 2^21, 4^11 do not.
        EXPECT_EQ(m_Unit.SubdivLevel, 10);
        EXPECT_EQ(m_Unit.SubdivIdxCount, 3 << 20);
    } else {
        EXPECT_EQ(m_Unit.SubdivLevel, 7);  // the 16-bit index limit comes first
    }
    // A negative level drops the set.
    EXPECT_EQ(Subdivide(-3), HVYRRET::Failed);
    EXPECT_EQ(m_Unit.SubdivLevel, 0);
    EXPECT_TRUE(m_Unit.SubdivIndices.empty());
}

TEST_F(SubdivisionTest, WithoutThirtyTwoBitIndicesLargeSetsAreRefused) {
    m_Device.uintIndices = false;
    std::vector<vyr::D3DXVECTOR3> positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    vyr::GeometryPool::DeleteGLResources(m_Unit);
    m_Unit = MakeUnit(positions, std::vector<uint32_t>(16384, 0));
    EXPECT_EQ(Subdivide(1), HVYRRET::Failed);
    EXPECT_EQ(m_Unit.SubdivLevel, 0);
    EXPECT_TRUE(m_Log.Contains("Index Count = 65536"));

    // Between the passes of one request the refusal names the level that was asked for.
    vyr::GeometryPool::DeleteGLResources(m_Unit);
    m_Unit = MakeUnit({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, std::vector<uint32_t>(4098, 0));
    EXPECT_EQ(Subdivide(3), HVYRRET::Failed);
    EXPECT_EQ(m_Unit.SubdivLevel, 1);
    EXPECT_TRUE(
        m_Log.Contains("ProcessGeomForSubdivide() => The index count of request subdivide "
                       "level has exceeded the capability of the current display "
                       "card.(request level = 2, Index Count = 65568)"));

    // Few indices but more vertices than 16 bits can name: 32 bits, or refused without them.
    positions.resize(70000, vyr::D3DXVECTOR3(0, 0, 0));
    m_Unit = MakeUnit(positions, {0, 1, 2});
    EXPECT_EQ(Subdivide(1), HVYRRET::Failed);
    EXPECT_EQ(m_Unit.SubdivLevel, 0);
    m_Device.uintIndices = vyr::gl::Caps().uintIndices;
    if (m_Device.uintIndices) {
        ASSERT_EQ(Subdivide(1), HVYRRET::Ok);
        EXPECT_EQ(m_Unit.SubdivIdxFormat, vyr::_D3DFORMAT::Index32);
        EXPECT_EQ(SubdivIndices(m_Unit)[1], 70000u);
    }
}

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// A mesh's factor is what its author asked for and what files store; a device that stops the
// subdivision short draws the level it reached without changing it, or asking again each frame.
TEST(SubdivisionFactorTest, ALevelStoppedShortKeepsTheFactorAndIsNotAskedForEachFrame) {
    WallScene scene(true);
    vyr::CVYR& context = scene.Context();
    context.m_bSupportUIntIndex = false;  // 16-bit indices: 6 x 4^6 indices, and no further
    vyr::CVYRShape* wall = scene.Add(Wall(2.0f, -5.0f));
    wall->m_bSubdivide = true;
    wall->SetSubdivideFactor(8);
    for (int frame = 0; frame < 3; ++frame) scene.Frame();
    const vyr::GEOMETRY_UNIT* unit = context.m_GeomPool.At(wall->m_GeomPoolIdx);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->SubdivLevel, 6);
    EXPECT_EQ(wall->m_SubdivideFactor, 8);
    EXPECT_EQ(Occurrences(scene.Log().Text(), "has exceeded the capability"), 1U);

    // A level within reach is taken, and the factor given back is the one asked for.
    wall->SetSubdivideFactor(2);
    scene.Frame();
    EXPECT_EQ(context.m_GeomPool.At(wall->m_GeomPoolIdx)->SubdivLevel, 2);
    EXPECT_EQ(wall->m_SubdivideFactor, 2);
    wall->SetSubdivideFactor(8);
    scene.Frame();

    // Saved and read again, the mesh keeps its author's level.
    std::vector<uint8_t> bytes;
    {
        vyr::io::Writer writer(bytes);
        ASSERT_TRUE(context.SaveSceneGraphFile(writer, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
    }
    vyr::VYR_FILE_INFO info;
    {
        vyr::io::Reader reader(bytes);
        ASSERT_TRUE(context.GetFileInfo(reader, info, nullptr));
    }
    vyr::io::Reader reader(bytes);
    ASSERT_TRUE(context.LoadSceneGraphFile(reader, false, nullptr, false, true));
    ASSERT_EQ(context.GetChildListSize(), 1U);
    auto* loaded = dynamic_cast<vyr::CVYRShape*>(context.GetChild(0));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->m_SubdivideFactor, 8);
}

TEST(MiddleVertexTest, AveragesEveryFieldOfItsFormat) {
    struct Case {
        int fvf;
        std::vector<float> a;
        std::vector<float> b;
    };
    // Colours are compared separately; these formats hold floats only.
    const Case cases[] = {
        {2, {0, 2, 4}, {2, 4, 8}},
        {530, {0, 0, 0, 1, 1, 1, 0, 0, 10, 20}, {2, 2, 2, 3, 3, 3, 1, 1, 30, 40}},
        {262674, {0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0}, {2, 2, 2, 0, 0, -1, 1, 1, 3, 2, 2}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes(4 * (c.a.size() + c.b.size()));
        std::memcpy(bytes.data(), c.a.data(), 4 * c.a.size());
        std::memcpy(bytes.data() + 4 * c.a.size(), c.b.data(), 4 * c.b.size());
        ASSERT_EQ(vyr::AddMiddleVertex(0, 1, c.fvf, bytes), 2) << c.fvf;
        ASSERT_EQ(bytes.size(), 12 * c.a.size()) << c.fvf;
        for (size_t i = 0; i < c.a.size(); ++i) {
            float mean = 0;
            std::memcpy(&mean, bytes.data() + 8 * c.a.size() + 4 * i, 4);
            EXPECT_EQ(mean, (c.a[i] + c.b[i]) / 2) << c.fvf << " " << i;
        }
    }

    // Format 66: x y z and a packed colour, averaged channel by channel, rounded down.
    const auto colorPair = [](uint32_t first, uint32_t second) {
        std::vector<unsigned char> bytes(32);
        std::memcpy(bytes.data() + 12, &first, 4);
        std::memcpy(bytes.data() + 28, &second, 4);
        EXPECT_EQ(vyr::AddMiddleVertex(0, 1, 66, bytes), 2);
        uint32_t color = 0;
        std::memcpy(&color, bytes.data() + 44, 4);
        return color;
    };
    EXPECT_EQ(colorPair(0xFFFFFFFF, 0xFFFFFFFF), 0xFFFFFFFFu);
    EXPECT_EQ(colorPair(0xFF000000, 0xFFFFFFFF), 0xFF7F7F7Fu);

    std::vector<unsigned char> bytes(48);
    EXPECT_EQ(vyr::AddMiddleVertex(0, 1, 259, bytes), -1);
    EXPECT_EQ(vyr::AddMiddleVertex(0, 4, 2, bytes), -1);
    EXPECT_EQ(bytes.size(), 48u);
}

}  // namespace
}  // namespace test
