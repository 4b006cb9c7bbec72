#pragma once

#include <functional>
#include <string>

#include "platform/services/activity.h"

namespace platform {

// The desktop stands in for the phone's activity class: rtnActivity gives the activity,
// getStoragePath and getTempPath the folders (without the trailing "/", as Java gives them),
// StartCamera asks the host for its QR preview.
class DesktopActivity : public Activity {
public:
    DesktopActivity(std::string storage, std::string temp, std::function<void()> startCamera);

    std::optional<HostMethod> FindMethod(MethodKind kind, std::string_view name,
                                         std::string_view signature) override;
    HostObjectPtr CallObject(const HostMethod& method, const HostObject* target) override;
    std::optional<std::string> CallString(const HostMethod& method,
                                          const HostObject* target) override;
    bool CallVoid(const HostMethod& method, const HostObject* target) override;

    struct Entry;  // one method the activity has

private:
    const Entry* Check(const HostMethod& method, const HostObject* target,
                       std::string_view result) const;

    std::string m_Storage;
    std::string m_Temp;
    std::function<void()> m_StartCamera;
    HostObjectPtr m_Self = std::make_shared<HostObject>();
};

}  // namespace platform
