/*
 * Draws point clouds through a real scene context and reads the pixels back, and checks their
 * geometry, saved records and PCD loading through the context's pools and lists. The fixture's
 * projection maps one world unit to one pixel, so expected positions can be worked out by hand.
 * Drawing tests add a cloud to the root, run a frame and look at the window. Record tests compare
 * written bytes or feed prepared ones to a Reader. The loading tests replace the scene, are
 * refused, or merge into it. A cloud refers to its unit in the shared geometry pool by m_GeomID.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/geometry_pool.h"
#include "vyr/context/node_factory.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/points.h"

namespace test {
namespace {

using vyr::CVYRPoints;

struct ColorPoint {
    float x, y, z;
    uint8_t r, g, b, a;  // memory order, as the PCD reader stores them
};
// Clouds take a bare pointer and a point count, so padding here would shift the second point and
// those after it. Three floats and four bytes give 12 + 4 = 16.
static_assert(sizeof(ColorPoint) == 16);
// The format tells SetGeometry how to step through the raw data: 16 bytes a point here, 12 for the
// bare positions below. It must match the array that is passed.
constexpr uint32_t kPositionColor = 66;
constexpr uint32_t kPosition = 2;

constexpr int kSize = 64;
constexpr uint32_t kBackground = Rgba(0, 0, 0);

// An initialised scene context on a 64 x 64 GL context, looking along +z from the origin
// through an orthographic projection 64 units wide: the world point (x, y, z) with z in
// (1, 10) lands on the window point (x + 32, y + 32), y up.
class PointsTest : public ::testing::Test {
protected:
    PointsTest() : m_Gl(kSize, kSize) {}

    // Init comes first, since it readies the context that the matrices are then set on. The GL
    // context is checked before that, because Init and the tests after it depend on it.
    void SetUp() override {
        ASSERT_TRUE(m_Gl.IsValid());
        ASSERT_TRUE(m_Context->Init(ShaderDir(), m_Temp.Path().string() + "/"));
        vyr::D3DXMATRIX projection;
        // The width equals the window's, so x = -10 gives -10 / 32 = -0.3125 in clip space and
        // (-0.3125 + 1) x 32 = 22 in the window. Another size on either side would break the
        // expected pixels below.
        vyr::D3DXMatrixOrthoLH(&projection, kSize, kSize, 1.0f, 10.0f);
        m_Context->SetProjMat(projection, true);
        vyr::D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        m_Context->SetCameraMat(camera, 0, 0.0f, 0.0f);
    }

    vyr::CVYR& Context() { return *m_Context; }

    // Draws one frame on a window cleared to kBackground, the colour the tests read as nothing
    // drawn. The save and restore enclose RenderEx, and glFinish completes the drawing before
    // pixels are read.
    void Frame() {
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        Context().SaveGLStates();
        Context().RenderEx();
        Context().RestoreGLStates();
        glFinish();
    }

    // The pixel of a window point given y up, as PixelAt counts it (y down).
    uint32_t Pixel(int x, int yUp) const { return m_Gl.PixelAt(x, kSize - 1 - yUp); }

    // A point two pixels wide at window (wx, wy) covers exactly the 2 x 2 pixels around it.
    void ExpectPoint(int wx, int wy, uint32_t rgba) const {
        // The window point is a corner between pixels, so (22, 20) covers columns 21 and 22 and
        // rows 19 and 20.
        for (const int x : {wx - 1, wx}) {
            for (const int y : {wy - 1, wy}) {
                EXPECT_EQ(Pixel(x, y), rgba) << "at " << x << ", " << y;
            }
        }
        // For x = 22 these are columns 20 and 23: a point wider than two pixels fails here.
        // Another point drawn right beside this one would fail it too, so test points need a gap
        // between them.
        for (const int x : {wx - 2, wx + 1}) {
            EXPECT_EQ(Pixel(x, wy), kBackground) << "beside " << x << ", " << wy;
        }
    }

    // The stream is a temporary: it is flushed and closed at the end of its statement, so the file
    // is complete before the path is returned. Binary mode keeps the line ends as written.
    std::string WriteFile(const std::string& name, const std::string& text) const {
        std::string path = (m_Temp / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    GlContext m_Gl;
    ScratchFolder m_Temp;
    // The context empties its pools, with their GL objects, while the GL context still stands.
    std::unique_ptr<vyr::CVYR> m_Context = std::make_unique<vyr::CVYR>();
};

TEST_F(PointsTest, ColouredCloudLandsItsPointsWithTheirColours) {
    const std::vector<ColorPoint> points = {
        {-10.0f, -12.0f, 5.0f, 0xFF, 0x00, 0x00, 0x00},
        {0.0f, 0.0f, 5.0f, 0x20, 0xC0, 0x60, 0x00},
        {14.0f, 8.0f, 3.0f, 0x00, 0x00, 0xFF, 0x00},
    };
    // The scene takes the cloud over in AddChild, so the test keeps a plain pointer and does not
    // delete it.
    auto* cloud = new CVYRPoints(points.data(), 3, kPositionColor);
    ASSERT_TRUE(cloud->m_bGeomRegistered);
    ASSERT_TRUE(Context().AddChild(cloud));

    Frame();
    // The stored alpha byte is 0; points are opaque all the same.
    ExpectPoint(22, 20, Rgba(0xFF, 0x00, 0x00));
    ExpectPoint(32, 32, Rgba(0x20, 0xC0, 0x60));
    ExpectPoint(46, 40, Rgba(0x00, 0x00, 0xFF));

    // The node's matrix carries the cloud.
    vyr::D3DXMATRIX moved;
    // Four units to the right take the middle point from column 32 to 36. Pixel (31, 31) belonged
    // to its old place and has to be background again.
    vyr::D3DXMatrixTranslation(&moved, 4.0f, 0.0f, 0.0f);
    cloud->SetMatrix(moved);
    Frame();
    ExpectPoint(36, 32, Rgba(0x20, 0xC0, 0x60));
    EXPECT_EQ(Pixel(31, 31), kBackground);
}

TEST_F(PointsTest, BarePositionsAreYellowAndShadowPassesDrawNothing) {
    const float positions[] = {5.0f, -6.0f, 4.0f};
    auto* cloud = new CVYRPoints(positions, 1, kPosition);
    ASSERT_TRUE(Context().AddChild(cloud));
    Frame();
    ExpectPoint(37, 26, Rgba(0xFF, 0xFF, 0x00));

    // The calls below go straight to the node and not through RenderEx, so the test puts a known
    // matrix on the stack first.
    Context().m_MatrixStack.LoadIdentity();
    for (const vyr::RenderPass pass :
         {vyr::RenderPass::Shadow, vyr::RenderPass::ShadowVolume, vyr::RenderPass::ShadowTexture,
          vyr::RenderPass::LightPortal}) {
        // Without this clear the yellow point of the frame above would still stand at (37, 26) and
        // the check would fail though the pass drew nothing.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Context().m_Pass = pass;
        EXPECT_TRUE(cloud->InternalRender());
        // The walk never hands a cloud to RenderShape in the other passes.
        if (pass == vyr::RenderPass::ShadowTexture) {
            EXPECT_TRUE(cloud->RenderShape());
        }
        EXPECT_EQ(Pixel(37, 26), kBackground) << static_cast<int>(pass);
    }
    Context().m_Pass = vyr::RenderPass::Normal;
}

TEST_F(PointsTest, BlendedCloudIsDrawnInTheDeferredPass) {
    const ColorPoint point = {0.0f, 0.0f, 5.0f, 0x10, 0x80, 0xF0, 0xFF};
    auto* cloud = new CVYRPoints(&point, 1, kPositionColor);
    cloud->m_bBlend = true;
    ASSERT_TRUE(Context().AddChild(cloud));
    // A single frame has to be enough: RenderEx must reach its deferred pass by itself for the
    // point to show.
    Frame();
    ExpectPoint(32, 32, Rgba(0x10, 0x80, 0xF0));
}

TEST_F(PointsTest, RefusedGeometryKeepsTheOldCloud) {
    const float positions[] = {0.0f, 0.0f, 5.0f};
    CVYRPoints cloud(positions, 1, kPosition);
    const int32_t id = cloud.m_GeomID;
    CapturedLog log;
    // Each of the three calls has one bad argument, a zero count, a null pointer or an unknown
    // format, so each check is tried alone. All of them must refuse before the old unit is let go.
    EXPECT_FALSE(cloud.SetGeometry(positions, 0, kPosition));
    EXPECT_FALSE(cloud.SetGeometry(nullptr, 1, kPosition));
    EXPECT_FALSE(cloud.SetGeometry(positions, 1, 259));  // a format without a size
    EXPECT_EQ(cloud.m_GeomID, id);
    EXPECT_TRUE(cloud.m_bGeomRegistered);

    // A new geometry replaces the unit; the old one leaves the pool.
    const float two[] = {1.0f, 1.0f, 5.0f, 2.0f, 2.0f, 5.0f};
    ASSERT_TRUE(cloud.SetGeometry(two, 2, kPosition));
    const vyr::GeometryPool& pool = Context().m_GeomPool;
    // The cloud held the last reference to the first unit, so replacing it removes the unit and a
    // lookup by the old id gives -1.
    EXPECT_EQ(pool.FindIdx(id), -1);
    const vyr::GEOMETRY_UNIT* unit = pool.At(pool.FindIdx(cloud.m_GeomID));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->VtxCount, 2);
    // A cloud is drawn without indices, so its unit has a vertex buffer but no index buffer.
    EXPECT_EQ(unit->IdxCount, 0);
    EXPECT_EQ(unit->IBO, 0U);
    EXPECT_NE(unit->VBO, 0U);
    std::vector<float> stored(6);
    // The pool keeps vertices as raw bytes: two points of three floats make 24 bytes, the six
    // floats compared here.
    std::memcpy(stored.data(), unit->Vertices.data(), sizeof two);
    EXPECT_EQ(stored, std::vector<float>(std::begin(two), std::end(two)));
}

TEST_F(PointsTest, FactoryMakesAnEmptyCloudOfCode11) {
    std::unique_ptr<vyr::CVYRNode> node(vyr::VYR_CreateNewNode(11));
    auto* cloud = dynamic_cast<CVYRPoints*>(node.get());
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->GetNodeType(), vyr::NodeType::Points);
    EXPECT_TRUE(cloud->m_bLeaf);
    EXPECT_FALSE(cloud->m_bGeomRegistered);
    // The code that creates a class is not the one it is verified by: 11 makes the cloud, but it
    // is recognised as 4 and not as 11.
    EXPECT_TRUE(vyr::VYR_VerifyClass(cloud, 4));
    EXPECT_FALSE(vyr::VYR_VerifyClass(cloud, 11));
    EXPECT_EQ(vyr::VYR_GetNodeName(cloud), "Shape");
    EXPECT_FALSE(cloud->IsPlane());
    std::vector<vyr::CVYRNode*> selected;
    EXPECT_FALSE(cloud->FenceSelect(selected, false, true));
    EXPECT_TRUE(selected.empty());
}

TEST_F(PointsTest, ALitCloudWithABumpMapTakesTheBumpProgram) {
    const ColorPoint point = {0.0f, 0.0f, 5.0f, 0x10, 0x80, 0xF0, 0xFF};
    auto* cloud = new CVYRPoints(&point, 1, kPositionColor);
    ASSERT_TRUE(Context().AddChild(cloud));
    const std::vector<uint8_t> image = FlatTga(128, 128, 255);
    ASSERT_TRUE(cloud->SetBumpMap("bump.tga", image.data(), static_cast<unsigned>(image.size())));
    // Frame will not do here, because its RestoreGLStates would come between the draw and the
    // query. The cloud is the one thing drawn in this scene, so the program left current is the
    // cloud's.
    const auto currentProgram = [this] {
        Context().RenderEx();  // the program of the last draw stays current
        GLint program = 0;
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        return static_cast<GLuint>(program);
    };
    // The same cloud is drawn in three states. The bump program needs the bump map, a listed light
    // and m_bLightEffect together; with one of the latter two missing, the cloud falls back to the
    // coloured points program.
    const vyr::ProgramSet& programs = Context().Programs();
    // Without a light the bump map is not used.
    EXPECT_EQ(currentProgram(), programs.Name(Context().m_ColorPointsProg));

    auto* light = new vyr::CVYRLight(vyr::_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(Context().AddChild(light));
    // Adding the light reaches the cloud's active lights.
    ASSERT_TRUE(cloud->AddLight(light));
    EXPECT_EQ(currentProgram(), programs.Name(Context().m_BumpProg));
    EXPECT_EQ(cloud->m_ActiveLights.size(), 1U);
    // Nor without lighting.
    cloud->m_bLightEffect = false;
    EXPECT_EQ(currentProgram(), programs.Name(Context().m_ColorPointsProg));
}

// ---- Records ----

TEST_F(PointsTest, OwnListIsTheEndRecordAfterTheNodeAndMeshLists) {
    const float positions[] = {0.0f, 0.0f, 5.0f};
    CVYRPoints cloud(positions, 1, kPosition);
    std::vector<uint8_t> own;
    vyr::io::Writer ownWriter(own);
    ASSERT_TRUE(cloud.SaveLocalData(ownWriter));
    // An empty list is still eight bytes: a zero record type and a zero size, which tell the
    // loader where to stop.
    EXPECT_EQ(own, ByteBuilder().I32(0).I32(0).Bytes());

    std::vector<uint8_t> node;
    std::vector<uint8_t> mesh;
    std::vector<uint8_t> entire;
    vyr::io::Writer nodeWriter(node);
    vyr::io::Writer meshWriter(mesh);
    vyr::io::Writer entireWriter(entire);
    // The qualified names bypass the virtual call, so each base class writes its own list alone.
    ASSERT_TRUE(cloud.CVYRNode::SaveLocalData(nodeWriter));
    ASSERT_TRUE(cloud.CVYRShape::SaveLocalData(meshWriter));
    ASSERT_TRUE(cloud.SaveEntireData(entireWriter));
    // The order node, mesh, own is the file layout, and a change to it would make saved clouds
    // unreadable.
    EXPECT_EQ(entire, ByteBuilder().Raw(node).Raw(mesh).Raw(own).Bytes());
}

TEST_F(PointsTest, OwnListSkipsUnknownRecordsAndRefusesACutOne) {
    CVYRPoints cloud;
    // Records are a type, a size and that many bytes: type 5 with four bytes, type 77 with none,
    // the end record, then a stray 9. That makes 12 + 8 + 8 + 4 = 32 bytes, and reading must stop
    // at 28.
    const std::vector<uint8_t> list =
        ByteBuilder().I32(5).I32(4).U32(0xDEADBEEF).I32(77).I32(0).I32(0).I32(0).I32(9).Bytes();
    vyr::io::Reader reader(list);
    ASSERT_TRUE(cloud.LoadLocalData(reader));
    // Reading the list to its end sets the flag, even for a cloud that was given no geometry. The
    // cut list below must leave it unset.
    EXPECT_TRUE(cloud.m_bGeomRegistered);
    EXPECT_EQ(reader.Position(), list.size() - 4);  // the word after the end record stays

    CVYRPoints cut;
    // The record announces eight bytes but four follow, so the skip runs past the end of the data.
    const std::vector<uint8_t> short_ = ByteBuilder().I32(5).I32(8).U32(1).Bytes();
    vyr::io::Reader cutReader(short_);
    EXPECT_FALSE(cut.LoadLocalData(cutReader));
    EXPECT_FALSE(cut.m_bGeomRegistered);
}

TEST_F(PointsTest, EntireDataReadsBackWhatWasWritten) {
    const ColorPoint point = {1.0f, 2.0f, 5.0f, 1, 2, 3, 4};
    CVYRPoints cloud(&point, 1, kPositionColor);
    cloud.SetName("cloud");
    cloud.m_bBlend = true;
    std::vector<uint8_t> bytes;
    vyr::io::Writer writer(bytes);
    ASSERT_TRUE(cloud.SaveEntireData(writer));

    CVYRPoints copy;
    vyr::io::Reader reader(bytes);
    int32_t type = -1;
    ASSERT_TRUE(reader.Read(type));  // the loader reads the type word
    EXPECT_EQ(type, 11);
    // LoadEntireData expects the type word to be consumed already; called at the start of the
    // bytes it would take that word for data.
    ASSERT_TRUE(copy.LoadEntireData(reader));
    EXPECT_EQ(reader.Remaining(), 0U);
    EXPECT_EQ(copy.GetName(), "cloud");
    EXPECT_TRUE(copy.m_bBlend);
    // The id is read back as it was saved, so both clouds name the same unit in this context.
    EXPECT_EQ(copy.m_GeomID, cloud.m_GeomID);
    EXPECT_TRUE(copy.m_bGeomRegistered);
    // The copy names the unit without holding a reference of its own.
    copy.m_bGeomRegistered = false;
}

// ---- Loading PCD files ----

constexpr const char* kColouredPcd =
    "# .PCD v0.7\nVERSION 0.7\nFIELDS x y z rgb\nSIZE 4 4 4 4\nTYPE F F F F\nCOUNT 1 1 1 1\n"
    "WIDTH 2\nHEIGHT 1\nVIEWPOINT 0 0 0 1 0 0 0\nPOINTS 2\nDATA ascii\n"
    // 0x00FF8000 and 0x000000FF as the floats whose bits they are.
    "-6 4 5 2.34639693e-38\n8 -2 5 3.57331108e-43\n";

TEST_F(PointsTest, LoadPCDFileReplacesTheSceneWithTheCloud) {
    auto* old = new vyr::CVYRNode();
    ASSERT_TRUE(Context().AddChild(old));
    vyr::D3DXMATRIX moved;
    // Were this matrix to survive the load, the first point would land in column 46 instead of 26.
    vyr::D3DXMatrixTranslation(&moved, 20.0f, 0.0f, 0.0f);
    Context().SetMatrix(moved);
    // Filed for water surfaces by name: the registrations must not outlive the node.
    ASSERT_TRUE(Context().AddToAboveWaterList(old, "pool"));
    ASSERT_TRUE(Context().AddToUnderWaterList(old, "pool"));

    CapturedLog log;
    vyr::CVYRNode* node =
        Context().LoadPCDFile(WriteFile("two.pcd", kColouredPcd), true, false, &Context());
    ASSERT_NE(node, nullptr);
    // The load has destroyed the old node, so its pointer must not be used from here on; the lists
    // are checked by being empty.
    EXPECT_TRUE(Context().m_AboveWaterList.empty());
    EXPECT_TRUE(Context().m_UnderWaterList.empty());
    ASSERT_EQ(Context().GetChildListSize(), 1U);
    EXPECT_EQ(Context().GetChild(0), node);
    auto* cloud = dynamic_cast<CVYRPoints*>(node);
    ASSERT_NE(cloud, nullptr);
    EXPECT_FALSE(Context().m_bLoading);
    const vyr::GeometryPool& pool = Context().m_GeomPool;
    const vyr::GEOMETRY_UNIT* unit = pool.At(pool.FindIdx(cloud->m_GeomID));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->FVF, kPositionColor);
    EXPECT_EQ(unit->VtxCount, 2);

    // Drawn by its own coordinates: the previous root matrix is gone.
    Frame();
    // The packed colour holds red in its third byte and blue in its lowest, while the cloud stores
    // red first. 0x00FF8000 must therefore come out as FF 80 00, and mixed-up channels would show
    // here.
    ExpectPoint(26, 36, Rgba(0xFF, 0x80, 0x00));
    ExpectPoint(40, 30, Rgba(0x00, 0x00, 0xFF));
}

// The reader takes the box while it parses; it must be the box that the cloud's own pass over
// its points gives, to the sign of a zero.
TEST_F(PointsTest, LoadedCloudHasTheBoxOfItsPoints) {
    // The header promises five points but four rows follow, and the row with nan is dropped whole,
    // so three points remain. Its x of 2 must not widen the box, whose largest x is 1.5.
    const std::string text =
        "FIELDS x y z\nPOINTS 5\nDATA ascii\n-0 3 -0\n2 nan 1\n-4 -0 0.5\n1.5 -2 -0\n";
    vyr::CVYRNode* node = Context().LoadPCDFile(WriteFile("box.pcd", text), true, false, nullptr);
    ASSERT_NE(node, nullptr);
    // Loaded with a null parent, the cloud belongs to no node, so the test has to free it.
    const std::unique_ptr<vyr::CVYRNode> owned(node);
    auto* loaded = dynamic_cast<CVYRPoints*>(node);
    ASSERT_NE(loaded, nullptr);

    const float kept[] = {-0.0f, 3.0f, -0.0f, -4.0f, -0.0f, 0.5f, 1.5f, -2.0f, -0.0f};
    CVYRPoints made(kept, 3, kPosition);
    // Bit patterns, so that -0 and +0 differ.
    const auto bits = [](const vyr::D3DXVECTOR3& v) {
        return std::array{std::bit_cast<uint32_t>(v.x), std::bit_cast<uint32_t>(v.y),
                          std::bit_cast<uint32_t>(v.z)};
    };
    for (int corner = 0; corner < 8; ++corner) {
        const vyr::D3DXVECTOR3& got = loaded->m_OrigBoundBox.m_Corner[corner];
        const vyr::D3DXVECTOR3& want = made.m_OrigBoundBox.m_Corner[corner];
        EXPECT_EQ(bits(got), bits(want))
            << "corner " << corner << ": " << got.x << " " << got.y << " " << got.z << " against "
            << want.x << " " << want.y << " " << want.z;
    }
    // The loop would also pass if both boxes were wrong alike, so two corners are pinned to
    // numbers: corner 6 has the smallest x and corner 0 the largest y.
    EXPECT_EQ(loaded->m_OrigBoundBox.m_Corner[6].x, -4.0f);
    EXPECT_EQ(loaded->m_OrigBoundBox.m_Corner[0].y, 3.0f);
}

TEST_F(PointsTest, RefusedFileLeavesTheSceneAsItWas) {
    auto* old = new vyr::CVYRNode();
    old->SetName("old model");
    ASSERT_TRUE(Context().AddChild(old));
    vyr::D3DXMATRIX moved;
    vyr::D3DXMatrixTranslation(&moved, 3.0f, 0.0f, 0.0f);
    Context().SetMatrix(moved);
    ASSERT_TRUE(Context().AddToAboveWaterList(old, "pool"));
    const std::string header = "FIELDS x y z rgb\nPOINTS 1\n";
    // Four ways to fail: data that is not ascii, a count of zero, a missing DATA line and a
    // missing file. They run against one scene, so damage done by one would show at once.
    const std::string cases[] = {
        WriteFile("binary.pcd", header + "DATA binary\n\x01\x02\x03\x04"),
        WriteFile("empty.pcd", "FIELDS x y z\nPOINTS 0\nDATA ascii\n"),
        WriteFile("nodata.pcd", header + "1 2 3 4\n"),
        (m_Temp / "missing.pcd").string(),
    };
    for (const std::string& path : cases) {
        CapturedLog log;
        EXPECT_EQ(Context().LoadPCDFile(path, true, false, nullptr), nullptr) << path;
        // This one must stop the test: the lines after it use the old node, which an emptied scene
        // would have destroyed.
        ASSERT_EQ(Context().GetChildListSize(), 1U) << path;
        EXPECT_EQ(Context().GetChild(0), old);
        EXPECT_EQ(Context().GetNodePtrByID(old->GetID()), old);
        vyr::D3DXMATRIX matrix;
        // _41 is the x translation, so the root still has the matrix set above.
        EXPECT_EQ(Context().GetMatrix(&matrix, false)->_41, 3.0f);
        EXPECT_FALSE(Context().m_bLoading);
        EXPECT_EQ(Context().m_AboveWaterList.size(), 1U);
    }
    // A parent that the new scene would destroy is refused too.
    EXPECT_EQ(Context().LoadPCDFile(WriteFile("ok.pcd", kColouredPcd), true, false, old), nullptr);
    // The same text loads in the other tests, so the refusal comes from the parent, and before the
    // old child is touched.
    EXPECT_EQ(Context().GetChild(0), old);
}

TEST_F(PointsTest, MergedCloudJoinsTheScene) {
    auto* old = new vyr::CVYRNode();
    ASSERT_TRUE(Context().AddChild(old));
    // Pairs left by an earlier merge or clone are not this load's.
    Context().m_NodeIDMapping = {{1, 2}};
    Context().m_GeomIDMapping = {{3, 4}};
    Context().m_TexIDMapping = {{5, 6}};
    Context().m_HMapPool.IDMapping() = {{7, 8}};
    vyr::CVYRNode* node =
        Context().LoadPCDFile(WriteFile("two.pcd", kColouredPcd), true, true, old);
    ASSERT_NE(node, nullptr);
    // The cloud goes under the given parent, not the root, whose first child stays the old node.
    EXPECT_EQ(node->GetParent(), old);
    EXPECT_EQ(Context().GetChild(0), old);
    EXPECT_TRUE(Context().m_NodeIDMapping.empty());
    EXPECT_TRUE(Context().m_GeomIDMapping.empty());
    EXPECT_TRUE(Context().m_TexIDMapping.empty());
    // With the pair {7, 8} still there this would give 8; -1 says that no new id is known for 7.
    EXPECT_EQ(Context().HMap_GetNewHMapID(7), -1);
}

}  // namespace
}  // namespace test
