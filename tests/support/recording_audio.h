#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/audio.h"

namespace test {

// An audio engine that plays nothing and writes down every call, one line each:
// "preload P", "play P loop=1 pitch=1 pan=0 gain=1 -> ID", "stop ID", "unload P", "stop all".
class RecordingAudioEngine : public platform::AudioEngine {
public:
    void Preload(const std::string& path) override { m_Calls.push_back("preload " + path); }
    platform::EffectId Play(const std::string& path, bool loop, float pitch, float pan,
                            float gain) override {
        const platform::EffectId id = m_Next++;
        m_Calls.push_back("play " + path + " loop=" + std::to_string(loop ? 1 : 0) +
                          " pitch=" + Number(pitch) + " pan=" + Number(pan) +
                          " gain=" + Number(gain) + " -> " + std::to_string(id));
        return id;
    }
    void Stop(platform::EffectId id) override { m_Calls.push_back("stop " + std::to_string(id)); }
    void Unload(const std::string& path) override { m_Calls.push_back("unload " + path); }
    void StopAll() override { m_Calls.push_back("stop all"); }

    const std::vector<std::string>& Calls() const { return m_Calls; }
    void Clear() { m_Calls.clear(); }
    // The ID the next Play returns; each play counts it up.
    void SetNextEffect(platform::EffectId id) { m_Next = id; }

private:
    // Shortest form: 1, 0.5, -1.
    static std::string Number(float value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
        return text;
    }

    std::vector<std::string> m_Calls;
    platform::EffectId m_Next = 1;
};

// Takes the place of the audio engine for as long as it lives.
class RecordingAudio {
public:
    RecordingAudio() : m_Engine(std::make_shared<RecordingAudioEngine>()) {
        m_Previous = platform::SetAudio(m_Engine);
    }
    ~RecordingAudio() { platform::SetAudio(m_Previous); }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    const std::vector<std::string>& Calls() const { return m_Engine->Calls(); }
    void Clear() { m_Engine->Clear(); }
    void SetNextEffect(platform::EffectId id) { m_Engine->SetNextEffect(id); }

private:
    std::shared_ptr<RecordingAudioEngine> m_Engine;
    std::shared_ptr<platform::AudioEngine> m_Previous;
};

}  // namespace test
