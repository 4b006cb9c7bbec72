/*
 * Edits a node's animation keys and keeps the sound registrations in step with them. Registrations
 * hang on the stored descriptions, so a key's sounds are given back before the key is overwritten
 * or erased. A single new key is registered before it enters the list, so that the list indexes it
 * without its refused sounds; a copied animation is registered afterwards, in place. With a null
 * pool the sound work is skipped and the key changes still happen.
 */
#include "vyr/node/key_editing.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <utility>
#include <vector>

#include "vyr/context/sound_registry.h"

namespace vyr {
namespace {

void Unregister(std::span<SOUND_DESC> keySounds, SoundPool* sounds, CVYRNode* owner) {
    if (sounds == nullptr) return;
    for (SOUND_DESC& sound : keySounds) RemoveSound(*sounds, sound, owner);
}

// Registers the key's sounds; each refused one is reported and every equal copy of it dropped.
void RegisterNewKey(CKeyFrame& key, SoundPool* sounds, CVYRNode* owner) {
    if (sounds == nullptr) return;
    std::vector<SOUND_DESC>& list = key.m_Sounds;
    // The index stays put after a refusal, because erasing moves the next sound into its place.
    // With A, B, A and A refused at 0, the list becomes B, and B is tried next at 0.
    for (size_t i = 0; i < list.size();) {
        if (RegisterSound(*sounds, list[i], owner)) {
            ++i;
            continue;
        }
        std::printf("Bad or unsupported sound file. (%s)", list[i].FileName.c_str());
        // A copy is needed: std::remove takes the value by reference and overwrites elements as it
        // goes, so passing list[i] itself would change what is compared halfway.
        const SOUND_DESC refused = list[i];
        list.erase(std::remove(list.begin() + static_cast<std::ptrdiff_t>(i), list.end(), refused),
                   list.end());
    }
}

void UnregisterAll(KeyFrameList& keys, SoundPool* sounds, CVYRNode* owner) {
    for (size_t i = 0; i < keys.size(); ++i) Unregister(keys.Sounds(i), sounds, owner);
}

// Widened to 64 bits before doubling, since signed overflow is undefined: 1,500,000,000 becomes
// 3,000,000,000 and is held at 2,147,483,647. The result does not decrease as time grows, which
// Retime requires.
int32_t Doubled(int32_t time) {
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{time} * 2,
                                                    std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Returns true also when sounds were refused. Where several keys share the time, the first of them
// is replaced.
bool PutKeyFrame(AnimationState& state, CKeyFrame key, SoundPool* sounds, CVYRNode* owner) {
    KeyFrameList& keys = state.m_KeyFrames;
    const size_t place = keys.LowerBound(key.m_Time);
    if (place < keys.size() && keys[place].m_Time == key.m_Time) {
        Unregister(keys.Sounds(place), sounds, owner);
        RegisterNewKey(key, sounds, owner);
        // The new key counts as not yet played, whatever flags the caller's copy carried.
        for (SOUND_DESC& sound : key.m_Sounds) sound.bPlayed = 0;
        keys.Replace(place, std::move(key));
    } else {
        RegisterNewKey(key, sounds, owner);
        keys.Insert(std::move(key));
    }
    return true;
}

// key is both question and answer: its time selects the stored key, then everything in it is
// overwritten, the sounds included.
bool CopyKeyFrameAt(const AnimationState& state, CKeyFrame& key) {
    const CKeyFrame* found = state.m_KeyFrames.Find(key.m_Time);
    if (found == nullptr) return false;
    key = *found;
    return true;
}

// Takes one key per call. If Append left several keys of this time, the first goes and the next
// can be found by the same time.
bool EraseKeyFrame(AnimationState& state, int32_t time, SoundPool* sounds, CVYRNode* owner) {
    KeyFrameList& keys = state.m_KeyFrames;
    const size_t place = keys.LowerBound(time);
    const bool found = place < keys.size() && keys[place].m_Time == time;
    if (found) {
        Unregister(keys.Sounds(place), sounds, owner);
        keys.Erase(place);
    }
    if (keys.empty()) StopAnimation(state, true);
    return found;
}

bool HasKeyFrameAt(const AnimationState& state, int32_t time) {
    return state.m_KeyFrames.Find(time) != nullptr;
}

void ClearKeyFrames(AnimationState& state, SoundPool* sounds, CVYRNode* owner) {
    StopAnimation(state, true);
    // Must precede Clear, which destroys the descriptions that are to be given back.
    UnregisterAll(state.m_KeyFrames, sounds, owner);
    state.m_KeyFrames.Clear();
}

void CopyAnimation(const AnimationState& source, AnimationState& target, SoundPool* sounds,
                   CVYRNode* targetOwner) {
    // Copying onto itself would give back and register the same sounds again and reset their
    // effect IDs.
    if (&source == &target) return;
    // The assignment below destroys the target's old descriptions, so they are given back first.
    UnregisterAll(target.m_KeyFrames, sounds, targetOwner);
    target.m_KeyFrames = source.m_KeyFrames;
    RegisterKeySounds(target, sounds, targetOwner);
    // The play state is copied field by field; a field added to AnimationState stays out of the
    // copy until it is listed here.
    target.m_AniLastClock = source.m_AniLastClock;
    target.m_AniMatrix = source.m_AniMatrix;
    target.m_bAniPlaying = source.m_bAniPlaying;
    target.m_bAniStartPending = source.m_bAniStartPending;
    target.m_AniStartPos = source.m_AniStartPos;
    target.m_AniCurTime = source.m_AniCurTime;
    target.m_AniInitTime = source.m_AniInitTime;
    target.m_AniPlayMode = source.m_AniPlayMode;
    target.m_AniDirection = source.m_AniDirection;
    target.m_bAniMuteReports = source.m_bAniMuteReports;
    target.m_bKeyAlpha = source.m_bKeyAlpha;
    target.m_KeyAlpha = source.m_KeyAlpha;
}

// Integer division can bring keys together: 100 and 101 both become 50. Halving the speed
// afterwards gives 100 for both, so the two calls do not undo each other for odd times.
void DoubleKeyFrameSpeed(AnimationState& state) {
    state.m_KeyFrames.Retime([](int32_t time) { return time / 2; });
    state.m_AniInitTime /= 2;
}

void HalfKeyFrameSpeed(AnimationState& state) {
    state.m_KeyFrames.Retime(Doubled);
    state.m_AniInitTime = Doubled(state.m_AniInitTime);
}

// Both ends count as inside: keys at 100 and 900 admit 100 to 900 and refuse 99. The empty test
// comes first because front and back need a key.
bool SetInitTime(AnimationState& state, int32_t time) {
    const KeyFrameList& keys = state.m_KeyFrames;
    if (keys.empty() || time < keys.front().m_Time || time > keys.back().m_Time) return false;
    state.m_AniInitTime = time;
    return true;
}

void RegisterKeySounds(AnimationState& state, SoundPool* sounds, CVYRNode* owner) {
    if (sounds == nullptr) return;
    KeyFrameList& keys = state.m_KeyFrames;
    for (size_t i = 0; i < keys.size(); ++i) {
        // Sounds gives write access without rebuilding the list's indexes; that holds as long as
        // Direction is left alone here.
        for (SOUND_DESC& sound : keys.Sounds(i)) {
            // A copied key did not start its original's effect and must not stop it.
            sound.EffectID = 0xFFFFFFFF;
            sound.bLooping = 0;
            // The result is ignored: unlike in RegisterNewKey, a refused sound stays in its key.
            RegisterSound(*sounds, sound, owner);
        }
    }
}

void UnregisterKeySounds(AnimationState& state, SoundPool* sounds, CVYRNode* owner) {
    UnregisterAll(state.m_KeyFrames, sounds, owner);
}

}  // namespace vyr
