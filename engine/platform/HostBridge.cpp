/*
 * Turns JVM-style type signatures into argument and result kinds, and routes host calls through
 * one process-wide pointer to the installed bridge. callHostStatic forwards to that pointer, so a
 * call made before setHostBridge simply reports false. InProcessHost is a bridge that answers from
 * a map keyed by the class path, name and signature text together, which lets overloads of one
 * name coexist.
 */
#include "engine/platform/HostBridge.h"

namespace eng {

namespace {
HostBridge* current = nullptr;
}

namespace {

// One field type at `pos`; advances `pos` past it.
bool parseType(const std::string& sig, size_t& pos, bool isResult, HostValue::Kind* kind, std::string* cls) {
    if (pos >= sig.size()) return false;
    switch (sig[pos]) {
        case 'V':
            if (!isResult) return false;
            *kind = HostValue::Kind::Void;
            ++pos;
            return true;
        case 'Z': *kind = HostValue::Kind::Bool; ++pos; return true;
        case 'I': *kind = HostValue::Kind::Int; ++pos; return true;
        case 'F': *kind = HostValue::Kind::Float; ++pos; return true;
        case 'L': {
            // In "(Ljava/lang/String;)V" the type starts at 1 and the ';' is at 18, so the name is
            // the 16 characters from 2 and `pos` moves to 19, the ')'.
            size_t end = sig.find(';', pos);
            if (end == std::string::npos || end == pos + 1) return false;
            std::string name = sig.substr(pos + 1, end - pos - 1);
            // Without this, "(Lfoo)Lbar;" would yield the class "foo)Lbar", because the ';' found
            // belongs to a later type. A '.' refuses dotted class names.
            if (name.find_first_of("()[;.") != std::string::npos) return false;
            pos = end + 1;
            if (name == "java/lang/String") {
                *kind = HostValue::Kind::String;
                return true;
            }
            if (!isResult) return false;
            *kind = HostValue::Kind::Point;
            if (cls) *cls = name;
            return true;
        }
        default: return false;
    }
}

}  // namespace

bool parseHostSignature(const std::string& signature, HostSignature* out) {
    HostSignature sig;
    if (signature.empty() || signature[0] != '(') return false;
    size_t pos = 1;
    while (pos < signature.size() && signature[pos] != ')') {
        HostValue::Kind kind;
        if (!parseType(signature, pos, false, &kind, nullptr)) return false;
        sig.args.push_back(kind);
    }
    if (pos >= signature.size()) return false;  // no ')'
    ++pos;
    if (!parseType(signature, pos, true, &sig.result, &sig.resultClass)) return false;
    // Text after the result makes the signature malformed, as in "(I)VV".
    if (pos != signature.size()) return false;
    if (out) *out = std::move(sig);
    return true;
}

bool hostArgsMatch(const HostSignature& sig, const HostArgs& args) {
    if (sig.args.size() != args.size()) return false;
    for (size_t i = 0; i < args.size(); ++i)
        if (sig.args[i] != args[i].kind) return false;
    return true;
}

HostBridge* hostBridge() { return current; }
void setHostBridge(HostBridge* bridge) { current = bridge; }

bool callHostStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                    const HostArgs& args, HostValue* result) {
    return current && current->callStatic(classPath, name, signature, args, result);
}

void InProcessHost::registerMethod(const std::string& classPath, const std::string& name,
                                   const std::string& signature, Method method) {
    // Registering the same key again replaces the earlier function.
    methods_[Key(classPath, name, signature)] = std::move(method);
}

void InProcessHost::unregisterMethod(const std::string& classPath, const std::string& name,
                                     const std::string& signature) {
    methods_.erase(Key(classPath, name, signature));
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
