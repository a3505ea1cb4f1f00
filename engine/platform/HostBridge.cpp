#include "engine/platform/HostBridge.h"

namespace eng {

namespace {
HostBridge* current = nullptr;
}

HostBridge* hostBridge() { return current; }
void setHostBridge(HostBridge* bridge) { current = bridge; }

bool callHostStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                    const HostArgs& args, HostValue* result) {
    return current && current->callStatic(classPath, name, signature, args, result);
}

void InProcessHost::registerMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature, Method method) {
    methods_[Key(classPath, name, signature)] = std::move(method);
}

void InProcessHost::unregisterMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature) {
    methods_.erase(Key(classPath, name, signature));
}

bool InProcessHost::hasMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature) const {
    return methods_.count(Key(classPath, name, signature)) != 0;
}

bool InProcessHost::callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                               const HostArgs& args, HostValue* result) {
    auto it = methods_.find(Key(classPath, name, signature));
    if (it == methods_.end()) return false;
    // Copy: the method may re-register itself or others while it runs.
    Method method = it->second;
    HostValue value = method(args);
    if (result) *result = value;
    return true;
}

}  // namespace eng
