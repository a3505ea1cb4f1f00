// JNI exports of the engine's renderer class com.vevadezuvozez.engine.EngineRenderer:
// the host's renderer thread starts and resizes the core's surface, draws
// frames and reads them back, reports the application's state and the
// player's touches.
#include <jni.h>

#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JniHost.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "generic/app/QVRenderer.h"

#define RENDERER_ENTRY(ret, name) extern "C" JNIEXPORT ret JNICALL Java_com_vevadezuvozez_engine_EngineRenderer_##name

RENDERER_ENTRY(void, onRendererInit)(JNIEnv*, jclass, jint width, jint height) {
    QVRenderer::surfaceCreated(width, height);
}

RENDERER_ENTRY(void, onRendererRotate)(JNIEnv*, jclass, jint width, jint height) {
    QVRenderer::surfaceChanged(width, height);
}

RENDERER_ENTRY(void, nativeRender)(JNIEnv*, jclass) { QVRenderer::drawFrame(); }

// False while a frame drawn now would show what the last one showed.
RENDERER_ENTRY(jboolean, nativeNeedsRedraw)(JNIEnv*, jclass) { return QVRenderer::needsRedraw() ? JNI_TRUE : JNI_FALSE; }

// The last frame, RGBA, top row first; null before the first surface.
RENDERER_ENTRY(jbyteArray, nativeReadFrame)(JNIEnv* env, jclass) {
    eng::RefPtr<eng::Image> frame = QVRenderer::newFrameImage();
    if (!frame) return nullptr;
    return eng::bytesToJbyteArray(env, frame->getData(), frame->getDataLength());
}

RENDERER_ENTRY(jint, nativeGetFrameWidth)(JNIEnv*, jclass) {
    return jint(eng::Director::getInstance()->getFrameSize().width);
}

RENDERER_ENTRY(jint, nativeGetFrameHeight)(JNIEnv*, jclass) {
    return jint(eng::Director::getInstance()->getFrameSize().height);
}

RENDERER_ENTRY(jdouble, nativeGetAnimationInterval)(JNIEnv*, jclass) {
    return eng::Director::getInstance()->getAnimationInterval();
}

RENDERER_ENTRY(void, nativeOnPause)(JNIEnv*, jclass) { QVRenderer::enterBackground(); }

RENDERER_ENTRY(void, nativeOnResume)(JNIEnv*, jclass) { QVRenderer::enterForeground(); }

RENDERER_ENTRY(void, nativeTouchesBegin)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    QVRenderer::touchesBegin(id, x, y);
}

RENDERER_ENTRY(void, nativeTouchesMove)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    QVRenderer::touchesMove(id, x, y);
}

RENDERER_ENTRY(void, nativeTouchesEnd)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    QVRenderer::touchesEnd(id, x, y);
}

RENDERER_ENTRY(void, nativeTouchesCancel)(JNIEnv*, jclass, jint id, jfloat x, jfloat y) {
    QVRenderer::touchesCancel(id, x, y);
}

// The directory the core writes its files under (set before the first start).
RENDERER_ENTRY(void, nativeSetWritablePath)(JNIEnv* env, jclass, jstring path) {
    eng::FileUtils::setWritablePath(eng::jstringToString(env, path));
}

RENDERER_ENTRY(void, nativeShutdown)(JNIEnv*, jclass) { QVRenderer::shutdown(); }
