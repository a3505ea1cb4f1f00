// Calls from the core to static methods of the host application, looked up by
// class path, method name and type signature ("(I)V", "()Ljava/lang/String;").
//
// Two bindings: the JNI binding (libmosaro.so inside a Java virtual machine)
// and InProcessHost, a registry of C++ functions filled by a C++ host (the
// `mosaro` driver, tests). A method that is not registered fails the lookup
// exactly as a missing Java method does; the caller logs and falls back.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Export.h"

namespace eng {

// One argument or result of a host method.
struct HostValue {
    enum class Kind { Void, Bool, Int, Float, String, Point };
    Kind kind = Kind::Void;
    bool b = false;
    int32_t i = 0;
    float f = 0;
    std::string s;
    bool isNull = false;  // a String or Point result that was null
    int32_t x = 0, y = 0;  // Point: the integer fields "x" and "y"

    static HostValue none() { return HostValue(); }
    static HostValue ofBool(bool v) {
        HostValue h;
        h.kind = Kind::Bool;
        h.b = v;
        return h;
    }
    static HostValue ofInt(int32_t v) {
        HostValue h;
        h.kind = Kind::Int;
        h.i = v;
        return h;
    }
    static HostValue ofFloat(float v) {
        HostValue h;
        h.kind = Kind::Float;
        h.f = v;
        return h;
    }
    static HostValue ofString(const std::string& v) {
        HostValue h;
        h.kind = Kind::String;
        h.s = v;
        return h;
    }
    static HostValue nullString() {
        HostValue h;
        h.kind = Kind::String;
        h.isNull = true;
        return h;
    }
    static HostValue ofPoint(int32_t px, int32_t py) {
        HostValue h;
        h.kind = Kind::Point;
        h.x = px;
        h.y = py;
        return h;
    }
};

using HostArgs = std::vector<HostValue>;

// A method type signature reduced to the kinds a host call can carry:
// arguments Z, I, F and Ljava/lang/String;, results V, Z, I, F,
// Ljava/lang/String; and any other object type, read as a point (integer
// fields "x" and "y").
struct HostSignature {
    std::vector<HostValue::Kind> args;
    HostValue::Kind result = HostValue::Kind::Void;
    std::string resultClass;  // the class path of an object result
};
// Parses `signature`; false (and `out` unspecified) for a malformed signature
// or a type the bridge cannot carry.
ENG_EXPORT bool parseHostSignature(const std::string& signature, HostSignature* out);
// True when `args` match the argument kinds of `sig` one by one.
bool hostArgsMatch(const HostSignature& sig, const HostArgs& args);

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Finds the static method and calls it with `args` (in the order of the
    // signature). Returns false, calling nothing, when the class or the method
    // cannot be found or the arguments do not fit the signature. `result` (may
    // be null) receives the returned value. A method that fails while it runs
    // (a Java exception) gives false too, with the failure logged, so that the
    // caller uses its fallback instead of a value that never came back.
    virtual bool callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                            const HostArgs& args, HostValue* result) = 0;
};

// The bridge in use; null until a host installs one (every lookup then fails).
HostBridge* hostBridge();
// Installs `bridge` (not owned; null removes it).
void setHostBridge(HostBridge* bridge);
// hostBridge()->callStatic(...), false when no bridge is installed.
ENG_EXPORT bool callHostStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                               const HostArgs& args = {}, HostValue* result = nullptr);

// The in-process binding: host methods are C++ functions registered by key.
class InProcessHost : public HostBridge {
public:
    using Method = std::function<HostValue(const HostArgs&)>;

    void registerMethod(const std::string& classPath, const std::string& name, const std::string& signature,
                        Method method);
    void unregisterMethod(const std::string& classPath, const std::string& name, const std::string& signature);
    void clear() { methods_.clear(); }

    bool callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                    const HostArgs& args, HostValue* result) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Method> methods_;
};

}  // namespace eng
