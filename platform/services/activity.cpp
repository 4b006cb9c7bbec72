/*
 * Keeps the current Activity in one slot shared by the whole process, which starts out with
 * NoActivity, an implementation that finds nothing and refuses each call. GetActivity reads the
 * slot and SetActivity replaces its content; SignatureResult is a separate helper that parses
 * method signatures.
 */
#include "platform/services/activity.h"

#include <utility>

#include "platform/services/service_slot.h"

namespace platform {
namespace {

class NoActivity : public Activity {
public:
    std::optional<HostMethod> FindMethod(MethodKind /*kind*/, std::string_view /*name*/,
                                         std::string_view /*signature*/) override {
        return std::nullopt;
    }
    HostObjectPtr CallObject(const HostMethod& /*method*/, const HostObject* /*target*/) override {
        return nullptr;
    }
    std::optional<std::string> CallString(const HostMethod& /*method*/,
                                          const HostObject* /*target*/) override {
        return std::nullopt;
    }
    bool CallVoid(const HostMethod& /*method*/, const HostObject* /*target*/) override {
        return false;
    }
};

ServiceSlot<Activity>& Slot() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static ServiceSlot<Activity> slot(std::make_shared<NoActivity>());
    return slot;
}

}  // namespace

Activity& GetActivity() {
    return Slot().Get();
}

std::shared_ptr<Activity> SetActivity(std::shared_ptr<Activity> activity) {
    return Slot().Set(std::move(activity));
}

// In "(I)V" the bracket closes at index 2, which leaves "V"; "()" gives an empty result, just like
// malformed text.
std::string_view SignatureResult(std::string_view signature) {
    if (!signature.starts_with('(')) return {};
    const size_t close = signature.find(')');
    if (close == std::string_view::npos) return {};
    return signature.substr(close + 1);
}

}  // namespace platform
