// JNI exports on com.vevadezuvozez.generic.GenAppUtils for the player's
// preferences (the core's stored settings).
#include <jni.h>

#include "engine/platform/JniHost.h"
#include "generic/app/QVStoredSettings.h"

extern "C" {

// An empty key makes the lookup return defaultValue, so the caller gets its own default back.
JNIEXPORT jboolean JNICALL Java_com_vevadezuvozez_generic_GenAppUtils_nativeGetBoolSetting(JNIEnv* env, jclass,
                                                                                          jstring key,
                                                                                          jboolean defaultValue) {
    // jboolean is an unsigned byte, so comparing with JNI_TRUE turns it into a bool: 1 is true,
    // any other value false.
    return qvhost::getBoolSetting(eng::jstringToString(env, key), defaultValue == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jboolean JNICALL Java_com_vevadezuvozez_generic_GenAppUtils_nativeSetBoolSetting(JNIEnv* env, jclass,
                                                                                          jstring key,
                                                                                          jboolean value) {
    // The result tells whether the write succeeded, not what was stored: storing false with a
    // successful flush returns JNI_TRUE.
    return qvhost::setBoolSetting(eng::jstringToString(env, key), value == JNI_TRUE) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
