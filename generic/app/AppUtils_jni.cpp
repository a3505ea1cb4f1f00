// JNI exports of the host class com.vevadezuvozez.generic.GenAppUtils.
#include <jni.h>

extern "C" {

// The library is built for a 64-bit processor.
JNIEXPORT jboolean JNICALL Java_com_vevadezuvozez_generic_GenAppUtils_isRuntimeArch64(JNIEnv*, jclass) {
    return sizeof(void*) == 8 ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
