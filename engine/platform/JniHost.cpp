/*
 * Carries out host calls as static Java method calls over JNI and converts values in both
 * directions. jniRegisterVM has to store the virtual machine first; jniEnv then gives the calling
 * thread its environment, attaching the thread if needed. JniHost::callStatic checks signature and
 * arguments before it touches Java, then looks up the method, converts the arguments, calls, and
 * converts the result. Local frames bound the references made on the way, and pending exceptions
 * are cleared before further work because few JNI functions may run while one is pending.
 */
#include "engine/platform/JniHost.h"

#include "engine/platform/Log.h"

namespace eng {

namespace {

constexpr const char* kTag = "eng";
JavaVM* javaVM = nullptr;

// Detaches a thread that jniEnv() attached, when the thread ends.
struct ThreadAttachment {
    // Stays false on threads that were already attached, such as Java's own, so those are not
    // detached here.
    bool attached = false;
    ~ThreadAttachment() {
        if (attached && javaVM) javaVM->DetachCurrentThread();
    }
};
thread_local ThreadAttachment attachment;

// Deletes every local reference made while it lives.
class LocalFrame {
public:
    // PushLocalFrame returns 0 on success. The outcome is kept so that the destructor pops only a
    // frame that was really pushed; popping otherwise would release the caller's frame.
    LocalFrame(JNIEnv* env, jint capacity) : env_(env), ok_(env->PushLocalFrame(capacity) == 0) {}
    ~LocalFrame() {
        if (ok_) env_->PopLocalFrame(nullptr);
    }
    bool ok() const { return ok_; }

private:
    JNIEnv* env_;
    bool ok_;
};

// Clears a pending exception without logging it (a failed lookup).
bool clearQuietly(JNIEnv* env) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    return true;
}

// A failed lookup returns null with its exception still pending, and the caller has to clear it.
// The class reference is left to the caller's local frame.
jobject utf8Charset(JNIEnv* env) {
    jclass cls = env->FindClass("java/nio/charset/StandardCharsets");
    if (!cls) return nullptr;
    jfieldID field = env->GetStaticFieldID(cls, "UTF_8", "Ljava/nio/charset/Charset;");
    if (!field) return nullptr;
    return env->GetStaticObjectField(cls, field);
}

}  // namespace

jint jniRegisterVM(JavaVM* vm) {
    javaVM = vm;
    return JNI_VERSION_1_4;
}

JNIEnv* jniEnv() {
    if (!javaVM) return nullptr;
    void* env = nullptr;
    // JNI_OK means the thread is already attached and its environment can be used as it is.
    // JNI_EDETACHED is the one other status that can be remedied here, by attaching.
    jint status = javaVM->GetEnv(&env, JNI_VERSION_1_4);
    if (status == JNI_OK) return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED) {
        logMessage(LogPriority::Error, kTag, "JNI GetEnv failed (%d)", static_cast<int>(status));
        return nullptr;
    }
    if (javaVM->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        logMessage(LogPriority::Error, kTag, "cannot attach the thread to the Java virtual machine");
        return nullptr;
    }
    // JNI requires an attached native thread to detach before it exits; this flag makes the
    // thread-local destructor do so. Later calls on the thread take the JNI_OK path.
    attachment.attached = true;
    return static_cast<JNIEnv*>(env);
}

// Returns true when an exception was pending, which callers take as failure of the step before.
// The throwable is fetched before the clear, since clearing loses it, and the clear comes before
// the lookups, which may not run with an exception pending.
bool jniClearException(JNIEnv* env, const char* context) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string what = "(unknown)";
    if (thrown) {
        jclass objectClass = env->FindClass("java/lang/Object");
        // The method ID comes from Object, but CallObjectMethod dispatches virtually, so the
        // exception's own toString override runs.
        jmethodID toString = objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            jstring text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
            // toString may itself throw; the text is then ignored and "(unknown)" is logged.
            if (!clearQuietly(env) && text) what = jstringToString(env, text);
            // References are deleted by hand because no local frame is pushed here; on a
            // long-lived native thread they would otherwise pile up.
            if (text) env->DeleteLocalRef(text);
        }
        clearQuietly(env);
        if (objectClass) env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(thrown);
    }
    logMessage(LogPriority::Error, kTag, "Java exception in %s: %s", context ? context : "?", what.c_str());
    return true;
}

// Converts through String.getBytes with UTF-8 because GetStringUTFChars gives modified UTF-8,
// where U+0000 takes two bytes and a character beyond U+FFFF takes six instead of four. Failure
// gives an empty string.
std::string jstringToString(JNIEnv* env, jstring text) {
    if (!env || !text) return std::string();
    std::string out;
    LocalFrame frame(env, 8);
    if (!frame.ok()) {
        clearQuietly(env);
        return out;
    }
    // Each lookup runs only if the one before succeeded, so no JNI lookup is made with an
    // exception pending; a single null test then covers all three.
    jobject charset = utf8Charset(env);
    jclass stringClass = charset ? env->FindClass("java/lang/String") : nullptr;
    jmethodID getBytes =
        stringClass ? env->GetMethodID(stringClass, "getBytes", "(Ljava/nio/charset/Charset;)[B") : nullptr;
    if (!getBytes) {
        jniClearException(env, "String.getBytes lookup");
        return out;
    }
    jbyteArray bytes = static_cast<jbyteArray>(env->CallObjectMethod(text, getBytes, charset));
    if (jniClearException(env, "String.getBytes") || !bytes) return out;
    std::vector<uint8_t> v = jbyteArrayToVector(env, bytes);
    out.assign(v.begin(), v.end());
    return out;
}

// The reverse of jstringToString, using the String constructor that takes bytes and a charset, so
// `text` is read as standard UTF-8 and may contain zero bytes. Null means failure, with any
// exception raised here already cleared.
jstring stringToJstring(JNIEnv* env, const std::string& text) {
    if (!env) return nullptr;
    // Made inside a frame; the one result survives PopLocalFrame.
    if (env->PushLocalFrame(8) != 0) {
        clearQuietly(env);
        return nullptr;
    }
    jobject result = nullptr;
    jobject charset = utf8Charset(env);
    jclass stringClass = charset ? env->FindClass("java/lang/String") : nullptr;
    jmethodID ctor = stringClass ? env->GetMethodID(stringClass, "<init>", "([BLjava/nio/charset/Charset;)V") : nullptr;
    jbyteArray array =
        ctor ? bytesToJbyteArray(env, reinterpret_cast<const uint8_t*>(text.data()), text.size()) : nullptr;
    if (array) result = env->NewObject(stringClass, ctor, array, charset);
    if (jniClearException(env, "new String(bytes, UTF_8)")) result = nullptr;
    return static_cast<jstring>(env->PopLocalFrame(result));
}

std::vector<uint8_t> jbyteArrayToVector(JNIEnv* env, jbyteArray array) {
    std::vector<uint8_t> out;
    if (!env || !array) return out;
    jsize n = env->GetArrayLength(array);
    if (n <= 0) return out;
    out.resize(static_cast<size_t>(n));
    env->GetByteArrayRegion(array, 0, n, reinterpret_cast<jbyte*>(out.data()));
    // A failed copy gives an empty vector instead of the zeros that resize put there.
    if (clearQuietly(env)) out.clear();
    return out;
}

jbyteArray bytesToJbyteArray(JNIEnv* env, const uint8_t* data, size_t size) {
    // Java array lengths are signed 32-bit, so larger sizes are refused before the cast. Null
    // `data` is accepted only with size 0, which gives an empty array.
    if (!env || size > static_cast<size_t>(INT32_MAX) || (size > 0 && !data)) return nullptr;
    jsize n = static_cast<jsize>(size);
    jbyteArray array = env->NewByteArray(n);
    if (!array) {
        clearQuietly(env);  // OutOfMemoryError
        return nullptr;
    }
    if (n > 0) env->SetByteArrayRegion(array, 0, n, reinterpret_cast<const jbyte*>(data));
    return array;
}

JniHost* JniHost::getInstance() {
    // Created on the first call and never deleted, so the pointer stays valid while static objects
    // are destroyed at exit.
    static JniHost* host = new JniHost();
    return host;
}

bool JniHost::callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                         const HostArgs& args, HostValue* result) {
    std::string context = classPath + "/" + name + signature;
    HostSignature sig;
    if (!parseHostSignature(signature, &sig)) {
        logMessage(LogPriority::Error, kTag, "host call %s: signature not supported", context.c_str());
        return false;
    }
    if (!hostArgsMatch(sig, args)) {
        logMessage(LogPriority::Error, kTag, "host call %s: arguments do not match the signature", context.c_str());
        return false;
    }
    JNIEnv* env = jniEnv();
    if (!env) return false;
    // Not ours, but no JNI call may run while it is pending.
    jniClearException(env, "before a host call");

    // Leaves room for one string reference per argument plus the class, result and other
    // temporaries. The destructor frees them on each return below.
    LocalFrame frame(env, static_cast<jint>(8 + args.size()));
    if (!frame.ok()) {
        jniClearException(env, context.c_str());
        return false;
    }
    jclass cls = env->FindClass(classPath.c_str());
    if (!cls) {
        clearQuietly(env);  // NoClassDefFoundError
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, name.c_str(), signature.c_str());
    if (!method) {
        clearQuietly(env);  // NoSuchMethodError
        return false;
    }

    std::vector<jvalue> jargs(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        const HostValue& a = args[i];
        switch (a.kind) {
            case HostValue::Kind::Bool: jargs[i].z = a.b ? JNI_TRUE : JNI_FALSE; break;
            case HostValue::Kind::Int: jargs[i].i = a.i; break;
            case HostValue::Kind::Float: jargs[i].f = a.f; break;
            case HostValue::Kind::String:
                // A null string argument is passed on as Java null. For any other string, a null
                // here means the conversion failed, so the method is not called.
                jargs[i].l = a.isNull ? nullptr : stringToJstring(env, a.s);
                if (!a.isNull && !jargs[i].l) {
                    logMessage(LogPriority::Error, kTag, "host call %s: cannot pass a string", context.c_str());
                    return false;
                }
                break;
            default: return false;  // excluded by hostArgsMatch
        }
    }
    const jvalue* argv = jargs.empty() ? nullptr : jargs.data();

    HostValue value;
    jobject object = nullptr;
    switch (sig.result) {
        case HostValue::Kind::Void: env->CallStaticVoidMethodA(cls, method, argv); break;
        case HostValue::Kind::Bool: value = HostValue::ofBool(env->CallStaticBooleanMethodA(cls, method, argv)); break;
        case HostValue::Kind::Int: value = HostValue::ofInt(env->CallStaticIntMethodA(cls, method, argv)); break;
        case HostValue::Kind::Float: value = HostValue::ofFloat(env->CallStaticFloatMethodA(cls, method, argv)); break;
        case HostValue::Kind::String:
        case HostValue::Kind::Point: object = env->CallStaticObjectMethodA(cls, method, argv); break;
    }
    // Has to come before `value` or `object` is used: after an exception the returned value means
    // nothing.
    if (jniClearException(env, context.c_str())) return false;

    if (sig.result == HostValue::Kind::String) {
        value = object ? HostValue::ofString(jstringToString(env, static_cast<jstring>(object)))
                       : HostValue::nullString();
    } else if (sig.result == HostValue::Kind::Point) {
        value = HostValue::ofPoint(0, 0);
        if (!object) {
            value.isNull = true;
        } else {
            // Fields are looked up on the object's runtime class, not on sig.resultClass, and
            // inherited ones are found too. The type "I" means that float fields named x and y do
            // not match.
            jclass objectClass = env->GetObjectClass(object);
            jfieldID fx = objectClass ? env->GetFieldID(objectClass, "x", "I") : nullptr;
            jfieldID fy = fx ? env->GetFieldID(objectClass, "y", "I") : nullptr;
            if (!fy) {
                clearQuietly(env);  // NoSuchFieldError
                logMessage(LogPriority::Error, kTag, "host call %s: result has no integer fields x and y",
                           context.c_str());
                // The method has already run, so the call still counts as successful and the
                // caller gets a null point at 0, 0.
                value.isNull = true;
            } else {
                value.x = env->GetIntField(object, fx);
                value.y = env->GetIntField(object, fy);
            }
        }
    }
    // Reached only on success; the earlier returns of false leave `result` untouched.
    if (result) *result = value;
    return true;
}

}  // namespace eng
