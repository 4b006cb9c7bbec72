/*
 * Checks the functions that edit an AnimationState's key list while keeping the sound pool in step
 * with it. Keys go in through PutKeyFrame, which registers their sounds for a node; erasing,
 * clearing, replacing or copying over them has to give those registrations back. The tests compare
 * key times with reference counts per file, registrations per node and the recorded audio calls. A
 * null pool is passed where the keys carry no sounds.
 */
#include "vyr/node/key_editing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/captured_log.h"
#include "tests/support/recording_audio.h"
#include "tests/support/scratch_folder.h"
#include "vyr/context/sound_registry.h"

namespace {

// Registrations compare node pointers alone: these stand for two nodes and are never followed.
vyr::CVYRNode* FakeNode(int which) {
    // Static storage keeps both addresses distinct and valid for the whole run, so which must be 0
    // or 1.
    static char identities[2];
    return reinterpret_cast<vyr::CVYRNode*>(&identities[which]);  // NOLINT
}

using vyr::AnimationState;
using vyr::CKeyFrame;

std::vector<int32_t> Times(const AnimationState& state) {
    std::vector<int32_t> times;
    for (const CKeyFrame& key : state.m_KeyFrames) times.push_back(key.m_Time);
    return times;
}

// Gives each test an empty animation, an empty pool and its own folder. Members are destroyed in
// reverse order, so the pool goes before the folder, the audio recorder and the log declared above
// it.
class KeyEditingTest : public ::testing::Test {
protected:
    CKeyFrame Key(int32_t time, const std::vector<std::string>& sounds = {}) {
        CKeyFrame key;
        key.m_Time = time;
        for (const std::string& name : sounds) {
            vyr::SOUND_DESC sound;
            // A named sound gets a real file in the scratch folder. An empty name writes none and
            // leaves the description without a file, which is how the tests produce a sound that
            // is refused.
            if (!name.empty()) sound.FileName = m_Folder.Write(name, "RIFF").string();
            key.m_Sounds.push_back(sound);
        }
        return key;
    }
    std::string PathOf(const char* name) const { return (m_Folder / name).string(); }
    int Registrations(const vyr::CVYRNode* node) {
        // Counts one entry per use, not per file: a node with the same file in two keys has two
        // registrations.
        return static_cast<int>(
            std::count_if(m_Pool.Objects().begin(), m_Pool.Objects().end(),
                          [node](const vyr::SOUND_OBJ& object) { return object.pNode == node; }));
    }
    int32_t Count(const char* name) const {
        for (const vyr::SOUND_FILE& file : m_Pool.Files()) {
            if (file.FileName == PathOf(name)) return file.RefCount;
        }
        // -1 says that the pool has no entry for the file. That differs from 0, an entry that
        // remains although nobody uses it any more.
        return -1;
    }

    test::CapturedLog m_Log;
    test::RecordingAudio m_Audio;
    test::ScratchFolder m_Folder;
    vyr::SoundPool m_Pool;
    vyr::CVYRNode* const m_Node = FakeNode(0);
    vyr::CVYRNode* const m_Other = FakeNode(1);
    AnimationState m_State;
};

TEST_F(KeyEditingTest, KeysStayInTimeOrderWithOneKeyForATime) {
    // The keys go in as 500, 0, 1000, so the order read below comes from the insertion and not
    // from the calls.
    vyr::PutKeyFrame(m_State, Key(500, {"old.wav"}), &m_Pool, m_Node);
    vyr::PutKeyFrame(m_State, Key(0), &m_Pool, m_Node);
    vyr::PutKeyFrame(m_State, Key(1000), &m_Pool, m_Node);
    EXPECT_EQ(Times(m_State), (std::vector<int32_t>{0, 500, 1000}));
    EXPECT_EQ(Count("old.wav"), 1);

    // Replacing gives back the old key's sounds before the new key's are taken.
    m_Audio.Clear();
    CKeyFrame again = Key(500, {"new.wav"});
    // The played mark is set on the key handed in, so that the stored copy shows it is reset.
    // Carried over, it would make a new key's sound look as if it had already been played.
    again.m_Sounds[0].bPlayed = 1;
    again.m_bScale = true;
    EXPECT_TRUE(vyr::PutKeyFrame(m_State, again, &m_Pool, m_Node));
    EXPECT_EQ(Times(m_State), (std::vector<int32_t>{0, 500, 1000}));
    EXPECT_EQ(m_Audio.Calls(), (std::vector<std::string>{"unload " + PathOf("old.wav"),
                                                         "preload " + PathOf("new.wav")}));
    EXPECT_EQ(Count("old.wav"), 0);
    EXPECT_EQ(Count("new.wav"), 1);
    EXPECT_EQ(Registrations(m_Node), 1);
    const CKeyFrame& stored = m_State.m_KeyFrames[1];
    EXPECT_TRUE(stored.m_bScale);
    ASSERT_EQ(stored.m_Sounds.size(), 1U);
    EXPECT_FALSE(stored.m_Sounds[0].bPlayed);
    EXPECT_EQ(stored.m_Sounds[0].Path, PathOf("new.wav"));
}

TEST_F(KeyEditingTest, ARefusedSoundIsReportedAndLeftOut) {
    testing::internal::CaptureStdout();
    // Two of the three sounds are refused, yet the message is expected once, with the empty name
    // between the brackets. It goes to standard output and not to the log.
    vyr::PutKeyFrame(m_State, Key(10, {"", "ok.wav", ""}), &m_Pool, m_Node);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Bad or unsupported sound file. ()");
    ASSERT_EQ(m_State.m_KeyFrames.size(), 1U);
    ASSERT_EQ(m_State.m_KeyFrames[0].m_Sounds.size(), 1U);
    EXPECT_EQ(m_State.m_KeyFrames[0].m_Sounds[0].FileName, PathOf("ok.wav"));

    // A key whose every sound is refused is still stored.
    testing::internal::CaptureStdout();
    vyr::PutKeyFrame(m_State, Key(20, {""}), &m_Pool, m_Node);
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(vyr::HasKeyFrameAt(m_State, 20));
    EXPECT_TRUE(m_State.m_KeyFrames[1].m_Sounds.empty());
}

TEST_F(KeyEditingTest, CopyingAKeyOutNeedsItsTime) {
    CKeyFrame stored = Key(300);
    stored.m_bTranslate = true;
    stored.m_Translation = {1, 2, 3};
    vyr::PutKeyFrame(m_State, stored, nullptr, m_Node);

    // The argument serves both ways: its time picks the key, and the stored fields are then
    // written over it.
    CKeyFrame probe = Key(300);
    ASSERT_TRUE(vyr::CopyKeyFrameAt(m_State, probe));
    EXPECT_TRUE(probe.m_bTranslate);
    EXPECT_EQ(probe.m_Translation, vyr::D3DXVECTOR3(1, 2, 3));

    CKeyFrame missing = Key(301);
    // The 7 is a marker: a lookup that fails must leave the caller's key as it was.
    missing.m_RotAngle = 7;
    EXPECT_FALSE(vyr::CopyKeyFrameAt(m_State, missing));
    EXPECT_EQ(missing.m_RotAngle, 7.0f);
    EXPECT_FALSE(vyr::HasKeyFrameAt(m_State, 301));
}

TEST_F(KeyEditingTest, DeletingTheLastKeyStopsEvenALoop) {
    vyr::PutKeyFrame(m_State, Key(0, {"a.wav"}), &m_Pool, m_Node);
    vyr::PutKeyFrame(m_State, Key(100), &m_Pool, m_Node);
    vyr::StartAnimation(m_State, vyr::_VYR_ANIMATION_START_POS::Current);

    // Of the keys 0 and 100 one remains, so playing goes on. Only the removal of 100 empties the
    // list and stops it.
    EXPECT_TRUE(vyr::EraseKeyFrame(m_State, 0, &m_Pool, m_Node));
    EXPECT_EQ(Count("a.wav"), 0);
    EXPECT_TRUE(m_State.m_bAniPlaying);  // a key is left
    EXPECT_FALSE(vyr::EraseKeyFrame(m_State, 50, &m_Pool, m_Node));
    EXPECT_TRUE(vyr::EraseKeyFrame(m_State, 100, &m_Pool, m_Node));
    EXPECT_FALSE(m_State.m_bAniPlaying);

    // Playing is forced on with no keys at all. The erase finds nothing and returns false, but it
    // still has to stop the animation.
    m_State.m_bAniPlaying = true;
    EXPECT_FALSE(vyr::EraseKeyFrame(m_State, 100, &m_Pool, m_Node));
    EXPECT_FALSE(m_State.m_bAniPlaying);
}

TEST_F(KeyEditingTest, ClearingStopsAndGivesBackEverySound) {
    vyr::PutKeyFrame(m_State, Key(0, {"a.wav", "b.wav"}), &m_Pool, m_Node);
    vyr::PutKeyFrame(m_State, Key(100, {"a.wav"}), &m_Pool, m_Node);
    vyr::StartAnimation(m_State, vyr::_VYR_ANIMATION_START_POS::Current);
    // Two keys name a.wav, so its count is 2, and clearing has to give it back twice to reach 0.
    EXPECT_EQ(Count("a.wav"), 2);
    vyr::ClearKeyFrames(m_State, &m_Pool, m_Node);
    EXPECT_TRUE(m_State.m_KeyFrames.empty());
    EXPECT_FALSE(m_State.m_bAniPlaying);
    EXPECT_EQ(Count("a.wav"), 0);
    EXPECT_EQ(Count("b.wav"), 0);
    EXPECT_EQ(Registrations(m_Node), 0);
}

TEST_F(KeyEditingTest, ACopiedAnimationKeepsEverySoundRegisteredOnce) {
    vyr::PutKeyFrame(m_State, Key(0, {"a.wav"}), &m_Pool, m_Node);
    vyr::PutKeyFrame(m_State, Key(400), &m_Pool, m_Node);
    m_State.m_AniPlayMode = 3;
    m_State.m_AniCurTime = 250;
    m_State.m_AniInitTime = 100;
    m_State.m_bKeyAlpha = true;
    m_State.m_KeyAlpha = 0.5f;

    m_State.m_KeyFrames.Sounds(0)[0].EffectID = 12;  // the source's sound plays
    m_State.m_KeyFrames.Sounds(0)[0].bLooping = 1;
    AnimationState target;
    // The target starts with a key and a sound of its own. The copy must replace the key and give
    // back b.wav instead of merging the two lists.
    vyr::PutKeyFrame(target, Key(7, {"b.wav"}), &m_Pool, m_Other);
    // These three are set on the target alone and must survive, so the copy covers keys, times,
    // play mode and key alpha but not trigger, pivot or start direction.
    target.m_bTrigger = true;
    target.m_AniPivot = {1, 2, 3};
    target.m_AniStartDirection = 1;
    vyr::CopyAnimation(m_State, target, &m_Pool, m_Other);

    EXPECT_EQ(Times(target), (std::vector<int32_t>{0, 400}));
    EXPECT_EQ(target.m_AniPlayMode, 3);
    EXPECT_EQ(target.m_AniCurTime, 250);
    EXPECT_EQ(target.m_AniInitTime, 100);
    EXPECT_TRUE(target.m_bKeyAlpha);
    EXPECT_EQ(target.m_KeyAlpha, 0.5f);
    EXPECT_TRUE(target.m_bTrigger);
    EXPECT_EQ(target.m_AniPivot, vyr::D3DXVECTOR3(1, 2, 3));
    EXPECT_EQ(target.m_AniStartDirection, 1);
    // One use by the source and one by the copy make 2.
    EXPECT_EQ(Count("a.wav"), 2);
    EXPECT_EQ(Count("b.wav"), 0);
    EXPECT_EQ(Registrations(m_Other), 1);

    // Both sides give their sounds back without taking a count below zero, and the copy does
    // not stop the source's effect.
    m_Audio.Clear();
    vyr::ClearKeyFrames(target, &m_Pool, m_Other);
    // No unload is expected, because the source still holds a.wav with a count of 1.
    EXPECT_EQ(m_Audio.Calls(), (std::vector<std::string>{}));
    vyr::ClearKeyFrames(m_State, &m_Pool, m_Node);
    EXPECT_EQ(Count("a.wav"), 0);
}

TEST_F(KeyEditingTest, SpeedChangesScaleEveryKeyTime) {
    for (const int32_t time : {0, 333, 1001}) vyr::PutKeyFrame(m_State, Key(time), nullptr, m_Node);
    m_State.m_AniInitTime = 333;
    // Integer division drops the remainder: 333 becomes 166 and 1001 becomes 500. Halving the
    // speed then gives 332 and 1000, so the two calls do not undo each other for odd times.
    vyr::DoubleKeyFrameSpeed(m_State);
    EXPECT_EQ(Times(m_State), (std::vector<int32_t>{0, 166, 500}));
    EXPECT_EQ(m_State.m_AniInitTime, 166);
    vyr::HalfKeyFrameSpeed(m_State);
    EXPECT_EQ(Times(m_State), (std::vector<int32_t>{0, 332, 1000}));
    EXPECT_EQ(m_State.m_AniInitTime, 332);

    // Doubling holds the times within range and in order.
    AnimationState wide;
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    // Doubled, -kMax falls below the range and is held at the minimum, -5 becomes -10, and kMax /
    // 2 + 10 would be 2147483666, so it is held at kMax. The last two keys then share one time and
    // both stay in the list.
    for (const int32_t time : {-kMax, -5, kMax / 2 + 10, kMax}) {
        vyr::PutKeyFrame(wide, Key(time), nullptr, m_Node);
    }
    vyr::HalfKeyFrameSpeed(wide);
    EXPECT_EQ(Times(wide),
              (std::vector<int32_t>{std::numeric_limits<int32_t>::min(), -10, kMax, kMax}));
}

TEST_F(KeyEditingTest, TheInitialTimeMustLieWithinTheKeys) {
    // With no keys there is no range, so even 0 is refused.
    EXPECT_FALSE(vyr::SetInitTime(m_State, 0));
    vyr::PutKeyFrame(m_State, Key(100), nullptr, m_Node);
    vyr::PutKeyFrame(m_State, Key(900), nullptr, m_Node);
    m_State.m_AniInitTime = 300;
    // The range is that of the first and last key, both ends included: 99 and 901 fail and keep
    // the old 300, while 900 is accepted.
    EXPECT_FALSE(vyr::SetInitTime(m_State, 99));
    EXPECT_FALSE(vyr::SetInitTime(m_State, 901));
    EXPECT_EQ(m_State.m_AniInitTime, 300);
    EXPECT_TRUE(vyr::SetInitTime(m_State, 900));
    EXPECT_EQ(m_State.m_AniInitTime, 900);
}

TEST_F(KeyEditingTest, LoadedKeySoundsAreRegisteredAndGivenBack) {
    // As a scene file leaves them: stored in the keys, not registered.
    m_State.m_KeyFrames.Append({Key(0, {"a.wav"}), Key(5, {"a.wav", "b.wav"})});
    m_Pool.Files().push_back({PathOf("a.wav"), PathOf("a.wav"), 0});
    // The pool already knows a.wav with a count of 0, so its two uses raise that entry to 2, while
    // b.wav gets a new entry with 1. That makes three registrations for the node.
    vyr::RegisterKeySounds(m_State, &m_Pool, m_Node);
    EXPECT_EQ(Count("a.wav"), 2);
    EXPECT_EQ(Count("b.wav"), 1);
    EXPECT_EQ(Registrations(m_Node), 3);
    EXPECT_EQ(m_State.m_KeyFrames[1].m_Sounds[1].Path, PathOf("b.wav"));

    vyr::UnregisterKeySounds(m_State, &m_Pool, m_Node);
    EXPECT_EQ(Count("a.wav"), 0);
    EXPECT_EQ(Count("b.wav"), 0);
    EXPECT_EQ(m_State.m_KeyFrames.size(), 2U);  // the keys stay
}

}  // namespace
