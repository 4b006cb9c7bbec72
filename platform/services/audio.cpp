/*
 * Holds the engine that effects go through: GetAudio hands out whatever SetAudio installed last,
 * or a silent engine while nothing or nullptr is installed, so callers need no null check.
 */
#include "platform/services/audio.h"

#include <utility>

#include "platform/services/service_slot.h"

namespace platform {
namespace {

class SilentAudio : public AudioEngine {
public:
    void Preload(const std::string& /*path*/) override {}
    EffectId Play(const std::string& /*path*/, bool /*loop*/, float /*pitch*/, float /*pan*/,
                  float /*gain*/) override {
        return 0;
    }
    void Stop(EffectId /*id*/) override {}
    void Unload(const std::string& /*path*/) override {}
    void StopAll() override {}
};

ServiceSlot<AudioEngine>& Slot() {
    // Built on first use, so calls from other static initialisers find it ready.
    static ServiceSlot<AudioEngine> slot(std::make_shared<SilentAudio>());
    return slot;
}

}  // namespace

AudioEngine& GetAudio() {
    return Slot().Get();
}

std::shared_ptr<AudioEngine> SetAudio(std::shared_ptr<AudioEngine> engine) {
    return Slot().Set(std::move(engine));
}

}  // namespace platform
