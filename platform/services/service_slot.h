#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace platform {

// Where the host installs one implementation of a service. Until it does, and after it puts
// nullptr back, a fallback serves. A replaced implementation lives on in the caller's hands.
template <class Service>
class ServiceSlot {
public:
    explicit ServiceSlot(std::shared_ptr<Service> fallback) : m_Fallback(std::move(fallback)) {}

    Service& Get() const {
        const std::lock_guard lock(m_Mutex);
        return m_Current ? *m_Current : *m_Fallback;
    }

    // May be empty while the fallback serves.
    std::shared_ptr<Service> Installed() const {
        const std::lock_guard lock(m_Mutex);
        return m_Current;
    }

    std::shared_ptr<Service> Set(std::shared_ptr<Service> service) {
        const std::lock_guard lock(m_Mutex);
        return std::exchange(m_Current, std::move(service));
    }

private:
    mutable std::mutex m_Mutex;
    std::shared_ptr<Service> m_Fallback;
    std::shared_ptr<Service> m_Current;
};

}  // namespace platform
