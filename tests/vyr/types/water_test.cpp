// The water node: its records against bytes put together by hand, its lists, the context's water
// lists, and frames whose pixels are worked out from the scene.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/node_factory.h"
#include "vyr/gl/caps.h"
#include "vyr/gl/objects.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"
#include "vyr/types/water.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::CVYRWater;
using vyr::D3DXMATRIX;
using Bytes = std::vector<uint8_t>;

// One vertex of format 18: position and normal.
struct PosNorm {
    float x, y, z;
    float nx, ny, nz;
};
constexpr uint32_t kPosNorm = 18;

Bytes SaveLocal(CVYRWater& water) {
    Bytes bytes;
    vyr::io::Writer writer(bytes);
    EXPECT_TRUE(water.SaveLocalData(writer));
    return bytes;
}

bool LoadLocal(CVYRWater& water, const Bytes& bytes) {
    vyr::io::Reader reader{std::span<const uint8_t>(bytes)};
    return water.LoadLocalData(reader);
}

// The list a default water writes, record by record.
ListBytes DefaultWaterList() {
    D3DXMATRIX identity;
    vyr::D3DXMatrixIdentity(&identity);
    ListBytes list;
    list.Byte(1, 0)
        .Record(2, 32.0f)
        .Record(3, 400.0f)
        .Record(4, std::array<float, 2>{0.75f, 0.75f})
        .Byte(5, 1)
        .Byte(6, 1)
        .Record(7, uint32_t{0})
        .Record(8, uint32_t{0})
        .Record(9, int32_t{256})
        .Record(10, int32_t{256})
        .Record(11, int32_t{0})
        .Record(13, identity)
        .Record(14, std::array<float, 4>{0.0f, 1.0f, 0.0f, 0.0f})
        .Record(15, uint32_t{0x80FFFFFF})
        .Record(16, uint32_t{0xFF505050})
        .End();
    return list;
}

using WaterRecordTest = MeshTest;

TEST_F(WaterRecordTest, ADefaultWaterWritesItsListAsStoredAndReadsItBackByteForByte) {
    CVYRWater water;
    const Bytes saved = SaveLocal(water);
    EXPECT_EQ(saved.size(), 255U);
    EXPECT_EQ(saved, DefaultWaterList().Bytes());
    // The first records as the format gives them.
    const Bytes head = {1, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0x42};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), saved.begin()));

    CVYRWater copy;
    ASSERT_TRUE(LoadLocal(copy, saved));
    EXPECT_EQ(SaveLocal(copy), saved);
    // Reading finishes the node: blended, with its targets and ripple texture.
    EXPECT_TRUE(copy.m_bBlend);
    EXPECT_TRUE(copy.m_bGeomRegistered);
    EXPECT_TRUE(static_cast<bool>(copy.m_FrameBuffer));
    EXPECT_TRUE(static_cast<bool>(copy.m_BumpTex));
    EXPECT_EQ(copy.TargetWidth(), 256);
}

TEST_F(WaterRecordTest, ReadingTakesListsTheOldBlendByteAndSkipsUnknownRecords) {
    ListBytes list;
    list.Raw(int32_t{17}).Raw(int32_t{6}).Raw(std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6});
    list.Raw(int32_t{7}).Raw(int32_t{12}).Raw(uint32_t{2}).Raw(uint32_t{41}).Raw(uint32_t{42});
    list.Byte(12, 0x40).Record(15, uint32_t{0x80FFFFFF}).Byte(12, 0x40);
    list.Record(9, int32_t{64}).End();
    CVYRWater water;
    ASSERT_TRUE(LoadLocal(water, list.Bytes()));
    ASSERT_EQ(water.m_AboveWaterObjs.size(), 2U);
    EXPECT_EQ(water.m_AboveWaterObjs[0].ID, 41U);
    EXPECT_EQ(water.m_AboveWaterObjs[1].ID, 42U);
    EXPECT_EQ(water.m_AboveWaterObjs[0].Idx, -1);
    EXPECT_EQ(water.m_WaterColor, 0x40FFFFFFU);
    EXPECT_EQ(water.TargetWidth(), 64);
    // The list is written again with the IDs alone, and no tag 12.
    const Bytes saved = SaveLocal(water);
    ListBytes expected;
    expected.Raw(int32_t{7}).Raw(int32_t{12}).Raw(uint32_t{2}).Raw(uint32_t{41}).Raw(uint32_t{42});
    const Bytes& seven = expected.Bytes();
    EXPECT_NE(std::search(saved.begin(), saved.end(), seven.begin(), seven.end()), saved.end());
}

TEST_F(WaterRecordTest, DamagedRecordsAndTargetSidesFromAFileAreRefusedOrBounded) {
    // A count whose IDs cannot be there is refused before anything is allocated.
    ListBytes tooMany;
    tooMany.Raw(int32_t{8}).Raw(int32_t{8}).Raw(uint32_t{0x40000000}).Raw(uint32_t{1}).End();
    CVYRWater damaged;
    EXPECT_FALSE(LoadLocal(damaged, tooMany.Bytes()));
    EXPECT_TRUE(damaged.m_UnderWaterObjs.empty());
    ListBytes cut;
    cut.Record(2, 1.0f);
    EXPECT_FALSE(LoadLocal(damaged, Bytes(cut.Bytes().begin(), cut.Bytes().end() - 2)));

    // Sides are kept as stored and made within 1 to 2048 and the device's limits; a damaged
    // amplitude makes a ripple texture all the same.
    ListBytes sides;
    sides.Record(9, int32_t{1 << 30})
        .Record(10, int32_t{-5})
        .Record(2, std::nanf(""))
        .Record(3, 1e30f)
        .End();
    CVYRWater water;
    ASSERT_TRUE(LoadLocal(water, sides.Bytes()));
    GLint renderbuffer = 0;
    GLint texture = 0;
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    EXPECT_EQ(water.TargetWidth(), std::min<int32_t>({2048, renderbuffer, texture}));
    EXPECT_EQ(water.TargetHeight(), 1);
    EXPECT_EQ(water.m_TexWidth, 1 << 30);
    EXPECT_TRUE(static_cast<bool>(water.m_BumpTex));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WaterRecordTest, TheFactoryMakesWaterForCode7AndTheWholeNodeGoesThroughAFile) {
    std::unique_ptr<CVYRNode> made(vyr::VYR_CreateNewNode(7));
    auto* water = dynamic_cast<CVYRWater*>(made.get());
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->GetNodeType(), vyr::NodeType::Water);
    EXPECT_FALSE(static_cast<bool>(water->m_FrameBuffer));
    water->m_fAmplitude = 20.0f;
    water->m_TargetClearColor = 0xFF102030;
    Bytes saved;
    {
        vyr::io::Writer writer(saved);
        ASSERT_TRUE(water->SaveEntireData(writer));
    }
    // The loader reads the type word before the lists.
    ASSERT_EQ(saved[0], 7);
    CVYRWater copy;
    vyr::io::Reader reader{std::span<const uint8_t>(saved).subspan(4)};
    ASSERT_TRUE(copy.LoadEntireData(reader));
    EXPECT_EQ(reader.Remaining(), 0U);
    EXPECT_EQ(copy.m_fAmplitude, 20.0f);
    EXPECT_EQ(copy.m_TargetClearColor, 0xFF102030U);
    Bytes again;
    vyr::io::Writer writer(again);
    ASSERT_TRUE(copy.SaveEntireData(writer));
    // The node records differ only in the ID they store.
    EXPECT_EQ(again.size(), saved.size());
}

TEST(WaterRippleTest, TheTexelsFollowTheWavesAboutTheCentreAndTheFrequencyPicksTheSide) {
    const vyr::RIPPLE_TEXELS ripple = vyr::VYR_MakeRippleTexels(32.0f, 400.0f, {0.75f, 0.75f});
    ASSERT_EQ(ripple.side, 256);
    ASSERT_EQ(ripple.texels.size(), 256U * 256U * 2U);
    // At the centre every cosine is 1 and every sine 0: 32 + 16 + 8 over 128.
    const size_t centre = (192U * 256U + 192U) * 2U;
    EXPECT_EQ(ripple.texels[centre], 184);
    EXPECT_EQ(ripple.texels[centre + 1], 128);
    // Row 0, column 0: fx = fy = -0.75, so the straight waves meet cos and sin of -150 and of
    // 0.15 x -0.75 x 180; the circular one has faded to below a unit.
    const auto term = [](double value) { return static_cast<int>(value); };
    const double r = std::sqrt(2.0 * 0.75 * 0.75);
    const double f3 = static_cast<float>(200.0 * 0.9);
    const int luminance = term(32.0 * std::cos(400.0 * r) * std::exp(-5.0 * r)) +
                          term(16.0 * std::cos(-1.5 * 200.0)) +
                          term(8.0 * std::cos(0.15 * -0.75 * f3));
    EXPECT_EQ(ripple.texels[0], static_cast<uint8_t>(luminance + 128));
    EXPECT_EQ(vyr::VYR_MakeRippleTexels(32.0f, 899.9f, {0.75f, 0.75f}).side, 256);
    EXPECT_EQ(vyr::VYR_MakeRippleTexels(32.0f, 900.0f, {0.75f, 0.75f}).side, 512);
    // A damaged amplitude displaces nothing; a huge one still gives bytes.
    const vyr::RIPPLE_TEXELS flat = vyr::VYR_MakeRippleTexels(std::nanf(""), 400.0f, {0, 0});
    EXPECT_TRUE(std::all_of(flat.texels.begin(), flat.texels.end(),
                            [](uint8_t texel) { return texel == 128; }));
    EXPECT_EQ(vyr::VYR_MakeRippleTexels(1e30f, 1e30f, {0, 0}).side, 512);
}

// ---- Lists ---------------------------------------------------------------------------------

class WaterListTest : public MeshTest {
protected:
    // A group with a square below it, both under the root.
    void SetUp() override {
        m_Group = new vyr::CVYRObj();  // NOLINT: handed to the root
        ASSERT_TRUE(Context().AddChild(m_Group));
        m_Child = NewSquare().release();
        ASSERT_TRUE(m_Group->AddChild(m_Child));
        m_Other = NewSquare().release();
        ASSERT_TRUE(Context().AddChild(m_Other));
    }
    vyr::CVYRObj* m_Group = nullptr;
    CVYRShape* m_Child = nullptr;
    CVYRShape* m_Other = nullptr;
};

TEST_F(WaterListTest, ANodeReplacesItsListedChildAndListedOrCoveredNodesAreRefused) {
    CVYRWater water;
    water.AddAboveWaterObj(m_Child);
    EXPECT_EQ(water.m_ReflectTriCount, 2);
    water.AddAboveWaterObj(m_Other);
    water.AddAboveWaterObj(m_Group);
    ASSERT_EQ(water.m_AboveWaterObjs.size(), 2U);
    EXPECT_EQ(water.m_AboveWaterObjs[0].ID, m_Other->GetID());
    EXPECT_EQ(water.m_AboveWaterObjs[1].ID, m_Group->GetID());
    EXPECT_EQ(water.m_ReflectTriCount, 4);

    m_Log.Clear();
    water.AddAboveWaterObj(m_Child);
    EXPECT_TRUE(
        m_Log.Contains("CVYRWater->AddAboveWaterObj() => Some one parent node has "
                       "existed in the list."));
    water.AddAboveWaterObj(m_Other);
    EXPECT_TRUE(
        m_Log.Contains("CVYRWater->AddAboveWaterObj() => This node has existed in the list."));
    EXPECT_EQ(water.m_AboveWaterObjs.size(), 2U);
    EXPECT_EQ(water.m_ReflectTriCount, 4);

    // A loaded entry carries no slot: it still counts as listed.
    water.m_UnderWaterObjs.push_back({m_Other->GetID(), -1});
    water.AddUnderWaterObj(m_Other);
    EXPECT_EQ(water.m_UnderWaterObjs.size(), 1U);
    EXPECT_TRUE(
        m_Log.Contains("CVYRWater->AddUnderWaterObj() => This node has existed in the list."));

    EXPECT_FALSE(water.RemoveAboveWaterObj(m_Child));
    EXPECT_TRUE(water.RemoveAboveWaterObj(m_Group));
    EXPECT_EQ(water.m_ReflectTriCount, 2);
    water.RemoveAllAboveWaterObj();
    EXPECT_TRUE(water.m_AboveWaterObjs.empty());
    EXPECT_EQ(water.m_ReflectTriCount, 0);

    // A file that lists the square twice: the group replaces both entries, and the counter
    // loses the square's two triangles once.
    ASSERT_TRUE(LoadLocal(
        water, ListBytes()
                   .Record(7, std::array<uint32_t, 3>{2, m_Child->GetID(), m_Child->GetID()})
                   .End()
                   .Bytes()));
    ASSERT_EQ(water.m_AboveWaterObjs.size(), 2U);
    water.m_ReflectTriCount = 2;
    water.AddAboveWaterObj(m_Group);
    ASSERT_EQ(water.m_AboveWaterObjs.size(), 1U);
    EXPECT_EQ(water.m_AboveWaterObjs[0].ID, m_Group->GetID());
    EXPECT_EQ(water.m_ReflectTriCount, 2);
}

TEST_F(WaterListTest, TheIDListsDropDeadEntriesAndACloneIsRemappedInsideItsSubtree) {
    CVYRWater water;
    water.AddUnderWaterObj(m_Other);
    water.AddUnderWaterObj(m_Group);
    ASSERT_TRUE(Context().RemoveChild(m_Other));
    vyr::VYR_ReleaseNode(m_Other);
    EXPECT_EQ(water.GetRefractionObjList(), std::vector<unsigned>{m_Group->GetID()});
    EXPECT_EQ(water.m_UnderWaterObjs.size(), 1U);

    // A group holding a water that lists the group's square: the copy's water lists the copy's
    // square; the source keeps its own.
    auto* inner = new CVYRWater();  // NOLINT: handed to the group
    ASSERT_TRUE(m_Group->AddChild(inner));
    inner->AddAboveWaterObj(m_Child);
    inner->AddUnderWaterObj(m_Group);
    inner->m_fAmplitude = 12.0f;
    std::unique_ptr<CVYRNode> copy(m_Group->Clone(true));
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetChildListSize(), 2U);
    auto* copiedWater = dynamic_cast<CVYRWater*>(copy->GetChild(1));
    ASSERT_NE(copiedWater, nullptr);
    EXPECT_EQ(copiedWater->m_fAmplitude, 12.0f);
    EXPECT_TRUE(static_cast<bool>(copiedWater->m_FrameBuffer));
    EXPECT_NE(copiedWater->m_FrameBuffer.Get(), inner->m_FrameBuffer.Get());
    ASSERT_EQ(copiedWater->m_AboveWaterObjs.size(), 1U);
    EXPECT_EQ(copiedWater->m_AboveWaterObjs[0].ID, copy->GetChild(0)->GetID());
    EXPECT_EQ(copiedWater->m_AboveWaterObjs[0].Idx, -1);
    EXPECT_EQ(copiedWater->m_UnderWaterObjs[0].ID, copy->GetID());
    EXPECT_EQ(inner->m_AboveWaterObjs[0].ID, m_Child->GetID());
}

TEST_F(WaterListTest, NodesFiledByNameGoToTheirWaterWhenProcessed) {
    auto& context = Context();
    CVYRWater lake;
    CVYRWater sea;
    ASSERT_TRUE(context.AddToWaterList(&lake, "lake"));
    ASSERT_TRUE(context.AddToWaterList(&sea, "sea"));
    EXPECT_FALSE(context.AddToWaterList(&lake, "sea"));
    EXPECT_EQ(context.m_WaterList.size(), 2U);

    EXPECT_TRUE(context.AddToAboveWaterList(m_Child, "lake,sea"));
    EXPECT_TRUE(context.AddToAboveWaterList(m_Other, "sea"));
    EXPECT_TRUE(context.AddToAboveWaterList(m_Other, "river,"));
    EXPECT_TRUE(context.AddToUnderWaterList(m_Group, ",lake"));
    EXPECT_TRUE(context.AddToUnderWaterList(m_Group, ""));
    ASSERT_EQ(context.m_AboveWaterList.size(), 3U);
    EXPECT_EQ(context.m_AboveWaterList[0].WaterName, "lake");
    EXPECT_EQ(context.m_AboveWaterList[1].Nodes, (std::vector<CVYRNode*>{m_Child, m_Other}));
    EXPECT_EQ(context.m_AboveWaterList[2].WaterName, "river");
    ASSERT_EQ(context.m_UnderWaterList.size(), 2U);
    EXPECT_EQ(context.m_UnderWaterList[0].WaterName, "");

    EXPECT_TRUE(context.ProcessWater());
    ASSERT_EQ(lake.m_AboveWaterObjs.size(), 1U);
    EXPECT_EQ(lake.m_AboveWaterObjs[0].ID, m_Child->GetID());
    EXPECT_EQ(sea.m_AboveWaterObjs.size(), 2U);
    ASSERT_EQ(lake.m_UnderWaterObjs.size(), 1U);
    EXPECT_TRUE(sea.m_UnderWaterObjs.empty());
    // The lists stay: a second hand-over is refused by the waters.
    EXPECT_TRUE(context.ProcessWater());
    EXPECT_EQ(sea.m_AboveWaterObjs.size(), 2U);
}

TEST_F(WaterListTest, ABuiltSurfaceTakesPlanarCoordinatesAndThePlaneOfItsFirstTriangle) {
    // A square turned out of every axis plane: its coordinates don't depend on the turn.
    std::vector<PosNorm> vertices = {
        {0, 0, 0, 0, 1, 0}, {2, 0, 0, 0, 1, 0}, {2, 0, -1, 0, 1, 0}, {0, 0, -1, 0, 1, 0}};
    D3DXMATRIX turn;
    vyr::D3DXMatrixRotationYawPitchRoll(&turn, 0.3f, 0.7f, 0.2f);
    for (PosNorm& v : vertices) {
        vyr::D3DXVECTOR3 p(v.x, v.y, v.z);
        vyr::D3DXVec3TransformCoord(&p, &p, &turn);
        v.x = p.x;
        v.y = p.y;
        v.z = p.z;
    }
    const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3};
    CVYRWater water(vertices.data(), 4, kPosNorm, indices.data(), 6);
    ASSERT_FALSE(water.m_bDisabled);
    vyr::GEOMETRY_UNIT unit;
    ASSERT_TRUE(water.GetGeomUnit(unit));
    EXPECT_EQ(unit.FVF, 258U);
    EXPECT_EQ(unit.Stride, 20);
    const std::array<std::array<float, 2>, 4> expected = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    for (size_t i = 0; i < 4; ++i) {
        float uv[2];
        std::memcpy(uv, unit.Vertices.data() + i * 20 + 12, sizeof uv);
        EXPECT_NEAR(uv[0], expected[i][0], 1e-5f) << i;
        EXPECT_NEAR(uv[1], expected[i][1], 1e-5f) << i;
    }
    // Corners first, third, second: the normal opposite the winding's.
    vyr::D3DXVECTOR3 up(0.0f, -1.0f, 0.0f);
    vyr::D3DXVec3TransformNormal(&up, &up, &turn);
    EXPECT_NEAR(water.m_WaterPlane.a, up.x, 1e-5f);
    EXPECT_NEAR(water.m_WaterPlane.b, up.y, 1e-5f);
    EXPECT_NEAR(water.m_WaterPlane.c, up.z, 1e-5f);
    EXPECT_TRUE(static_cast<bool>(water.m_FrameBuffer));

    // Without geometry the water is disabled and has no GL objects.
    CVYRWater none(nullptr, 0, kPosNorm, nullptr, 0);
    EXPECT_TRUE(none.m_bDisabled);
    EXPECT_FALSE(static_cast<bool>(none.m_FrameBuffer));
    EXPECT_TRUE(m_Log.Contains("CVYRWater->CVYRWater() => Constructor Error!!"));
}

// ---- Frames --------------------------------------------------------------------------------

constexpr int kSize = 64;
constexpr float kFov = 1.2f;  // radians, vertical; tan(0.6) = 0.684

// The pixel row (from the top) and column where the camera at the origin, looking along -z, sees
// the direction (x, y, -1).
int RowOf(float y) {
    return static_cast<int>((1.0f - y / std::tan(kFov / 2.0f)) / 2.0f * kSize);
}

::testing::AssertionResult NearRgb(uint32_t pixel, float r, float g, float b, int tolerance = 3) {
    const int got[3] = {static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
                        static_cast<int>((pixel >> 16) & 0xFF)};
    const int want[3] = {static_cast<int>(std::lround(r * 255.0f)),
                         static_cast<int>(std::lround(g * 255.0f)),
                         static_cast<int>(std::lround(b * 255.0f))};
    for (int i = 0; i < 3; ++i) {
        if (std::abs(got[i] - want[i]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want ("
                   << want[0] << ", " << want[1] << ", " << want[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// An unlit square in the plane z, facing the camera: x in [x0, x1], y in [y0, y1].
std::unique_ptr<CVYRShape> Pane(float x0, float x1, float y0, float y1, float z, float r, float g,
                                float b) {
    const std::vector<PosNormTex> vertices = {{x0, y0, z, 0, 0, 1, 0, 1},
                                              {x1, y0, z, 0, 0, 1, 1, 1},
                                              {x1, y1, z, 0, 0, 1, 1, 0},
                                              {x0, y1, z, 0, 0, 1, 0, 0}};
    const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3};
    auto pane = std::make_unique<CVYRShape>(vertices.data(), 4, kPosNormTex, indices.data(), 6);
    vyr::D3DMATERIAL9 m;
    m.Diffuse = {r, g, b, 1.0f};
    m.Ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    m.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    m.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    m.Power = 1.0f;
    pane->SetMaterial(m, false);
    pane->m_bLightEffect = false;
    return pane;
}

// The scene of the frames: water at y = -1 from z = -2 to -10 (facing up), a red pane above it
// at z = -6 (y in [-0.5, 0.5]) and a green one below it (y in [-3.5, -1.5]). The camera sees the
// red pane's reflection and the green pane through the water in the direction (0, -1/3, -1).
class WaterFrameTest : public ::testing::Test {
protected:
    WaterFrameTest() : m_Gl(kSize, kSize) {}

    void SetUp() override {
        ASSERT_TRUE(m_Gl.IsValid());
        m_Context = std::make_unique<vyr::CVYR>();
        ASSERT_TRUE(m_Context->Init(ShaderDir(), m_Folder.Path().string() + "/"));
        D3DXMATRIX projection;
        vyr::D3DXMatrixPerspectiveFovRH(&projection, kFov, 1.0f, 0.5f, 100.0f);
        m_Context->SetProjMat(projection, false);
        D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        m_Context->SetCameraMat(camera, 0, 0.0f, 0.0f);

        m_Red = Add(Pane(-0.5f, 0.5f, -0.5f, 0.5f, -6.0f, 1.0f, 0.0f, 0.0f));
        m_Green = Add(Pane(-1.0f, 1.0f, -3.5f, -1.5f, -6.0f, 0.0f, 1.0f, 0.0f));
        const std::vector<PosNorm> vertices = {{-3, -1, -2, 0, 1, 0},
                                               {3, -1, -2, 0, 1, 0},
                                               {3, -1, -10, 0, 1, 0},
                                               {-3, -1, -10, 0, 1, 0}};
        const std::vector<unsigned> indices = {0, 1, 2, 0, 2, 3};
        m_Water = new CVYRWater(vertices.data(), 4, kPosNorm, indices.data(), 6);  // NOLINT
        ASSERT_TRUE(m_Context->AddChild(m_Water));
        // No ripples: every texel is 128.
        ASSERT_TRUE(m_Water->SetWaveValue(0.0f, 400.0f, {0.75f, 0.75f}));
    }
    void TearDown() override { m_Context.reset(); }

    CVYRShape* Add(std::unique_ptr<CVYRShape> shape) {
        CVYRShape* raw = shape.release();
        EXPECT_TRUE(m_Context->AddChild(raw));
        return raw;
    }

    // One frame as the viewer draws it, over a black target.
    void Frame(GLuint frameBuffer = 0) {
        m_Context->SaveGLStates();
        glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_Context->SetTimer(1.0f, 0.016f);
        m_Context->RenderEx();
        m_Context->RestoreGLStates();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_FALSE(m_Log.Contains("GL got error"));
        EXPECT_TRUE(m_Context->m_SurfacePasses.active.empty());
    }

    // On the water, where the red pane's reflection and the green pane lie.
    uint32_t OnWater() const { return m_Gl.PixelAt(kSize / 2, RowOf(-1.0f / 3.0f)); }
    // On the water, away from both panes.
    uint32_t OnBareWater() const { return m_Gl.PixelAt(4, RowOf(-0.25f)); }

    GlContext m_Gl;
    CapturedLog m_Log;
    ScratchFolder m_Folder;
    std::unique_ptr<vyr::CVYR> m_Context;
    CVYRShape* m_Red = nullptr;
    CVYRShape* m_Green = nullptr;
    CVYRWater* m_Water = nullptr;
};

// Alpha of the default water colour, and the target clear colour 0x50.
constexpr float kA = 128.0f / 255.0f;
constexpr float kClear = 80.0f / 255.0f;

// The white tint blended twice at its alpha over a channel of the frame.
float Tinted(float frame) {
    return (frame * (1.0f - kA) + kA) * (1.0f - kA) + kA;
}

TEST_F(WaterFrameTest, WithNeitherListTheSurfaceIsItsTintBlendedTwice) {
    Frame();
    // The flat tint and the ripple pass, over the green pane there and over black elsewhere.
    EXPECT_TRUE(NearRgb(OnWater(), Tinted(0.0f), Tinted(1.0f), Tinted(0.0f)));
    EXPECT_TRUE(NearRgb(OnBareWater(), Tinted(0.0f), Tinted(0.0f), Tinted(0.0f)));
    // Above the horizon the red pane itself.
    EXPECT_TRUE(NearRgb(m_Gl.PixelAt(kSize / 2, kSize / 2), 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(m_Context->m_TriangleCount, 2 + 2 + 2);

    // With ripples the tint is lightened and darkened, by a fifth at most. Long waves: this
    // small frame sees the ripple texture through its coarse mipmap levels.
    ASSERT_TRUE(m_Water->SetWaveValue(64.0f, 30.0f, {0.75f, 0.75f}));
    Frame();
    int lowest = 255;
    int highest = 0;
    const int row = RowOf(-0.45f);  // the water near the camera, left of the green pane
    for (int x = 4; x < 22; ++x) {
        const int red = static_cast<int>(m_Gl.PixelAt(x, row) & 0xFF);
        lowest = std::min(lowest, red);
        highest = std::max(highest, red);
    }
    EXPECT_GT(highest - lowest, 4);
    const float flat = kA;  // the flat tint over black
    EXPECT_GE(lowest, static_cast<int>(255.0f * (flat * (1.0f - kA) + 0.8f * kA)) - 2);
    EXPECT_LE(highest, static_cast<int>(255.0f * (flat * (1.0f - kA) + 1.2f * kA)) + 2);
}

// Replaces the one int32 record {tag, 4, from} of a saved scene by {tag, 4, to}.
void PatchRecord(Bytes& bytes, int32_t tag, int32_t from, int32_t to) {
    const int32_t record[3] = {tag, 4, from};
    size_t found = 0;
    size_t at = 0;
    for (size_t i = 0; i + sizeof record <= bytes.size(); ++i) {
        if (std::memcmp(bytes.data() + i, record, sizeof record) == 0) {
            ++found;
            at = i;
        }
    }
    ASSERT_EQ(found, 1U) << tag;
    std::memcpy(bytes.data() + at + 8, &to, 4);
}

TEST_F(WaterFrameTest, StoredTriangleCountsAtTheirLimitCountWhatIsDrawnAndDoNotOverflow) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Marked, so that their records can be found in the saved scene.
    m_Water->m_TriCount = 12345;
    m_Water->m_ReflectTriCount = 54321;
    Bytes bytes;
    {
        vyr::io::Writer writer(bytes);
        ASSERT_TRUE(
            m_Context->SaveSceneGraphFile(writer, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
    }
    PatchRecord(bytes, 9, 12345, kMax);  // the mesh record's triangle count
    PatchRecord(bytes, 7, 54321, kMax);  // the node record's count of mirrored triangles
    vyr::VYR_FILE_INFO info;
    {
        vyr::io::Reader reader(bytes);
        ASSERT_TRUE(m_Context->GetFileInfo(reader, info, nullptr));
    }
    vyr::io::Reader reader(bytes);
    ASSERT_TRUE(m_Context->LoadSceneGraphFile(reader, false, nullptr, false, true));
    ASSERT_EQ(m_Context->GetChildListSize(), 3U);
    auto* water = dynamic_cast<CVYRWater*>(m_Context->GetChild(2));
    ASSERT_NE(water, nullptr);
    ASSERT_EQ(water->m_TriCount, kMax);

    // Under UBSan the sum ended the program; it is what the three surfaces draw.
    Frame();
    EXPECT_EQ(m_Context->m_TriangleCount, 2 + 2 + 2);

    // The stored count of mirrored triangles stays within int32 as the lists grow and shrink.
    ASSERT_EQ(water->m_ReflectTriCount, kMax);
    water->AddAboveWaterObj(m_Context->GetChild(0));
    EXPECT_EQ(water->m_ReflectTriCount, kMax);
    EXPECT_EQ(water->AddReflectionObj(m_Context->GetChild(1)), 0);
    EXPECT_EQ(water->m_ReflectTriCount, kMax);
    EXPECT_TRUE(water->RemoveAboveWaterObj(m_Context->GetChild(0)));
    EXPECT_EQ(water->m_ReflectTriCount, kMax - 2);

    // A unit shared by many meshes counts them all, up to the end of int32.
    auto* group = new vyr::CVYRObj();  // NOLINT: handed to the root
    ASSERT_TRUE(m_Context->AddChild(group));
    for (int i = 0; i < 3; ++i) {
        CVYRNode* copy = m_Context->GetChild(0)->Clone(true);  // sharing its unit
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(group->AddChild(copy));
    }
    auto* pane = dynamic_cast<CVYRShape*>(m_Context->GetChild(0));
    ASSERT_NE(pane, nullptr);
    vyr::GEOMETRY_UNIT unit;
    const int32_t index = pane->GetGeometryPoolIdx();
    ASSERT_TRUE(m_Context->GetGeomUnitFromGeomPool(index, unit));
    unit.PrimCount = kMax / 2;  // as a unit of a thousand million triangles would hold
    ASSERT_TRUE(m_Context->SetGeomUnitToGeomPool(index, unit));
    EXPECT_EQ(group->GetTotalTriangles(true), kMax);
}

TEST_F(WaterFrameTest, TheReflectionShowsTheMirroredPaneThroughTheSurfaceBlend) {
    m_Water->AddAboveWaterObj(m_Red);
    Frame();
    // The target at (1 - alpha) over the frame at alpha: the green pane there.
    EXPECT_TRUE(NearRgb(OnWater(), 1.0f - kA, kA, 0.0f));
    EXPECT_TRUE(
        NearRgb(OnBareWater(), kClear * (1.0f - kA), kClear * (1.0f - kA), kClear * (1.0f - kA)));
}

TEST_F(WaterFrameTest, TheRefractionShowsWhatLiesBelowOpaqueAndBothListsAreMerged) {
    m_Water->AddUnderWaterObj(m_Green);
    Frame();
    EXPECT_TRUE(NearRgb(OnWater(), 0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(NearRgb(OnBareWater(), kClear, kClear, kClear));

    // The refraction image at the colour's alpha over the reflection, shown opaque.
    m_Water->AddAboveWaterObj(m_Red);
    Frame();
    EXPECT_TRUE(NearRgb(OnWater(), 1.0f - kA, kA, 0.0f));
    EXPECT_TRUE(NearRgb(OnBareWater(), kClear, kClear, kClear));

    // Passes switched off count as empty lists.
    m_Water->m_bReflection = false;
    m_Water->m_bRefraction = false;
    Frame();
    EXPECT_TRUE(NearRgb(OnWater(), Tinted(0.0f), Tinted(1.0f), Tinted(0.0f)));
}

TEST_F(WaterFrameTest, AWaterListingItselfOrAnotherThatListsItDrawsWithoutRecursion) {
    // Listed in its own reflection, the water shows in its own target in its tint, over the
    // red pane's image; that target goes over the green pane as before.
    m_Water->AddAboveWaterObj(m_Red);
    m_Water->AddAboveWaterObj(m_Water);
    Frame();
    EXPECT_TRUE(NearRgb(OnWater(), Tinted(1.0f) * (1.0f - kA), Tinted(0.0f) * (1.0f - kA) + kA,
                        Tinted(0.0f) * (1.0f - kA)));

    // Two waters listing each other, and the root listing both: the passes stay bounded.
    auto* other = new CVYRWater();  // NOLINT: handed to the root
    ASSERT_TRUE(m_Context->AddChild(other));
    other->AddUnderWaterObj(m_Water);
    m_Water->AddUnderWaterObj(m_Context.get());
    Frame();
    EXPECT_TRUE(m_Context->m_SurfacePasses.active.empty());
}

TEST_F(WaterFrameTest, SeenInAnOuterMirrorTheReflectionIsMirroredWithEverythingElse) {
    // The red pane off to the right, and the whole frame drawn as an outer mirror about x = 0
    // draws it (two-sided meshes: the mirror reverses their winding).
    m_Red->SetMatrix([] {
        D3DXMATRIX m;
        vyr::D3DXMatrixTranslation(&m, 0.7f, 0.0f, 0.0f);
        return m;
    }());
    m_Red->EnableTwoSides(true);
    m_Green->EnableTwoSides(true);
    m_Water->AddAboveWaterObj(m_Red);
    const vyr::D3DXPLANE plane(1.0f, 0.0f, 0.0f, 0.0f);
    vyr::D3DXMatrixReflect(&m_Context->m_MirrorMat, &plane);
    m_Context->m_bMirroring = true;
    Frame();
    m_Context->m_bMirroring = false;
    // The reflection lies where the mirrored pane's would: at x = -0.7 on the plane z = -6.
    const auto column = [](float x) {
        return static_cast<int>((x / 6.0f / std::tan(kFov / 2.0f) + 1.0f) / 2.0f * kSize);
    };
    const int row = RowOf(-1.0f / 3.0f);
    EXPECT_TRUE(NearRgb(m_Gl.PixelAt(column(-0.7f), row), 1.0f - kA, kA, 0.0f));
    EXPECT_TRUE(NearRgb(m_Gl.PixelAt(column(0.7f), row), kClear * (1.0f - kA),
                        kClear * (1.0f - kA) + kA, kClear * (1.0f - kA)));
}

TEST_F(WaterFrameTest, AFrameLeavesTheHostsStateAndFramebufferAsTheyWere) {
    m_Water->AddAboveWaterObj(m_Red);
    m_Water->AddUnderWaterObj(m_Green);
    // The host draws into a framebuffer of its own.
    vyr::gl::Framebuffer host = vyr::gl::Framebuffer::Create();
    vyr::gl::Texture colour = vyr::gl::Texture::Create();
    vyr::gl::Renderbuffer depth = vyr::gl::Renderbuffer::Create();
    glBindTexture(GL_TEXTURE_2D, colour.Get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.Get());
    glRenderbufferStorage(GL_RENDERBUFFER, 0x88F0 /* GL_DEPTH24_STENCIL8_OES */, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, host.Get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour.Get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.Get());
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER),
              static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 2, 60, 61);
    glCullFace(GL_FRONT);

    struct State {
        GLint frameBuffer, program, arrayBuffer, activeTexture, texture, cull, blendSrc, blendDst;
        std::array<GLint, 4> viewport, scissor;
        GLboolean blend, scissorTest, depthTest, stencilTest, depthMask;
        bool operator==(const State&) const = default;
    };
    const auto read = [] {
        State s{};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &s.frameBuffer);
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture);
        glGetIntegerv(GL_CULL_FACE_MODE, &s.cull);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSrc);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDst);
        glGetIntegerv(GL_VIEWPORT, s.viewport.data());
        glGetIntegerv(GL_SCISSOR_BOX, s.scissor.data());
        s.blend = glIsEnabled(GL_BLEND);
        s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.stencilTest = glIsEnabled(GL_STENCIL_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
        return s;
    };
    glViewport(0, 0, kSize, kSize);
    const State before = read();
    m_Context->SaveGLStates();
    // As the view draws: scissor at its rectangle, which the water's larger targets must not
    // inherit.
    glScissor(0, 0, kSize, kSize);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    m_Context->SetTimer(1.0f, 0.016f);
    m_Context->RenderEx();
    // Within the frame the water went back to the host's framebuffer and drew there.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), host.Get());
    EXPECT_TRUE(NearRgb(OnWater(), 1.0f - kA, kA, 0.0f));
    m_Context->RestoreGLStates();
    EXPECT_EQ(read(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

TEST_F(WaterFrameTest, AfterALostGLContextTheNextFrameMakesTheTargetsAgain) {
    m_Water->AddUnderWaterObj(m_Green);
    Frame();
    ASSERT_TRUE(NearRgb(OnWater(), 0.0f, 1.0f, 0.0f));
    m_Gl.Lose();
    vyr::gl::QueryDeviceCaps();
    ASSERT_TRUE(m_Context->ReloadGLResource());
    EXPECT_FALSE(static_cast<bool>(m_Water->m_FrameBuffer));
    Frame();
    EXPECT_TRUE(static_cast<bool>(m_Water->m_FrameBuffer));
    EXPECT_TRUE(NearRgb(OnWater(), 0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(NearRgb(OnBareWater(), kClear, kClear, kClear));
}

TEST_F(WaterFrameTest, TheRippleTurnsWithTheClockAndIsFixedBeforeTheFirstSecond) {
    m_Water->AddAboveWaterObj(m_Red);
    Frame();  // t = 1 s
    // The coefficients (_11, _21, _12, _22).
    EXPECT_NEAR(m_Water->m_WaterBumpMatrix._11, -14.29f, 0.01f);
    EXPECT_NEAR(m_Water->m_WaterBumpMatrix._21, -5.63f, 0.01f);
    EXPECT_NEAR(m_Water->m_WaterBumpMatrix._12, 5.63f, 0.01f);
    EXPECT_NEAR(m_Water->m_WaterBumpMatrix._22, -14.29f, 0.01f);
    // In the shadow passes the water draws nothing and leaves the stack alone.
    const D3DXMATRIX top = m_Context->m_MatrixStack.GetTop();
    m_Context->m_Pass = vyr::RenderPass::Shadow;
    EXPECT_TRUE(m_Water->RenderShape());
    m_Context->m_Pass = vyr::RenderPass::Normal;
    EXPECT_TRUE(SameBytes(m_Context->m_MatrixStack.GetTop(), top));
}

}  // namespace
}  // namespace test
