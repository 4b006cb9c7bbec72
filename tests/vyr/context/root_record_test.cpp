/*
 * Checks the root's own record list as a byte format, apart from the rest of a scene file. A
 * record is a tag, a size and a payload, and a pair of zeros ends the list. The tests save one
 * context and load the bytes into another, or build the bytes by hand to cover older value scales,
 * sections whose size field says 0, and damaged input. The fixture's Save and Load carry the bytes
 * both ways.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/vyr/context/byte_builder.h"
#include "tests/vyr/node/scene_fixture.h"
#include "vyr/context/context.h"
#include "vyr/context/sound.h"
#include "vyr/io/reader.h"
#include "vyr/io/writer.h"
#include "vyr/math/matrix_functions.h"

namespace test {
namespace {

using vyr::CVYR;
using Bytes = std::vector<uint8_t>;

class RootRecordTest : public SceneTest {
protected:
    // The root record alone.
    static Bytes Save(CVYR& context) {
        Bytes bytes;
        vyr::io::Writer writer(bytes);
        EXPECT_TRUE(context.SaveLocalData(writer));
        return bytes;
    }
    static bool Load(CVYR& context, const Bytes& bytes) {
        vyr::io::Reader reader(bytes);
        // Remaining is asked after the load has run, so a list that ends too early fails here even
        // when the loader itself reports success.
        return context.LoadLocalData(reader) && reader.Remaining() == 0;
    }
};

TEST_F(RootRecordTest, ASavedRootComesBackWithTheStackFoldedIn) {
    CVYR& saved = Context();
    saved.m_bClipPlane = 1;
    saved.m_WorldClipPlane = {1.0f, 0.0f, 0.0f, -2.0f};
    saved.m_NextGeomID = 17;
    saved.m_NextTexID = 5;
    saved.m_CameraMat._42 = 9.0f;
    saved.m_ViewMat._11 = -1.0f;
    saved.m_Ambient = {0.1f, 0.2f, 0.3f, 1.0f};
    saved.m_MaxShapeActiveLights = 6;
    saved.m_MaxReflectionLoopCount = 3;
    saved.m_RootParam19 = 0xCAFEF00D;
    saved.m_RootColor21 = {0.5f, 0.5f, 0.25f, 1.0f};
    saved.m_RootParam54 = -4;
    saved.m_RootParam31 = 31;
    saved.m_pBkSound = std::make_unique<vyr::SOUND_DESC>();
    saved.m_pBkSound->FileName = "wind.mp3";
    saved.m_pBkSound->Direction = 2;
    saved.m_pBkSound->bLoop = 1;
    vyr::D3DXMATRIX moved;
    vyr::D3DXMatrixTranslation(&moved, 1.0f, 2.0f, 3.0f);
    saved.m_MatrixStack.LoadMatrix(moved);
    const Bytes bytes = Save(saved);

    CVYR loaded;
    ASSERT_TRUE(Load(loaded, bytes));
    EXPECT_EQ(loaded.m_bClipPlane, 1);
    EXPECT_EQ(loaded.m_WorldClipPlane.d, -2.0f);
    EXPECT_EQ(loaded.m_NextGeomID, 17);
    EXPECT_EQ(loaded.m_NextTexID, 5);
    EXPECT_EQ(loaded.m_CameraMat._42, 9.0f);
    EXPECT_EQ(loaded.m_ViewMat._11, -1.0f);
    EXPECT_EQ(loaded.m_Ambient.b, 0.3f);
    EXPECT_EQ(loaded.m_MaxShapeActiveLights, 6);
    EXPECT_EQ(loaded.m_MaxReflectionLoopCount, 3);
    EXPECT_EQ(loaded.m_RootParam19, 0xCAFEF00DU);
    EXPECT_EQ(loaded.m_RootColor21.b, 0.25f);
    EXPECT_EQ(loaded.m_RootParam54, -4);
    EXPECT_EQ(loaded.m_RootParam31, 31U);
    // This field was not set above, so its default has to survive the trip. EffectID below is the
    // same case.
    EXPECT_EQ(loaded.m_RootParam32, -5e-7f);
    ASSERT_NE(loaded.m_pBkSound, nullptr);
    EXPECT_EQ(loaded.m_pBkSound->FileName, "wind.mp3");
    EXPECT_EQ(loaded.m_pBkSound->Direction, 2);
    EXPECT_EQ(loaded.m_pBkSound->bLoop, 1);
    EXPECT_EQ(loaded.m_pBkSound->EffectID, 0xFFFFFFFFU);
    // The saved stack top, a move by (1, 2, 3), comes back as the local matrix, while the loaded
    // stack starts at the identity. Hence 2 in one and 0 in the other.
    EXPECT_EQ(loaded.m_LocalMatrix._42, 2.0f);
    EXPECT_EQ(loaded.m_MatrixStack.GetTop()._42, 0.0f);
    // The stack top is now the identity: the same bytes but for that record.
    loaded.m_MatrixStack.LoadMatrix(moved);
    // The loaded local matrix holds the move as well, yet the bytes match: the record takes the
    // stack top as it is. A product of the two would have moved y by 2 + 2 = 4.
    EXPECT_EQ(Save(loaded), bytes);
    // A second context was built here, so the fixture's own is made the current one again before
    // the test ends.
    Context().MakeCurrent();
}

TEST_F(RootRecordTest, OlderRecordsAreConverted) {
    const auto load = [this](const ByteBuilder& records) {
        // Copied because appending the end record changes the builder.
        ByteBuilder bytes = records;
        bytes.I32(0).I32(0);
        EXPECT_TRUE(Load(Context(), bytes.Bytes()));
    };
    load(ByteBuilder().I32(45).I32(4).F32(0.123f).I32(51).I32(4).F32(0.85f).I32(52).I32(4).F32(
        1.0f));
    // The old fraction is scaled by 100 and made whole: 0.123 gives 12. Records 51 and 52 are
    // converted although no switch (record 50) is present.
    EXPECT_EQ(Context().m_RootParam55, 12.0f);
    EXPECT_EQ(Context().m_RootParam53, 50);
    EXPECT_EQ(Context().m_RootParam54, 0);
    // A conversion switch other than 1 zeroes them.
    load(ByteBuilder().I32(50).I32(1).U8(0).I32(51).I32(4).F32(0.85f).I32(52).I32(4).F32(0.5f));
    EXPECT_EQ(Context().m_RootParam53, 0);
    EXPECT_EQ(Context().m_RootParam54, 0);
    load(ByteBuilder().I32(50).I32(1).U8(2).I32(51).I32(4).F32(0.85f));
    EXPECT_EQ(Context().m_RootParam53, 0);
    load(ByteBuilder().I32(52).I32(4).F32(0.5f).I32(46).I32(4).F32(0.5f));
    // The switch of the load before does not carry over: without a record 50 the value is
    // converted again. 37.5 + 0.5 is 38, and 100 - 38 gives 62.
    EXPECT_EQ(Context().m_RootParam54, 62);  // 100 - trunc(37.5 + 0.5)
    EXPECT_EQ(Context().m_RootParam56, 50.0f);
    // The bump switch is written only.
    Context().m_bBumpEffect = false;
    // The field starts as false, so a load that took the 1 from either record would show.
    load(ByteBuilder().I32(17).I32(1).U8(1).I32(43).I32(1).U8(1));
    EXPECT_FALSE(Context().m_bBumpEffect);
}

TEST_F(RootRecordTest, SectionsAreReadByTheirOwnLayout) {
    // The height-map section carries 0 in its size field; the old height-map records are read
    // by their layout and dropped, as there are no height maps to receive them.
    ByteBuilder bytes;
    // A reader that trusted the size of 0 would go on at the payload and take its words 1 and 0
    // for the head of a record with tag 1.
    bytes.I32(39).I32(0).U32(1).U32(0);
    bytes.I32(22).I32(0).U32(2).U32(5).U32(6);
    bytes.I32(27).I32(0).F32(1.0f).F32(2.0f).F32(3.0f);
    bytes.I32(28).I32(8).U32(1).F32(4.0f);
    bytes.I32(88).I32(2).U16(0);
    bytes.I32(40).I32(0);
    // Tag 22 once more, this time with a true size: a count and one ID make 8 bytes. Both forms
    // have to be accepted.
    bytes.I32(22).I32(8).U32(1).U32(9);
    bytes.I32(30).I32(0).F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f);
    bytes.I32(41).I32(6).Zeros(6);
    bytes.I32(8).I32(0).I32(44);  // read by its own size
    bytes.I32(0).I32(0);
    ASSERT_TRUE(Load(Context(), bytes.Bytes()));
    // The 44 stands last before the end, so it arrives only if the records ahead of it were
    // consumed to the exact byte.
    EXPECT_EQ(Context().m_NextGeomID, 44);

    // A cut section, a cut sound or a count beyond the end fails.
    for (const Bytes& damaged :
         {ByteBuilder().I32(39).I32(0).U32(1).U32(0).I32(23).I32(4).Bytes(),
          ByteBuilder().I32(39).I32(0).U32(1000).I32(0).I32(0).Bytes(),
          ByteBuilder().I32(57).I32(0).U16(50).Text("a").I32(0).I32(0).Bytes(),
          ByteBuilder().I32(28).I32(0).U32(0x40000000).I32(0).I32(0).Bytes()}) {
        // The last case has a count of 0x40000000. At 4 bytes each that is 2^32, which wraps to 0
        // in 32 bits, so a length check done in 32 bits would let it pass.
        EXPECT_FALSE(Load(Context(), damaged));
    }
}

TEST_F(RootRecordTest, AReplacingLoadDropsTheBackgroundSound) {
    Context().m_pBkSound = std::make_unique<vyr::SOUND_DESC>();
    // An end record alone is a complete list. What it doesn't mention is not kept from before: the
    // sound goes.
    ASSERT_TRUE(Load(Context(), ByteBuilder().I32(0).I32(0).Bytes()));
    EXPECT_EQ(Context().m_pBkSound, nullptr);
    // No sound, no record 57.
    const Bytes bytes = Save(Context());
    for (size_t at = 0; at + 8 <= bytes.size();) {
        int32_t head[2];
        // Copied out because some payloads are a single byte long, so a head can start at an
        // address that is not aligned for int32_t.
        std::memcpy(head, bytes.data() + at, sizeof head);
        EXPECT_NE(head[0], 57);
        if (head[0] == 0) break;
        // The height-map section's size field is 0; its payload is one count of 0.
        at += 8 + (head[0] == 39 ? 4 : static_cast<size_t>(head[1]));
    }
}

}  // namespace
}  // namespace test
