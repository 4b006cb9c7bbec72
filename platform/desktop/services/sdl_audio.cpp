/*
 * Plays sound files on a fixed set of mixer channels and caches what it decodes. Play takes the
 * chunk from Loaded, swaps it for a resampled copy from WithPitch when the pitch asks for one, and
 * sets up a free channel before starting it. m_ChannelEffects links the returned ids to channels,
 * so that Stop can find an effect again. The mixer reads the cached samples on its own thread, so
 * a chunk must be halted before it is freed.
 */
#include "platform/desktop/services/sdl_audio.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/services/quiet_stderr.h"
#include "platform/desktop/services/resample.h"
#include "platform/services/log.h"

namespace platform {
namespace {

constexpr std::string_view kTag = "audio";
constexpr int kMixerChannels = 32;
constexpr int kFrequency = 44100;
constexpr int kChunkFrames = 1024;

}  // namespace

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

MixerAudio::MixerAudio() {
    bool started = false;
    bool opened = false;
    {
        // Lives only in this block, so standard error is back before anything is logged below.
        const QuietStandardError quiet;
        started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (started) {
            Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
            opened = Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kChunkFrames) == 0;
        }
    }
    if (!started) {
        Log(LogPriority::Error, kTag, std::string("no sound, running silent: ") + SDL_GetError());
        return;
    }
    if (!opened) {
        Log(LogPriority::Error, kTag,
            std::string("no sound device, running silent: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    int frequency = 0;
    Uint16 format = 0;
    // The device may have been opened with another channel count than the two asked for, and
    // WithPitch needs the real one to split samples into frames.
    Mix_QuerySpec(&frequency, &format, &m_Channels);
    Mix_AllocateChannels(kMixerChannels);
    m_ChannelEffects.assign(kMixerChannels, 0);
    m_Open = true;
}

// Chunks are freed while the mixer is still open, and the mixer closes before SDL's audio does.
MixerAudio::~MixerAudio() {
    if (!m_Open) return;
    Mix_HaltChannel(-1);
    m_Pitched.clear();
    m_Chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Loaded(const std::string& path) {
    if (const auto found = m_Chunks.find(path); found != m_Chunks.end()) return found->second.get();
    // A failed load is not remembered: the next call tries the file again and logs again.
    ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) {
        Log(LogPriority::Error, kTag, "cannot play " + path + ": " + Mix_GetError());
        return nullptr;
    }
    return m_Chunks.emplace(path, std::move(chunk)).first->second.get();
}

Mix_Chunk* MixerAudio::WithPitch(const std::string& path, Mix_Chunk* original, float pitch) {
    // Rounding to thousandths limits the number of copies: 1.25 gets key 1250, while 1.0004 gets
    // 1000 and plays the original.
    const int key = static_cast<int>(std::lround(std::clamp(pitch, 0.25F, 4.0F) * 1000.0F));
    if (key == 1000) return original;
    auto& pitched = m_Pitched[{path, key}];
    if (!pitched.chunk) {
        // The mixer holds its chunks in the device's format: 16-bit, m_Channels channels.
        const std::span samples(reinterpret_cast<const int16_t*>(original->abuf),
                                original->alen / sizeof(int16_t));
        pitched.samples = Resample(samples, m_Channels, static_cast<float>(key) / 1000.0F);
        // The chunk only borrows the samples, so the vector must not change while the chunk
        // exists. Map entries do not move when others are added.
        pitched.chunk.reset(
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pitched.samples.data()),
                              static_cast<Uint32>(pitched.samples.size() * sizeof(int16_t))));
    }
    return pitched.chunk ? pitched.chunk.get() : original;
}

void MixerAudio::Preload(const std::string& path) {
    if (m_Open) Loaded(path);
}

EffectId MixerAudio::Play(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!m_Open) return 0;
    Mix_Chunk* chunk = Loaded(path);
    if (!chunk) return 0;
    if (std::isfinite(pitch)) chunk = WithPitch(path, chunk, pitch);
    // The channel gets its panning and volume before it starts: once playing, the mixer's
    // thread may mix the effect's first part before they are set, at full volume in the middle.
    const int channel = Mix_GroupAvailable(-1);
    // With every channel busy the new effect is dropped; none that plays is cut off.
    if (channel < 0 || channel >= kMixerChannels) return 0;
    const float side = std::isfinite(pan) ? std::clamp(pan, -1.0F, 1.0F) : 0.0F;
    // Full volume on the near side, less on the far one; 255 on both removes the effect.
    Mix_SetPanning(channel, static_cast<Uint8>(std::lround(255.0F * std::min(1.0F, 1.0F - side))),
                   static_cast<Uint8>(std::lround(255.0F * std::min(1.0F, 1.0F + side))));
    const float volume = std::isfinite(gain) ? std::clamp(gain, 0.0F, 1.0F) : 1.0F;
    // Set for each effect, since a channel keeps the volume of the one before.
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) != channel) return 0;
    const EffectId id = m_NextId++;
    // Skips 0, which Play returns for failure.
    if (m_NextId == 0) m_NextId = 1;
    m_ChannelEffects[static_cast<size_t>(channel)] = id;
    return id;
}

void MixerAudio::Stop(EffectId id) {
    if (!m_Open || id == 0) return;
    // Finds nothing once a later effect has taken the channel, so an old id cannot stop a newer
    // sound.
    const auto found = std::find(m_ChannelEffects.begin(), m_ChannelEffects.end(), id);
    if (found == m_ChannelEffects.end()) return;
    const auto channel = static_cast<int>(found - m_ChannelEffects.begin());
    // A channel that finished may have been given to a later effect, which has its own id.
    if (Mix_Playing(channel)) Mix_HaltChannel(channel);
    *found = 0;
}

void MixerAudio::HaltPlaying(const Mix_Chunk* chunk) {
    for (int channel = 0; channel < kMixerChannels; ++channel) {
        // A finished channel still reports its last chunk, so the pointer counts only while it
        // plays.
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
    }
}

void MixerAudio::Unload(const std::string& path) {
    if (!m_Open) return;
    // One path may have several copies, one for each pitch used; each is halted before its samples
    // go.
    for (auto it = m_Pitched.begin(); it != m_Pitched.end();) {
        if (it->first.first != path) {
            ++it;
            continue;
        }
        HaltPlaying(it->second.chunk.get());
        it = m_Pitched.erase(it);
    }
    if (const auto found = m_Chunks.find(path); found != m_Chunks.end()) {
        HaltPlaying(found->second.get());
        m_Chunks.erase(found);
    }
}

void MixerAudio::StopAll() {
    // The ids stay in m_ChannelEffects; a later Stop finds its channel idle and just clears the
    // entry.
    if (m_Open) Mix_HaltChannel(-1);
}

}  // namespace platform
