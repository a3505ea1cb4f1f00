// The browser host's renderer entries (the page's frame loop and input): what
// the JNI exports of com.vevadezuvozez.engine.EngineRenderer are for a Java
// host, over the same C++ entries. The frame is drawn to the page's canvas.
#include <emscripten/emscripten.h>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "generic/app/QVRenderer.h"

#define RENDERER_ENTRY(ret, name) extern "C" EMSCRIPTEN_KEEPALIVE ret web_EngineRenderer_##name

RENDERER_ENTRY(void, onRendererInit)(int width, int height) { QVRenderer::surfaceCreated(width, height); }
RENDERER_ENTRY(void, onRendererRotate)(int width, int height) { QVRenderer::surfaceChanged(width, height); }
RENDERER_ENTRY(void, nativeRender)() { QVRenderer::drawFrame(); }
// False while a frame drawn now would show what the last one showed.
RENDERER_ENTRY(int, nativeNeedsRedraw)() { return QVRenderer::needsRedraw() ? 1 : 0; }
RENDERER_ENTRY(int, nativeGetFrameWidth)() { return int(eng::Director::getInstance()->getFrameSize().width); }
RENDERER_ENTRY(int, nativeGetFrameHeight)() { return int(eng::Director::getInstance()->getFrameSize().height); }
RENDERER_ENTRY(double, nativeGetAnimationInterval)() { return eng::Director::getInstance()->getAnimationInterval(); }
RENDERER_ENTRY(void, nativeOnPause)() { QVRenderer::enterBackground(); }
RENDERER_ENTRY(void, nativeOnResume)() { QVRenderer::enterForeground(); }
RENDERER_ENTRY(void, nativeTouchesBegin)(int id, float x, float y) { QVRenderer::touchesBegin(id, x, y); }
RENDERER_ENTRY(void, nativeTouchesMove)(int id, float x, float y) { QVRenderer::touchesMove(id, x, y); }
RENDERER_ENTRY(void, nativeTouchesEnd)(int id, float x, float y) { QVRenderer::touchesEnd(id, x, y); }
RENDERER_ENTRY(void, nativeTouchesCancel)(int id, float x, float y) { QVRenderer::touchesCancel(id, x, y); }
// The directory the core writes its files under (set before the first start).
RENDERER_ENTRY(void, nativeSetWritablePath)(const char* path) { eng::FileUtils::setWritablePath(path ? path : ""); }
RENDERER_ENTRY(void, nativeShutdown)() { QVRenderer::shutdown(); }
// The renderer's start on the surface it already has (the page's canvas is
// never lost on the way to another puzzle): the initialisation entry without
// remaking the context.
RENDERER_ENTRY(void, nativeRendererInitSameSurface)(int width, int height) { onRendererInit(width, height); }
