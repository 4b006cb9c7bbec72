#include "vyr/node/animation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/recording_audio.h"
#include "tests/support/scratch_folder.h"
#include "tests/vyr/node/key_builders.h"
#include "vyr/context/sound_registry.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/vector_functions.h"

namespace {

using vyr::AnimationState;
using vyr::CKeyFrame;
using vyr::D3DXMATRIX;
using vyr::D3DXVECTOR3;
using vyr::KeyFrameValues;
using Start = vyr::_VYR_ANIMATION_START_POS;
using test::Key;
using test::Moving;
using test::Turning;

constexpr float kPi = 3.14159265f;

AnimationState Animation(std::initializer_list<CKeyFrame> keys, vyr::PlayMode mode) {
    AnimationState state;
    for (const CKeyFrame& key : keys) state.m_KeyFrames.Insert(key);
    state.m_AniPlayMode = static_cast<int32_t>(mode);
    return state;
}

// The position after an evaluation at each clock value.
std::vector<int32_t> Positions(AnimationState& state, std::initializer_list<int32_t> clocks) {
    std::vector<int32_t> positions;
    KeyFrameValues pose;
    for (const int32_t t : clocks) {
        vyr::ComputeAniMatrix(state, t, nullptr, pose);
        EXPECT_EQ(pose.m_Time, state.m_AniCurTime);
        positions.push_back(state.m_AniCurTime);
    }
    return positions;
}

D3DXMATRIX Translation(float x, float y, float z) {
    D3DXMATRIX m;
    D3DXMatrixTranslation(&m, x, y, z);
    return m;
}
D3DXMATRIX RotationY(float degrees) {
    D3DXMATRIX m;
    D3DXMatrixRotationY(&m, degrees * kPi / 180.0f);
    return m;
}
D3DXMATRIX Product(const D3DXMATRIX& a, const D3DXMATRIX& b) {
    D3DXMATRIX m = a;
    m *= b;
    return m;
}

void ExpectNear(const D3DXMATRIX& actual, const D3DXMATRIX& expected) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-5f) << "element " << r << c;
        }
    }
}

TEST(AnimationTest, ALoopWrapsAtTheEndOfTheKeys) {
    AnimationState state = Animation({Key(0), Key(1000)}, vyr::PlayMode::Loop);
    ASSERT_TRUE(vyr::StartAnimation(state, Start::Current));
    EXPECT_EQ(Positions(state, {5000, 5400, 6000, 6400}), (std::vector<int32_t>{0, 400, 0, 400}));
    EXPECT_TRUE(state.m_bAniPlaying);
}

TEST(AnimationTest, OnceStopsAtTheLastKeyAndStartsOverOnTheNextPlay) {
    AnimationState state = Animation({Key(0), Key(1000)}, vyr::PlayMode::Once);
    vyr::StartAnimation(state, Start::Current);
    EXPECT_EQ(Positions(state, {0, 700, 1400}), (std::vector<int32_t>{0, 700, 1000}));
    EXPECT_FALSE(state.m_bAniPlaying);
    vyr::StartAnimation(state, Start::Current);
    EXPECT_EQ(state.m_AniCurTime, 0);
    EXPECT_EQ(Positions(state, {2000, 2300}), (std::vector<int32_t>{0, 300}));
}

TEST(AnimationTest, OnceAlternatingPlaysBackOnTheNextStart) {
    AnimationState state = Animation({Key(0), Key(1000)}, vyr::PlayMode::OnceAlternating);
    vyr::StartAnimation(state, Start::Current);
    EXPECT_EQ(Positions(state, {0, 600, 1200}), (std::vector<int32_t>{0, 600, 1000}));
    EXPECT_FALSE(state.m_bAniPlaying);
    EXPECT_EQ(state.m_AniDirection, 1);
    vyr::StartAnimation(state, Start::Current);
    EXPECT_EQ(Positions(state, {3000, 3400, 4200}), (std::vector<int32_t>{1000, 600, 0}));
    EXPECT_FALSE(state.m_bAniPlaying);
    EXPECT_EQ(state.m_AniDirection, 0);
}

TEST(AnimationTest, PingPongReflectsAtTheEnds) {
    AnimationState state = Animation({Key(0), Key(1000)}, vyr::PlayMode::PingPong);
    vyr::StartAnimation(state, Start::Current);
    EXPECT_EQ(Positions(state, {0, 300, 600, 900, 1200}),
              (std::vector<int32_t>{0, 300, 600, 900, 800}));
    EXPECT_EQ(state.m_AniDirection, 1);
    EXPECT_EQ(Positions(state, {1500}), (std::vector<int32_t>{500}));
}

TEST(AnimationTest, ALoopBackwardAddsANegativeRemainderToTheLastKey) {
    AnimationState state = Animation({Key(0), Key(1000)}, vyr::PlayMode::LoopBackward);
    vyr::StartAnimation(state, Start::Current);
    EXPECT_EQ(Positions(state, {0, 300, 600}), (std::vector<int32_t>{0, 700, 400}));
}

TEST(AnimationTest, StartPositionsSetTheClockReference) {
    AnimationState first = Animation({Key(200), Key(1000)}, vyr::PlayMode::Loop);
    first.m_AniCurTime = 700;
    vyr::StartAnimation(first, Start::FirstKey);
    EXPECT_EQ(Positions(first, {50, 150}), (std::vector<int32_t>{200, 300}));

    // The first evaluation advances by the last key's time: (300 - 200 + 1000) % 800 + 200.
    AnimationState afterLast = Animation({Key(200), Key(1000)}, vyr::PlayMode::Loop);
    afterLast.m_AniCurTime = 300;
    vyr::StartAnimation(afterLast, Start::AfterLastKey);
    EXPECT_EQ(Positions(afterLast, {5000}), (std::vector<int32_t>{500}));

    for (int i = 0; i < 20; ++i) {
        AnimationState random = Animation({Key(0), Key(1000)}, vyr::PlayMode::Once);
        vyr::StartAnimation(random, Start::Random);
        const int32_t p = Positions(random, {5000})[0];
        EXPECT_GE(p, 0);
        EXPECT_LT(p, 1000);
    }
}

TEST(AnimationTest, OneTimeForAllKeysPosesAtOnceAndEndsPlaying) {
    AnimationState state = Animation({Moving(300, {1, 2, 3})}, vyr::PlayMode::Loop);
    vyr::StartAnimation(state, Start::Current);
    KeyFrameValues pose;
    ExpectNear(vyr::ComputeAniMatrix(state, 10, nullptr, pose), Translation(1, 2, 3));
    EXPECT_EQ(pose.m_Time, 300);
    EXPECT_FALSE(state.m_bAniPlaying);
}

TEST(AnimationTest, ChannelsInterpolateBetweenTheKeysThatCarryThem) {
    // The rotation starts from the rotation fields of the first key, whose switch is off.
    CKeyFrame start = Moving(0, {0, 0, 0});
    start.m_RotAxis = {0, 1, 0};
    start.m_RotAngle = 0;
    AnimationState state = Animation({start, Turning(500, {0, 1, 0}, 90), Moving(1000, {10, 0, 0})},
                                     vyr::PlayMode::Once);
    struct Case {
        int32_t position;
        D3DXMATRIX expected;
    };
    const Case cases[] = {
        {250, Product(RotationY(45), Translation(2.5f, 0, 0))},
        {500, Product(RotationY(90), Translation(5, 0, 0))},
        {750, Product(RotationY(90), Translation(7.5f, 0, 0))},  // the last rotation holds
        {1000, Product(RotationY(90), Translation(10, 0, 0))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        state.m_AniCurTime = c.position;
        state.m_AniLastClock = 0;
        state.m_bAniStartPending = false;
        KeyFrameValues pose;
        ExpectNear(vyr::ComputeAniMatrix(state, 0, nullptr, pose), c.expected);
        EXPECT_TRUE(pose.m_bRotate && pose.m_bTranslate);
        EXPECT_FALSE(pose.m_bScale || pose.m_bTransparency);
    }
}

TEST(AnimationTest, RotationAndScaleTurnAboutThePivot) {
    CKeyFrame from = Turning(0, {0, 1, 0}, 0);
    from.m_bScale = true;
    CKeyFrame to = Turning(1000, {0, 1, 0}, 90);
    to.m_bScale = true;
    to.m_Scale = {3, 3, 3};
    AnimationState state = Animation({from, to}, vyr::PlayMode::Once);
    state.m_AniPivot = {1, 0, 0};
    state.m_AniCurTime = 500;
    state.m_bAniStartPending = false;
    KeyFrameValues pose;
    const D3DXMATRIX m = vyr::ComputeAniMatrix(state, 0, nullptr, pose);

    D3DXMATRIX scale;
    D3DXMatrixScaling(&scale, 2, 2, 2);
    const D3DXMATRIX expected = Product(
        Product(Translation(-1, 0, 0), Product(scale, RotationY(45))), Translation(1, 0, 0));
    ExpectNear(m, expected);
    // The pivot stays where it is.
    D3DXVECTOR3 pivot;
    const D3DXVECTOR3 at(1, 0, 0);
    D3DXVec3TransformCoord(&pivot, &at, &m);
    EXPECT_NEAR(pivot.x, 1, 1e-5f);
    EXPECT_NEAR(pivot.z, 0, 1e-5f);
}

TEST(AnimationTest, APositionBeforeTheFirstKeyTakesTheFirstKeysValue) {
    CKeyFrame first = Moving(100, {5, 0, 0});
    first.m_bTransparency = true;
    first.m_Transparency = 0.5f;
    CKeyFrame plain = Key(100);
    plain.m_Translation = {3, 0, 0};  // stored with its switch off
    struct Case {
        const char* what;
        CKeyFrame first;
        float x;
    };
    const Case cases[] = {{"the first key carries it", first, 5}, {"it does not", plain, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AnimationState state = Animation({c.first, Moving(500, {9, 0, 0})}, vyr::PlayMode::Once);
        vyr::StartAnimation(state, Start::Current);
        KeyFrameValues pose;
        const D3DXMATRIX m = vyr::ComputeAniMatrix(state, 0, nullptr, pose);
        EXPECT_EQ(pose.m_Time, 0);
        EXPECT_EQ(pose.m_Translation.x, c.x);
        EXPECT_FALSE(std::isnan(m._41));
    }
    AnimationState state = Animation({first, Moving(500, {9, 0, 0})}, vyr::PlayMode::Once);
    KeyFrameValues pose;
    vyr::ComputeAniMatrix(state, 0, nullptr, pose);
    EXPECT_TRUE(pose.m_bTransparency);
    EXPECT_EQ(pose.m_Transparency, 0.5f);
}

TEST(AnimationTest, ExtremeTimesStayDefined) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (int32_t mode = 0; mode <= 5; ++mode) {
        for (const Start start :
             {Start::FirstKey, Start::AfterLastKey, Start::Current, Start::Random}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(static_cast<int>(start)));
            AnimationState state =
                Animation({Moving(kMin, {0, 0, 0}), Moving(kMax, {1, 0, 0})}, vyr::PlayMode::Once);
            state.m_AniPlayMode = mode;
            vyr::StartAnimation(state, start);
            for (const int32_t t : {kMin, 0, kMax, kMin, kMax}) {
                KeyFrameValues pose;
                const D3DXMATRIX m = vyr::ComputeAniMatrix(state, t, nullptr, pose);
                EXPECT_TRUE(std::isfinite(m._41));
                EXPECT_TRUE(std::isfinite(pose.m_Translation.x));
            }
        }
    }
}

TEST(AnimationTest, TheClockInMillisecondsIsTruncatedAndHeldWithinRange) {
    EXPECT_FALSE(vyr::ClockRuns(-1.0f));
    EXPECT_FALSE(vyr::ClockRuns(std::nanf("")));
    EXPECT_TRUE(vyr::ClockRuns(0.0f));
    EXPECT_EQ(vyr::ClockMilliseconds(0.4f), 400);
    EXPECT_EQ(vyr::ClockMilliseconds(1.9999f), 1999);
    EXPECT_EQ(vyr::ClockMilliseconds(-1.0f), -1000);
    EXPECT_EQ(vyr::ClockMilliseconds(1e10f), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(vyr::ClockMilliseconds(-1e10f), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(vyr::ClockMilliseconds(std::nanf("")), 0);
}

TEST(AnimationTest, AFrameEvaluatesOnceAndNotesOnlyRealChanges) {
    AnimationState state =
        Animation({Moving(0, {0, 0, 0}), Moving(1000, {10, 0, 0})}, vyr::PlayMode::Loop);
    KeyFrameValues pose;
    EXPECT_FALSE(vyr::AdvanceAnimation(state, 0, nullptr, pose));  // stopped: the pose holds
    vyr::StartAnimation(state, Start::Current);
    ASSERT_TRUE(vyr::AdvanceAnimation(state, 0, nullptr, pose));
    EXPECT_FALSE(state.m_bAniMatrixChanged);  // position 0 is the identity it had
    EXPECT_FALSE(vyr::AdvanceAnimation(state, 500, nullptr, pose));  // the same frame

    state.m_bAniComputed = false;
    ASSERT_TRUE(vyr::AdvanceAnimation(state, 500, nullptr, pose));
    EXPECT_TRUE(state.m_bAniMatrixChanged);
    ExpectNear(state.m_AniMatrix, Translation(5, 0, 0));

    // A stopped animation keeps its pose.
    vyr::StopAnimation(state, true);
    state.m_bAniComputed = false;
    EXPECT_FALSE(vyr::AdvanceAnimation(state, 900, nullptr, pose));
    ExpectNear(state.m_AniMatrix, Translation(5, 0, 0));
}

TEST(AnimationTest, OnlyForcedStopsEndTheLoopModes) {
    struct Case {
        vyr::PlayMode mode;
        bool stopsUnforced;
    };
    const Case cases[] = {{vyr::PlayMode::Once, true},
                          {vyr::PlayMode::OnceAlternating, true},
                          {vyr::PlayMode::Loop, false},
                          {vyr::PlayMode::PingPong, false},
                          {vyr::PlayMode::LoopBackward, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        AnimationState state = Animation({Key(0), Key(10)}, c.mode);
        vyr::StartAnimation(state, Start::Current);
        EXPECT_TRUE(vyr::IsAnimationPlaying(state, true));
        EXPECT_EQ(vyr::IsAnimationPlaying(state, false), c.stopsUnforced);
        vyr::StopAnimation(state, false);
        EXPECT_EQ(state.m_bAniPlaying, !c.stopsUnforced);
        vyr::StopAnimation(state, true);
        EXPECT_FALSE(state.m_bAniPlaying);
    }
    AnimationState none;
    EXPECT_FALSE(vyr::StartAnimation(none, Start::Current));
    EXPECT_FALSE(none.m_bAniPlaying);
    KeyFrameValues pose;
    ExpectNear(vyr::ComputeAniMatrix(none, 100, nullptr, pose), AnimationState::IdentityMatrix());
}

TEST(AnimationTest, StoppingAtAWholeLoopPosesJustBeforeItsEnd) {
    AnimationState state =
        Animation({Moving(0, {0, 0, 0}), Moving(1000, {1000, 0, 0})}, vyr::PlayMode::Loop);
    EXPECT_EQ(vyr::StopTimeFor(state, 1000), 999);
    EXPECT_EQ(vyr::StopTimeFor(state, 2000), 1999);
    EXPECT_EQ(vyr::StopTimeFor(state, 0), 0);
    EXPECT_EQ(vyr::StopTimeFor(state, 500), 500);
    ASSERT_TRUE(vyr::BeginPoseAt(state, 999));
    KeyFrameValues pose;
    ExpectNear(vyr::ComputeAniMatrix(state, 999, nullptr, pose), Translation(999, 0, 0));
}

TEST(AnimationTest, AResetReturnsToTheInitialTime) {
    AnimationState state = Animation({Key(0), Key(1000)}, vyr::PlayMode::Loop);
    state.m_AniInitTime = 400;
    state.m_AniCurTime = 800;
    state.m_bKeyAlpha = true;
    state.m_KeyAlpha = 0.3f;
    state.m_AniMatrix = Translation(1, 1, 1);
    state.m_bAniStartPending = false;
    EXPECT_TRUE(vyr::ResetAnimationPose(state));
    EXPECT_EQ(state.m_AniCurTime, 400);
    EXPECT_TRUE(state.m_bAniStartPending);
    EXPECT_FALSE(state.m_bKeyAlpha);
    EXPECT_EQ(state.m_KeyAlpha, 1.0f);
    ExpectNear(state.m_AniMatrix, AnimationState::IdentityMatrix());
    state.m_AniInitTime = 1001;
    EXPECT_FALSE(vyr::ResetAnimationPose(state));
}

class KeySoundTest : public ::testing::Test {
protected:
    CKeyFrame WithSound(int32_t time, const std::string& name, int32_t direction, bool loop) {
        CKeyFrame key = Key(time);
        vyr::SOUND_DESC sound;
        sound.FileName = name;
        sound.Path = m_Folder.Write(name, "RIFF").string();
        sound.Direction = direction;
        sound.bLoop = loop ? 1 : 0;
        key.m_Sounds.push_back(sound);
        return key;
    }
    // The names of the sounds played, in order.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const std::string& call : m_Audio.Calls()) {
            const size_t slash = call.rfind('/');
            names.push_back(call.substr(slash + 1, call.find(' ', slash) - slash - 1));
        }
        return names;
    }
    void Run(AnimationState& state, std::initializer_list<int32_t> clocks) {
        KeyFrameValues pose;
        for (const int32_t t : clocks) vyr::ComputeAniMatrix(state, t, &m_Pool, pose);
    }

    test::RecordingAudio m_Audio;
    test::ScratchFolder m_Folder;
    vyr::SoundPool m_Pool;
};

TEST_F(KeySoundTest, EachPassedKeyFiresItsSoundsOncePerPlayInTheirDirection) {
    CKeyFrame twoWays = WithSound(400, "back.wav", 1, false);
    twoWays.m_Sounds.push_back(WithSound(400, "ahead.wav", 0, false).m_Sounds[0]);
    AnimationState state = Animation({WithSound(0, "start.wav", 0, false), twoWays,
                                      WithSound(500, "both.wav", 2, false), Key(1000)},
                                     vyr::PlayMode::PingPong);
    vyr::StartAnimation(state, Start::Current);
    Run(state, {0, 450, 550, 600, 1100});  // forward to 900, no key passed after 500
    EXPECT_EQ(Played(), (std::vector<std::string>{"start.wav", "ahead.wav", "both.wav"}));

    m_Audio.Clear();
    Run(state, {1200, 1500, 1650});                               // backward: 800, 500, 350
    EXPECT_EQ(Played(), (std::vector<std::string>{"back.wav"}));  // both.wav fired in this play

    // A new play fires them again, beginning with the key passed last.
    m_Audio.Clear();
    vyr::StartAnimation(state, Start::Current);
    Run(state, {2000});
    EXPECT_EQ(Played(), (std::vector<std::string>{"back.wav"}));
    m_Audio.Clear();
    Run(state, {2200, 2500, 2600});  // 150, reflected at 0 to 150, then forward to 250
    EXPECT_EQ(Played(), (std::vector<std::string>{"start.wav"}));
}

TEST_F(KeySoundTest, ALoopingSoundStartsOnceAndIsNotStartedAgain) {
    AnimationState state =
        Animation({WithSound(100, "hum.wav", 0, true), Key(1000)}, vyr::PlayMode::Loop);
    vyr::StartAnimation(state, Start::Current);
    Run(state, {0, 200, 1100, 1300, 2300});
    ASSERT_EQ(Played(), (std::vector<std::string>{"hum.wav"}));
    EXPECT_NE(m_Audio.Calls()[0].find("loop=1"), std::string::npos);
    vyr::StartAnimation(state, Start::Current);  // clears the played flags, not the looping one
    Run(state, {3000, 3500});
    EXPECT_EQ(Played().size(), 1U);
    EXPECT_EQ(state.m_KeyFrames[0].m_Sounds[0].bLooping, 1);
}

}  // namespace
