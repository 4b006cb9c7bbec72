/*
 * Answers method lookups and calls from a fixed table. FindMethod returns a HostMethod whose
 * handle is the address of the matching entry, and the Call functions pass it through Check before
 * they act. Instance methods accept only the activity's own object as target, which a caller
 * obtains through the static rtnActivity.
 */
#include "platform/desktop/desktop_activity.h"

#include <array>
#include <utility>

namespace platform {

// The name and signature are views, so they must refer to text that outlives the entry, as string
// literals do.
struct DesktopActivity::Entry {
    MethodKind kind;
    std::string_view name;
    std::string_view signature;
};

namespace {

// What the phone's activity class offers; the handle of a found method points into it.
constexpr std::array<DesktopActivity::Entry, 4> kMethods = {{
    {MethodKind::Static, "rtnActivity", "()Ljava/lang/Object;"},
    {MethodKind::Instance, "getStoragePath", "()Ljava/lang/String;"},
    {MethodKind::Instance, "getTempPath", "()Ljava/lang/String;"},
    {MethodKind::Instance, "StartCamera", "()V"},
}};

}  // namespace

DesktopActivity::DesktopActivity(std::string storage, std::string temp,
                                 std::function<void()> startCamera)
    : m_Storage(std::move(storage)),
      m_Temp(std::move(temp)),
      m_StartCamera(std::move(startCamera)) {}

std::optional<HostMethod> DesktopActivity::FindMethod(MethodKind kind, std::string_view name,
                                                      std::string_view signature) {
    for (const Entry& entry : kMethods) {
        if (entry.kind == kind && entry.name == name && entry.signature == signature) {
            return HostMethod{kind, std::string(name), std::string(signature), &entry};
        }
    }
    return std::nullopt;
}

// Compares the handle by address, so a HostMethod that FindMethod did not fill in is refused, and
// takes kind and signature from the entry, not from the caller's copy. StartCamera, "()V", thus
// passes for CallVoid but gives null for CallString.
const DesktopActivity::Entry* DesktopActivity::Check(const HostMethod& method,
                                                     const HostObject* target,
                                                     std::string_view result) const {
    for (const Entry& entry : kMethods) {
        if (method.handle != &entry) continue;
        const bool targetOk = entry.kind == MethodKind::Static || target == m_Self.get();
        return targetOk && SignatureResult(entry.signature) == result ? &entry : nullptr;
    }
    return nullptr;
}

HostObjectPtr DesktopActivity::CallObject(const HostMethod& method, const HostObject* target) {
    return Check(method, target, "Ljava/lang/Object;") ? m_Self : nullptr;
}

std::optional<std::string> DesktopActivity::CallString(const HostMethod& method,
                                                       const HostObject* target) {
    const Entry* entry = Check(method, target, "Ljava/lang/String;");
    if (!entry) return std::nullopt;
    // Check lets just the two String methods through, so whatever is not getStoragePath is
    // getTempPath.
    return entry->name == "getStoragePath" ? m_Storage : m_Temp;
}

bool DesktopActivity::CallVoid(const HostMethod& method, const HostObject* target) {
    if (!Check(method, target, "V")) return false;
    // Without a callback the call still counts as made and returns true.
    if (m_StartCamera) m_StartCamera();
    return true;
}

}  // namespace platform
