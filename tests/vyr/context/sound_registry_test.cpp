/*
 * Drives RegisterSound, RemoveSound and PlaySoundEffect against a real SoundPool, while a
 * recording audio object keeps the resulting calls as text. Registering finds or adds the file's
 * pool entry, raises its count, fills in the sound's path, notes the node and preloads the file.
 * Removal takes these steps back one registration at a time, and playing uses the path that
 * registration set, so a sound is registered before it is played.
 */
#include "vyr/context/sound_registry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/recording_audio.h"
#include "tests/support/scratch_folder.h"

namespace {

// Registrations compare node pointers alone: these stand for two nodes and are never followed.
vyr::CVYRNode* FakeNode(int which) {
    // Static storage keeps the two addresses distinct and unchanged for the whole run; the index
    // must be 0 or 1.
    static char identities[2];
    return reinterpret_cast<vyr::CVYRNode*>(&identities[which]);  // NOLINT
}

using vyr::SOUND_DESC;
using vyr::SoundPool;
using Calls = std::vector<std::string>;

// The effect ID of a sound that has nothing playing: removal sets it, and a refused play leaves
// it.
constexpr uint32_t kNoEffect = 0xFFFFFFFF;

SOUND_DESC Sound(std::string name, bool loop = false) {
    SOUND_DESC sound;
    sound.FileName = std::move(name);
    sound.bLoop = loop ? 1 : 0;
    return sound;
}

class SoundRegistryTest : public ::testing::Test {
protected:
    // Several registrations may name the same node, so this counts them instead of looking for
    // one.
    int Registrations(const vyr::CVYRNode* node) {
        return static_cast<int>(
            std::count_if(m_Pool.Objects().begin(), m_Pool.Objects().end(),
                          [node](const vyr::SOUND_OBJ& object) { return object.pNode == node; }));
    }
    bool Register(SOUND_DESC& sound, vyr::CVYRNode* node) {
        return vyr::RegisterSound(m_Pool, sound, node);
    }
    bool Remove(SOUND_DESC& sound, vyr::CVYRNode* node) {
        return vyr::RemoveSound(m_Pool, sound, node);
    }

    test::CapturedLog m_Log;
    test::RecordingAudio m_Audio;
    test::ScratchFolder m_Folder;
    // Declared after the recorder and the folder, so the pool is destroyed before either of them.
    SoundPool m_Pool;
    vyr::CVYRNode* const m_NodeA = FakeNode(0);
    vyr::CVYRNode* const m_NodeB = FakeNode(1);
};

TEST_F(SoundRegistryTest, OneFileForTwoNodesIsCountedTwiceAndPlaysFromItsPoolPath) {
    const std::string copy = m_Folder.Write("t~vyr_ss1.wav", "RIFF").string();
    m_Pool.Files().push_back({"door.wav", copy, 0});  // as a scene file's sound section leaves it

    SOUND_DESC first = Sound("door.wav");
    SOUND_DESC second = Sound("door.wav");
    EXPECT_TRUE(Register(first, m_NodeA));
    EXPECT_TRUE(Register(second, m_NodeB));

    ASSERT_EQ(m_Pool.Files().size(), 1U);
    // The entry started at 0, so both counts come from the two registrations.
    EXPECT_EQ(m_Pool.Files()[0].RefCount, 2);
    EXPECT_EQ(first.Path, copy);
    EXPECT_EQ(second.Path, copy);
    EXPECT_EQ(Registrations(m_NodeA), 1);
    EXPECT_EQ(Registrations(m_NodeB), 1);
    // Each registration asks for a preload, even when the file was preloaded for another node.
    EXPECT_EQ(m_Audio.Calls(), (Calls{"preload " + copy, "preload " + copy}));
}

TEST_F(SoundRegistryTest, AnUnknownNameBecomesAnEntryOfItsOwnPlayedFromTheName) {
    const std::string name = m_Folder.Write("bell.mp3", "ID3").string();
    SOUND_DESC sound = Sound(name);
    EXPECT_TRUE(Register(sound, m_NodeA));
    EXPECT_EQ(sound.Path, name);
    ASSERT_EQ(m_Pool.Files().size(), 1U);
    EXPECT_EQ(m_Pool.Files()[0].FileName, name);
    // With no entry for the name, the name itself serves as the path.
    EXPECT_EQ(m_Pool.Files()[0].Path, name);
    EXPECT_EQ(m_Pool.Files()[0].RefCount, 1);
}

TEST_F(SoundRegistryTest, AnEmptyNameIsRefusedWithNothingRegistered) {
    SOUND_DESC sound = Sound("");
    // The refusal comes before the pool or the audio is touched, as the checks below show.
    EXPECT_FALSE(Register(sound, m_NodeA));
    EXPECT_TRUE(
        m_Log.Errors().find("VYR ErrMsg: CVYR->RegisterSound() => The file name is null!") !=
        std::string::npos);
    EXPECT_TRUE(m_Pool.Files().empty());
    EXPECT_EQ(Registrations(m_NodeA), 0);
    EXPECT_TRUE(m_Audio.Calls().empty());
}

TEST_F(SoundRegistryTest, RemovalTakesOneRegistrationOfTheNodeAtATime) {
    const std::string name = m_Folder.Write("a.wav", "RIFF").string();
    SOUND_DESC first = Sound(name);
    SOUND_DESC second = Sound(name);
    Register(first, m_NodeA);
    Register(second, m_NodeA);
    // Just the first sound is played, so it alone has an effect to stop when it is removed.
    vyr::PlaySoundEffect(first);
    m_Audio.Clear();

    // The file stays loaded while another registered sound uses it.
    EXPECT_TRUE(Remove(first, m_NodeA));
    EXPECT_EQ(first.EffectID, kNoEffect);
    EXPECT_EQ(Registrations(m_NodeA), 1);
    EXPECT_EQ(m_Pool.Files()[0].RefCount, 1);
    // The count went from 2 to 1, so the effect is stopped but the file is not unloaded.
    EXPECT_EQ(m_Audio.Calls(), (Calls{"stop 1"}));

    m_Audio.Clear();
    EXPECT_TRUE(Remove(second, m_NodeA));
    EXPECT_EQ(m_Pool.Files()[0].RefCount, 0);
    EXPECT_EQ(m_Pool.Files().size(), 1U);  // the entry stays at 0
    // The second sound was never played, so there is no stop; the count reaching 0 unloads the
    // file.
    EXPECT_EQ(m_Audio.Calls(), (Calls{"unload " + name}));

    // A node without registrations: nothing is touched.
    m_Audio.Clear();
    // The file still has an entry in the pool, but without a registration for the node the removal
    // returns false before it changes the count.
    EXPECT_FALSE(Remove(second, m_NodeA));
    EXPECT_FALSE(Remove(second, m_NodeB));
    EXPECT_EQ(m_Pool.Files()[0].RefCount, 0);
    EXPECT_TRUE(m_Audio.Calls().empty());
}

TEST_F(SoundRegistryTest, PlayingKeepsTheEffectIdAndLoopsWhenAsked) {
    const std::string name = m_Folder.Write("loop.wav", "RIFF").string();
    SOUND_DESC sound = Sound(name, true);
    Register(sound, m_NodeA);
    m_Audio.Clear();
    // 41 is the number the recorder hands out for the next play, which shows that the sound stores
    // the returned ID.
    m_Audio.SetNextEffect(41);
    vyr::PlaySoundEffect(sound);
    EXPECT_EQ(sound.EffectID, 41U);
    EXPECT_EQ(m_Audio.Calls(), (Calls{"play " + name + " loop=1 pitch=1 pan=0 gain=1 -> 41"}));
}

TEST_F(SoundRegistryTest, OnlyRegularFilesArePreloadedOrPlayed) {
    // Opening a pipe for reading blocks until a writer appears, so an attempt to open this one
    // would hang the test.
    const std::string fifo = (m_Folder / "pipe.wav").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folder = (m_Folder / "folder.wav").string();
    std::filesystem::create_directory(folder);
    // A pipe, a folder, an endless device and a missing path; three of them end in .wav, so the
    // extension does not decide.
    for (const std::string& name :
         {fifo, folder, std::string("/dev/zero"), (m_Folder / "missing.wav").string()}) {
        SCOPED_TRACE(name);
        m_Audio.Clear();
        SOUND_DESC sound = Sound(name);
        EXPECT_TRUE(Register(sound, m_NodeA));  // it is kept, never opened
        vyr::PlaySoundEffect(sound);
        EXPECT_EQ(sound.EffectID, kNoEffect);
        EXPECT_TRUE(m_Audio.Calls().empty());
        // The log is not cleared between passes, but the message holds the name, so each pass
        // looks for its own.
        EXPECT_TRUE(m_Log.Contains("Not a playable sound file. (" + name + ")"));
    }
}

TEST(SoundDescTest, EqualityLeavesOutTheEffectTheLoopingFlagAndTheReservedBytes) {
    SOUND_DESC base = Sound("a.wav");
    base.Path = "/t/a.wav";
    struct Case {
        const char* change;
        // Lambdas without captures convert to this plain function pointer, which lets the table
        // hold one change per case.
        void (*apply)(SOUND_DESC&);
        bool equal;
    };
    const Case cases[] = {
        {"effect", [](SOUND_DESC& s) { s.EffectID = 7; }, true},
        {"looping", [](SOUND_DESC& s) { s.bLooping = true; }, true},
        {"reserved", [](SOUND_DESC& s) { s.Reserved[3] = 9; }, true},
        {"name", [](SOUND_DESC& s) { s.FileName = "b.wav"; }, false},
        {"path", [](SOUND_DESC& s) { s.Path = "/u/a.wav"; }, false},
        {"played", [](SOUND_DESC& s) { s.bPlayed = true; }, false},
        {"direction", [](SOUND_DESC& s) { s.Direction = 1; }, false},
        {"loop", [](SOUND_DESC& s) { s.bLoop = true; }, false},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so the two sounds differ in a single field and the result
        // can be put down to it.
        SOUND_DESC other = base;
        c.apply(other);
        EXPECT_EQ(other == base, c.equal) << c.change;
    }
}

}  // namespace
