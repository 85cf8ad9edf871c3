// Calls into the host activity's static methods, looked up by class path, name and
// signature. The host (front end) registers the methods it offers; a method that is not
// there is reported as not found and nothing else happens. Every lookup failure and every
// call is traced. Main thread only.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine::java {

// What a successful lookup returns; pass it to the call functions.
struct StaticMethodInfo {
    std::string classPath;
    std::string methodName;
    std::string signature;
};

using HostMethod = std::function<void(const std::optional<std::string>& arg)>;

// Host side: offers a static method; registering it again replaces it.
void registerStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod method);
// Host side: withdraws a method by name (any class, any signature).
void unregisterStaticMethod(const std::string& name);
void clearStaticMethods();

// Game side: fills `info` and returns true when the method exists.
bool getStaticMethodInfo(StaticMethodInfo& info, const std::string& classPath, const std::string& name,
                         const std::string& signature);
void callStaticVoidMethod(const StaticMethodInfo& info);
void callStaticVoidMethod(const StaticMethodInfo& info, const std::string& arg);
// Releases a local reference made for a call (nothing to release here; kept for callers).
void deleteLocalRef(const StaticMethodInfo& info);

}  // namespace engine::java
