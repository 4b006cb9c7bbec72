#include "platform/ui/action.h"

#include <algorithm>

#include "platform/ui/node.h"

namespace platform {
namespace {

constexpr float kTimeTolerance = 1e-4F;  // seconds

}  // namespace

bool Delay::step(Node& /*target*/, float dt, float& leftover) {
    m_Elapsed += dt;
    // Frame times summed in float fall short of a whole second by a few ulps.
    if (m_Elapsed + kTimeTolerance < m_Seconds) return false;
    leftover = std::max(0.0F, m_Elapsed - m_Seconds);
    return true;
}

bool Call::step(Node& /*target*/, float dt, float& leftover) {
    leftover = dt;
    // Moved out first: the call may destroy this action by stopping the node's actions.
    auto function = std::move(m_Function);
    m_Function = nullptr;
    if (function) function();
    return true;
}

bool Sequence::step(Node& target, float dt, float& leftover) {
    float remaining = dt;
    while (m_Current < m_Actions.size()) {
        float left = 0.0F;
        if (!m_Actions[m_Current]->step(target, remaining, left)) return false;
        ++m_Current;
        if (target.actionsStopped()) return true;
        remaining = left;
    }
    leftover = remaining;
    return true;
}

std::unique_ptr<Action> makeDelay(float seconds) {
    return std::make_unique<Delay>(seconds);
}

std::unique_ptr<Action> makeCall(std::function<void()> function) {
    return std::make_unique<Call>(std::move(function));
}

std::unique_ptr<Action> makeSequence(std::unique_ptr<Action> first,
                                     std::unique_ptr<Action> second) {
    std::vector<std::unique_ptr<Action>> actions;
    actions.push_back(std::move(first));
    actions.push_back(std::move(second));
    return std::make_unique<Sequence>(std::move(actions));
}

}  // namespace platform
