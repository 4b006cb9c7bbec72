/*
 * Image bytes become GL textures here in two ways: straight through the upload, and through the
 * pool, which also keeps the encoded image in a temporary file. The upload tests build a small
 * TGA, load it into a bare unit and compare drawn texels with the source pixels. The pool tests
 * feed sections or single images in, then check units, IDs, reference counts and the bytes on
 * disk. Saving and reloading go back to that file, so it has to outlive the load that filled it,
 * and removing it makes both fail.
 */
#include "vyr/context/texture_pool.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/context/texture_fixture.h"
#include "vyr/context/texture_upload.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"

namespace test {
namespace {

using vyr::TEX_UNIT;
using vyr::TexFileType;

// FileType has to be set before an upload, because it picks the decoder; the bytes themselves are
// not probed for their format.
TEX_UNIT UnitOfType(TexFileType type) {
    TEX_UNIT unit;
    unit.FileType = type;
    return unit;
}

bool Upload(const std::vector<uint8_t>& bytes, TEX_UNIT& unit, const vyr::TexPixelProgram& p) {
    return vyr::LoadTextureFromMem(bytes.data(), static_cast<int32_t>(bytes.size()), unit, p);
}

using UploadTest = TextureTest;

// Sampling a luminance and alpha texture spreads the grey over red, green and blue, so the pair
// (110, 0) reads back as (110, 110, 110, 0). Four different pairs also show up a swapped row or
// column: MakeTga stores the rows bottom-up, while Texel counts from the top.
TEST_F(UploadTest, GreyWithAlphaIsUploadedAsLuminanceAndAlpha) {
    ASSERT_TRUE(m_Gl.IsValid());
    // 2 x 2: grey and alpha per texel, rows of 4 bytes.
    const std::vector<uint8_t> pixels = {10, 200, 60, 255, 110, 0, 250, 128};
    TEX_UNIT unit = UnitOfType(TexFileType::Tga);
    ASSERT_TRUE(Upload(MakeTga(2, 2, 2, pixels), unit, m_TexPixel));
    ASSERT_NE(unit.GLTex, 0u);
    EXPECT_EQ(Texel(unit.GLTex, 0, 0, 2, 2), Rgba(10, 10, 10, 200));
    EXPECT_EQ(Texel(unit.GLTex, 1, 0, 2, 2), Rgba(60, 60, 60, 255));
    EXPECT_EQ(Texel(unit.GLTex, 0, 1, 2, 2), Rgba(110, 110, 110, 0));
    EXPECT_EQ(Texel(unit.GLTex, 1, 1, 2, 2), Rgba(250, 250, 250, 128));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glDeleteTextures(1, &unit.GLTex);
}

// With GL's default unpack alignment of 4, the second row of a tightly packed buffer would be
// taken from byte 8 instead of byte 6, and the blue at (0, 1) would come out wrong.
TEST_F(UploadTest, RowsThatEndOffAFourByteBoundaryArriveWhole) {
    // 2 x 2 RGB: rows of 6 bytes.
    const std::vector<uint8_t> pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0};
    TEX_UNIT unit = UnitOfType(TexFileType::Tga);
    ASSERT_TRUE(Upload(MakeTga(2, 2, 3, pixels), unit, m_TexPixel));
    EXPECT_EQ(Texel(unit.GLTex, 0, 0, 2, 2), Rgba(255, 0, 0));
    EXPECT_EQ(Texel(unit.GLTex, 1, 0, 2, 2), Rgba(0, 255, 0));
    EXPECT_EQ(Texel(unit.GLTex, 0, 1, 2, 2), Rgba(0, 0, 255));
    EXPECT_EQ(Texel(unit.GLTex, 1, 1, 2, 2), Rgba(255, 255, 0));
    glDeleteTextures(1, &unit.GLTex);
}

TEST_F(UploadTest, LargeOrUnevenImagesGoThroughTheResizingUpload) {
    struct Case {
        int width;
        int height;
    };
    // Two sizes are powers of two and 300 x 200 is not, so both kinds of size are covered.
    for (const Case c : {Case{256, 128}, Case{512, 512}, Case{300, 200}}) {
        TEX_UNIT unit = UnitOfType(TexFileType::Tga);
        ASSERT_TRUE(Upload(MakeFlatTga(c.width, c.height, {20, 140, 230}), unit, m_TexPixel));
        ASSERT_NE(unit.GLTex, 0u) << c.width;
        // Passing 1 x 1 as the size makes Texel look at the middle of the frame. In a flat image
        // that colour holds whatever size the texture ended up with.
        EXPECT_EQ(Texel(unit.GLTex, 0, 0, 1, 1), Rgba(20, 140, 230)) << c.width;
        glDeleteTextures(1, &unit.GLTex);
    }
}

// Equal heights have no slope, so the normal is (0, 0, 1). Packed as n * 0.5 + 0.5 that is 127.5,
// 127.5 and 255 in bytes, read back as (128, 128, 255).
TEST_F(UploadTest, AHeightImageBecomesItsNormalMap) {
    TEX_UNIT unit = UnitOfType(TexFileType::Tga);
    unit.bNormalMap = 1;
    unit.NormalMapScale = 4.0f;
    ASSERT_TRUE(Upload(MakeFlatTga(4, 4, {90, 90, 90}), unit, m_TexPixel));
    EXPECT_EQ(Texel(unit.GLTex, 1, 1, 4, 4), Rgba(128, 128, 255));
    glDeleteTextures(1, &unit.GLTex);
}

TEST_F(UploadTest, ReleasingAUnitDeletesItsTextureAndForgetsTheName) {
    ASSERT_TRUE(m_Gl.IsValid());
    TEX_UNIT unit = UnitOfType(TexFileType::Tga);
    glGenTextures(1, &unit.GLTex);
    // glGenTextures only reserves a name; glIsTexture answers true once the name has been bound.
    glBindTexture(GL_TEXTURE_2D, unit.GLTex);
    // Kept apart because the release sets the field in the unit to 0.
    const GLuint name = unit.GLTex;
    ASSERT_TRUE(glIsTexture(name) == GL_TRUE);

    EXPECT_TRUE(vyr::VYR_ReleaseTextureData(unit));
    EXPECT_EQ(unit.GLTex, 0u);
    EXPECT_FALSE(glIsTexture(name) == GL_TRUE);
    // Only the texture goes; the description of the unit stays.
    EXPECT_EQ(unit.FileType, TexFileType::Tga);
    // Without a texture there is nothing to delete.
    EXPECT_TRUE(vyr::VYR_ReleaseTextureData(unit));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(UploadTest, RefusesTypesWithoutADecoderAndDamagedImages) {
    const std::vector<uint8_t> image = MakeFlatTga(2, 2, {1, 2, 3});
    struct Case {
        TexFileType type;
        const char* message;
    };
    for (const Case c : {Case{TexFileType::Unknown, "Not support UNKNOWN file format."},
                         Case{TexFileType::Dds, "Not support DDS file format for now."}}) {
        TEX_UNIT unit = UnitOfType(c.type);
        // The refusal is printed to stdout. Google Test allows one stdout capture at a time, so
        // GetCapturedStdout must end this one before the next round begins.
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Upload(image, unit, m_TexPixel));
        EXPECT_NE(testing::internal::GetCapturedStdout().find(c.message), std::string::npos);
        EXPECT_EQ(unit.GLTex, 0u);
    }
    // The bytes are a valid TGA, but the unit says PNG, and the PNG decoder has to turn them down.
    TEX_UNIT png = UnitOfType(TexFileType::Png);
    EXPECT_FALSE(Upload(image, png, m_TexPixel));
    TEX_UNIT cut = UnitOfType(TexFileType::Tga);
    // The image is 18 + 2 * 2 * 3 = 30 bytes long; with 29 the last pixel is incomplete.
    EXPECT_FALSE(Upload(std::vector<uint8_t>(image.begin(), image.end() - 1), cut, m_TexPixel));
    EXPECT_EQ(cut.GLTex, 0u);
}

using TexturePoolTest = TextureTest;

// A texture section with the given units: (ID, name, image).
struct StoredTexture {
    int32_t id;
    std::string name;
    std::vector<uint8_t> image;
};

// The reference count 3, the reserved word 0xABCD and the scale 2.5 are fixed here, and the load
// test looks for the same values. No file type is stored: the pool takes it from the extension of
// the name. The name length has 16 bits.
std::vector<uint8_t> TextureSection(const std::vector<StoredTexture>& textures) {
    ByteBuilder bytes;
    bytes.U32(static_cast<uint32_t>(textures.size()));
    for (const StoredTexture& t : textures) {
        bytes.I32(t.id).I32(3).U16(static_cast<uint16_t>(t.name.size())).Text(t.name);
        bytes.U32(0xABCD).U8(0).F32(2.5f).U32(static_cast<uint32_t>(t.image.size())).Raw(t.image);
    }
    return bytes.Bytes();
}

class TexturePoolSectionTest : public TextureTest {
protected:
    // A merging load takes its IDs from m_NextID and leaves the old and new ID of a unit in
    // m_Mapping. Both are members so that a test can set them before a load and look at them after
    // it.
    bool Load(const std::vector<uint8_t>& bytes, bool merge = false) {
        vyr::io::Reader reader(bytes);
        const vyr::PoolLoad load{
            .merge = merge, .nextID = m_NextID, .mapping = m_Mapping, .onEntryRead = {}};
        return m_Pool.Load(reader, load, m_TexPixel);
    }
    // Goes to the file by its path and not through the pool, so the tests compare what is really
    // on disk.
    std::vector<uint8_t> TempFileBytes() const {
        const std::string text = ReadFile(m_TempPath);
        return {text.begin(), text.end()};
    }

    int32_t m_NextID = 0;
    std::vector<vyr::ID_MAPPING> m_Mapping;
};

// The two words of the head must equal those the fixture hands to SetPath. They take 8 bytes, then
// every image follows behind its 32-bit size.
std::vector<uint8_t> TempFileOf(const std::vector<std::vector<uint8_t>>& images) {
    ByteBuilder bytes;
    bytes.U32(0x01000399).U32(0x0009002C);
    for (const auto& image : images) bytes.U32(static_cast<uint32_t>(image.size())).Raw(image);
    return bytes.Bytes();
}

TEST_F(TexturePoolSectionTest, LoadsTheSectionAndKeepsTheImagesInTheTemporaryFile) {
    const std::vector<uint8_t> red = MakeFlatTga(2, 2, {255, 0, 0});
    const std::vector<uint8_t> blue = MakeFlatTga(4, 2, {0, 0, 255});
    ASSERT_TRUE(Load(TextureSection({{5, "wall.tga", red}, {9, "sky.TGA", blue}})));
    ASSERT_EQ(m_Pool.Size(), 2u);
    // This refers to a unit of the pool, so it must not be used after the next replacing load
    // below.
    const TEX_UNIT& wall = *m_Pool.At(0);
    EXPECT_EQ(wall.ID, 5);
    EXPECT_EQ(wall.RefCount, 3);
    EXPECT_EQ(wall.FileName, "wall.tga");
    EXPECT_EQ(wall.FileType, TexFileType::Tga);
    EXPECT_EQ(wall.Reserved, 0xABCDu);
    EXPECT_FLOAT_EQ(wall.NormalMapScale, 2.5f);
    EXPECT_EQ(wall.TmpFileOffset, 8);
    // The record of the first image is 4 bytes of size and 30 of image, so the second starts at 8
    // + 4 + 30 = 42.
    EXPECT_EQ(m_Pool.At(1)->TmpFileOffset, static_cast<int32_t>(8 + 4 + red.size()));
    EXPECT_EQ(Texel(m_Pool.GetGLTex(1), 0, 0, 1, 1), Rgba(0, 0, 255));
    EXPECT_EQ(TempFileBytes(), TempFileOf({red, blue}));
    EXPECT_EQ(m_Pool.FindIdx(9), 1);
    EXPECT_EQ(m_Pool.FindIdx(std::string("sky.TGA")), 1);
    // The pool holds two units, so 4, 2 and -1 are out of range. The getters answer with an empty
    // name, -1 and 0 instead of failing.
    EXPECT_EQ(m_Pool.GetFileName(4), "");
    EXPECT_EQ(m_Pool.GetOffsetInTempFile(2), -1);
    EXPECT_EQ(m_Pool.GetGLTex(-1), 0u);

    // Another replacing load: only its images remain. A merge appends and renumbers.
    ASSERT_TRUE(Load(TextureSection({{0, "b.tga", blue}})));
    EXPECT_EQ(TempFileBytes(), TempFileOf({blue}));
    // The merged unit is stored with ID 0, which "b.tga" already has. It becomes 12, the counter
    // moves on to 13, and the pair (0, 12) lets references to the old ID be translated.
    m_NextID = 12;
    ASSERT_TRUE(Load(TextureSection({{0, "r.tga", red}}), true));
    EXPECT_EQ(TempFileBytes(), TempFileOf({blue, red}));
    ASSERT_EQ(m_Pool.Size(), 2u);
    EXPECT_EQ(m_Pool.GetID(1), 12);
    EXPECT_EQ(m_NextID, 13);
    ASSERT_EQ(m_Mapping.size(), 1u);
    EXPECT_EQ(m_Mapping[0].OldID, 0);
    EXPECT_EQ(m_Mapping[0].NewID, 12);
}

TEST_F(TexturePoolSectionTest, AnImageThatCannotBeLoadedEndsTheSection) {
    const std::vector<uint8_t> red = MakeFlatTga(2, 2, {255, 0, 0});
    // The extension alone makes the second unit fail, as its bytes are the same good TGA. The
    // first unit stays in the pool and the third is not reached, which leaves a size of 1.
    for (const char* name : {"old.dds", "anim.gif"}) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Load(TextureSection({{1, "ok.tga", red}, {2, name, red}, {3, "c.tga", red}})));
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(m_Pool.Size(), 1u) << name;
    }
    // Cut anywhere: false.
    const std::vector<uint8_t> whole = TextureSection({{1, "ok.tga", red}});
    // The section is 63 bytes long, so lengths 0 to 62 cut it in the count, in every field of the
    // unit and in the image.
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(
            Load(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(length))))
            << length;
    }
    // A name of 4095 bytes is read whole.
    const std::string longName = std::string(4091, 'n') + ".tga";
    ASSERT_TRUE(Load(TextureSection({{1, longName, red}})));
    EXPECT_EQ(m_Pool.GetFileName(0), longName);
}

TEST_F(TexturePoolSectionTest, SavesTheReferencedUnitsWithTheirStoredImages) {
    const std::vector<uint8_t> red = MakeFlatTga(2, 2, {255, 0, 0});
    const std::vector<uint8_t> blue = MakeFlatTga(4, 2, {0, 0, 255});
    ASSERT_TRUE(Load(TextureSection({{5, "wall.tga", red}, {9, "sky.tga", blue}})));
    std::vector<uint8_t> saved;
    {
        vyr::io::Writer writer(saved);
        // One mark per unit, by index and not by ID: 0 leaves out "wall.tga" and 1 keeps
        // "sky.tga".
        const std::vector<uint8_t> marks = {0, 1};
        ASSERT_TRUE(m_Pool.Save(writer, marks));
    }
    // The count covers only the units written, here 1, while ID and reference count stay as
    // loaded, so the payload can be read by Load again.
    const std::vector<uint8_t> payload = TextureSection({{9, "sky.tga", blue}});
    ByteBuilder expected;
    expected.I32(9).I32(static_cast<int32_t>(payload.size())).Raw(payload);
    EXPECT_EQ(saved, expected.Bytes());

    // Without its temporary file nothing is written.
    std::remove(m_TempPath.c_str());
    std::vector<uint8_t> nothing;
    vyr::io::Writer writer(nothing);
    const std::vector<uint8_t> marks = {1, 1};
    EXPECT_FALSE(m_Pool.Save(writer, marks));
    // The failure shows before the first byte is written, so the output does not end in half a
    // section.
    EXPECT_TRUE(nothing.empty());
}

TEST_F(TexturePoolTest, RegistersImagesGivenAtRunTime) {
    const std::vector<uint8_t> green = MakeFlatTga(2, 2, {0, 255, 0});
    const std::string path =
        m_Folder.Write("maps/grass.tga", std::string(green.begin(), green.end())).string();
    int32_t nextID = 4;
    // An offset of -1 means that the image is read from the path. The result is the index in the
    // pool, 0, and not the ID, which is the old value of nextID, 4.
    EXPECT_EQ(m_Pool.Register(path, -1, nextID, m_TexPixel), 0);
    EXPECT_EQ(nextID, 5);
    const TEX_UNIT& unit = *m_Pool.At(0);
    EXPECT_EQ(unit.ID, 4);
    EXPECT_EQ(unit.RefCount, 1);
    // The folders of the path are dropped from the stored name.
    EXPECT_EQ(unit.FileName, "grass.tga");
    EXPECT_EQ(unit.TmpFileOffset, 8);
    EXPECT_EQ(Texel(unit.GLTex, 0, 0, 1, 1), Rgba(0, 255, 0));

    // From bytes, and again from the record the first left in the temporary file.
    EXPECT_EQ(m_Pool.Register("bytes.tga", green, nextID, m_TexPixel), 1);
    EXPECT_EQ(m_Pool.Register("copy.tga", 8, nextID, m_TexPixel), 2);
    EXPECT_EQ(nextID, 7);
    EXPECT_EQ(Texel(m_Pool.GetGLTex(2), 0, 0, 1, 1), Rgba(0, 255, 0));

    // What cannot be read or decoded adds nothing.
    EXPECT_EQ(m_Pool.Register("missing.tga", -1, nextID, m_TexPixel), -1);
    // On Linux a folder can be opened for reading, so a successful open does not prove that there
    // is an image.
    EXPECT_EQ(m_Pool.Register(m_Folder.Path().string(), -1, nextID, m_TexPixel), -1);
    EXPECT_EQ(m_Pool.Register("bad.tga", std::vector<uint8_t>{1, 2, 3}, nextID, m_TexPixel), -1);
    EXPECT_EQ(m_Pool.Register("past.tga", 100000, nextID, m_TexPixel), -1);
    EXPECT_EQ(nextID, 7);
    EXPECT_EQ(m_Pool.Size(), 3u);

    // References: the last one deletes the texture and moves the later units down.
    const GLuint first = m_Pool.GetGLTex(0);
    // The count goes from 1 to 2, back to 1 with the texture still alive, then to 0, where texture
    // and unit go. From then on ID 4 is unknown. Indices shift on removal, IDs do not: ID 6 moves
    // from index 2 to index 1.
    EXPECT_TRUE(m_Pool.AddRef(4));
    EXPECT_TRUE(m_Pool.Remove(4));
    EXPECT_TRUE(glIsTexture(first));
    EXPECT_TRUE(m_Pool.Remove(4));
    EXPECT_FALSE(glIsTexture(first));
    EXPECT_FALSE(m_Pool.Remove(4));
    EXPECT_FALSE(m_Pool.AddRef(4));
    EXPECT_EQ(m_Pool.GetID(0), 5);
    EXPECT_EQ(m_Pool.FindIdx(6), 1);
}

// The image is good and only storing it fails. A unit without a record could be neither saved nor
// reloaded, so it must not stay in the pool or use up an ID.
TEST_F(TexturePoolTest, AnImageThatCannotBeStoredIsNotRegistered) {
    // Every write to this device fails for want of space.
    m_Pool.TempFile().SetPath("/dev/full", 0x01000399, 0x0009002C);
    int32_t nextID = 0;
    EXPECT_EQ(m_Pool.Register("a.tga", MakeFlatTga(2, 2, {1, 2, 3}), nextID, m_TexPixel), -1);
    EXPECT_EQ(m_Pool.Size(), 0u);
    EXPECT_EQ(nextID, 0);
    EXPECT_TRUE(m_Log.Contains("insufficient disk space."));
}

TEST_F(TexturePoolTest, ReloadsEveryTextureFromTheTemporaryFileInANewContext) {
    const std::vector<uint8_t> red = MakeFlatTga(2, 2, {255, 0, 0});
    int32_t nextID = 0;
    ASSERT_EQ(m_Pool.Register("a.tga", red, nextID, m_TexPixel), 0);
    m_Gl.Lose();
    vyr::gl::QueryDeviceCaps();
    // The new program may get the same number as the lost one. The old handle has to let go of its
    // name before the assignment below, or it could delete an object of the new context.
    m_Program.Abandon();
    // The same bindings as in the fixture, since Texel passes its vertices at the fixed indices 0
    // and 3.
    const vyr::gl::AttribBinding attributes[] = {{vyr::VertexAttrib::Position, "position"},
                                                 {vyr::VertexAttrib::TexCoord0, "texcoord0"}};
    m_Program = vyr::gl::BuildProgram(
        "attribute vec3 position; attribute vec2 texcoord0; varying vec2 v;"
        "void main() { v = texcoord0; gl_Position = vec4(position, 1.0); }",
        "precision mediump float; uniform sampler2D base_tex; varying vec2 v;"
        "void main() { gl_FragColor = texture2D(base_tex, v); }",
        attributes);
    // m_TexPixel holds plain copies of the program name and the uniform location, so a new program
    // does not reach it by itself.
    m_TexPixel.program = m_Program.Get();
    m_TexPixel.baseTexLocation = glGetUniformLocation(m_Program.Get(), "base_tex");
    ASSERT_TRUE(m_Pool.Reload(m_TexPixel));
    EXPECT_EQ(Texel(m_Pool.GetGLTex(0), 0, 0, 1, 1), Rgba(255, 0, 0));
    EXPECT_TRUE(m_Log.Contains("ReloadTexture completed."));

    // Reload reads the file anew on every call, so an earlier success does not help once the file
    // is gone.
    std::remove(m_TempPath.c_str());
    EXPECT_FALSE(m_Pool.Reload(m_TexPixel));
    EXPECT_TRUE(m_Log.Contains("ReloadTexture: can't open temp file of texture!"));
}

}  // namespace
}  // namespace test
