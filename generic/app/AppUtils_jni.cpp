// JNI exports of the host class com.vevadezuvozez.generic.GenAppUtils.
#include <jni.h>

#include "generic/app/QVHostEntries.h"

extern "C" {

JNIEXPORT jboolean JNICALL Java_com_vevadezuvozez_generic_GenAppUtils_isRuntimeArch64(JNIEnv*, jclass) {
    return qvhost::isRuntimeArch64() ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
