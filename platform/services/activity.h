#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// An object of the host's side (on a phone, a Java object). Holding the pointer keeps it alive.
class HostObject {
public:
    virtual ~HostObject() = default;
};
using HostObjectPtr = std::shared_ptr<HostObject>;

enum class MethodKind { Static, Instance };

// A method of the host activity class, as found by Activity::FindMethod. Only the activity
// that found it may call it.
struct HostMethod {
    MethodKind kind = MethodKind::Static;
    std::string name;
    std::string signature;         // in the Java form, "()Ljava/lang/String;"
    const void* handle = nullptr;  // the activity's own
};

// The host activity: its methods are found by name and signature, then called. Calls take no
// arguments; each call is refused (nothing, false) unless the method's signature returns what
// the call expects and an instance method gets a target. A failure on the host's side (a Java
// exception) is logged and reported the same way. The GL thread calls these.
class Activity {
public:
    virtual ~Activity() = default;

    virtual std::optional<HostMethod> FindMethod(MethodKind kind, std::string_view name,
                                                 std::string_view signature) = 0;
    // Return type "L...;" or "[...". Null for a null result.
    virtual HostObjectPtr CallObject(const HostMethod& method, const HostObject* target) = 0;
    // Return type "Ljava/lang/String;"; the text in UTF-8. Nothing for a null string.
    virtual std::optional<std::string> CallString(const HostMethod& method,
                                                  const HostObject* target) = 0;
    // Return type "V".
    virtual bool CallVoid(const HostMethod& method, const HostObject* target) = 0;
};

// Without a host, no method is found.
Activity& GetActivity();
// Returns the activity that was in place.
std::shared_ptr<Activity> SetActivity(std::shared_ptr<Activity> activity);

// The part of a method signature that names its result: "V" for "()V". Empty when malformed.
std::string_view SignatureResult(std::string_view signature);

}  // namespace platform
