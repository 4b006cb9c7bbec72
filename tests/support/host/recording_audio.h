/*
 * Stands in for an audio engine by appending one record per call to a list, in call order, which
 * tests read field by field. Play also numbers its records, so a later Stop can be matched to the
 * Play it belongs to.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/services/audio.h"

namespace test {

// Remembers every call and plays nothing; Play hands out 1, 2, 3 and so on.
class RecordingAudio : public platform::AudioEngine {
public:
    struct Call {
        std::string operation;  // "Preload", "Play", "Stop", "Unload" or "StopAll"
        // Empty for Stop and StopAll, which name no file.
        std::string path;
        bool loop = false;
        float pitch = 0.0F;
        float pan = 0.0F;
        float gain = 0.0F;
        platform::EffectId id = 0;
    };

    void Preload(const std::string& path) override { m_Calls.push_back({"Preload", path}); }
    platform::EffectId Play(const std::string& path, bool loop, float pitch, float pan,
                            float gain) override {
        // The counter goes up before it is stored, so the record and the caller get the same ID,
        // starting at 1.
        m_Calls.push_back({"Play", path, loop, pitch, pan, gain, ++m_LastId});
        return m_LastId;
    }
    void Stop(platform::EffectId id) override {
        m_Calls.push_back({"Stop", {}, false, 0.0F, 0.0F, 0.0F, id});
    }
    void Unload(const std::string& path) override { m_Calls.push_back({"Unload", path}); }
    void StopAll() override { m_Calls.push_back({"StopAll", {}}); }

    const std::vector<Call>& calls() const { return m_Calls; }
    // The ID counter keeps running: after two plays and a clear, the next Play returns 3.
    void clear() { m_Calls.clear(); }

private:
    std::vector<Call> m_Calls;
    platform::EffectId m_LastId = 0;
};

}  // namespace test
