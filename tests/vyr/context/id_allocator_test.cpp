#include "vyr/context/id_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "tests/vyr/types/wall_scene.h"
#include "vyr/context/context.h"
#include "vyr/context/scene_file_format.h"
#include "vyr/io/reader.h"
#include "vyr/types/light.h"
#include "vyr/types/object.h"
#include "vyr/types/points.h"
#include "vyr/types/shape.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::CVYRShape;
using vyr::kIDLimit;
using vyr::kNoNodeID;
using Bytes = std::vector<uint8_t>;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(IDAllocatorTest, HandsOutEveryIDBelowTheLimitAndNothingOutsideTheRange) {
    CapturedLog log;
    int32_t counter = kIDLimit - 2;
    EXPECT_EQ(vyr::VYR_TakeID(counter, vyr::IDKind::Geometry, "here"), kIDLimit - 2);
    EXPECT_EQ(vyr::VYR_TakeID(counter, vyr::IDKind::Geometry, "here"), kIDLimit - 1);
    EXPECT_FALSE(log.Contains("left"));
    EXPECT_EQ(vyr::VYR_TakeID(counter, vyr::IDKind::Geometry, "here"), std::nullopt);
    EXPECT_EQ(counter, kIDLimit);
    EXPECT_TRUE(log.Contains("VYR ErrMsg: here => No geometry ID is left!"));
    counter = -3;
    EXPECT_EQ(vyr::VYR_TakeID(counter, vyr::IDKind::Texture, "there"), std::nullopt);
    EXPECT_EQ(counter, -3);
    EXPECT_TRUE(log.Contains("VYR ErrMsg: there => The next texture ID is negative (-3)"));

    uint32_t nodes = kIDLimit - 1;
    EXPECT_EQ(vyr::VYR_TakeNodeID(nodes), static_cast<uint32_t>(kIDLimit - 1));
    EXPECT_EQ(vyr::VYR_TakeNodeID(nodes), kNoNodeID);
    nodes = std::numeric_limits<uint32_t>::max();  // a file's counter: no wrap to 0
    EXPECT_EQ(vyr::VYR_TakeNodeID(nodes), kNoNodeID);
    EXPECT_EQ(nodes, std::numeric_limits<uint32_t>::max());
    // A stored ID moves the counter past it, and one at the top leaves none.
    nodes = 5;
    vyr::VYR_ReserveNodeID(nodes, 9);
    EXPECT_EQ(nodes, 10U);
    vyr::VYR_ReserveNodeID(nodes, 3);
    EXPECT_EQ(nodes, 10U);
    vyr::VYR_ReserveNodeID(nodes, std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(vyr::VYR_TakeNodeID(nodes), kNoNodeID);
}

// A scene file whose root carries the three counters a file sets: the node counter (base tag
// 1), the next geometry ID (root tag 8) and the next texture ID (root tag 10). Its children, its
// pool section and its end follow in `rest`.
Bytes RootFile(uint32_t nodes, int32_t geometry, int32_t textures, int32_t children = 0,
               const Bytes& rest = {0, 0, 0, 0, 0, 0, 0, 0}) {
    ByteBuilder file;
    file.U32(vyr::kSceneFileFormat).U32(vyr::kSceneFileVersion).U32(560).U32(0);
    file.U32(vyr::kSceneFileMagic).U32(1).U32(0).Zeros(560 - 28);
    file.I32(0);                                                    // the root's type
    file.I32(1).I32(4).U32(nodes).I32(2).I32(4).U32(1);             // counter, ID 1
    file.I32(15).I32(4).I32(children).I32(0).I32(0);                // children, end
    file.I32(8).I32(4).I32(geometry).I32(10).I32(4).I32(textures);  // root record
    file.I32(0).I32(0);
    file.Raw(rest);
    Bytes bytes = file.Bytes();
    const auto length = static_cast<uint32_t>(bytes.size());
    std::memcpy(bytes.data() + 12, &length, 4);
    return bytes;
}

// One plain node (type 2) with its ID, no children, and its empty record lists.
Bytes PlainNode(uint32_t id) {
    ByteBuilder node;
    node.I32(2).I32(2).I32(4).U32(id).I32(15).I32(4).I32(0).I32(0).I32(0);
    return node.Bytes();
}

// A geometry section of one unit: a triangle of format 2 (positions) with 16-bit indices.
Bytes TriangleSection(int32_t id) {
    ByteBuilder unit;
    unit.U32(1).I32(id).I32(1).U32(2);
    unit.U32(0).U32(0).U32(0).U32(0).U32(36).U32(2);  // vertex-buffer description, 36 bytes
    for (const float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f}) unit.F32(f);
    unit.U32(101).U32(0).U32(0).U32(0).U32(6).U16(0).U16(1).U16(2);
    unit.U8(0);  // no shadow data
    ByteBuilder section;
    section.I32(7).I32(static_cast<int32_t>(unit.Size())).Raw(unit.Bytes()).I32(0).I32(0);
    return section.Bytes();
}

class IDLimitTest : public ::testing::Test {
protected:
    IDLimitTest() : m_Scene(true), m_NodeCounter(CVYRNode::m_IDCount) {}
    // The node counter belongs to the program, not to one context.
    ~IDLimitTest() override { CVYRNode::m_IDCount = m_NodeCounter; }
    IDLimitTest(const IDLimitTest&) = delete;
    IDLimitTest& operator=(const IDLimitTest&) = delete;

    vyr::CVYR& Context() { return m_Scene.Context(); }

    bool Load(const Bytes& bytes, bool merge) {
        vyr::VYR_FILE_INFO info;
        {
            vyr::io::Reader reader(bytes);
            if (!Context().GetFileInfo(reader, info, nullptr)) return false;
        }
        vyr::io::Reader reader(bytes);
        return Context().LoadSceneGraphFile(reader, merge, nullptr, false, true);
    }

    static std::unique_ptr<CVYRShape> Square() {
        const auto vertices = SquareVertices();
        const auto indices = SquareIndices();
        return std::make_unique<CVYRShape>(vertices.data(), 4, kPosNormTex, indices.data(), 6);
    }

    static bool NewPointCloud() {
        const float points[] = {0.0f, 0.0f, -5.0f, 1.0f, 0.0f, -5.0f};
        vyr::CVYRPoints cloud;
        return cloud.SetGeometry(points, 2, 2);
    }

    WallScene m_Scene;
    uint32_t m_NodeCounter;
};

TEST_F(IDLimitTest, AGeometryCounterAtItsLimitOrNegativeRefusesNewUnitsAndKeepsItsValue) {
    struct Case {
        int32_t next;
        const char* message;
    };
    for (const Case c : {Case{kMax, "No geometry ID is left!"},
                         Case{-5, "The next geometry ID is negative (-5)"}}) {
        SCOPED_TRACE(c.next);
        ASSERT_TRUE(Load(RootFile(10, c.next, 0), false));
        ASSERT_EQ(Context().m_NextGeomID, c.next);
        m_Scene.Log().Clear();
        EXPECT_FALSE(Square()->m_bGeomRegistered);
        EXPECT_TRUE(m_Scene.Log().Contains("CVYRShape->SetGeometry() => "));
        EXPECT_TRUE(m_Scene.Log().Contains(c.message));
        // A point cloud said it was made, and drew nothing, once the counter had wrapped.
        EXPECT_FALSE(NewPointCloud());
        EXPECT_TRUE(m_Scene.Log().Contains("CVYRPoints->SetGeometry() => "));
        EXPECT_EQ(Context().m_NextGeomID, c.next);
        EXPECT_EQ(Context().m_GeomPool.Size(), 0U);
        std::vector<CVYRNode*> bad;
        EXPECT_EQ(Context().VerifyID(bad), c.next >= 0);
    }
}

TEST_F(IDLimitTest, AMergeIntoASceneWhoseGeometryCounterIsNegativeIsRefused) {
    ASSERT_TRUE(Load(RootFile(10, -5, 0), false));
    // Before, the merged unit took the ID -5, which no lookup finds.
    EXPECT_FALSE(Load(RootFile(10, 0, 0, 0, TriangleSection(0)), true));
    EXPECT_TRUE(m_Scene.Log().Contains("CVYR->LoadGeometryPool() => The next geometry ID is"));
    EXPECT_EQ(Context().m_GeomPool.Size(), 0U);
    EXPECT_EQ(Context().m_NextGeomID, -5);
}

TEST_F(IDLimitTest, ATextureCounterAtItsLimitRefusesNewTexturesWithAMessage) {
    ASSERT_TRUE(Load(RootFile(10, 0, kMax), false));
    std::unique_ptr<CVYRShape> shape = Square();
    ASSERT_TRUE(shape->m_bGeomRegistered);
    const Bytes image = FlatTga(10, 20, 30);
    m_Scene.Log().Clear();
    EXPECT_FALSE(shape->SetTexture("flat.tga", image.data(), static_cast<unsigned>(image.size())));
    EXPECT_TRUE(m_Scene.Log().Contains("No texture ID is left!"));
    EXPECT_EQ(Context().m_NextTexID, kMax);
    EXPECT_EQ(Context().m_TexPool.Size(), 0U);
}

TEST_F(IDLimitTest, ANodeCounterAtItsLimitGivesNewNodesNoIDAndNoPlaceInTheScene) {
    ByteBuilder ownNode;
    ownNode.Raw(PlainNode(7)).I32(0).I32(0);
    for (const uint32_t next : {static_cast<uint32_t>(kMax), 0xFFFFFFFFU}) {
        SCOPED_TRACE(next);
        ASSERT_TRUE(Load(RootFile(next, 0, 0, 1, ownNode.Bytes()), false));
        // The file's own node keeps the ID the file gave it.
        ASSERT_EQ(Context().GetChildListSize(), 1U);
        EXPECT_EQ(Context().GetChild(0)->GetID(), 7U);
        EXPECT_EQ(CVYRNode::m_IDCount, next);

        // Before, the counter wrapped to 0 and new nodes took the IDs of the scene's.
        m_Scene.Log().Clear();
        auto node = std::make_unique<vyr::CVYRObj>();
        auto other = std::make_unique<vyr::CVYRObj>();
        EXPECT_EQ(node->GetID(), kNoNodeID);
        EXPECT_EQ(other->GetID(), kNoNodeID);
        EXPECT_FALSE(Context().AddChild(node.get()));
        EXPECT_FALSE(Context().InsertChild(node.get(), Context().GetChild(0), 0));
        EXPECT_TRUE(m_Scene.Log().Contains("CVYRNode->AddChild() => No node ID is left!"));
        EXPECT_TRUE(m_Scene.Log().Contains("CVYRNode->InsertChild() => No node ID is left!"));

        // A merge, whose nodes keep the IDs they are made with, fails and changes nothing.
        ByteBuilder merged;
        merged.Raw(PlainNode(3)).I32(0).I32(0);
        EXPECT_FALSE(Load(RootFile(0, 0, 0, 1, merged.Bytes()), true));
        EXPECT_TRUE(m_Scene.Log().Contains("CVYR->LoadSceneGraphFile() => No node ID is left!"));
        EXPECT_EQ(Context().GetChildListSize(), 1U);
        EXPECT_EQ(CVYRNode::m_IDCount, next);
    }
}

TEST_F(IDLimitTest, ALightMapFrameWithTheGeometryCounterAtItsLimitRefusesItsQuadAndGoesOn) {
    CVYRShape* wall = m_Scene.Add(Wall(2.0f, -5.0f));
    wall->SetMaterial(WallMaterial({1.0f, 1.0f, 1.0f}), false);
    wall->m_bLightMap = true;
    vyr::CVYRLight* light = m_Scene.AddLight(vyr::_VYRLIGHTTYPE::Directional, {0, 0, 0}, {0, 0, -1},
                                             {0.5f, 0.5f, 0.5f});
    ASSERT_TRUE(wall->AddLight(light));
    // As a file's root record leaves it: the bake's quad is the first unit asked for after.
    Context().m_NextGeomID = kMax;
    const size_t units = Context().m_GeomPool.Size();
    m_Scene.Log().Clear();
    m_Scene.Frame();  // under UBSan the counter's overflow ended the program here
    m_Scene.Frame();
    EXPECT_TRUE(m_Scene.Log().Contains("No geometry ID is left!"));
    EXPECT_EQ(Context().m_NextGeomID, kMax);
    EXPECT_EQ(Context().m_GeomPool.Size(), units);
    // In a release build the counter had wrapped, and every later point cloud "succeeded".
    EXPECT_FALSE(NewPointCloud());
}

}  // namespace
}  // namespace test
