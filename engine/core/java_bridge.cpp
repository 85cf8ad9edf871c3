/*
 * Forwards static-method calls to host callbacks kept in one process-wide table, keyed by class
 * path, method name and signature. A lookup copies those three strings into the caller's
 * StaticMethodInfo instead of pointing into the table, so each call searches again and a method
 * withdrawn in between is traced as not found.
 */
#include "engine/core/java_bridge.h"

#include <map>
#include <tuple>

#include "engine/core/trace.h"

namespace engine::java {
namespace {
using Key = std::tuple<std::string, std::string, std::string>;
std::map<Key, HostMethod>& methods() {
    static std::map<Key, HostMethod> m;
    return m;
}

void call(const StaticMethodInfo& info, const std::optional<std::string>& arg) {
    auto it = methods().find({info.classPath, info.methodName, info.signature});
    bool found = it != methods().end();
    // Emitted before the callback runs, so whatever the callback traces comes after the call that
    // caused it.
    trace::emit("java", {{"class", info.classPath},
                         {"method", info.methodName},
                         {"signature", info.signature},
                         {"arg", arg ? trace::Event(*arg) : trace::Event(nullptr)},
                         {"found", found}});
    // An entry registered with an empty function is traced as found but skipped here, since
    // invoking an empty std::function throws.
    if (found && it->second) it->second(arg);
}
}  // namespace

void registerStaticMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                          HostMethod method) {
    methods()[{classPath, name, signature}] = std::move(method);
}

void unregisterStaticMethod(const std::string& name) {
    std::erase_if(methods(), [&](const auto& kv) { return std::get<1>(kv.first) == name; });
}

void clearStaticMethods() {
    methods().clear();
}

bool getStaticMethodInfo(StaticMethodInfo& info, const std::string& classPath, const std::string& name,
                         const std::string& signature) {
    // Only a failed lookup is traced here; a successful one stays silent until the call itself.
    if (methods().count({classPath, name, signature}) == 0) {
        trace::emit("java", {{"class", classPath},
                             {"method", name},
                             {"signature", signature},
                             {"arg", nullptr},
                             {"found", false}});
        return false;
    }
    info = {classPath, name, signature};
    return true;
}

void callStaticVoidMethod(const StaticMethodInfo& info) {
    call(info, std::nullopt);
}
void callStaticVoidMethod(const StaticMethodInfo& info, const std::string& arg) {
    call(info, arg);
}
void deleteLocalRef(const StaticMethodInfo&) {}

}  // namespace engine::java
