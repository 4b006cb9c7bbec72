#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/audio.h"

namespace test {

// Takes the place of the audio engine for as long as it lives and writes down every call, one
// line each: "preload P", "play P loop=1 pitch=1 pan=0 gain=1 -> ID", "stop ID", "unload P".
class RecordingAudio {
public:
    RecordingAudio() : m_Engine(std::make_shared<Engine>()) {
        m_Previous = platform::SetAudio(m_Engine);
    }
    ~RecordingAudio() { platform::SetAudio(m_Previous); }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;

    const std::vector<std::string>& Calls() const { return m_Engine->calls; }
    void Clear() { m_Engine->calls.clear(); }
    // The ID the next Play returns; each play counts it up.
    void SetNextEffect(platform::EffectId id) { m_Engine->next = id; }

private:
    struct Engine : platform::AudioEngine {
        void Preload(const std::string& path) override { calls.push_back("preload " + path); }
        platform::EffectId Play(const std::string& path, bool loop, float pitch, float pan,
                                float gain) override {
            const platform::EffectId id = next++;
            calls.push_back("play " + path + " loop=" + std::to_string(loop ? 1 : 0) +
                            " pitch=" + Number(pitch) + " pan=" + Number(pan) +
                            " gain=" + Number(gain) + " -> " + std::to_string(id));
            return id;
        }
        void Stop(platform::EffectId id) override { calls.push_back("stop " + std::to_string(id)); }
        void Unload(const std::string& path) override { calls.push_back("unload " + path); }
        void StopAll() override { calls.push_back("stop all"); }

        static std::string Number(float value) {
            std::string text = std::to_string(value);
            text.erase(text.find_last_not_of('0') + 1);
            if (text.back() == '.') text.pop_back();
            return text;
        }

        std::vector<std::string> calls;
        platform::EffectId next = 1;
    };

    std::shared_ptr<Engine> m_Engine;
    std::shared_ptr<platform::AudioEngine> m_Previous;
};

}  // namespace test
