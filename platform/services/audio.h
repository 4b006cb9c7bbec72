#pragma once

#include <memory>
#include <string>

namespace platform {

// Identifies one playing of an effect. 0 is never a playing effect.
using EffectId = unsigned int;

// Short sound effects played from files. GL thread.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    // Reads and decodes the file so that playing starts at once. Unreadable files are logged.
    virtual void Preload(const std::string& path) = 0;
    // pitch: 1 plays at the recorded speed; pan: -1 left, 0 centre, 1 right; gain: 0 to 1.
    // Loads the file if needed. 0 when the effect could not be played.
    virtual EffectId Play(const std::string& path, bool loop, float pitch, float pan,
                          float gain) = 0;
    // Ends one playing; an effect that already ended, or 0, is ignored.
    virtual void Stop(EffectId id) = 0;
    // Stops what plays from the file and forgets its data.
    virtual void Unload(const std::string& path) = 0;
    virtual void StopAll() = 0;
};

// Without a host, or without a sound device, effects play silently and Play returns 0.
AudioEngine& GetAudio();
// Returns the engine that was in place.
std::shared_ptr<AudioEngine> SetAudio(std::shared_ptr<AudioEngine> engine);

}  // namespace platform
