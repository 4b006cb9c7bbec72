#pragma once

#include <type_traits>
#include <utility>

namespace vyr {

// Puts a variable's value back at the end of the scope.
template <class T>
class [[nodiscard]] ScopedValue {
public:
    explicit ScopedValue(T& variable) : m_Variable(variable), m_Saved(variable) {}
    ScopedValue(T& variable, std::type_identity_t<T> value)
        : m_Variable(variable), m_Saved(std::exchange(variable, std::move(value))) {}
    ~ScopedValue() { m_Variable = std::move(m_Saved); }

    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

    const T& Saved() const { return m_Saved; }

private:
    T& m_Variable;
    T m_Saved;
};

// Runs a function at the end of the scope.
template <class Function>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Function function) : m_Function(std::move(function)) {}
    ~ScopeExit() { m_Function(); }

    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Function m_Function;
};

}  // namespace vyr
