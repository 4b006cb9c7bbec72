#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/services/audio.h"

struct Mix_Chunk;

namespace platform {

// Effects played with SDL_mixer. Without a sound device it stays silent: every call then does
// nothing and Play returns 0. GL thread, like the interface.
class MixerAudio : public AudioEngine {
public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool HasDevice() const { return m_Open; }

    void Preload(const std::string& path) override;
    EffectId Play(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void Stop(EffectId id) override;
    void Unload(const std::string& path) override;
    void StopAll() override;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
    // A copy played at another speed; the chunk points into the samples.
    struct Pitched {
        std::vector<int16_t> samples;
        ChunkPtr chunk;
    };

    Mix_Chunk* Loaded(const std::string& path);
    Mix_Chunk* WithPitch(const std::string& path, Mix_Chunk* original, float pitch);
    void HaltPlaying(const Mix_Chunk* chunk);

    bool m_Open = false;
    int m_Channels = 2;  // of the device
    std::map<std::string, ChunkPtr> m_Chunks;
    std::map<std::pair<std::string, int>, Pitched> m_Pitched;  // by path and pitch in 1/1000
    std::vector<EffectId> m_ChannelEffects;  // what each mixer channel played last
    EffectId m_NextId = 1;
};

}  // namespace platform
