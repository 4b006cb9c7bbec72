/*
 * Checks whole scene files: loading, saving, the icon, sub-scenes, and what remains of a scene
 * when either direction fails. A file is a header of 560 bytes, an optional icon block, the nodes
 * breadth-first with the root in front, and then the pool records. A load takes two steps, since
 * GetFileInfo keeps the header in the context and LoadSceneGraphFile relies on it. Problems found
 * before reading starts leave the scene alone, while problems found in the tree or the pools leave
 * an empty but usable one. Most inputs are built by hand from small helpers, so that a test can
 * damage exactly one thing.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/gl_context.h"
#include "tests/support/scratch_folder.h"
#include "tests/vyr/context/byte_builder.h"
#include "vyr/context/context.h"
#include "vyr/context/record_tags.h"
#include "vyr/context/scene_file_format.h"
#include "vyr/io/file.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/node/node.h"
#include "vyr/types/object.h"

namespace test {
namespace {

using vyr::CVYR;
using vyr::CVYRNode;
using Bytes = std::vector<uint8_t>;

constexpr uint32_t kVersion = vyr::kSceneFileVersion;

// A node's type word and a base list with its ID, name and child count.
void PutNode(ByteBuilder& bytes, int32_t type, uint32_t id, int32_t children,
             const std::string& name = "", bool leaf = false) {
    // Nothing in a node's bytes names its parent. The child count in record 15 is what lets the
    // loader hand out the nodes that follow, so a wrong count shifts the rest of the tree.
    bytes.I32(type).I32(2).I32(4).U32(id).I32(15).I32(4).I32(children);
    // The name is stored without a terminator; the record's size is its length. An empty name
    // writes no record.
    if (!name.empty()) bytes.I32(3).I32(static_cast<int32_t>(name.size())).Text(name);
    if (leaf) bytes.I32(5).I32(1).U8(1);
    bytes.I32(0).I32(0);
}

// A scene file put together by hand: the header, then body, with the file length filled in.
Bytes SceneFile(const ByteBuilder& body, uint32_t version = kVersion, const Bytes& icon = {}) {
    ByteBuilder file;
    // Seven words make 28 bytes, 24 zeros lead up to the icon flag at offset 52, and 507 more
    // zeros fill the header: 28 + 24 + 1 + 507 = 560.
    file.U32(vyr::kSceneFileFormat).U32(version).U32(560).U32(0).U32(vyr::kSceneFileMagic);
    file.U32(1).U32(0).Zeros(52 - 28).U8(icon.empty() ? 0 : 1).Zeros(560 - 53);
    if (!icon.empty()) {
        // The icon block is four words and the data, so three bytes of icon push the tree back by
        // 19 bytes.
        file.U32(2).U32(static_cast<uint32_t>(icon.size())).U32(1).U32(1).Raw(icon);
    }
    file.Raw(body.Bytes());
    Bytes bytes = file.Bytes();
    const auto length = static_cast<uint32_t>(bytes.size());
    // The length at offset 12 covers the header, the icon and the body, so it is known only now
    // that everything has been appended.
    std::memcpy(bytes.data() + 12, &length, 4);
    return bytes;
}

// root (ID 100, counter 300) -> lid (object 7) -> knob (node 11); root -> base (node 9).
ByteBuilder SmallTree() {
    ByteBuilder body;
    // The first 0 is the root's type word. The base list follows with the ID counter 300 in record
    // 1, the ID 100 and a child count of 2. The next two lines are the root's own list.
    body.I32(0).I32(1).I32(4).U32(300).I32(2).I32(4).U32(100).I32(15).I32(4).I32(2).I32(0).I32(0);
    body.I32(16).I32(16).F32(0.5f).F32(0.25f).F32(0.125f).F32(1.0f);  // ambient
    body.I32(39).I32(0).U32(0);                                       // no height maps
    body.I32(0).I32(0);
    // Type 3 has a second list after its base list, unlike the type 2 nodes below.
    PutNode(body, 3, 7, 1, "lid");
    body.I32(0).I32(0);  // the object's own list
    PutNode(body, 2, 9, 0, "base");
    // knob belongs to lid but comes after base: both children of the root are written before the
    // next level begins.
    PutNode(body, 2, 11, 0, "knob");
    return body;
}

// Adds the pool section that closes a file. The body is taken by value, so a builder passed in can
// still be used for other variants.
ByteBuilder WithPools(ByteBuilder body) {
    body.I32(77).I32(4).U32(0xDEADBEEF);  // not a pool: passed over
    body.I32(0).I32(0);
    return body;
}

// Gives each test an initialised context with an empty scene, a scratch folder and a captured log.
// Load and Save work in memory; tests of the path forms use the folder.
class SceneFileTest : public ::testing::Test {
protected:
    SceneFileTest() { NewContext(); }

    void NewContext() {
        // The old context goes first. A plain assignment would build the new one while the old one
        // still lives, and the two share static state such as the ID counter.
        m_Context.reset();
        m_Context = std::make_unique<CVYR>();
        ASSERT_TRUE(m_Context->Init("", m_Folder.Path().string() + "/"));
    }

    // GetFileInfo and the load, from memory.
    bool Load(const Bytes& bytes) {
        vyr::VYR_FILE_INFO info;
        {
            vyr::io::Reader reader(bytes);
            if (!m_Context->GetFileInfo(reader, info, nullptr)) return false;
        }
        // A second reader, because the load starts at the first byte again and the one above has
        // already moved past the header.
        vyr::io::Reader reader(bytes);
        return m_Context->LoadSceneGraphFile(reader, false, nullptr, false, true);
    }

    Bytes Save() {
        Bytes bytes;
        vyr::io::Writer writer(bytes);
        EXPECT_TRUE(
            m_Context->SaveSceneGraphFile(writer, "", 2.5f, vyr::_VYR_IMG_FILE_FORMAT::None));
        return bytes;
    }

    // The scene holds its root alone, and new nodes can join it.
    void ExpectEmptyAndUsable() {
        EXPECT_EQ(m_Context->GetChildListSize(), 0U);
        // Slot 0 belongs to the root. The other slots may still be counted in the size after a
        // failed load, but they must be empty.
        for (int32_t slot = 1; slot < m_Context->GetNodeRegistrySize(); ++slot) {
            EXPECT_EQ(m_Context->GetNodePtrByIdx(slot), nullptr) << slot;
        }
        EXPECT_FALSE(m_Context->m_bLoading);
        // Adding a node shows that the failed load didn't leave the root closed to children. It is
        // removed again, so the check can be repeated in a loop on one context.
        EXPECT_TRUE(
            m_Context->AddChild(new CVYRNode()));  // NOLINT(cppcoreguidelines-owning-memory)
        m_Context->RemoveAllChildren();
    }

    // The order of the members matters: the context is declared last and so destroyed first, while
    // the GL context, the folder and the log still exist.
    GlContext m_Gl;
    ScratchFolder m_Folder;
    CapturedLog m_Log;
    std::unique_ptr<CVYR> m_Context;
};

TEST_F(SceneFileTest, LoadsAFileBuiltByHandBreadthFirst) {
    // Run with and without an icon, as the tree starts at byte 579 in one case and 560 in the
    // other. The results must not differ.
    for (const bool icon : {false, true}) {
        NewContext();
        const Bytes file =
            SceneFile(WithPools(SmallTree()), kVersion, icon ? Bytes{1, 2, 3} : Bytes{});
        ASSERT_TRUE(Load(file)) << m_Log.Text();
        CVYR& root = *m_Context;
        EXPECT_EQ(root.GetID(), 100U);
        ASSERT_EQ(root.GetChildListSize(), 2U);
        CVYRNode* lid = root.GetChild(0);
        // The type word chooses the class: 3 makes a CVYRObj.
        EXPECT_NE(dynamic_cast<vyr::CVYRObj*>(lid), nullptr);
        EXPECT_EQ(lid->GetName(), "lid");
        EXPECT_EQ(lid->GetID(), 7U);
        EXPECT_EQ(root.GetChild(1)->GetName(), "base");
        ASSERT_EQ(lid->GetChildListSize(), 1U);
        EXPECT_EQ(lid->GetChild(0)->GetID(), 11U);
        EXPECT_EQ(root.GetNodePtrByID(11), lid->GetChild(0));
        EXPECT_EQ(root.m_ChildCount, 2);
        // The file's counter, and one for each node made after the root read it: these carry
        // no counter of their own.
        EXPECT_EQ(CVYRNode::m_IDCount, 303U);
        EXPECT_EQ(root.m_Ambient.g, 0.25f);
        EXPECT_EQ(root.ReportFileLoadProgress(), 0);  // the kept header is gone
        // The read count reaches the full file size, with the header and the icon included.
        EXPECT_EQ(root.m_ReadCount, static_cast<int32_t>(file.size()));
        EXPECT_FALSE(root.m_bLoading);
        // The unknown record 77 in the pool section is passed over without a warning.
        EXPECT_FALSE(m_Log.Contains("WarnMsg")) << m_Log.Text();
    }
}

TEST_F(SceneFileTest, TheCounterPassesEveryStoredID) {
    ByteBuilder body;
    // The stored counter of 5 is lower than both stored IDs, 100 and 400. If it were taken as it
    // is, new nodes would soon be given an ID that a loaded node already has.
    body.I32(0).I32(1).I32(4).U32(5).I32(2).I32(4).U32(100).I32(15).I32(4).I32(1).I32(0).I32(0);
    body.I32(0).I32(0);
    PutNode(body, 2, 400, 0);
    ASSERT_TRUE(Load(SceneFile(WithPools(body))));
    EXPECT_EQ(CVYRNode::m_IDCount, 401U);
}

TEST_F(SceneFileTest, RefusedLoadsLeaveTheSceneAsItWas) {
    auto* kept = new CVYRNode();  // NOLINT(cppcoreguidelines-owning-memory)
    ASSERT_TRUE(m_Context->AddChild(kept));
    const Bytes good = SceneFile(WithPools(SmallTree()));

    // Without GetFileInfo, or after a load, the kept header is empty.
    {
        // The header is checked as kept by the context, not as it stands in the file, so good
        // bytes alone are not enough.
        vyr::io::Reader reader(good);
        EXPECT_FALSE(m_Context->LoadSceneGraphFile(reader, false, nullptr, false, true));
        EXPECT_TRUE(m_Log.Contains("Not a vorn scene-graphs file!"));
    }
    // A header with the magic and no length.
    {
        // The magic set by hand gets past the first check, and the length, still 0, is stopped by
        // the second, which has its own message.
        m_Context->m_FileHeader.dwMagic = vyr::kSceneFileMagic;
        vyr::io::Reader reader(good);
        EXPECT_FALSE(m_Context->LoadSceneGraphFile(reader, false, nullptr, false, true));
        EXPECT_TRUE(m_Log.Contains("Should call CVYR->GetFileInfo() first!"));
    }
    // A first node that is no root.
    {
        ByteBuilder body;
        PutNode(body, 4, 1, 0);
        // The header is good here, so it is the first type word, 4 instead of 0, that refuses the
        // load.
        EXPECT_FALSE(Load(SceneFile(body)));
        EXPECT_TRUE(m_Log.Contains("The first class type is not CVYR!"));
    }
    // A replacing load reads into the root alone.
    {
        vyr::VYR_FILE_INFO info;
        vyr::io::Reader header(good);
        ASSERT_TRUE(m_Context->GetFileInfo(header, info, nullptr));
        vyr::io::Reader reader(good);
        EXPECT_FALSE(m_Context->LoadSceneGraphFile(reader, false, kept, false, true));
    }
    // After four refusals the old child is still there: these checks come before the scene is
    // cleared.
    ASSERT_EQ(m_Context->GetChildListSize(), 1U);
    EXPECT_EQ(m_Context->GetChild(0), kept);

    // The context must have been initialised.
    CVYR fresh;
    vyr::VYR_FILE_INFO info;
    vyr::io::Reader header(good);
    // GetFileInfo works on a context without Init; only the load asks for it.
    ASSERT_TRUE(fresh.GetFileInfo(header, info, nullptr));
    vyr::io::Reader reader(good);
    EXPECT_FALSE(fresh.LoadSceneGraphFile(reader, false, nullptr, false, true));
    EXPECT_TRUE(m_Log.Contains("Should call CVYR->Init() first!"));
    m_Context->MakeCurrent();
}

TEST_F(SceneFileTest, ACutFileFailsAndLeavesTheSceneEmpty) {
    const Bytes good = SceneFile(WithPools(SmallTree()));
    // Tries each length from the bare header up to one byte short of the whole file, so the cut
    // falls inside each kind of field. The header still states the full length. One context serves
    // the whole loop, so each failure has to leave it fit for the next load.
    for (size_t length = 560; length < good.size(); ++length) {
        const Bytes cut(good.begin(), good.begin() + static_cast<ptrdiff_t>(length));
        ASSERT_FALSE(Load(cut)) << length;
        ExpectEmptyAndUsable();
    }
}

TEST_F(SceneFileTest, ATreeThatCannotBeRightIsRefused) {
    // A root with ID 1, the given child count and an empty list of its own. The nodes it promises
    // are left to the caller.
    const auto rootWith = [](int32_t children) {
        ByteBuilder body;
        body.I32(0).I32(2).I32(4).U32(1).I32(15).I32(4).I32(children).I32(0).I32(0);
        body.I32(0).I32(0);
        return body;
    };
    struct Case {
        const char* what;
        ByteBuilder body;
    };
    std::vector<Case> cases;
    {
        ByteBuilder body = rootWith(1);
        // Type 0 is valid for the first node only. The extra pair of zeros after it is the second
        // list a root has, so the bytes are otherwise complete.
        PutNode(body, 0, 2, 0);
        body.I32(0).I32(0);
        cases.push_back({"a root below the root", body});
    }
    for (const int32_t type : {9, 10, 12, -1}) {
        ByteBuilder body = rootWith(1);
        PutNode(body, type, 2, 0);
        cases.push_back({"a class without records", body});
    }
    {
        ByteBuilder body = rootWith(1);
        // The node is marked as a leaf and still announces one child, which does follow in the
        // file. The contradiction is the only thing wrong.
        PutNode(body, 2, 2, 1, "", true);
        PutNode(body, 2, 3, 0);
        cases.push_back({"children under a leaf", body});
    }
    {
        // A pool record whose size passes the end of the file.
        ByteBuilder body = rootWith(0);
        // The record claims 1000 bytes, but only 28 follow: its own pair of zeros and the 20 bytes
        // that WithPools adds.
        body.I32(7).I32(1000).I32(0).I32(0);
        cases.push_back({"a pool beyond the end", body});
    }
    {
        // The root holds the scene even when its record says it is a leaf.
        ByteBuilder body;
        body.I32(0).I32(2).I32(4).U32(1).I32(5).I32(1).U8(1).I32(15).I32(4).I32(1).I32(0).I32(0);
        body.I32(0).I32(0);
        PutNode(body, 2, 2, 0);
        ASSERT_TRUE(Load(SceneFile(WithPools(body))));
        // The leaf mark is dropped on loading; otherwise the root could not take its child.
        EXPECT_FALSE(m_Context->m_bLeaf);
        EXPECT_EQ(m_Context->GetChildListSize(), 1U);
        m_Context->RemoveAllChildren();
    }
    for (Case& c : cases) {
        // The pool section is added to the bad trees too, so they are not refused merely for being
        // short.
        EXPECT_FALSE(Load(SceneFile(WithPools(c.body)))) << c.what;
        ExpectEmptyAndUsable();
    }
}

TEST_F(SceneFileTest, TreesAreReadUpTo512Deep) {
    const auto chain = [](int depth) {
        ByteBuilder body;
        body.I32(0).I32(2).I32(4).U32(1).I32(15).I32(4).I32(1).I32(0).I32(0);
        body.I32(0).I32(0);
        for (int level = 1; level <= depth; ++level) {
            // Each node has one child, except for the last. IDs start at 2 because the root has 1.
            // With a single node on each level, breadth-first order is simply top to bottom.
            PutNode(body, 2, static_cast<uint32_t>(level + 1), level < depth ? 1 : 0);
        }
        return WithPools(body);
    };
    // The root is not counted: 512 levels below it are accepted and 513 are not. The refused file
    // goes first, so the good one also shows that the context recovered.
    EXPECT_FALSE(Load(SceneFile(chain(513))));
    EXPECT_TRUE(m_Log.Contains("The node tree is too deep!"));
    ASSERT_TRUE(Load(SceneFile(chain(512))));
    int depth = 0;
    // Walks down while there is exactly one child, so a chain that was broken or had branched
    // would end the count early.
    for (CVYRNode* node = m_Context.get(); node->GetChildListSize() == 1;
         node = node->GetChild(0)) {
        ++depth;
    }
    EXPECT_EQ(depth, 512);
}

TEST_F(SceneFileTest, SavingWritesTheHeaderAndTheTreeBreadthFirst) {
    ASSERT_TRUE(Load(SceneFile(WithPools(SmallTree()))));
    const Bytes first = Save();
    ASSERT_GE(first.size(), 560U);
    vyr::VYR_FILE_HEADER header;
    std::memcpy(&header, first.data(), sizeof header);
    EXPECT_EQ(header.dwFormat, vyr::kSceneFileFormat);
    EXPECT_EQ(header.dwVersion, kVersion);
    EXPECT_EQ(header.dwHeaderSize, 560U);
    EXPECT_EQ(header.dwFileLength, first.size());
    EXPECT_EQ(header.dwMagic, vyr::kSceneFileMagic);
    EXPECT_EQ(header.dwWord20, 1U);
    EXPECT_EQ(header.fUserValue, 2.5f);
    EXPECT_EQ(header.bIcon, 0);
    // Empty pools write their three records of 12 bytes (geometry, textures, sounds) before the
    // end record; the offsets name the first two.
    constexpr size_t kEmptyPoolRecord = 12;
    // The offsets are counted from the end of the header, hence the 560 taken off. Seen from the
    // end of the file, the geometry record starts 8 + 36 = 44 bytes back.
    EXPECT_EQ(header.dwGeomOffset, first.size() - 8 - 3 * kEmptyPoolRecord - 560);
    EXPECT_EQ(header.dwTexOffset, header.dwGeomOffset + kEmptyPoolRecord);
    // The first node is the root, type word 0.
    int32_t type = -1;
    // Without an icon the first type word stands directly behind the header.
    std::memcpy(&type, first.data() + 560, 4);
    EXPECT_EQ(type, 0);

    // Saved, loaded and saved again: the same bytes, and the same again.
    NewContext();
    ASSERT_TRUE(Load(first));
    const Bytes second = Save();
    NewContext();
    ASSERT_TRUE(Load(second));
    // The equality checked is that of the second save and the third, each made by a fresh context
    // from the bytes before.
    EXPECT_EQ(Save(), second);
    ASSERT_EQ(m_Context->GetChildListSize(), 2U);
    EXPECT_EQ(m_Context->GetChild(0)->GetChild(0)->GetName(), "knob");
    EXPECT_EQ(m_Context->GetID(), 100U);
}

// A BMP of one red pixel.
Bytes OnePixelBmp() {
    ByteBuilder bmp;
    // A file header of 14 bytes and an info header of 40 put the pixels at offset 54. One pixel of
    // 24 bits takes 3 bytes and is padded to 4, as BMP rows are, which makes 58 in total.
    bmp.Text("BM").U32(58).U32(0).U32(54);
    bmp.U32(40).I32(1).I32(1).U16(1).U16(24).U32(0).U32(4).I32(0).I32(0).U32(0).U32(0);
    // Pixels are stored as blue, green, red, so red comes third; the last byte is the padding.
    bmp.U8(0).U8(0).U8(255).U8(0);
    return bmp.Bytes();
}

TEST_F(SceneFileTest, AnIconIsStoredBehindTheHeaderAndReadAlone) {
    const std::string icon = m_Folder.Write("icon.bmp", "").string();
    const Bytes bmp = OnePixelBmp();
    // The stream is a temporary: it closes at the end of this statement, so the bytes are in the
    // file before the save reads it. Binary mode keeps them unchanged.
    std::ofstream(icon, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
    const std::string path = (m_Folder / "scene.vyr").string();
    m_Context->SetName("with icon");
    ASSERT_TRUE(m_Context->SaveSceneGraphFile(path, icon, 1.0f, vyr::_VYR_IMG_FILE_FORMAT::Bmp));

    vyr::VYR_ICON_IMAGE_DESC desc;
    // The description comes first, since it holds the size the data buffer needs. Neither call
    // needs a GetFileInfo or a load before it.
    ASSERT_TRUE(m_Context->GetIconImgDesc(path, desc));
    EXPECT_EQ(desc.Format, vyr::_VYR_IMG_FILE_FORMAT::Bmp);
    EXPECT_EQ(desc.DataSize, bmp.size());
    EXPECT_EQ(desc.Width, 1U);
    EXPECT_EQ(desc.Height, 1U);
    Bytes data(desc.DataSize);
    ASSERT_TRUE(m_Context->GetIconImgData(path, data));
    EXPECT_EQ(data, bmp);
    // The file forms leave the position where it was.
    {
        const vyr::io::UniqueFile file = vyr::io::OpenForReading(path);
        ASSERT_NE(file, nullptr);
        std::fseek(file.get(), 0, SEEK_SET);
        vyr::VYR_FILE_INFO info;
        EXPECT_TRUE(m_Context->GetFileInfo(file.get(), info, nullptr));
        EXPECT_EQ(std::ftell(file.get()), 0);
        EXPECT_TRUE(m_Context->GetIconImgDesc(file.get(), desc));
        EXPECT_EQ(std::ftell(file.get()), 0);
        // The buffer's size decides how much is read: two bytes give the "BM" at the start of the
        // image.
        Bytes first(2);
        EXPECT_TRUE(m_Context->GetIconImgData(file.get(), first));
        EXPECT_EQ(first[1], 'M');
        EXPECT_EQ(std::ftell(file.get()), 0);
    }

    NewContext();
    vyr::VYR_FILE_INFO info;
    ASSERT_TRUE(m_Context->GetFileInfo(path, info, nullptr));
    EXPECT_EQ(info.fUserValue, 1.0f);
    ASSERT_TRUE(m_Context->LoadSceneGraphFile(path, false, nullptr, false, true));
    EXPECT_EQ(m_Context->GetName(), "with icon");

    // Without an icon the readers say so quietly; a file that is no scene, loudly.
    const std::string plain = (m_Folder / "plain.vyr").string();
    ASSERT_TRUE(m_Context->SaveSceneGraphFile(plain, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
    // Cleared so that the check for errors sees only the next two calls.
    m_Log.Clear();
    EXPECT_FALSE(m_Context->GetIconImgDesc(plain, desc));
    EXPECT_FALSE(m_Context->GetIconImgData(plain, data));
    EXPECT_EQ(m_Log.Errors(), "");
    // The BMP itself serves as the file that is no scene.
    EXPECT_FALSE(m_Context->GetIconImgDesc(icon, desc));
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->GetIconImgDesc() => Incorrect file format!"));
}

// The file list asks the icon readers about every name in the folder: a pipe there once held
// the viewer until it was killed. The readers by path refuse a pipe or a folder at once.
TEST_F(SceneFileTest, ReadersByPathRefuseAPipeOrAFolderAtOnce) {
    const std::string pipe = (m_Folder / "pipe.vyr").string();
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a reader that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = (m_Folder / "folder.vyr").string();
    // On Linux a folder can be opened for reading and only the read fails, so this case needs a
    // check of its own.
    std::filesystem::create_directory(folder);
    for (const std::string& path : {pipe, folder}) {
        vyr::VYR_ICON_IMAGE_DESC desc;
        Bytes data(16);
        vyr::VYR_FILE_INFO info;
        EXPECT_FALSE(m_Context->GetIconImgDesc(path, desc)) << path;
        EXPECT_FALSE(m_Context->GetIconImgData(path, data)) << path;
        EXPECT_FALSE(m_Context->GetFileInfo(path, info, nullptr)) << path;
        EXPECT_FALSE(m_Context->LoadSceneGraphFile(path, false, nullptr, false, true)) << path;
    }
    // The reason in brackets tells the two cases apart, a folder here and a pipe below.
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->GetIconImgDesc() => File opened failed! (" +
                               folder + ": it is a folder)"))
        << m_Log.Text();
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->GetIconImgData() => File opened failed! (" +
                               pipe + ": it is not a regular file)"))
        << m_Log.Text();
}

TEST_F(SceneFileTest, AFailedSaveLeavesTheTargetAsItWas) {
    const std::filesystem::path path = m_Folder.Write("scene.vyr", "old");
    // The icon doesn't exist, so the save fails, and the file already at the target must keep its
    // old content.
    EXPECT_FALSE(m_Context->SaveSceneGraphFile(path.string(), (m_Folder / "none.bmp").string(),
                                               0.0f, vyr::_VYR_IMG_FILE_FORMAT::Bmp));
    EXPECT_EQ(ReadFile(path), "old");
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->SaveSceneGraphFile() => File saved failed!"));
    EXPECT_FALSE(m_Context->SaveSceneGraphFile((m_Folder / "no/such/folder.vyr").string(), "", 0.0f,
                                               vyr::_VYR_IMG_FILE_FORMAT::None));
    vyr::VYR_FILE_INFO info;
    // Three letters are too short for a header, which is reported as a wrong format; a path with
    // nothing behind it gets a message of its own.
    EXPECT_FALSE(m_Context->GetFileInfo(path.string(), info, nullptr));
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->GetFileInfo() => Incorrect file format!"));
    EXPECT_FALSE(m_Context->GetFileInfo((m_Folder / "missing").string(), info, nullptr));
    EXPECT_TRUE(m_Log.Contains("VYR ErrMsg: CVYR->GetFileInfo() => File not found!"));
}

TEST_F(SceneFileTest, ASubSceneIsSavedAloneAndTheNodeStaysAtItsPlace) {
    // root -> group -> (x, part, y); root -> other
    auto* group = new vyr::CVYRObj("group");  // NOLINT(cppcoreguidelines-owning-memory)
    auto* other = new vyr::CVYRObj("other");  // NOLINT(cppcoreguidelines-owning-memory)
    ASSERT_TRUE(m_Context->AddChild(group));
    ASSERT_TRUE(m_Context->AddChild(other));
    std::vector<CVYRNode*> parts;
    // The part to be saved sits between two siblings. If it were put back at the end of the list,
    // its index would change from 1 to 2 and the checks below would notice.
    for (const char* name : {"x", "part", "y"}) {
        parts.push_back(new vyr::CVYRObj(name));  // NOLINT(cppcoreguidelines-owning-memory)
        ASSERT_TRUE(group->AddChild(parts.back()));
    }
    // A child below the part shows that the whole subtree is written, not just the node.
    ASSERT_TRUE(parts[1]->AddChild(new CVYRNode()));  // NOLINT(cppcoreguidelines-owning-memory)
    Bytes bytes;
    vyr::io::Writer writer(bytes);
    ASSERT_TRUE(m_Context->SaveSubSceneGraphFile(parts[1], writer, "", 0.0f,
                                                 vyr::_VYR_IMG_FILE_FORMAT::None));
    ASSERT_EQ(group->GetChildListSize(), 3U);
    EXPECT_EQ(group->GetChild(1), parts[1]);
    EXPECT_EQ(parts[1]->GetParent(), group);
    ASSERT_EQ(m_Context->GetChildListSize(), 2U);
    EXPECT_EQ(m_Context->GetChild(1), other);

    NewContext();
    ASSERT_TRUE(Load(bytes));
    // In the new file the part hangs directly below the root; group, x, y and other are left out.
    ASSERT_EQ(m_Context->GetChildListSize(), 1U);
    EXPECT_EQ(m_Context->GetChild(0)->GetName(), "part");
    EXPECT_EQ(m_Context->GetChild(0)->GetChildListSize(), 1U);
}

// The save leaves out the members outside the subtree; the scene keeps them.
TEST_F(SceneFileTest, ASubSceneSaveLeavesTheHeightMapsAsTheyWere) {
    auto* part = new vyr::CVYRObj("part");    // NOLINT(cppcoreguidelines-owning-memory)
    auto* other = new vyr::CVYRObj("other");  // NOLINT(cppcoreguidelines-owning-memory)
    auto* third = new vyr::CVYRObj("third");  // NOLINT(cppcoreguidelines-owning-memory)
    for (CVYRNode* node : {static_cast<CVYRNode*>(part), static_cast<CVYRNode*>(other),
                           static_cast<CVYRNode*>(third)}) {
        ASSERT_TRUE(m_Context->AddChild(node));
    }
    // Map 0 has one member inside the saved subtree and one outside, map 1 only one outside. The
    // save has to leave out two members without taking them from the scene.
    ASSERT_TRUE(m_Context->HMap_AddNode(0, part));
    ASSERT_TRUE(m_Context->HMap_AddNode(0, other));
    ASSERT_TRUE(m_Context->HMap_AddNode(1, third));

    Bytes bytes;
    vyr::io::Writer writer(bytes);
    ASSERT_TRUE(
        m_Context->SaveSubSceneGraphFile(part, writer, "", 0.0f, vyr::_VYR_IMG_FILE_FORMAT::None));
    std::vector<uint32_t> first;
    std::vector<uint32_t> second;
    ASSERT_TRUE(m_Context->HMap_GetNodeList(0, first));
    ASSERT_TRUE(m_Context->HMap_GetNodeList(1, second));
    // Both lists are compared whole, so the order of the members has to be kept as well.
    EXPECT_EQ(first, (std::vector<uint32_t>{part->GetID(), other->GetID()}));
    EXPECT_EQ(second, (std::vector<uint32_t>{third->GetID()}));

    NewContext();
    ASSERT_TRUE(Load(bytes));
    first.clear();
    ASSERT_TRUE(m_Context->HMap_GetNodeList(0, first));
    // The saved map 0 names the part alone, and its ID leads to the loaded node. Map 1 lost its
    // only member and comes back empty.
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(m_Context->GetNodePtrByID(first[0])->GetName(), "part");
    EXPECT_TRUE(m_Context->HMap_IsHMapEmpty(1));
}

// Records what the loader hands to the pools.
class RecordingSections : public vyr::SceneSections {
public:
    explicit RecordingSections(std::vector<std::string>& journal) : m_Journal(journal) {}
    void ResetForReplacingLoad() override { m_Journal.push_back("reset"); }
    int32_t FindEmptyHMap() const override { return 0; }
    bool IsHMapEmpty(int32_t /*id*/) const override { return true; }
    bool IsNodeInHMap(int32_t /*id*/, uint32_t /*nodeID*/) const override { return false; }
    int32_t GetNewHMapID(int32_t /*fileID*/) const override { return -1; }
    void RemoveSound(vyr::SOUND_DESC& /*sound*/) override {}
    void BeginSave() override { m_Journal.push_back("save"); }
    bool LoadHMapSection(vyr::io::Reader& reader, bool merge) override {
        return m_Skipped.LoadHMapSection(reader, merge);
    }
    bool SaveHMapSection(vyr::io::Writer& writer) override {
        return m_Skipped.SaveHMapSection(writer);
    }
    bool LoadLegacyHMapRecord(vyr::io::Reader& reader, vyr::RootTag tag, int32_t id) override {
        return m_Skipped.LoadLegacyHMapRecord(reader, tag, id);
    }
    bool LoadOccluderSection(vyr::io::Reader& reader, int32_t size, bool merge,
                             bool keep) override {
        return m_Skipped.LoadOccluderSection(reader, size, merge, keep);
    }
    bool SaveOccluderSection(vyr::io::Writer& /*writer*/) override { return true; }
    vyr::io::RecordResult LoadPoolRecord(vyr::io::Reader& reader, vyr::PoolTag tag, int32_t size,
                                         const vyr::PoolLoad& load) override {
        uint32_t word = 0;
        const bool read = size == 4 && reader.Read(word);
        // The entry is made before the result is known, so a failing record shows up too. The word
        // stays 0 if the size is not 4.
        m_Journal.push_back(std::to_string(static_cast<int>(tag)) + ":" + std::to_string(word) +
                            (load.merge ? " merge" : ""));
        // The word 0xBAD stands for a damaged pool, so a test can make the load fail at a chosen
        // record.
        return read && word != 0xBAD ? vyr::io::RecordResult::Read : vyr::io::RecordResult::Failed;
    }
    bool SavePoolSection(vyr::io::Writer& writer, SavedPositions& positions) override {
        // The positions are noted around the one record written here: tag, size and one word put
        // the textures 12 bytes after the geometry.
        positions.geometry = writer.Position();
        writer.Write(int32_t{7});
        writer.Write(int32_t{4});
        writer.Write(uint32_t{1});
        positions.textures = writer.Position();
        return writer.Ok();
    }

private:
    std::vector<std::string>& m_Journal;
    vyr::SkippedSections m_Skipped;
};

TEST_F(SceneFileTest, PoolRecordsGoToThePoolsInTheirForm) {
    std::vector<std::string> journal;
    m_Context->SetSceneSections(std::make_unique<RecordingSections>(journal));
    ByteBuilder root;
    // The smallest possible root: type word, ID 1 and two empty lists. The variants below are
    // copies of it.
    root.I32(0).I32(2).I32(4).U32(1).I32(0).I32(0).I32(0).I32(0);

    ByteBuilder tagged = root;
    tagged.I32(42).I32(4).U32(3).I32(77).I32(0).I32(7).I32(4).U32(1).I32(9).I32(4).U32(2);
    tagged.I32(0).I32(0);
    ASSERT_TRUE(Load(SceneFile(tagged)));
    // The records arrive in file order after the reset. Tag 77 is not a pool's and is not handed
    // over.
    EXPECT_EQ(journal, (std::vector<std::string>{"reset", "42:3", "7:1", "9:2"}));

    // Up to 0x00090021: one geometry and one texture record, whatever their heads say.
    journal.clear();
    ByteBuilder fixed = root;
    fixed.I32(99).I32(4).U32(5).I32(99).I32(4).U32(6);
    ASSERT_TRUE(Load(SceneFile(fixed, vyr::kVersionOfFixedPools)));
    // In this form the place decides: both heads say 99, yet the records are passed on as 7 and 9.
    // No end record follows them.
    EXPECT_EQ(journal, (std::vector<std::string>{"reset", "7:5", "9:6"}));

    // A pool that fails ends the load, and the scene is emptied again.
    journal.clear();
    ByteBuilder failing = root;
    failing.I32(7).I32(4).U32(0xBAD).I32(0).I32(0);
    EXPECT_FALSE(Load(SceneFile(failing)));
    // 0xBAD is 2989 in decimal. The second reset is the cleaning up after the failure.
    EXPECT_EQ(journal, (std::vector<std::string>{"reset", "7:2989", "reset"}));

    // The saver's records and offsets.
    const Bytes saved = Save();
    vyr::VYR_FILE_HEADER header;
    std::memcpy(&header, saved.data(), sizeof header);
    EXPECT_EQ(header.dwTexOffset - header.dwGeomOffset, 12U);
    int32_t geometryTag = 0;
    // The offset starts at the end of the header, so 560 is added to find the tag in the file.
    std::memcpy(&geometryTag, saved.data() + 560 + header.dwGeomOffset, 4);
    EXPECT_EQ(geometryTag, 7);
}

}  // namespace
}  // namespace test
