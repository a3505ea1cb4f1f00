// The library load hook: hands the Java virtual machine to the engine and
// makes the JNI binding the host bridge, so that host methods are Java
// static methods from here on.
#include <jni.h>

#include "engine/platform/JniHost.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    jint version = eng::jniRegisterVM(vm);
    eng::setHostBridge(eng::JniHost::getInstance());
    return version;
}
