#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shader_files.h"
#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/context/id_allocator.h"
#include "vyr/context/scene_file_format.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::CVYRLight;
using vyr::CVYRNode;
using vyr::CVYRObj;
using vyr::CVYRShape;
using vyr::D3DXMATRIX;
using vyr::NODE_INFO;
using Bytes = std::vector<uint8_t>;

constexpr int kSize = 64;

vyr::D3DMATERIAL9 White() {
    vyr::D3DMATERIAL9 m;
    m.Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
    m.Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    m.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    m.Emissive = {0.0f, 0.0f, 0.0f, 0.0f};
    m.Power = 0.0f;
    return m;
}

// A light that points at the camera's scene along -z with the given diffuse level.
CVYRLight* NewLight(float diffuse) {
    auto* light = new CVYRLight(vyr::_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 0, -1});  // NOLINT
    vyr::_D3DLIGHT9 block = light->m_D3DLight;
    block.Ambient = {0.0f, 0.0f, 0.0f, 1.0f};
    block.Diffuse = {diffuse, diffuse, diffuse, 1.0f};
    block.Specular = {0.0f, 0.0f, 0.0f, 1.0f};
    light->SetD3DLight(block);
    return light;
}

// A node's type word and a base list with its ID and child count, then the given records.
void PutNode(ByteBuilder& bytes, int32_t type, uint32_t id, int32_t children,
             const std::vector<uint32_t>& lights = {}, bool leaf = false) {
    bytes.I32(type).I32(2).I32(4).U32(id).I32(15).I32(4).I32(children);
    if (!lights.empty()) {
        bytes.I32(6).I32(static_cast<int32_t>(4 + 4 * lights.size()));
        bytes.I32(static_cast<int32_t>(lights.size()));
        for (const uint32_t light : lights) bytes.U32(light);
    }
    if (leaf) bytes.I32(5).I32(1).U8(1);
    bytes.I32(0).I32(0);
}

// An occluder unit of the root record: no outline, a plane and a point.
void PutOccluder(ByteBuilder& bytes, int32_t nodeID) {
    bytes.I32(nodeID).F32(-1).F32(-1).F32(-1).F32(1).F32(1).F32(1);
    bytes.U32(0).U32(0);                   // outline, inner outlines
    bytes.F32(0).F32(0).F32(1).F32(0);     // plane
    bytes.F32(0).F32(0).F32(0).Zeros(24);  // point, reserved
}

Bytes SceneFile(const ByteBuilder& body) {
    ByteBuilder file;
    file.U32(vyr::kSceneFileFormat).U32(vyr::kSceneFileVersion).U32(560).U32(0);
    file.U32(vyr::kSceneFileMagic).U32(1).U32(0).Zeros(560 - 28);
    file.Raw(body.Bytes());
    Bytes bytes = file.Bytes();
    const auto length = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data() + 12, &length, 4);
    return bytes;
}

// A scene context with the real shaders on a GL target, seen by a perspective camera at the
// origin looking along -z.
class MergeLoadTest : public ::testing::Test {
protected:
    MergeLoadTest() : m_Gl(kSize, kSize) {}

    void SetUp() override {
        ASSERT_TRUE(m_Gl.IsValid());
        NewContext();
    }

    void NewContext() {
        m_Context.reset();
        m_Context = std::make_unique<CVYR>();
        ASSERT_TRUE(m_Context->Init(ShaderDir(), m_Folder.Path().string() + "/"));
        D3DXMATRIX projection;
        vyr::D3DXMatrixPerspectiveFovRH(&projection, 0.8f, 1.0f, 1.0f, 100.0f);
        m_Context->SetProjMat(projection, false);
        D3DXMATRIX camera;
        vyr::D3DXMatrixIdentity(&camera);
        m_Context->SetCameraMat(camera, 0, 0.0f, 0.0f);
    }

    template <class T>
    T* Add(CVYRNode& parent, T* node) {
        EXPECT_TRUE(parent.AddChild(node));
        return node;
    }
    CVYRShape* AddSquare(CVYRNode& parent, float cx, float cy) {
        CVYRShape* shape = Add(parent, WallAt(cx, cy, 0.5f, -5.0f).release());
        shape->SetMaterial(White(), false);
        return shape;
    }

    // A lit scene: a textured square lit by a light of its own, and a plain square lit by a light
    // of the root's list (which lights the whole scene).
    void BuildSource() {
        CVYRShape* textured = AddSquare(*m_Context, -0.8f, 0.0f);
        const Bytes warm = FlatTga(200, 100, 50);
        ASSERT_TRUE(
            textured->SetTexture("warm.tga", warm.data(), static_cast<unsigned>(warm.size())));
        CVYRLight* own = Add(*m_Context, NewLight(0.6f));
        ASSERT_TRUE(textured->AddLight(own));
        AddSquare(*m_Context, 0.8f, 0.0f);
        CVYRLight* scene = Add(*m_Context, NewLight(0.3f));
        ASSERT_TRUE(m_Context->AddLight(scene));
    }

    Bytes Save() {
        Bytes bytes;
        vyr::io::Writer writer(bytes);
        EXPECT_TRUE(
            m_Context->SaveSceneGraphFile(writer, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
        return bytes;
    }

    bool Merge(const Bytes& bytes, CVYRNode* parent) {
        vyr::VYR_FILE_INFO info;
        {
            vyr::io::Reader reader(bytes);
            if (!m_Context->GetFileInfo(reader, info, nullptr)) return false;
        }
        vyr::io::Reader reader(bytes);
        return m_Context->LoadSceneGraphFile(reader, true, parent, false, true);
    }

    // One frame as the viewer draws it, over a black target; its pixels.
    std::vector<uint8_t> Frame() {
        m_Context->SaveGLStates();
        glViewport(0, 0, kSize, kSize);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_Context->RenderEx();
        m_Context->RestoreGLStates();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return m_Gl.ReadPixels();
    }

    size_t SoundCopies() const {
        size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(m_Folder.Path())) {
            count += entry.path().filename().string().find("~vyr_ss") != std::string::npos;
        }
        return count;
    }

    GlContext m_Gl;
    CapturedLog m_Log;
    ScratchFolder m_Folder;
    std::unique_ptr<CVYR> m_Context;
};

std::vector<uint32_t> IDsOf(const std::vector<NODE_INFO>& list) {
    std::vector<uint32_t> ids;
    ids.reserve(list.size());
    for (const NODE_INFO& entry : list) ids.push_back(entry.ID);
    return ids;
}

TEST_F(MergeLoadTest, AMergedFileDrawsLikeItsSourceWithItsOwnLightsTwiceOver) {
    BuildSource();
    const std::vector<uint8_t> source = Frame();
    // Both squares are lit, the textured one by both lights, and differently.
    const uint32_t texturedPixel = m_Gl.PixelAt(kSize / 2 - 12, kSize / 2);
    const uint32_t plainPixel = m_Gl.PixelAt(kSize / 2 + 12, kSize / 2);
    ASSERT_NE(texturedPixel & 0xFFFFFF, 0U);
    ASSERT_NE(plainPixel & 0xFFFFFF, 0U);
    ASSERT_NE(texturedPixel, plainPixel);
    const Bytes file = Save();

    // A scene of its own, whose IDs are those of the file's nodes, then the file twice.
    NewContext();
    auto* first = Add(*m_Context, new CVYRObj());   // NOLINT(cppcoreguidelines-owning-memory)
    auto* second = Add(*m_Context, new CVYRObj());  // NOLINT(cppcoreguidelines-owning-memory)
    const vyr::D3DXCOLOR ambient = m_Context->m_Ambient;
    ASSERT_TRUE(Merge(file, first));
    ASSERT_TRUE(Merge(file, second));
    EXPECT_EQ(first->GetChildListSize(), 4U);
    EXPECT_EQ(second->GetChildListSize(), 4U);
    EXPECT_EQ(m_Context->GetChildListSize(), 2U);
    EXPECT_EQ(m_Context->m_LightList.size(), 0U);  // the file root's light went to the targets
    EXPECT_EQ(first->m_LightList.size(), 1U);
    EXPECT_EQ(m_Context->m_GeomPool.Size(), 4U);
    EXPECT_EQ(m_Context->m_TexPool.Size(), 2U);
    EXPECT_EQ(m_Context->m_Ambient.r, ambient.r);
    EXPECT_FALSE(m_Log.Contains("WanrMsg"));

    // Each copy alone draws the source's picture.
    second->ShowNode(false, false);
    EXPECT_EQ(Frame(), source);
    // The second copy lights itself: with the first one gone it still draws the same.
    m_Context->ReleaseChild(first);
    second->ShowNode(true, false);
    EXPECT_EQ(Frame(), source);

    // And again once the IDs are compacted.
    std::vector<vyr::ID_MAPPING> table;
    m_Context->SimplifyID(table);
    EXPECT_EQ(Frame(), source);
}

TEST_F(MergeLoadTest, MergingTwiceIntoOneTargetLeavesTheFirstCopyAlone) {
    BuildSource();
    const Bytes file = Save();
    NewContext();
    auto* group = Add(*m_Context, new CVYRObj());  // NOLINT(cppcoreguidelines-owning-memory)
    ASSERT_TRUE(Merge(file, group));
    const auto shape = [group](size_t child) {
        return dynamic_cast<CVYRShape*>(group->GetChild(child));
    };
    const int32_t geometry = shape(0)->m_GeomID;
    const int32_t texture = shape(0)->m_TexDesc.TexID;
    const std::vector<uint32_t> lights = IDsOf(shape(0)->m_LightList);
    ASSERT_TRUE(Merge(file, group));
    ASSERT_EQ(group->GetChildListSize(), 8U);
    // The file's IDs were those of the first copy: the first copy still holds its own.
    EXPECT_EQ(shape(0)->m_GeomID, geometry);
    EXPECT_EQ(shape(0)->m_TexDesc.TexID, texture);
    EXPECT_EQ(IDsOf(shape(0)->m_LightList), lights);
    EXPECT_NE(shape(4)->m_GeomID, geometry);
    EXPECT_NE(shape(4)->m_TexDesc.TexID, texture);
    EXPECT_EQ(IDsOf(shape(4)->m_LightList), std::vector<uint32_t>{group->GetChild(5)->GetID()});
    EXPECT_EQ(m_Context->GetIDFromGeomPool(shape(4)->m_GeomPoolIdx), shape(4)->m_GeomID);
    EXPECT_EQ(m_Context->GetIDFromTexPool(shape(4)->m_TexDesc.PoolIdx), shape(4)->m_TexDesc.TexID);
    // Each copy's root light lights the group: the group lists both.
    EXPECT_EQ(group->m_LightList.size(), 2U);
}

TEST_F(MergeLoadTest, AMeshReferenceTheFileDoesNotMapNamesNoUnit) {
    auto* mapped = Add(*m_Context, WallAt(0, 0, 0.5f, -5).release());
    auto* foreign = Add(*m_Context, WallAt(1, 0, 0.5f, -5).release());
    const Bytes image = FlatTga(1, 2, 3);
    ASSERT_TRUE(mapped->SetTexture("a.tga", image.data(), static_cast<unsigned>(image.size())));
    ASSERT_TRUE(foreign->SetTexture("b.tga", image.data(), static_cast<unsigned>(image.size())));
    // As a merge leaves it: the first mesh's stored IDs are in the tables, the second's are not
    // (they are the IDs of the scene's own units).
    const int32_t unitID = mapped->m_GeomID;
    const int32_t texID = mapped->m_TexDesc.TexID;
    m_Context->m_GeomIDMapping = {{40, unitID}};
    m_Context->m_TexIDMapping = {{41, texID}};
    mapped->m_GeomID = 40;
    mapped->m_TexDesc.TexID = 41;
    m_Context->UpdateGeomIDForLoadingMerge(m_Context.get());
    m_Context->UpdateTexIDForLoadingMerge(m_Context.get());
    EXPECT_EQ(mapped->m_GeomID, unitID);
    EXPECT_EQ(mapped->m_GeomPoolIdx, m_Context->FindIdxFromGeomPool(unitID));
    EXPECT_EQ(mapped->m_TexDesc.TexID, texID);
    EXPECT_EQ(mapped->m_TexDesc.PoolIdx, m_Context->FindIdxFromTexPool(texID));
    EXPECT_EQ(foreign->m_GeomID, -1);
    EXPECT_EQ(foreign->m_GeomPoolIdx, -1);
    EXPECT_EQ(foreign->m_TexDesc.TexID, -1);
    EXPECT_TRUE(m_Log.Contains(
        "VYR WanrMsg: CVYR->UpdateGeomIDForLoadingMerge() => Can't find the geometry unit!"));
    EXPECT_TRUE(m_Log.Contains(
        "VYR WanrMsg: CVYR->UpdateTexIDForLoadingMerge() => Can't find the texture index!"));
    // The scene's units keep their holders: releasing the mesh that names none takes nothing.
    const size_t units = m_Context->m_GeomPool.Size();
    m_Context->ReleaseChild(foreign);
    EXPECT_EQ(m_Context->m_GeomPool.Size(), units);
    EXPECT_EQ(m_Context->m_TexPool.Size(), 2U);
}

TEST_F(MergeLoadTest, AMergeRemapsWhatTheFileBroughtAndLeavesTheSceneAndTheRootAlone) {
    // The scene: a light and a node lit by it, in height map 0 and with an occluder, beside an
    // empty group, the merge target.
    CVYRLight* light = Add(*m_Context, NewLight(1.0f));
    CVYRNode* lit = Add(*m_Context, new CVYRNode());  // NOLINT(cppcoreguidelines-owning-memory)
    ASSERT_TRUE(lit->AddLight(light));
    ASSERT_TRUE(m_Context->HMap_AddNode(0, lit));
    vyr::OCCLUDER_UNIT occluder;
    occluder.NodeID = static_cast<int32_t>(lit->GetID());
    m_Context->m_OccluderList.Units().push_back(occluder);
    auto* target = Add(*m_Context, new CVYRObj());  // NOLINT(cppcoreguidelines-owning-memory)
    m_Context->m_Name = "live";
    const D3DXMATRIX local = m_Context->m_LocalMatrix;
    const uint32_t counter = CVYRNode::m_IDCount;

    // The file uses the scene's IDs: its light has the scene light's ID, its node the lit
    // node's, and it names a node 777 that it does not hold.
    const uint32_t lightID = light->GetID();
    const uint32_t nodeID = lit->GetID();
    ByteBuilder body;
    body.I32(0).I32(1).I32(4).U32(9999).I32(2).I32(4).U32(lightID);
    body.I32(3).I32(4).Text("file").I32(4).I32(64);
    for (int i = 0; i < 16; ++i) body.F32(i % 5 == 0 ? 3.0f : 0.0f);
    body.I32(6).I32(12).I32(2).U32(lightID).U32(777);
    body.I32(15).I32(4).I32(2).I32(0).I32(0);
    body.I32(16).I32(16).F32(0.9f).F32(0.9f).F32(0.9f).F32(1.0f);  // ambient: not taken
    body.I32(39).I32(0).U32(1).U32(0);                             // height map 0 of the file
    body.I32(22).I32(12).U32(2).U32(nodeID).U32(777).I32(40).I32(0);
    ByteBuilder occluders;
    occluders.U32(2);
    PutOccluder(occluders, static_cast<int32_t>(nodeID));
    PutOccluder(occluders, 777);
    body.I32(41).I32(static_cast<int32_t>(occluders.Size())).Raw(occluders.Bytes());
    body.I32(0).I32(0);
    PutNode(body, 1, lightID, 0, {}, true);
    body.I32(0).I32(0);  // the light's own list
    PutNode(body, 2, nodeID, 0, {lightID, 777});
    body.I32(0).I32(0);  // no pools
    const Bytes file = SceneFile(body);

    ASSERT_TRUE(Merge(file, target));
    ASSERT_EQ(target->GetChildListSize(), 2U);
    auto* newLight = dynamic_cast<CVYRLight*>(target->GetChild(0));
    CVYRNode* newNode = target->GetChild(1);
    ASSERT_NE(newLight, nullptr);
    EXPECT_EQ(newLight->GetID(), counter);
    EXPECT_EQ(newNode->GetID(), counter + 1);
    EXPECT_EQ(CVYRNode::m_IDCount, counter + 2);

    // What the file brought names the file's nodes; a name of nothing in it is gone.
    EXPECT_EQ(IDsOf(newNode->m_LightList), std::vector<uint32_t>{newLight->GetID()});
    // The target lists the light too, so it is one of its users.
    EXPECT_EQ(newLight->GetUserList(), (std::vector<uint32_t>{newNode->GetID(), target->GetID()}));
    EXPECT_EQ(IDsOf(target->m_LightList), std::vector<uint32_t>{newLight->GetID()});
    std::vector<uint32_t> members;
    ASSERT_TRUE(m_Context->HMap_GetNodeList(1, members));
    EXPECT_EQ(members, std::vector<uint32_t>{newNode->GetID()});
    const auto& units = m_Context->m_OccluderList.Units();
    ASSERT_EQ(units.size(), 2U);
    EXPECT_EQ(units[1].NodeID, static_cast<int32_t>(newNode->GetID()));

    // The scene's own references stay, and so do the root's values.
    EXPECT_EQ(IDsOf(lit->m_LightList), std::vector<uint32_t>{lightID});
    EXPECT_EQ(light->GetUserList(), std::vector<uint32_t>{nodeID});
    members.clear();
    ASSERT_TRUE(m_Context->HMap_GetNodeList(0, members));
    EXPECT_EQ(members, std::vector<uint32_t>{nodeID});
    EXPECT_EQ(units[0].NodeID, static_cast<int32_t>(nodeID));
    EXPECT_TRUE(m_Context->m_LightList.empty());
    EXPECT_EQ(m_Context->m_Name, "live");
    EXPECT_TRUE(SameBytes(m_Context->m_LocalMatrix, local));
    EXPECT_FLOAT_EQ(m_Context->m_Ambient.r, 0.2f);
    EXPECT_TRUE(m_Context->m_NodeIDMapping.empty());  // emptied after the load

    // Merged into the root, the file's root light joins the root's list.
    ASSERT_TRUE(Merge(file, nullptr));
    ASSERT_EQ(m_Context->GetChildListSize(), 5U);
    EXPECT_EQ(IDsOf(m_Context->m_LightList),
              std::vector<uint32_t>{m_Context->GetChild(3)->GetID()});
    EXPECT_EQ(m_Context->m_ChildCount, 5);
}

TEST_F(MergeLoadTest, AMergedMirrorDropsItselfFromItsListAndKeepsTheNodesItReflects) {
    auto* target = Add(*m_Context, new CVYRObj());  // NOLINT(cppcoreguidelines-owning-memory)
    ByteBuilder body;
    body.I32(0).I32(2).I32(4).U32(1).I32(15).I32(4).I32(3).I32(0).I32(0);  // root: 3 children
    body.I32(0).I32(0);                                                    // root record
    // Mirror 5 lists itself, node 6 and the file's root, which stays behind.
    body.I32(2).I32(2).I32(4).U32(5).I32(15).I32(4).I32(0).I32(44).I32(1).U8(1);
    body.I32(45).I32(16).I32(3).U32(5).U32(6).U32(1).I32(0).I32(0);
    PutNode(body, 2, 6, 0);
    PutNode(body, 2, 7, 0);
    body.I32(0).I32(0);  // no pools
    ASSERT_TRUE(Merge(SceneFile(body), target));
    ASSERT_EQ(target->GetChildListSize(), 3U);
    const CVYRNode* mirror = target->GetChild(0);
    EXPECT_EQ(IDsOf(mirror->m_ReflectList), std::vector<uint32_t>{target->GetChild(1)->GetID()});
}

TEST_F(MergeLoadTest, AnOldFilesSingleHeightMapShadowSurvivesAMerge) {
    // Slot 0 is taken, so the file's one height map becomes slot 1.
    ASSERT_TRUE(m_Context->HMap_AddNode(0, Add(*m_Context, new CVYRNode())));  // NOLINT
    ByteBuilder body;
    body.I32(0).I32(2).I32(4).U32(1).I32(15).I32(4).I32(1).I32(0).I32(0);
    body.I32(22).I32(8).U32(1).U32(5).I32(0).I32(0);  // the height map lists node 5
    // Node 5 casts the old shadow (tag 16) onto the file's height map.
    body.I32(2).I32(2).I32(4).U32(5).I32(15).I32(4).I32(0).I32(16).I32(1).U8(1).I32(0).I32(0);
    body.I32(7).I32(4).U32(0).I32(9).I32(4).U32(0);  // the fixed pool section: nothing
    Bytes file = SceneFile(body);
    const uint32_t oldVersion = 0x0009001B;
    std::memcpy(file.data() + 4, &oldVersion, 4);

    ASSERT_TRUE(Merge(file, nullptr));
    CVYRNode* node = m_Context->GetChild(m_Context->GetChildListSize() - 1);
    std::vector<uint32_t> members;
    ASSERT_TRUE(m_Context->HMap_GetNodeList(1, members));
    EXPECT_EQ(members, std::vector<uint32_t>{node->GetID()});
    // Before, both were taken for IDs of the file and mapped to none.
    EXPECT_EQ(node->m_ShadowHMapID, 1);
    EXPECT_EQ(node->m_InsideHMapID, 1);
    EXPECT_TRUE(node->m_bShadow);
}

TEST_F(MergeLoadTest, AFailedMergeLeavesTheSceneAsItWas) {
    BuildSource();
    const Bytes file = Save();
    // The scene merged into: its own copy of the file under a group.
    NewContext();
    auto* group = Add(*m_Context, new CVYRObj());  // NOLINT(cppcoreguidelines-owning-memory)
    ASSERT_TRUE(Merge(file, group));
    Save();  // the first save settles what saving computes
    const Bytes before = Save();
    const size_t geometry = m_Context->m_GeomPool.Size();
    const size_t textures = m_Context->m_TexPool.Size();
    const int32_t registry = m_Context->GetNodeRegistrySize();
    const uint32_t counter = CVYRNode::m_IDCount;

    for (size_t length = 560; length < file.size(); length += 3) {
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        const uint32_t whole = static_cast<uint32_t>(file.size());
        std::memcpy(cut.data() + 12, &whole, 4);
        ASSERT_FALSE(Merge(cut, group)) << length;
        ASSERT_EQ(Save(), before) << length;
        ASSERT_EQ(m_Context->m_GeomPool.Size(), geometry) << length;
        ASSERT_EQ(m_Context->m_TexPool.Size(), textures) << length;
        ASSERT_EQ(CVYRNode::m_IDCount, counter) << length;
        ASSERT_FALSE(m_Context->m_bLoading);
    }
    // Only the nodes of the failed attempts were registered, and they are gone.
    for (int32_t slot = registry; slot < m_Context->GetNodeRegistrySize(); ++slot) {
        ASSERT_EQ(m_Context->GetNodePtrByIdx(slot), nullptr) << slot;
    }
    // The scene is still whole: it draws the file's picture.
    EXPECT_TRUE(Merge(file, group));
    EXPECT_EQ(group->GetChildListSize(), 8U);
}

TEST_F(MergeLoadTest, AFailedMergeDeletesTheSoundCopiesAndHeightMapsItMade) {
    ASSERT_TRUE(m_Context->HMap_AddNode(0, Add(*m_Context, new CVYRNode())));  // NOLINT
    const size_t copies = SoundCopies();
    ByteBuilder body;
    body.I32(0).I32(2).I32(4).U32(1).I32(15).I32(4).I32(0).I32(0).I32(0);
    body.I32(39).I32(0).U32(1).U32(5).I32(22).I32(8).U32(1).U32(1).I32(40).I32(0);
    body.I32(0).I32(0);
    ByteBuilder sounds;
    sounds.U32(1).U16(8).Text("door.wav").U32(4).Text("RIFF");
    body.I32(42).I32(static_cast<int32_t>(sounds.Size())).Raw(sounds.Bytes());
    body.I32(7).I32(4).U32(3);  // three geometry units announced, none there
    body.I32(0).I32(0);
    EXPECT_FALSE(Merge(SceneFile(body), nullptr));
    EXPECT_EQ(SoundCopies(), copies);
    EXPECT_TRUE(m_Context->m_SoundPool.Files().empty());
    EXPECT_TRUE(m_Context->HMap_IsHMapEmpty(1));
    EXPECT_FALSE(m_Context->HMap_IsHMapEmpty(0));
    EXPECT_EQ(m_Context->HMap_GetNewHMapID(5), -1);
}

TEST_F(MergeLoadTest, SimplifyIDNumbersNodesAndUnitsFromTheRootAndKeepsThePicture) {
    BuildSource();
    // Holes in the numbering: a node made and gone, a geometry unit replaced.
    CVYRNode* gone = Add(*m_Context, new CVYRNode());  // NOLINT(cppcoreguidelines-owning-memory)
    m_Context->ReleaseChild(gone);
    auto* late = Add(*m_Context, new CVYRObj());  // NOLINT(cppcoreguidelines-owning-memory)
    CVYRShape* moved = AddSquare(*late, 0.0f, 0.8f);
    ASSERT_TRUE(moved->AddLight(dynamic_cast<CVYRLight*>(m_Context->GetChild(1))));
    CVYRShape* replaced = AddSquare(*late, 0.0f, -0.8f);
    const std::vector<unsigned> indices = {0, 1, 2};
    const std::vector<PosNormTex> triangle = {{-0.5f, -1.2f, -5, 0, 0, 1, 0, 0},
                                              {0.5f, -1.2f, -5, 0, 0, 1, 0, 0},
                                              {0.0f, -0.4f, -5, 0, 0, 1, 0, 0}};
    ASSERT_TRUE(replaced->SetGeometry(triangle.data(), 3, kPosNormTex, indices.data(), 3));
    const std::vector<uint8_t> picture = Frame();

    std::vector<vyr::ID_MAPPING> table;
    m_Context->SimplifyID(table);
    const auto rootID = static_cast<int32_t>(m_Context->GetID());
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().OldID, rootID);
    EXPECT_EQ(table.front().NewID, rootID);
    int32_t next = rootID + 1;
    for (int32_t slot = 1; slot < m_Context->GetNodeRegistrySize(); ++slot) {
        if (const CVYRNode* node = m_Context->GetNodePtrByIdx(slot)) {
            EXPECT_EQ(node->GetID(), static_cast<uint32_t>(next)) << slot;
            ++next;
        }
    }
    EXPECT_EQ(table.size(), static_cast<size_t>(next - rootID));
    EXPECT_EQ(CVYRNode::m_IDCount, static_cast<uint32_t>(next));
    for (int32_t index = 0; index < static_cast<int32_t>(m_Context->m_GeomPool.Size()); ++index) {
        EXPECT_EQ(m_Context->GetIDFromGeomPool(index), index);
    }
    EXPECT_EQ(m_Context->m_NextGeomID, static_cast<int32_t>(m_Context->m_GeomPool.Size()));
    EXPECT_EQ(m_Context->GetIDFromTexPool(0), 0);
    EXPECT_EQ(m_Context->m_NextTexID, 1);
    EXPECT_EQ(moved->m_GeomID, moved->m_GeomPoolIdx);
    EXPECT_EQ(replaced->m_GeomID, replaced->m_GeomPoolIdx);
    EXPECT_EQ(IDsOf(moved->m_LightList), std::vector<uint32_t>{m_Context->GetChild(1)->GetID()});
    EXPECT_EQ(Frame(), picture);
    std::vector<CVYRNode*> bad;
    EXPECT_TRUE(m_Context->VerifyID(bad));
    EXPECT_TRUE(bad.empty());
}

TEST_F(MergeLoadTest, SimplifyIDIsRefusedWhenTheNumbersAfterAStoredRootIDRunOut) {
    // A file gave the root an ID near the end: before, root ID + 1 overflowed.
    m_Context->SetID(static_cast<uint32_t>(vyr::kIDLimit) - 1);
    CVYRNode* node = Add(*m_Context, new CVYRNode());  // NOLINT(cppcoreguidelines-owning-memory)
    const uint32_t id = node->GetID();
    std::vector<vyr::ID_MAPPING> table{{1, 2}};
    m_Context->SimplifyID(table);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(node->GetID(), id);
    EXPECT_TRUE(m_Log.Contains("CVYR->SimplifyID() => No node ID is left after the root's"));
    // One place fewer and it fits; the counter, the program's, is then at its end.
    const uint32_t counter = CVYRNode::m_IDCount;
    m_Context->SetID(static_cast<uint32_t>(vyr::kIDLimit) - 2);
    m_Context->SimplifyID(table);
    EXPECT_EQ(node->GetID(), static_cast<uint32_t>(vyr::kIDLimit) - 1);
    EXPECT_EQ(CVYRNode::m_IDCount, static_cast<uint32_t>(vyr::kIDLimit));
    CVYRNode::m_IDCount = counter;
}

TEST_F(MergeLoadTest, TheOccluderUpdateFailsForANegativeIDAndVerifyIDForNegativeCounters) {
    vyr::OCCLUDER_UNIT occluder;
    occluder.NodeID = -1;
    m_Context->m_OccluderList.Units().push_back(occluder);
    EXPECT_FALSE(m_Context->UpdateNodeID());
    EXPECT_TRUE(m_Context->m_bDisabled);
    EXPECT_TRUE(m_Log.Contains("Update occluder ID error!!(Serious ERROR)"));

    std::vector<CVYRNode*> bad;
    m_Context->m_NextTexID = -1;
    EXPECT_FALSE(m_Context->VerifyID(bad));
    EXPECT_EQ(bad, std::vector<CVYRNode*>{m_Context.get()});
}

}  // namespace
}  // namespace test
