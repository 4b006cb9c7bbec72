#pragma once

#include <cstdint>

#include "vyr/node/animation.h"
#include "vyr/node/key_frame.h"

namespace vyr {

class CVYRNode;
class SoundPool;

// Editing one node's key list, one key at a time. A key is named by its time. Key sounds are
// registered for owner with the context's registry when their key is stored and given back when
// it goes; sounds may be null where there is no context (nothing is registered then).

// Inserts the key in time order, or replaces the key of its time after giving back that key's
// sounds. A sound the registry refuses is reported on standard output and left out of the key.
bool PutKeyFrame(AnimationState& state, CKeyFrame key, SoundPool* sounds, CVYRNode* owner);
// Copies the key of key.m_Time into key; false, key untouched, when there is none.
bool CopyKeyFrameAt(const AnimationState& state, CKeyFrame& key);
// Removes the key of that time after giving back its sounds; an empty list stops playing with
// force, also when it was empty already. False when there was no such key.
bool EraseKeyFrame(AnimationState& state, int32_t time, SoundPool* sounds, CVYRNode* owner);
bool HasKeyFrameAt(const AnimationState& state, int32_t time);
// Stops with force, gives back every key sound and empties the list; this node only.
void ClearKeyFrames(AnimationState& state, SoundPool* sounds, CVYRNode* owner);
// The target's animation becomes a copy of the source's: keys and play state, not the trigger,
// the pivot or the start direction. The target's old key sounds are given back and the copies
// registered for targetOwner, so that every stored key sound stays registered once.
void CopyAnimation(const AnimationState& source, AnimationState& target, SoundPool* sounds,
                   CVYRNode* targetOwner);
// Every key time and the initial time halved (toward zero) or doubled (held within int32).
void DoubleKeyFrameSpeed(AnimationState& state);
void HalfKeyFrameSpeed(AnimationState& state);
// Sets the initial time when it lies within the keys; the node then poses there with
// StopAtSpecificKeyFrameTime(time, 0). False, with nothing changed, otherwise.
bool SetInitTime(AnimationState& state, int32_t time);

// Registers every key sound for owner: after a scene file is loaded and for a clone's keys. The
// sounds start with no effect playing.
void RegisterKeySounds(AnimationState& state, SoundPool* sounds, CVYRNode* owner);
// Gives back every key sound of owner; the keys stay. For a node's release of its resources.
void UnregisterKeySounds(AnimationState& state, SoundPool* sounds, CVYRNode* owner);

}  // namespace vyr
