/*
 * Exercises a particle node built on the mesh: how its constructors and SetProperty fill the
 * particle list, how Update moves the particles on, and how the list is saved, loaded and cloned.
 * Update measures processor time, so the stepping test has to burn it and cannot just wait.
 * Loading marks the node as holding geometry without taking a reference, so tests clear
 * m_bGeomRegistered on loaded nodes before these are destroyed. Cloning with geometry does take a
 * reference, and the last test counts it.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/vyr/types/entire_data.h"
#include "tests/vyr/types/mesh_fixture.h"
#include "vyr/context/context.h"
#include "vyr/types/smoke.h"

namespace test {
namespace {

using vyr::CVYRNode;
using vyr::CVYRSmoke;
using vyr::D3DXVECTOR3;
using vyr::smoke_frame;

using SmokeTest = MeshTest;

// The fields get distinct values so that a shifted or swapped one shows in the stored bytes.
// Reserved data is filled as well, since it must survive a save and a load.
smoke_frame Particle(float phase) {
    smoke_frame frame;
    frame.Offset = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    frame.Jitter = D3DXVECTOR3(-1.0f, 0.5f, 0.25f);
    frame.Size = 4.0f;
    frame.Phase = phase;
    frame.Reserved[3] = 9.0f;
    return frame;
}

// Burns processor time: the smoke's clock is the process's.
void SpendProcessorTime(double milliseconds) {
    const std::clock_t start = std::clock();
    // Volatile keeps the compiler from removing the loop body as work without effect.
    volatile double sink = 0.0;
    while (static_cast<double>(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC < milliseconds) {
        sink = sink + 1.0;
    }
}

TEST_F(SmokeTest, TheDataConstructorSpreadsItsParticles) {
    CVYRSmoke smoke(10.0f, 0xFF123456U);
    EXPECT_EQ(smoke.GetNodeType(), vyr::NodeType::Smoke);
    EXPECT_TRUE(smoke.m_bLeaf);
    EXPECT_TRUE(smoke.m_bBillboard);
    EXPECT_TRUE(smoke.m_bBlend);
    EXPECT_TRUE(smoke.m_bAlphaTest);
    EXPECT_FALSE(smoke.m_bGeomRegistered);
    // The top byte of the colour is dropped: 0xFF123456 is kept as 0x00123456.
    EXPECT_EQ(smoke.m_SmokeColor, 0x00123456U);
    // The upward speed is 0.4 of the size: 10 gives 4, and the size of 4 in the next test gives
    // 1.6.
    EXPECT_FLOAT_EQ(smoke.m_Direction.y, 4.0f);
    EXPECT_FLOAT_EQ(smoke.m_fInterval, 25.0f);
    EXPECT_FLOAT_EQ(smoke.m_fStartSize, 0.01f);
    EXPECT_FLOAT_EQ(smoke.m_fGrowRate, 1.0f);
    ASSERT_EQ(smoke.m_FrameCount, 30);
    ASSERT_EQ(smoke.m_Frames.size(), 30U);
    for (size_t k = 0; k < smoke.m_Frames.size(); ++k) {
        const smoke_frame& frame = smoke.m_Frames[k];
        // Phases are spread evenly over one life, k / 30, so particle 15 starts at 0.5 and the
        // particles do not rise in one burst.
        EXPECT_FLOAT_EQ(frame.Phase, static_cast<float>(k) / 30.0f);
        // The jitter is checked by range, not by value: x goes to both sides, while y and z never
        // go below 0.
        EXPECT_GT(frame.Jitter.x, -2.5f);
        EXPECT_LT(frame.Jitter.x, 2.5f);
        EXPECT_GE(frame.Jitter.y, 0.0f);
        EXPECT_LT(frame.Jitter.y, 1.5f);
        EXPECT_GE(frame.Jitter.z, 0.0f);
        EXPECT_LT(frame.Jitter.z, 1.5f);
    }
    // A second call replaces the list; a count of 0 empties it.
    ASSERT_TRUE(smoke.SetProperty(1.0f, 0.0f, 0.0f, 4, 10.0f));
    EXPECT_EQ(smoke.m_Frames.size(), 4U);
    ASSERT_TRUE(smoke.SetProperty(1.0f, 0.0f, 0.0f, 0, 10.0f));
    EXPECT_TRUE(smoke.m_Frames.empty());
    EXPECT_EQ(smoke.m_FrameCount, 0);
}

TEST_F(SmokeTest, TheTextureConstructorRegistersItsImage) {
    const std::string path = (m_Folder / "puff.tga").string();
    const std::vector<uint8_t> image = FlatTga(10, 20, 30);
    {
        // The inner block closes the stream, so the whole image is in the file before the
        // constructor reads it.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(image.data()),
                  static_cast<std::streamsize>(image.size()));
    }
    CVYRSmoke smoke(4.0f, path);
    EXPECT_TRUE(smoke.HasTexture());
    // m_TexName keeps the full path, folder included.
    EXPECT_EQ(smoke.m_TexName, path);
    EXPECT_EQ(smoke.m_Frames.size(), 30U);
    EXPECT_FLOAT_EQ(smoke.m_Direction.y, 1.6f);
    EXPECT_EQ(m_Textures.Size(), 1U);

    // A missing image does not stop the construction; the smoke is left without a texture and
    // without a name.
    CVYRSmoke missing(4.0f, (m_Folder / "none.tga").string());
    EXPECT_FALSE(missing.HasTexture());
    EXPECT_TRUE(missing.m_TexName.empty());
}

TEST_F(SmokeTest, ParticlesStepOnlyAfterTheirInterval) {
    CVYRSmoke smoke(10.0f, 0xFFFFFFFFU);
    // Two particles, with 5 milliseconds between steps.
    ASSERT_TRUE(smoke.SetProperty(0.0f, 4.0f, 0.0f, 2, 5.0f));
    // One step adds 0.003, so 0.999 would become 1.002 and pass the end of the particle's life.
    smoke.m_Frames[1].Phase = 0.999f;
    // A box 16 high below its first corner: the step's scale is 2.
    smoke.m_BoundBox.m_Corner[0].y = 16.0f;
    smoke.m_BoundBox.m_Corner[6].y = 0.0f;
    smoke.Update();  // starts the clock
    EXPECT_FLOAT_EQ(smoke.m_Frames[0].Phase, 0.0f);
    smoke.Update();  // within the interval
    EXPECT_FLOAT_EQ(smoke.m_Frames[0].Phase, 0.0f);
    // Well beyond the 5 millisecond interval, so the next Update must step.
    SpendProcessorTime(20.0);
    smoke.Update();
    const smoke_frame& first = smoke.m_Frames[0];
    // One Update makes one step of 0.003, even though several intervals have gone by.
    EXPECT_FLOAT_EQ(first.Phase, 0.003f);
    // Position follows from the phase instead of adding up. With a jitter of 0 the height would be
    // 4 x 0.003 x 2 = 0.024.
    EXPECT_FLOAT_EQ(first.Offset.y, (4.0f + first.Jitter.y) * 0.003f * 2.0f);
    // The size is the start size, reduced by the jitter, plus the growth so far. With a jitter of
    // 0 it would be (0.01 + 0.003) x 2 = 0.026.
    EXPECT_FLOAT_EQ(first.Size, (0.01f * (1.0f - first.Jitter.y) + 0.003f) * 2.0f);
    // Past the end of its life a particle starts again at 0, not at the excess.
    EXPECT_FLOAT_EQ(smoke.m_Frames[1].Phase, 0.0f);
}

TEST_F(SmokeTest, RecordListAsStoredWithTheCountBoundedByTheRecord) {
    CVYRSmoke smoke;
    smoke.m_Direction = D3DXVECTOR3(1.0f, 2.0f, 3.0f);
    smoke.m_fInterval = 7.0f;
    // The list is filled directly and m_FrameCount is left alone, yet record 6 below is expected
    // to hold 2.
    smoke.m_Frames = {Particle(0.25f), Particle(0.75f)};
    smoke.m_SmokeColor = 0x00ABCDEF;
    // Record 8 holds the particles as one block of raw structs, so their layout is part of the
    // stored format. Number 9, the texture flag used in the damaged list below, does not appear
    // for a smoke without a texture.
    const auto stored = ListBytes()
                            .Record(1, 1.0f)
                            .Record(2, 2.0f)
                            .Record(3, 3.0f)
                            .Record(4, 0.01f)
                            .Record(5, 1.0f)
                            .Record(6, int32_t{2})
                            .Record(7, 7.0f)
                            .Record(8, std::array<smoke_frame, 2>{Particle(0.25f), Particle(0.75f)})
                            .Record(10, 0x00ABCDEFU)
                            .End();
    EXPECT_EQ(SaveOwnList(smoke), stored.Bytes());

    CVYRSmoke loaded;
    ASSERT_TRUE(LoadOwnList(loaded, stored.Bytes()));
    ASSERT_EQ(loaded.m_Frames.size(), 2U);
    EXPECT_FLOAT_EQ(loaded.m_Frames[1].Phase, 0.75f);
    EXPECT_FLOAT_EQ(loaded.m_Frames[1].Reserved[3], 9.0f);
    EXPECT_EQ(loaded.m_SmokeColor, 0x00ABCDEFU);
    // Even without a mesh record naming geometry, a loaded smoke counts as holding it.
    EXPECT_TRUE(loaded.m_bGeomRegistered);
    // No reference was taken by the load, so the flag is cleared to keep the destructor from
    // giving one back.
    loaded.m_bGeomRegistered = false;

    // A count beyond the record reads what the record holds; the next record is read as such.
    const auto damaged = ListBytes()
                             .Record(6, int32_t{1000})
                             .Record(8, Particle(0.5f))
                             .Byte(9, 1)
                             .Record(10, 0x00112233U)
                             .End();
    CVYRSmoke bounded;
    ASSERT_TRUE(LoadOwnList(bounded, damaged.Bytes()));
    ASSERT_EQ(bounded.m_Frames.size(), 1U);
    // The count is brought down from 1000 to the one particle found, so it agrees with the list
    // again.
    EXPECT_EQ(bounded.m_FrameCount, 1);
    EXPECT_TRUE(bounded.m_bHasTexture);
    // The right colour shows that reading went on at the start of the next record and did not run
    // past the particles.
    EXPECT_EQ(bounded.m_SmokeColor, 0x00112233U);
    bounded.m_bHasTexture = false;
    bounded.m_bGeomRegistered = false;
    // A cut list fails.
    const std::vector<uint8_t> cut(stored.Bytes().begin(), stored.Bytes().end() - 20);
    CVYRSmoke broken;
    EXPECT_FALSE(LoadOwnList(broken, cut));
    // Cleared after a failed load too, because the flag may have been set before the list broke
    // off.
    broken.m_bGeomRegistered = false;
}

TEST_F(SmokeTest, EntireDataRoundTripsAndACopyTakesTheParticlesAndTheMesh) {
    auto* smoke = new CVYRSmoke(2.0f, 0xFF00FF00U);  // NOLINT: handed to the root
    ASSERT_TRUE(Context().AddChild(smoke));
    std::unique_ptr<vyr::CVYRShape> square = NewSquare();
    smoke->m_GeomID = square->m_GeomID;
    // ID, reference and flag belong together: a flag set without AddRef would give back a
    // reference that the square still relies on.
    ASSERT_TRUE(m_Geometry.AddRef(smoke->m_GeomID));
    smoke->m_bGeomRegistered = true;

    // Puts the node in the state a load leaves behind; otherwise the second save could differ from
    // the first for reasons unrelated to the stored data.
    MarkAsLoaded(*smoke);
    smoke->m_bLightEffect = false;  // a loaded billboard is never lit
    const std::vector<uint8_t> first = SaveEntire(*smoke);
    CVYRSmoke again;
    ASSERT_TRUE(LoadEntire(again, first));
    EXPECT_EQ(again.m_Frames.size(), 30U);
    EXPECT_EQ(again.m_GeomID, smoke->m_GeomID);
    const std::vector<uint8_t> second = SaveEntire(again);
    // Saving, loading and saving again must give identical bytes, which also covers fields that
    // are not compared one by one.
    EXPECT_EQ(second, first) << FirstDifference(second, first);
    again.m_bGeomRegistered = false;  // the load named the unit without a reference

    const std::unique_ptr<CVYRNode> node(smoke->Clone(true));
    auto* copy = dynamic_cast<CVYRSmoke*>(node.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_Frames.size(), 30U);
    EXPECT_FLOAT_EQ(copy->m_Frames[3].Jitter.x, smoke->m_Frames[3].Jitter.x);
    EXPECT_EQ(copy->m_SmokeColor, 0x0000FF00U);
    EXPECT_FLOAT_EQ(copy->m_fSize, 2.0f);
    EXPECT_TRUE(copy->m_bGeomRegistered);
    EXPECT_EQ(copy->m_GeomID, smoke->m_GeomID);
    EXPECT_EQ(Unit(smoke->m_GeomID)->RefCount, 3);  // the square, the smoke and its copy
    // Cloning without geometry must not carry the flag over, or the copy would give back a
    // reference it never took.
    const std::unique_ptr<CVYRNode> bare(smoke->Clone(false));
    EXPECT_FALSE(dynamic_cast<CVYRSmoke&>(*bare).m_bGeomRegistered);
}

}  // namespace
}  // namespace test
