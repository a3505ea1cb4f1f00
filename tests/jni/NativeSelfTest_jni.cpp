// Test-only export of com.vevadezuvozez.generic.NativeSelfTest (built into
// libmosaro_probes.so, which only the Java tests load): lets the Java
// tests call a host method back through the installed host bridge and see
// what came back, together with what was logged during the call.
#include <jni.h>

#include <cstdio>
#include <string>
#include <thread>

#include "engine/platform/HostBridge.h"
#include "engine/platform/JniHost.h"
#include "engine/platform/Log.h"

namespace {

// A fixed argument of each kind; the string has a character outside the BMP.
eng::HostValue sampleArgument(eng::HostValue::Kind kind) {
    switch (kind) {
        case eng::HostValue::Kind::Bool: return eng::HostValue::ofBool(true);
        case eng::HostValue::Kind::Int: return eng::HostValue::ofInt(42);
        case eng::HostValue::Kind::Float: return eng::HostValue::ofFloat(1.5f);
        case eng::HostValue::Kind::String: return eng::HostValue::ofString("a\xF0\x9F\x8E\xA8z");
        default: return eng::HostValue::none();
    }
}

std::string describe(const eng::HostValue& v) {
    char buf[64];
    switch (v.kind) {
        case eng::HostValue::Kind::Void: return "void";
        case eng::HostValue::Kind::Bool: return v.b ? "bool:true" : "bool:false";
        case eng::HostValue::Kind::Int: return "int:" + std::to_string(v.i);
        case eng::HostValue::Kind::Float:
            std::snprintf(buf, sizeof buf, "float:%g", static_cast<double>(v.f));
            return buf;
        case eng::HostValue::Kind::String: return v.isNull ? "string:null" : "string:" + v.s;
        case eng::HostValue::Kind::Point:
            if (v.isNull) return "point:null";
            return "point:" + std::to_string(v.x) + "," + std::to_string(v.y);
    }
    return "?";
}

}  // namespace

// "<found>|<result>|<log lines joined by \n>", e.g. "true|int:7|" or
// "false||E Java exception in ...".
extern "C" JNIEXPORT jstring JNICALL Java_com_vevadezuvozez_generic_NativeSelfTest_callHost(JNIEnv* env, jclass,
                                                                                          jstring cls, jstring name,
                                                                                          jstring sig) {
    std::string signature = eng::jstringToString(env, sig);
    eng::HostArgs args;
    eng::HostSignature parsed;
    if (eng::parseHostSignature(signature, &parsed))
        for (auto kind : parsed.args) args.push_back(sampleArgument(kind));
    eng::HostValue result;
    std::string out;
    {
        eng::LogCapture log;
        bool found = eng::callHostStatic(eng::jstringToString(env, cls), eng::jstringToString(env, name), signature,
                                         args, &result);
        out = std::string(found ? "true|" : "false|") + (found ? describe(result) : "") + "|";
        for (size_t i = 0; i < log.entries().size(); ++i) {
            if (i) out += "\n";
            out += eng::logPriorityLetter(log.entries()[i].priority);
            out += " " + log.entries()[i].message;
        }
    }
    return eng::stringToJstring(env, out);
}

// callHost from a thread the virtual machine does not know: the bridge
// attaches it, and detaches it when the thread ends. Such a thread finds
// only classes of the system class path.
extern "C" JNIEXPORT jstring JNICALL Java_com_vevadezuvozez_generic_NativeSelfTest_callHostOnNewThread(
    JNIEnv* env, jclass, jstring cls, jstring name, jstring sig) {
    std::string c = eng::jstringToString(env, cls), n = eng::jstringToString(env, name),
                s = eng::jstringToString(env, sig);
    std::string out;
    std::thread worker([&] {
        JNIEnv* threadEnv = eng::jniEnv();
        if (!threadEnv) {
            out = "no env";
            return;
        }
        jstring a = eng::stringToJstring(threadEnv, c), b = eng::stringToJstring(threadEnv, n),
                d = eng::stringToJstring(threadEnv, s);
        jstring text = Java_com_vevadezuvozez_generic_NativeSelfTest_callHost(threadEnv, nullptr, a, b, d);
        out = eng::jstringToString(threadEnv, text);
        threadEnv->DeleteLocalRef(text);
        threadEnv->DeleteLocalRef(a);
        threadEnv->DeleteLocalRef(b);
        threadEnv->DeleteLocalRef(d);
    });
    worker.join();
    return eng::stringToJstring(env, out);
}
