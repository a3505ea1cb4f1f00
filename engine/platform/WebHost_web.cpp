// The browser binding of the host bridge: every host method is a JavaScript
// function of the page's host object (host/web/host.js), looked up by class
// path, method name and signature exactly as the JNI binding looks up a Java
// static method. The arguments cross as a JSON array; the answer comes back as
// JSON text, or no text at all when the page has no such method (the lookup
// fails and the caller logs and uses its fallback). A method that throws is
// logged by the page and reported as a failed call.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/HostBridge.h"
#include "engine/platform/Log.h"

// Returns malloc'd UTF-8 JSON (the caller frees it), or 0 when the method is
// missing or failed.
EM_JS(char*, mosaro_web_host_call, (const char* cls, const char* name, const char* sig, const char* args), {
    var host = Module["mosaroHost"];
    if (!host || typeof host.call !== "function") return 0;
    var answer = host.call(UTF8ToString(cls), UTF8ToString(name), UTF8ToString(sig), UTF8ToString(args));
    if (answer === undefined || answer === null) return 0;
    var len = lengthBytesUTF8(answer) + 1;
    var out = _malloc(len);
    stringToUTF8(answer, out, len);
    return out;
});

namespace eng {
namespace {

void appendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    out += '"';
}

std::string argsJson(const HostArgs& args) {
    std::string out = "[";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ',';
        const HostValue& v = args[i];
        char buf[32];
        switch (v.kind) {
            case HostValue::Kind::Bool: out += v.b ? "true" : "false"; break;
            case HostValue::Kind::Int: out += std::to_string(v.i); break;
            case HostValue::Kind::Float:
                // JSON has no NaN or infinities: they cross as null.
                if (v.f == v.f && v.f - v.f == 0) {
                    std::snprintf(buf, sizeof buf, "%.9g", double(v.f));
                    out += buf;
                } else {
                    out += "null";
                }
                break;
            case HostValue::Kind::String: appendJsonString(out, v.s); break;
            default: out += "null"; break;
        }
    }
    return out + "]";
}

// The page answers {"v": value} (null for a null string or point), or
// {"x": X, "y": Y} for a point. Only the parts the result kind needs are read.
const char* findKey(const char* json, const char* key) {
    std::string quoted = std::string("\"") + key + "\":";
    const char* p = std::strstr(json, quoted.c_str());
    return p ? p + quoted.size() : nullptr;
}

bool readString(const char* p, std::string* out) {
    if (*p != '"') return false;
    ++p;
    while (*p && *p != '"') {
        if (*p == '\\' && p[1]) {
            ++p;
            switch (*p) {
                case 'n': *out += '\n'; break;
                case 'r': *out += '\r'; break;
                case 't': *out += '\t'; break;
                case 'u': {  // JSON.stringify escapes only control characters this way
                    char hex[5] = {0, 0, 0, 0, 0};
                    for (int i = 0; i < 4 && p[i + 1]; ++i) hex[i] = p[i + 1];
                    *out += char(std::strtol(hex, nullptr, 16) & 0x7f);
                    p += std::strlen(hex);
                    break;
                }
                default: *out += *p;
            }
            ++p;
        } else {
            *out += *p++;
        }
    }
    return *p == '"';
}

bool parseResult(const char* json, const HostSignature& sig, HostValue* result) {
    HostValue v;
    v.kind = sig.result;
    if (sig.result == HostValue::Kind::Void) {
        *result = v;
        return true;
    }
    if (sig.result == HostValue::Kind::Point) {
        const char* x = findKey(json, "x");
        const char* y = findKey(json, "y");
        if (!x || !y) {
            v.isNull = true;
        } else {
            v.x = int32_t(std::strtol(x, nullptr, 10));
            v.y = int32_t(std::strtol(y, nullptr, 10));
        }
        *result = v;
        return true;
    }
    const char* p = findKey(json, "v");
    if (!p) return false;
    switch (sig.result) {
        case HostValue::Kind::Bool: v.b = std::strncmp(p, "true", 4) == 0; break;
        case HostValue::Kind::Int: v.i = int32_t(std::strtol(p, nullptr, 10)); break;
        case HostValue::Kind::Float: v.f = std::strtof(p, nullptr); break;
        case HostValue::Kind::String:
            if (std::strncmp(p, "null", 4) == 0) {
                v.isNull = true;
            } else if (!readString(p, &v.s)) {
                return false;
            }
            break;
        default: return false;
    }
    *result = v;
    return true;
}

class WebHost : public HostBridge {
public:
    bool callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                    const HostArgs& args, HostValue* result) override {
        HostSignature sig;
        if (!parseHostSignature(signature, &sig) || !hostArgsMatch(sig, args)) return false;
        char* answer = mosaro_web_host_call(classPath.c_str(), name.c_str(), signature.c_str(), argsJson(args).c_str());
        if (!answer) return false;
        HostValue value;
        bool ok = parseResult(answer, sig, &value);
        std::free(answer);
        if (!ok) {
            logMessage(LogPriority::Error, "eng", "host method %s.%s%s gave an answer that does not fit",
                       classPath.c_str(), name.c_str(), signature.c_str());
            return false;
        }
        if (result) *result = value;
        return true;
    }
};

}  // namespace
}  // namespace eng

// The page calls this once the module is ready: host methods are the page's
// functions from here on (what JNI_OnLoad does for a Java host).
extern "C" EMSCRIPTEN_KEEPALIVE void web_onLoad() {
    static eng::WebHost host;
    eng::setHostBridge(&host);
}
