#pragma once

#include "vyr/context/sound_pool.h"

namespace vyr {

class CVYRNode;

// The way of key sounds to the host's audio engine, over the context's sound pool: the pool
// counts the sounds that use each file, its object list holds one entry per registration. The
// context's RegisterSound, RemoveSound and PlaySoundEffect are these. GL thread only.

// Registers desc for node: counts its file in the pool, fills desc.Path, preloads the file and
// adds node to the object list. False, with nothing registered, for an empty file name.
bool RegisterSound(SoundPool& pool, SOUND_DESC& desc, CVYRNode* node);
// Stops desc's effect and takes node's first registration and one count of desc's file; the file
// is unloaded once no registered sound uses it. False, with nothing touched, when node holds no
// registration. Registrations name no sound, so any of the node's serves.
bool RemoveSound(SoundPool& pool, SOUND_DESC& desc, CVYRNode* node);
// Starts desc's effect, looping when desc.bLoop, and keeps its ID in desc.EffectID. Only regular
// files are played: a device, a pipe or a missing file is logged and skipped.
void PlaySoundEffect(SOUND_DESC& desc);

}  // namespace vyr
