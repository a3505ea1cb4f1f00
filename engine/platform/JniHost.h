// The JNI binding of the host bridge, and the conversions the JNI export files
// (generic/app/*_jni.cpp) share. Only code built with the JNI headers (the
// engine and the *_jni.cpp files) includes this header.
//
// Host methods are looked up with FindClass / GetStaticMethodID on every call,
// on the JNIEnv of the calling thread (a thread the virtual machine does not
// know is attached on first use and detached when it ends). Arguments and
// results are converted by walking the type signature; strings cross as UTF-8
// through String.getBytes / new String(bytes, UTF_8), so characters outside
// the Basic Multilingual Plane survive both ways. No Java exception is ever
// left pending: a failed lookup is cleared and reported as not found, an
// exception thrown by the called method is cleared, logged and reported as a
// failed call. Every local reference made for a call is deleted before the
// call returns.
#pragma once

#include <jni.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Export.h"
#include "engine/platform/HostBridge.h"

namespace eng {

// Stores the virtual machine; returns the JNI version the core needs
// (JNI_VERSION_1_4). The library's JNI_OnLoad calls it.
jint jniRegisterVM(JavaVM* vm);
// The JNIEnv of the current thread, attaching the thread when needed; null
// without a virtual machine or when attaching fails.
ENG_EXPORT JNIEnv* jniEnv();

class JniHost : public HostBridge {
public:
    // The process-wide instance.
    static JniHost* getInstance();
    bool callStatic(const std::string& classPath, const std::string& name, const std::string& signature,
                    const HostArgs& args, HostValue* result) override;
};

// A Java string as UTF-8 (empty for null or when the conversion fails).
ENG_EXPORT std::string jstringToString(JNIEnv* env, jstring text);
// A new local Java string from UTF-8 text (invalid sequences become U+FFFD);
// null when it cannot be made. The caller deletes the reference (or returns it
// to Java).
ENG_EXPORT jstring stringToJstring(JNIEnv* env, const std::string& text);
// The bytes of a Java byte array (empty for null).
std::vector<uint8_t> jbyteArrayToVector(JNIEnv* env, jbyteArray array);
// A new local byte array holding the `size` bytes at `data`; null when it
// cannot be made.
ENG_EXPORT jbyteArray bytesToJbyteArray(JNIEnv* env, const uint8_t* data, size_t size);

// Clears a pending Java exception; when there was one, logs it (priority
// error, the throwable's toString) with `context` and returns true.
bool jniClearException(JNIEnv* env, const char* context);

}  // namespace eng
