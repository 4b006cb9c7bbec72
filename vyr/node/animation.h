#pragma once

#include <cstdint>

#include "vyr/math/types.h"
#include "vyr/node/enums.h"
#include "vyr/node/key_frame.h"
#include "vyr/node/key_frame_list.h"

namespace vyr {

class SoundPool;

// A node's key-frame animation: its keys and where it stands in playing them. Times are ms on the
// key timeline or of the scene clock.
struct AnimationState {
    KeyFrameList m_KeyFrames;
    D3DXMATRIX m_AniMatrix = IdentityMatrix();  // of the last evaluation
    bool m_bAniPlaying = false;                 // advances with the clock
    bool m_bAniStartPending = true;             // the next evaluation applies m_AniStartPos first
    _VYR_ANIMATION_START_POS m_AniStartPos = _VYR_ANIMATION_START_POS::Current;
    int32_t m_AniCurTime = 0;    // position on the key timeline
    int32_t m_AniPlayMode = 2;   // a PlayMode; other values pose at position 0
    int32_t m_AniDirection = 0;  // an AnimationDirection
    int32_t m_AniInitTime = 0;   // where a reset returns to
    bool m_bKeyAlpha = false;    // the key transparency applies
    float m_KeyAlpha = 1.0f;
    bool m_bTrigger = false;                   // a tap starts or stops the animation
    D3DXVECTOR3 m_AniPivot{0.0f, 0.0f, 0.0f};  // of rotation and scale, in the node's frame
    bool m_bAniMuteReports = false;  // animation changes report no bound, shadow or light change
    // Not stored. The clock of the last evaluation, wide enough for any clock minus any key time.
    int64_t m_AniLastClock = 0;
    bool m_bAniComputed = false;       // evaluated in this frame
    bool m_bAniMatrixChanged = false;  // change reports are pending
    int32_t m_AniStartDirection = 0;   // m_AniDirection at the last start

    static D3DXMATRIX IdentityMatrix();
};

// The clock runs from the first SetTimer on: it is -1 before.
bool ClockRuns(float seconds);
// The clock in ms, truncated toward zero and held within int32.
int32_t ClockMilliseconds(float seconds);

// The pose at clock t: advances the position by the clock since the last evaluation according to
// the play mode, fires the sounds of the key passed last and interpolates each channel. Ends
// playing at the end of a once-mode and for a timeline of one time. sounds is the context's sound
// pool, null without a context (nothing is heard; the play flags change alike). Allocates nothing.
// Without keys: the default pose, nothing changed.
KeyFrameValues EvaluateKeyFrames(AnimationState& state, int32_t t, SoundPool* sounds);
// The same as a key: for a timeline of one time, a copy of its key with the sounds; without keys,
// a default key.
bool ComputeCurKeyFrame(AnimationState& state, int32_t t, CKeyFrame& out, SoundPool* sounds);
// The animation matrix at clock t, after applying a pending start: scale and rotation about the
// pivot, then translation. pose receives the key, whose transparency the node hands to its
// subtree. Without keys: the identity.
D3DXMATRIX ComputeAniMatrix(AnimationState& state, int32_t t, SoundPool* sounds,
                            KeyFrameValues& pose);
// Once per frame while playing: evaluates at clock t into m_AniMatrix, noting a change in
// m_bAniMatrixChanged. True when it evaluated (pose is then set).
bool AdvanceAnimation(AnimationState& state, int32_t t, SoundPool* sounds, KeyFrameValues& pose);

// One node's part of PlayAnimation: false, with nothing changed, for a node without keys.
bool StartAnimation(AnimationState& state, _VYR_ANIMATION_START_POS start);
// One node's part of StopAnimation: the loops (modes 2 and 3) stop only when forced.
void StopAnimation(AnimationState& state, bool force);
// One node's part of DoesAnimationPlay.
bool IsAnimationPlaying(const AnimationState& state, bool countLooping);
// One node's part of ResetAnimationState: back to the initial time, pose the identity. True when
// the initial time lies within the keys, and the node then poses at it with ComputeAniMatrix.
bool ResetAnimationPose(AnimationState& state);
// The time StopAtSpecificKeyFrameTime poses at and passes on: one ms earlier on a whole multiple
// of the key range after the first key, so that a loop does not wrap to its start.
int32_t StopTimeFor(const AnimationState& state, int32_t time);
// One node's part of StopAtSpecificKeyFrameTime: puts the position at time with a pending start.
// True when the node has keys; it then poses with ComputeAniMatrix at time as the clock.
bool BeginPoseAt(AnimationState& state, int32_t time);

}  // namespace vyr
