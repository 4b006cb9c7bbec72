#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

class Node;

// Something a node does over frames. The director steps the actions of running nodes once a
// frame, before it draws.
class Action {
public:
    virtual ~Action() = default;
    // Advances by dt seconds; true when finished. The time left over once finished goes back
    // through `leftover`, so that what follows in a sequence starts on time.
    virtual bool step(Node& target, float dt, float& leftover) = 0;
};

// Waits.
class Delay : public Action {
public:
    explicit Delay(float seconds) : m_Seconds(seconds) {}
    bool step(Node& target, float dt, float& leftover) override;

private:
    float m_Seconds;
    float m_Elapsed = 0.0F;
};

// Calls a function once. It may remove the node, or every node.
class Call : public Action {
public:
    explicit Call(std::function<void()> function) : m_Function(std::move(function)) {}
    bool step(Node& target, float dt, float& leftover) override;

private:
    std::function<void()> m_Function;
};

// One action after another.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<std::unique_ptr<Action>> actions)
        : m_Actions(std::move(actions)) {}
    bool step(Node& target, float dt, float& leftover) override;

private:
    std::vector<std::unique_ptr<Action>> m_Actions;
    size_t m_Current = 0;
};

std::unique_ptr<Action> makeDelay(float seconds);
std::unique_ptr<Action> makeCall(std::function<void()> function);
std::unique_ptr<Action> makeSequence(std::unique_ptr<Action> first, std::unique_ptr<Action> second);

}  // namespace platform
