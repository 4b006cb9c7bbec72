#include "vyr/context/sound_registry.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/services/audio.h"
#include "vyr/util/log.h"

namespace vyr {
namespace {

constexpr uint32_t kNoEffect = 0xFFFFFFFF;

// Sound names come from scene files: a device or a pipe must never reach the decoder, which
// would block on it or read it without end.
bool IsPlayableFile(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

const SOUND_FILE* FindFile(const SoundPool& pool, const std::string& name) {
    // A merge load may add a name twice: the first entry serves, as it does for the pool.
    for (const SOUND_FILE& file : pool.Files()) {
        if (file.FileName == name) return &file;
    }
    return nullptr;
}

}  // namespace

bool RegisterSound(SoundPool& pool, SOUND_DESC& desc, CVYRNode* node) {
    if (desc.FileName.empty()) {
        VYR_LOG_ERR("VYR ErrMsg: CVYR->RegisterSound() => The file name is null!\n");
        return false;
    }
    pool.RegisterFile(desc);
    if (IsPlayableFile(desc.Path)) platform::GetAudio().Preload(desc.Path);
    pool.Objects().push_back({node});
    return true;
}

bool RemoveSound(SoundPool& pool, SOUND_DESC& desc, CVYRNode* node) {
    std::vector<SOUND_OBJ>& objects = pool.Objects();
    const auto link = std::find_if(objects.begin(), objects.end(), [node](const SOUND_OBJ& object) {
        return object.pNode == node;
    });
    if (link == objects.end()) return false;

    platform::AudioEngine& audio = platform::GetAudio();
    // The audio engine's "no effect" is 0, ours all ones.
    if (desc.EffectID != kNoEffect && desc.EffectID != 0) audio.Stop(desc.EffectID);
    desc.EffectID = kNoEffect;
    objects.erase(link);
    pool.RemoveFile(desc);
    // Unloading stops every playing of the file, so it waits until no other sound uses it.
    const SOUND_FILE* file = FindFile(pool, desc.FileName);
    if (file == nullptr || file->RefCount == 0) audio.Unload(desc.Path);
    return true;
}

void PlaySoundEffect(SOUND_DESC& desc) {
    if (!IsPlayableFile(desc.Path)) {
        VYR_LOG("VYR WarnMsg: CVYR->PlaySoundEffect() => Not a playable sound file. (%s)\n",
                desc.Path.c_str());
        desc.EffectID = kNoEffect;
        return;
    }
    // Centred, at full gain and the recorded speed.
    desc.EffectID = platform::GetAudio().Play(desc.Path, desc.bLoop != 0, 1.0f, 0.0f, 1.0f);
}

}  // namespace vyr
