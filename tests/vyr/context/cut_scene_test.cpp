// A scene file of every node type, cut at every byte: each cut is refused, leaves nothing behind
// (nodes, pools, GL objects) and the context then loads and draws the whole file as before.

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/gl_names.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/node/key_frame.h"
#include "vyr/node/node_info.h"
#include "vyr/types/lamp.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/points.h"
#include "vyr/types/smoke.h"
#include "vyr/types/switch.h"
#include "vyr/types/water.h"

namespace test {
namespace {

using vyr::_VYRLIGHTTYPE;
using vyr::CVYR;
using vyr::CVYRLight;
using vyr::CVYRNode;
using vyr::CVYRShape;

constexpr int kView = 48;

// A vertex of format 18: position and normal.
struct PosNorm {
    float x, y, z;
    float nx, ny, nz;
};
constexpr uint32_t kPosNorm = 18;

// A rectangle facing +z at depth z.
CVYRShape* Pane(float x0, float x1, float y0, float y1, float z) {
    const PosNormTex v[] = {{x0, y0, z, 0, 0, 1, 0, 1},
                            {x1, y0, z, 0, 0, 1, 1, 1},
                            {x1, y1, z, 0, 0, 1, 1, 0},
                            {x0, y1, z, 0, 0, 1, 0, 0}};
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    return new CVYRShape(v, 4, kPosNormTex, indices, 6);  // NOLINT: handed to a parent
}

// A rectangle facing +y at height y.
CVYRShape* Floor(float x0, float x1, float z0, float z1, float y) {
    const PosNormTex v[] = {{x0, y, z1, 0, 1, 0, 0, 1},
                            {x1, y, z1, 0, 1, 0, 1, 1},
                            {x1, y, z0, 0, 1, 0, 1, 0},
                            {x0, y, z0, 0, 1, 0, 0, 0}};
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    return new CVYRShape(v, 4, kPosNormTex, indices, 6);  // NOLINT: handed to a parent
}

template <class T>
T* Under(CVYRNode& parent, T* child) {
    EXPECT_TRUE(parent.AddChild(child));
    return child;
}

// Every node type, with what each carries: a textured, animated mesh with key sounds in a group,
// lights, a lamp with its light and shade, a switch, a smoke, a water with both lists, a mesh
// mirror, height-map and virtual-plane shadows over generated heights, a light map, an occluder,
// a billboard, a transparent pane and a point cloud.
void BuildEveryNodeType(CVYR& context) {
    auto* group = Under(context, new vyr::CVYRObj("group"));  // NOLINT: handed to the root
    CVYRShape* mesh = Under(*group, Pane(-1.0f, 0.0f, 0.0f, 1.0f, 0.0f));
    const std::vector<uint8_t> tga = FlatTga(200, 80, 40);
    mesh->SetTexture("paint.tga", tga.data(), static_cast<unsigned>(tga.size()));
    vyr::CKeyFrame first;
    first.m_bTranslate = true;
    vyr::SOUND_DESC sound;
    sound.FileName = "click.wav";
    first.m_Sounds.push_back(sound);
    vyr::CKeyFrame last = first;
    last.m_Time = 500;
    last.m_Translation = {0.0f, 0.5f, 0.0f};
    EXPECT_TRUE(mesh->SetKeyFrame(first));
    EXPECT_TRUE(mesh->SetKeyFrame(last));
    mesh->SetTrigger(true);

    auto* sun = Under(context, new CVYRLight(_VYRLIGHTTYPE::Directional,  // NOLINT: handed on
                                             {0.0f, 10.0f, 0.0f}, {0.3f, -1.0f, -0.2f}));
    context.AddLight(sun);

    auto* lamp = Under(context, new vyr::CVYRLamp());  // NOLINT: handed to the root
    auto* bulb = Under(*lamp, new CVYRLight(_VYRLIGHTTYPE::Point, {1.0f, 1.0f, 1.0f}));  // NOLINT
    lamp->m_pLightInfo = std::make_unique<vyr::NODE_INFO>(vyr::NODE_INFO{bulb->GetID(), -1});
    CVYRShape* shade = Pane(0.5f, 1.5f, 0.5f, 1.5f, 0.0f);
    shade->m_bPerviousToLight = true;
    EXPECT_TRUE(lamp->SetShape(shade));

    auto* choice = Under(context, new vyr::CVYRSwitch());  // NOLINT: handed to the root
    Under(*choice, Pane(-2.0f, -1.5f, -1.0f, -0.5f, 0.0f));
    Under(*choice, Pane(-2.0f, -1.0f, -1.0f, 0.0f, 0.0f));
    choice->m_FrameIdx = 1;
    Under(context, new vyr::CVYRSmoke(0.5f, 0xFF80FF80U));  // NOLINT: handed to the root

    CVYRShape* above = Under(context, Pane(1.0f, 2.0f, -1.0f, 0.0f, -1.0f));
    CVYRShape* under = Under(context, Floor(1.0f, 2.0f, -2.0f, -1.0f, -2.0f));
    const PosNorm surface[] = {{0, -1.5f, 1, 0, 1, 0},
                               {3, -1.5f, 1, 0, 1, 0},
                               {3, -1.5f, -3, 0, 1, 0},
                               {0, -1.5f, -3, 0, 1, 0}};
    const unsigned indices[] = {0, 1, 2, 0, 2, 3};
    auto* water = Under(context, new vyr::CVYRWater(surface, 4, kPosNorm, indices, 6));  // NOLINT
    water->AddAboveWaterObj(above);
    water->AddUnderWaterObj(under);

    CVYRShape* mirror = Under(context, Pane(-3.0f, 3.0f, -3.0f, 3.0f, -4.0f));
    EXPECT_TRUE(mirror->EnableReflection(true));
    EXPECT_EQ(mirror->AddReflectionObj(group), 0);

    CVYRShape* ground = Under(context, Floor(-3.0f, 3.0f, -3.0f, 3.0f, -2.5f));
    EXPECT_TRUE(context.HMap_AddNode(0, ground));
    EXPECT_TRUE(context.HMap_CreateDataByLength(0, 1.0f, 1.0f));
    for (const int type : {0, 2, 3}) {
        CVYRShape* caster = Under(context, Floor(-0.5f, 0.5f, -0.5f, 0.5f, -1.0f + 0.1f * type));
        EXPECT_TRUE(caster->AddLight(sun));
        caster->m_ShadowTexWidth = 16;
        caster->m_ShadowTexHeight = 16;
        EXPECT_TRUE(caster->EnableShadow(true, type, false, 0, false));
    }

    CVYRShape* wall = Under(context, Pane(-3.0f, -2.0f, 1.0f, 2.0f, -1.0f));
    EXPECT_TRUE(wall->AddLight(sun));
    wall->m_bLightMap = true;
    wall->m_LightMapWidth = 16;
    wall->m_LightMapHeight = 16;
    EXPECT_TRUE(Under(context, Pane(2.0f, 2.5f, 1.0f, 1.5f, 1.0f))->EnableOccluder(true));
    Under(context, Pane(2.5f, 3.0f, 1.0f, 1.5f, 0.0f))->EnableBillboard(true, 0);
    Under(context, Pane(-0.5f, 0.5f, -2.0f, -1.5f, 1.0f))->SetTransparencyFactor(0.5f);

    struct Point {
        float x, y, z;
        uint32_t argb;
    };
    const Point points[] = {{0, 2, 0, 0xFFFF0000}, {0.5f, 2, 0, 0xFF00FF00}};
    auto* cloud = Under(context, new vyr::CVYRPoints());  // NOLINT: handed to the root
    cloud->SetGeometry(points, 2, vyr::StoredFvf(vyr::VertexFormat::PositionColor));
}

// What a scene holds in the context beside its tree.
struct Footprint {
    size_t nodes = 0;
    size_t geometry = 0;
    size_t textures = 0;
    size_t specularMaps = 0;
    size_t soundFiles = 0;
    size_t soundObjects = 0;
    size_t occluders = 0;
    bool heights = false;
    friend bool operator==(const Footprint&, const Footprint&) = default;
};

void PrintTo(const Footprint& f, std::ostream* out) {
    *out << "{nodes " << f.nodes << ", geometry " << f.geometry << ", textures " << f.textures
         << ", specular maps " << f.specularMaps << ", sound files " << f.soundFiles
         << ", sound objects " << f.soundObjects << ", occluders " << f.occluders << ", heights "
         << f.heights << "}";
}

Footprint FootprintOf(CVYR& context) {
    Footprint f;
    context.m_NodeRegistry.ForEach([&](CVYRNode* /*node*/) { ++f.nodes; });
    f.geometry = context.m_GeomPool.Size();
    f.textures = context.m_TexPool.Size();
    f.specularMaps = context.m_SpecularMapPool.Size();
    f.soundFiles = context.m_SoundPool.Files().size();
    f.soundObjects = context.m_SoundPool.Objects().size();
    f.occluders = context.m_OccluderList.Units().size();
    f.heights = context.HMap_IncludeValidData();
    return f;
}

class CutSceneTest : public ::testing::Test {
protected:
    CutSceneTest() : m_Gl(kView, kView) {}

    void SetUp() override {
        ASSERT_TRUE(m_Gl.IsValid());
        m_Context = NewContext();
    }

    std::unique_ptr<CVYR> NewContext() {
        auto context = std::make_unique<CVYR>();
        EXPECT_TRUE(context->Init(ShaderDir(), m_Folder.Path().string() + "/"));
        vyr::D3DXMATRIX projection;
        vyr::D3DXMatrixPerspectiveFovRH(&projection, 1.0f, 1.0f, 0.5f, 100.0f);
        context->SetProjMat(projection, false);
        vyr::D3DXMATRIX camera;
        vyr::D3DXMatrixTranslation(&camera, 0.0f, 0.0f, 8.0f);
        context->SetCameraMat(camera, 0, 0.0f, 0.0f);
        return context;
    }

    // The file of BuildEveryNodeType, and the nodes it made (the root among them).
    std::vector<uint8_t> EveryNodeTypeFile(size_t& made) {
        std::vector<uint8_t> file;
        {
            const std::unique_ptr<CVYR> maker = NewContext();
            BuildEveryNodeType(*maker);
            made = FootprintOf(*maker).nodes;
            vyr::io::Writer writer(file);
            EXPECT_TRUE(
                maker->SaveSceneGraphFile(writer, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
        }
        m_Context->MakeCurrent();
        return file;
    }

    bool Load(std::span<const uint8_t> bytes, bool merge = false, CVYRNode* target = nullptr) {
        vyr::io::Reader head(bytes);
        vyr::VYR_FILE_INFO info;
        if (!m_Context->GetFileInfo(head, info, nullptr)) return false;
        vyr::io::Reader body(bytes);
        return m_Context->LoadSceneGraphFile(body, merge, target, false, true);
    }

    std::vector<uint8_t> Frame() {
        m_Context->SetTimer(1.0f, 0.0f);
        glViewport(0, 0, kView, kView);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_Context->RenderEx();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return m_Gl.ReadPixels();
    }

    GlContext m_Gl;
    CapturedLog m_Log;
    ScratchFolder m_Folder;
    std::unique_ptr<CVYR> m_Context;
};

TEST_F(CutSceneTest, EveryCutIsRefusedLeavesNothingAndTheWholeFileStillLoadsAndDraws) {
    size_t made = 0;
    const std::vector<uint8_t> file = EveryNodeTypeFile(made);

    // The whole file, drawn twice (the second frame shows what the first made: shadows, light
    // map, mirror and water images).
    const Footprint empty = FootprintOf(*m_Context);
    ASSERT_TRUE(Load(file));
    const Footprint loaded = FootprintOf(*m_Context);
    ASSERT_EQ(loaded.nodes, made);
    ASSERT_TRUE(loaded.heights);
    Frame();
    const std::vector<uint8_t> picture = Frame();

    // The empty scene a failed replacing load leaves; its GL objects are the context's own.
    ASSERT_FALSE(Load(std::span(file).first(file.size() - 1)));
    EXPECT_EQ(FootprintOf(*m_Context), empty);
    const size_t glNames = LiveGlNames();

    // Every byte of the header, then every 7th: a step prime to the 4-byte fields, so that the
    // cuts fall at each offset within a field in turn. A load costs some milliseconds (a water
    // makes its ripple texture as it is read), so every byte of 30 KB would take minutes.
    constexpr size_t kHeader = 600;
    int cuts = 0;
    for (size_t size = 0; size < file.size(); size += size < kHeader ? 1 : 7) {
        SCOPED_TRACE("cut at " + std::to_string(size) + " of " + std::to_string(file.size()));
        ASSERT_FALSE(Load(std::span(file).first(size)));
        ASSERT_EQ(FootprintOf(*m_Context), empty);
        // Counted now and then; a name lost at any cut stays lost until the end.
        if (++cuts % 1024 == 0) {
            ASSERT_EQ(LiveGlNames(), glNames);
        }
    }
    EXPECT_EQ(LiveGlNames(), glNames);

    ASSERT_TRUE(Load(file));
    EXPECT_EQ(FootprintOf(*m_Context), loaded);
    Frame();
    EXPECT_EQ(Frame(), picture);
}

// Merged under a group of a standing scene, a cut file leaves that scene as it was.
TEST_F(CutSceneTest, ACutFileMergedIntoAStandingSceneLeavesItAsItWas) {
    size_t made = 0;
    const std::vector<uint8_t> file = EveryNodeTypeFile(made);
    auto* target = Under(*m_Context, new vyr::CVYRObj("target"));  // NOLINT: handed to the root
    Under(*target, Pane(-1.0f, 1.0f, -1.0f, 1.0f, 0.0f));
    Frame();
    const Footprint standing = FootprintOf(*m_Context);
    const size_t glNames = LiveGlNames();

    // Every 61st byte: the merge reads the same records as the replacing load above.
    for (size_t size = 0; size < file.size(); size += 61) {
        SCOPED_TRACE("cut at " + std::to_string(size));
        ASSERT_FALSE(Load(std::span(file).first(size), true, target));
        ASSERT_EQ(FootprintOf(*m_Context), standing);
        ASSERT_EQ(target->GetChildListSize(), 1U);
    }
    EXPECT_EQ(LiveGlNames(), glNames);
    ASSERT_TRUE(Load(file, true, target));
    // The file's root is not merged: its children go under the target.
    EXPECT_EQ(FootprintOf(*m_Context).nodes, standing.nodes + made - 1);
    Frame();
}

}  // namespace
}  // namespace test
