#include <iterator>

#include "platform/ui/node.h"

namespace platform {

void Node::runAction(std::unique_ptr<Action> action) {
    if (action) m_Actions.push_back(std::move(action));
}

void Node::stopAllActions() {
    m_Actions.clear();
    m_bActionsStopped = true;
}

// An action's call may stop every action or start new ones; the actions being stepped stay
// alive until the loop is over.
void Node::stepActions(float dt) {
    if (m_Actions.empty()) return;
    auto stepping = std::move(m_Actions);
    m_Actions.clear();
    m_bActionsStopped = false;
    for (auto& action : stepping) {
        if (m_bActionsStopped) break;
        float leftover = 0.0F;
        if (action->step(*this, dt, leftover)) action.reset();
    }
    if (m_bActionsStopped) return;
    std::erase(stepping, nullptr);
    stepping.insert(stepping.end(), std::make_move_iterator(m_Actions.begin()),
                    std::make_move_iterator(m_Actions.end()));
    m_Actions = std::move(stepping);
}

}  // namespace platform
