// JNI export of the host class com.vevadezuvozez.generic.GenNativeBitmap: the
// host's drawing methods hand their pixels to the core through it.
#include <jni.h>

#include <cstdint>

#include "generic/gui/HostBitmapRenderer.h"

extern "C" JNIEXPORT void JNICALL Java_com_vevadezuvozez_generic_GenNativeBitmap_nativeInitHostBitmap(
    JNIEnv* env, jclass, jint width, jint height, jbyteArray pixels) {
    HostBitmapRenderer* renderer = HostBitmapRenderer::getInstance();
    if (!pixels) {
        renderer->initHostBitmap(width, height, nullptr, 0);
        return;
    }
    jsize length = env->GetArrayLength(pixels);
    jbyte* bytes = env->GetByteArrayElements(pixels, nullptr);
    if (!bytes) {  // out of memory: an exception is pending for the host
        renderer->clear();
        return;
    }
    renderer->initHostBitmap(width, height, reinterpret_cast<const uint8_t*>(bytes), size_t(length));
    env->ReleaseByteArrayElements(pixels, bytes, JNI_ABORT);
}
