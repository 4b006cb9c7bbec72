/*
 * Plays key-frame animations: a clock time becomes a position on the key timeline, the position a
 * pose, and the pose a matrix. AdvanceAnimation drives this through ComputeAniMatrix, which
 * applies a pending start, evaluates the keys and then stores the clock and position that the next
 * step counts from. Starting, stopping and resetting only change the AnimationState; a start takes
 * effect at the next ComputeAniMatrix, where the clock is known. All progress lives in that state,
 * so the order of calls on it matters.
 */
#include "vyr/node/animation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "vyr/context/sound_registry.h"
#include "vyr/math/matrix_functions.h"
#include "vyr/math/quaternion_functions.h"

namespace vyr {
namespace {

// The float factors of the stored animations; 57.295776 is not the float nearest 180 / pi.
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.295776f;

using Channel = KeyFrameList::Channel;
using IndexedKey = KeyFrameList::IndexedKey;

// The two modes that run until they are stopped with force.
bool IsLoopMode(int32_t mode) {
    // LoopBackward is not counted here, so StopAnimation ends it without force and
    // IsAnimationPlaying reports it even when countLooping is false.
    return mode == static_cast<int32_t>(PlayMode::Loop) ||
           mode == static_cast<int32_t>(PlayMode::PingPong);
}

// Clamps where a plain cast would wrap: 2147483648 becomes 2147483647, not a negative time.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Key times are any int32 a file holds, so the timeline's arithmetic is 64-bit. The list is
// sorted, so the span is never negative.
struct Timeline {
    int64_t first = 0;
    int64_t last = 0;
    int64_t span = 0;
};

// The list must not be empty; the callers test that first. Keys at -2000000000 and 2000000000 give
// a span of 4000000000, which int32 could not hold.
Timeline TimelineOf(const KeyFrameList& keys) {
    const int64_t first = keys.front().m_Time;
    const int64_t last = keys.back().m_Time;
    return {first, last, last - first};
}

// The new position for a clock step dt; sets the direction and ends a once-mode at its end.
// Division and remainder truncate toward zero: a remainder has its dividend's sign.
int64_t AdvancePosition(AnimationState& state, const Timeline& line, int64_t dt) {
    const int64_t current = state.m_AniCurTime;
    switch (static_cast<PlayMode>(state.m_AniPlayMode)) {
        case PlayMode::Once: {
            int64_t p = current + dt;
            // Landing exactly on the last key does not end the run. With the last key at 1000, a
            // step from 990 to 1000 keeps playing, and the next positive step is cut back to 1000
            // and ends it.
            if (p > line.last) {
                p = line.last;
                state.m_bAniPlaying = false;
            }
            state.m_AniDirection = 0;
            return p;
        }
        case PlayMode::OnceAlternating: {
            // The run follows the direction noted at its start, not m_AniDirection. At the end
            // m_AniDirection is turned around, and the next StartAnimation copies it, so
            // successive runs alternate between forward and backward.
            if (state.m_AniStartDirection == 0) {
                int64_t p = current + dt;
                state.m_AniDirection = 0;
                if (p > line.last) {
                    p = line.last;
                    state.m_AniDirection = 1;
                    state.m_bAniPlaying = false;
                }
                return p;
            }
            int64_t p = current - dt;
            state.m_AniDirection = 1;
            if (p < line.first) {
                p = line.first;
                state.m_AniDirection = 0;
                state.m_bAniPlaying = false;
            }
            return p;
        }
        case PlayMode::Loop:
            state.m_AniDirection = 0;
            // Keys from 100 to 1100, position 900 and a step of 350 give (800 + 350) % 1000 + 100
            // = 250. Reaching the last key exactly yields the first key's time. The span cannot be
            // 0, because EvaluateKeyFrames returns before that.
            return (current - line.first + dt) % line.span + line.first;
        case PlayMode::PingPong: {
            const int64_t periods = dt / line.span;
            const int64_t rest = dt % line.span;
            const bool forward = (state.m_AniDirection == 0) == (periods % 2 == 0);
            if (forward) {
                int64_t p = current + rest;
                // An overshoot is reflected at the last key: with keys from 0 to 1000, position
                // 900 going forward and a step of 300, 1200 becomes 800 and the direction turns to
                // 1.
                if (p > line.last) {
                    p = 2 * line.last - p;
                    state.m_AniDirection = 1;
                }
                return p;
            }
            int64_t p = current - rest;
            if (p < line.first) {
                p = 2 * line.first - p;
                state.m_AniDirection = 0;
            }
            return p;
        }
        case PlayMode::LoopBackward: {
            const int64_t rest = (current - line.first - dt) % line.span;
            state.m_AniDirection = 1;
            // A negative remainder counts back from the last key. Keys from 100 to 1100, position
            // 300 and a step of 500 give 200 - 500 = -300, so the position is 800.
            return rest >= 0 ? rest + line.first : rest + line.last;
        }
    }
    // A mode without a case ends up here with the direction and the playing flag untouched.
    return 0;
}

// Fires the sounds of the key passed last in direction d (the direction before this step): each
// one-shot sound once per play, each looping sound once until it is stopped.
void FireKeySounds(AnimationState& state, int32_t p, int32_t direction, SoundPool* sounds) {
    // The direction is a plain int32; a value other than 0 or 1 fires nothing.
    if (direction != 0 && direction != 1) return;
    const bool backward = direction == 1;
    // Both searches below are binary and need these keys sorted by time. Just one key is picked,
    // so when a long step passes several sound keys, only the one nearest to p on the side already
    // played is heard.
    const std::span<const IndexedKey> keys = state.m_KeyFrames.SoundKeys(backward);
    const IndexedKey* passed = nullptr;
    if (backward) {
        // The earliest key at or after p.
        const auto found =
            std::lower_bound(keys.begin(), keys.end(), p,
                             [](const IndexedKey& key, int32_t time) { return key.time < time; });
        if (found != keys.end()) passed = &*found;
    } else {
        // The latest key at or before p.
        const auto found =
            std::upper_bound(keys.begin(), keys.end(), p,
                             [](int32_t time, const IndexedKey& key) { return time < key.time; });
        if (found != keys.begin()) passed = &*(found - 1);
    }
    if (passed == nullptr) return;
    // Forward play skips sounds marked 1 and backward play those marked 0; a sound with another
    // Direction value plays both ways.
    const int32_t excluded = backward ? 0 : 1;
    for (SOUND_DESC& sound : state.m_KeyFrames.Sounds(passed->index)) {
        if (sound.Direction == excluded || sound.bPlayed != 0 || sound.bLooping != 0) continue;
        if (sounds != nullptr) PlaySoundEffect(sound);
        if (sound.bLoop != 0) {
            sound.bLooping = 1;
        } else {
            // StartAnimation clears bPlayed for the next run but leaves bLooping set, so a restart
            // does not start a running loop a second time.
            sound.bPlayed = 1;
        }
    }
}

// The keys around p among those that carry a channel. Without a carrier before p, the list's
// first key stands before, whatever it carries.
struct Bracket {
    const CKeyFrame* before = nullptr;
    const CKeyFrame* after = nullptr;  // the first carrier at or after p
    bool carrierBefore = false;        // before carries the channel and lies before p
};

Bracket BracketOf(const KeyFrameList& keys, Channel channel, int32_t p) {
    const std::span<const IndexedKey> carriers = keys.Carriers(channel);
    const auto found =
        std::lower_bound(carriers.begin(), carriers.end(), p,
                         [](const IndexedKey& key, int32_t time) { return key.time < time; });
    Bracket bracket;
    if (found != carriers.end()) bracket.after = &keys[found->index];
    if (found != carriers.begin()) {
        bracket.before = &keys[(found - 1)->index];
        bracket.carrierBefore = true;
    } else {
        // This key may not carry the channel, yet its stored value is blended from. If the first
        // key is at 0 and the only translation carrier at 500, position 250 lies halfway between
        // the two keys' translations.
        bracket.before = &keys.front();
    }
    return bracket;
}

// How far p lies from before toward after; 0 at or before before (a position ahead of the first
// key takes that key's value).
float Fraction(const Bracket& bracket, int32_t p) {
    const int64_t from = bracket.before->m_Time;
    if (p <= from) return 0.0f;
    // Called only when after lies beyond p, so the divisor is positive. From 200 to 600, position
    // 300 gives 100 / 400 = 0.25. The differences are taken in 64 bits and only then turned into
    // floats.
    return static_cast<float>(p - from) / static_cast<float>(bracket.after->m_Time - from);
}

D3DXVECTOR3 Lerp(const D3DXVECTOR3& a, const D3DXVECTOR3& b, float f) {
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

// m_RotAngle is in degrees. Angles a full 720 degrees apart about one axis give the same
// quaternion, so a blend between two such keys shows no turn.
D3DXQUATERNION UnitRotation(const CKeyFrame& key) {
    D3DXQUATERNION q;
    D3DXQuaternionRotationAxis(&q, &key.m_RotAxis, key.m_RotAngle * kDegreesToRadians);
    D3DXQuaternionNormalize(&q, &q);
    return q;
}

// One channel: the value of the key at p, between the keys around p, or the last key's before
// it; the channel stays off when no key carries it.
template <class Take, class Blend>
bool InterpolateChannel(const KeyFrameList& keys, Channel channel, int32_t p, Take&& take,
                        Blend&& blend) {
    const Bracket bracket = BracketOf(keys, channel, p);
    if (bracket.after != nullptr) {
        // On a key's exact time its values are taken as stored. For rotation this skips the trip
        // through a quaternion, which can return another axis and angle for the same turn.
        if (bracket.after->m_Time == p) {
            take(*bracket.after);
        } else {
            blend(*bracket.before, *bracket.after, Fraction(bracket, p));
        }
        return true;
    }
    // With no carrier at or after p and none before it, no key carries the channel at all. The
    // first key standing in as before must not be taken then.
    if (bracket.carrierBefore) {
        take(*bracket.before);
        return true;
    }
    return false;
}

KeyFrameValues Interpolate(const KeyFrameList& keys, int32_t p) {
    KeyFrameValues out;
    out.m_bTranslate = InterpolateChannel(
        keys, Channel::Translation, p,
        [&](const CKeyFrame& key) { out.m_Translation = key.m_Translation; },
        [&](const CKeyFrame& a, const CKeyFrame& b, float f) {
            out.m_Translation = Lerp(a.m_Translation, b.m_Translation, f);
        });
    out.m_bScale = InterpolateChannel(
        keys, Channel::Scale, p, [&](const CKeyFrame& key) { out.m_Scale = key.m_Scale; },
        [&](const CKeyFrame& a, const CKeyFrame& b, float f) {
            out.m_Scale = Lerp(a.m_Scale, b.m_Scale, f);
        });
    out.m_bRotate = InterpolateChannel(
        keys, Channel::Rotation, p,
        [&](const CKeyFrame& key) {
            out.m_RotAxis = key.m_RotAxis;
            out.m_RotAngle = key.m_RotAngle;
        },
        [&](const CKeyFrame& a, const CKeyFrame& b, float f) {
            // Slerp takes no shorter arc on purpose: stored animations rely on the longer one.
            const D3DXQUATERNION from = UnitRotation(a);
            const D3DXQUATERNION to = UnitRotation(b);
            D3DXQUATERNION q;
            // From 0 to 270 degrees about one axis, f = 0.5 gives 135 degrees; the shorter arc
            // would pass through -45.
            D3DXQuaternionSlerp(&q, &from, &to, f);
            D3DXQuaternionToAxisAngle(&q, &out.m_RotAxis, &out.m_RotAngle);
            out.m_RotAngle *= kRadiansToDegrees;
        });
    out.m_bTransparency = InterpolateChannel(
        keys, Channel::Transparency, p,
        [&](const CKeyFrame& key) { out.m_Transparency = key.m_Transparency; },
        [&](const CKeyFrame& a, const CKeyFrame& b, float f) {
            out.m_Transparency = a.m_Transparency + f * (b.m_Transparency - a.m_Transparency);
        });
    // Carries the new position back to ComputeAniMatrix, which stores it in m_AniCurTime.
    out.m_Time = p;
    return out;
}

D3DXMATRIX Translation(const D3DXVECTOR3& v) {
    D3DXMATRIX out;
    D3DXMatrixTranslation(&out, v.x, v.y, v.z);
    return out;
}

// pivot^-1 x m x pivot: m applied about the pivot.
D3DXMATRIX AboutPivot(const D3DXMATRIX& m, const D3DXVECTOR3& pivot) {
    // With row vectors the leftmost factor acts first: the pivot moves to the origin, m applies,
    // and the pivot moves back. Scaling by 2 about (1, 0, 0) leaves that point in place and takes
    // (2, 0, 0) to (3, 0, 0).
    D3DXMATRIX out = Translation(-pivot);
    out *= m;
    out *= Translation(pivot);
    return out;
}

// Scale must come before rotation so that it acts along the unrotated axes. A channel that is off
// adds no factor, and with all three off the identity remains.
D3DXMATRIX PoseMatrix(const KeyFrameValues& pose, const D3DXVECTOR3& pivot) {
    D3DXMATRIX result = AnimationState::IdentityMatrix();
    if (pose.m_bScale) {
        D3DXMATRIX scale;
        D3DXMatrixScaling(&scale, pose.m_Scale.x, pose.m_Scale.y, pose.m_Scale.z);
        result = AboutPivot(scale, pivot);
    }
    if (pose.m_bRotate) {
        D3DXMATRIX rotation;
        D3DXMatrixRotationAxis(&rotation, &pose.m_RotAxis, pose.m_RotAngle * kDegreesToRadians);
        result *= AboutPivot(rotation, pivot);
    }
    if (pose.m_bTranslate) result *= Translation(pose.m_Translation);
    return result;
}

// An offset in [0, span): where a random start begins.
int64_t RandomOffset(int64_t span) {
    // A distribution over 0 to span - 1 needs a span of at least 1; a timeline of one time has 0.
    if (span <= 0) return 0;
    // Seeded once, at the first use, and then shared by all animations.
    static std::minstd_rand engine{std::random_device{}()};
    return std::uniform_int_distribution<int64_t>(0, span - 1)(engine);
}

// Places the start by choosing m_AniLastClock, since the next step is t minus that clock. At t =
// 5000, Current gives a step of 0, so time spent stopped is not played; Random with an offset of
// 300 stores 4700 and steps 300 on from the current position.
void ApplyPendingStart(AnimationState& state, int32_t t) {
    const KeyFrameList& keys = state.m_KeyFrames;
    switch (state.m_AniStartPos) {
        case _VYR_ANIMATION_START_POS::FirstKey:
            state.m_AniLastClock = t;
            state.m_AniCurTime = keys.front().m_Time;
            break;
        case _VYR_ANIMATION_START_POS::AfterLastKey:
            state.m_AniLastClock = int64_t{t} - keys.back().m_Time;
            break;
        case _VYR_ANIMATION_START_POS::Current: state.m_AniLastClock = t; break;
        case _VYR_ANIMATION_START_POS::Random:
            state.m_AniLastClock = int64_t{t} - RandomOffset(TimelineOf(keys).span);
            break;
    }
    // Left set, this would apply the start again at each evaluation, and Current would hold every
    // step at 0.
    state.m_bAniStartPending = false;
}

}  // namespace

D3DXMATRIX AnimationState::IdentityMatrix() {
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    return identity;
}

bool ClockRuns(float seconds) {
    return seconds >= 0.0f;  // false for NaN too
}

int32_t ClockMilliseconds(float seconds) {
    const float ms = seconds * 1000.0f;
    if (std::isnan(ms)) return 0;
    // 2^31 is exact in float; every float below it converts.
    constexpr float kLimit = 2147483648.0f;
    // Converting a float outside the int32 range is undefined, so both limits, and with them the
    // infinities, are handled before the cast.
    if (ms >= kLimit) return std::numeric_limits<int32_t>::max();
    if (ms <= -kLimit) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(ms);
}

// The new position and clock are not stored here; ComputeAniMatrix does that. Direction, playing
// flag and sound flags do change, so a call is not a pure query.
KeyFrameValues EvaluateKeyFrames(AnimationState& state, int32_t t, SoundPool* sounds) {
    const KeyFrameList& keys = state.m_KeyFrames;
    if (keys.empty()) return {};
    const Timeline line = TimelineOf(keys);
    // Loop modes divide by the span, so a timeline of one time must leave before AdvancePosition.
    if (line.span == 0) {
        state.m_bAniPlaying = false;
        return static_cast<const KeyFrameValues&>(keys.front());  // the pose, not the sounds
    }
    // Read before AdvancePosition, which may turn the direction within this step.
    const int32_t direction = state.m_AniDirection;
    const int32_t p = Saturated(AdvancePosition(state, line, int64_t{t} - state.m_AniLastClock));
    FireKeySounds(state, p, direction, sounds);
    return Interpolate(keys, p);
}

// Like EvaluateKeyFrames, this stores neither position nor clock, so a later call steps from the
// same place again.
bool ComputeCurKeyFrame(AnimationState& state, int32_t t, CKeyFrame& out, SoundPool* sounds) {
    const KeyFrameList& keys = state.m_KeyFrames;
    if (keys.empty()) {
        out = CKeyFrame();
        return true;
    }
    if (keys.front().m_Time == keys.back().m_Time) {
        state.m_bAniPlaying = false;
        out = keys.front();
        return true;
    }
    out = CKeyFrame(EvaluateKeyFrames(state, t, sounds));
    return true;
}

D3DXMATRIX ComputeAniMatrix(AnimationState& state, int32_t t, SoundPool* sounds,
                            KeyFrameValues& pose) {
    if (state.m_KeyFrames.empty()) {
        pose = {};
        return AnimationState::IdentityMatrix();
    }
    if (state.m_bAniStartPending) ApplyPendingStart(state, t);
    pose = EvaluateKeyFrames(state, t, sounds);
    // Clock and position must be stored together. After evaluations at 1000 and 1016 the second
    // step is 16; with the old clock kept, time already played would be added again.
    state.m_AniLastClock = t;
    state.m_AniCurTime = pose.m_Time;
    return PoseMatrix(pose, state.m_AniPivot);
}

// m_bAniComputed blocks a further evaluation until it is cleared. When this returns false, pose is
// left as the caller passed it.
bool AdvanceAnimation(AnimationState& state, int32_t t, SoundPool* sounds, KeyFrameValues& pose) {
    if (!state.m_bAniPlaying || state.m_bAniComputed || state.m_KeyFrames.empty()) return false;
    const D3DXMATRIX matrix = ComputeAniMatrix(state, t, sounds, pose);
    state.m_bAniComputed = true;
    // An unchanged matrix raises no report, but a flag already pending stays set.
    if (matrix != state.m_AniMatrix) {
        state.m_AniMatrix = matrix;
        state.m_bAniMatrixChanged = true;
    }
    return true;
}

bool StartAnimation(AnimationState& state, _VYR_ANIMATION_START_POS start) {
    KeyFrameList& keys = state.m_KeyFrames;
    if (keys.empty()) return false;
    const int32_t first = keys.front().m_Time;
    const int32_t last = keys.back().m_Time;
    if (state.m_AniPlayMode == static_cast<int32_t>(PlayMode::Once) && state.m_AniCurTime == last)
        state.m_AniCurTime = first;  // a finished once-animation starts over
    // At either end the direction is set to lead back into the timeline; anywhere between, the run
    // keeps the direction it had.
    if (state.m_AniPlayMode == static_cast<int32_t>(PlayMode::OnceAlternating)) {
        if (state.m_AniCurTime == first) state.m_AniDirection = 0;
        if (state.m_AniCurTime == last) state.m_AniDirection = 1;
    }
    state.m_AniStartDirection = state.m_AniDirection;
    state.m_AniStartPos = start;
    state.m_bAniStartPending = true;
    state.m_bAniPlaying = true;
    for (size_t i = 0; i < keys.size(); ++i) {
        for (SOUND_DESC& sound : keys.Sounds(i)) sound.bPlayed = 0;
    }
    return true;
}

// Only the flag changes; position and matrix stay, so the node holds its pose and a start from
// Current continues there.
void StopAnimation(AnimationState& state, bool force) {
    if (force || !IsLoopMode(state.m_AniPlayMode)) state.m_bAniPlaying = false;
}

bool IsAnimationPlaying(const AnimationState& state, bool countLooping) {
    return state.m_bAniPlaying && (countLooping || !IsLoopMode(state.m_AniPlayMode));
}

// The playing flag is left alone and the matrix is replaced without raising m_bAniMatrixChanged.
// The pending start keeps the clock time before the reset from counting as a step.
bool ResetAnimationPose(AnimationState& state) {
    state.m_AniMatrix = AnimationState::IdentityMatrix();
    state.m_AniCurTime = state.m_AniInitTime;
    state.m_bAniStartPending = true;
    state.m_bKeyAlpha = false;
    state.m_KeyAlpha = 1.0f;
    const KeyFrameList& keys = state.m_KeyFrames;
    return !keys.empty() && keys.front().m_Time <= state.m_AniInitTime &&
           state.m_AniInitTime <= keys.back().m_Time;
}

int32_t StopTimeFor(const AnimationState& state, int32_t time) {
    if (state.m_KeyFrames.empty()) return time;
    const Timeline line = TimelineOf(state.m_KeyFrames);
    // With keys from 0 to 1000 in Loop mode, 2000 would pose at 2000 % 1000 = 0, the start; 1999
    // poses at 999, next to the end.
    if (line.span != 0 && time > line.first && time % line.span == 0) return time - 1;
    return time;
}

// With m_AniStartPos at Current, the evaluation that follows makes a step of 0 and so poses at
// time itself, wrapped into the keys in the loop modes.
bool BeginPoseAt(AnimationState& state, int32_t time) {
    if (state.m_KeyFrames.empty()) return false;
    state.m_AniCurTime = time;
    state.m_bAniStartPending = true;
    return true;
}

}  // namespace vyr
