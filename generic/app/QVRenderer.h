// The renderer entries of the host and the engine's side of the host's
// renderer: the drawing surface (an offscreen GL view on this machine), the
// application object, frames, touches and the lifecycle calls.
//
// A host's renderer calls, on its one thread:
//   surfaceCreated(w, h)  each time its surface is made (the first start, and
//                         after every loss, e.g. on the way back from the
//                         background): the GL view is made, or its context
//                         recreated, then onRendererInit runs;
//   surfaceChanged(w, h)  when the surface size changes: onRendererRotate;
//   drawFrame()           once per frame interval;
//   enterBackground() / enterForeground() with the application's state.
// onRendererInit and onRendererRotate are the entries themselves, for hosts
// (and tests) that manage the surface on their own.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Status.h"
#include "engine/render/Image.h"

class GenericApplication;

namespace eng {
class GLView;
}  // namespace eng

// The host renderer's native initialisation, run when its surface is created.
// First start: frame size, application (factory, display settings), change
// notifier, root scene. Later calls: graphics state and textures restored,
// the come-to-foreground event, rotation to the new size,
// "systemPuzzleReloading". Then the puzzle the host asked for is loaded when
// it is not the open one, and the host hears code 0. A size that is not
// positive is refused with an error in the log.
void onRendererInit(int32_t width, int32_t height);
// The host renderer's resize: a new frame size and design resolution (show
// all), the backdrop resized and the board asked to re-orient. Nothing when
// the size is the current one or not positive.
void onRendererRotate(int32_t width, int32_t height);

namespace QVRenderer {

// The host's surface, made (or remade after a loss) at `width` x `height`,
// then onRendererInit. Fails, with the reason logged and in the status, when
// no GL context can be made; the entry still runs, without drawing.
eng::Status surfaceCreated(int32_t width, int32_t height);
// The surface resized, then onRendererRotate.
void surfaceChanged(int32_t width, int32_t height);
// One frame: the display controller's step (scheduler, actions, drawing,
// autorelease pool).
void drawFrame();
// Whether the next frame could differ from the last one (Director::
// needsRedraw): a host that idles skips drawFrame while it is false and shows
// the last frame again.
bool needsRedraw();
// The last frame as a new image; null without a surface.
eng::RefPtr<eng::Image> newFrameImage();

// The application object's lifecycle calls; nothing before the first start.
void enterBackground();
void enterForeground();

// The touch entries, window pixels with y down.
void touchesBegin(int32_t id, float x, float y);
void touchesMove(int32_t id, float x, float y);
void touchesEnd(int32_t id, float x, float y);
void touchesCancel(int32_t id, float x, float y);

// The surface, null before surfaceCreated (or when it could not be made).
eng::GLView* view();
// The application object, null before the first onRendererInit.
GenericApplication* application();

// Back to the state before the first start: the application, the scenes, the
// surface and the change notifier go, the display controller is reset.
// Puzzle and requested id are left alone. For tests and for a host that
// restarts the core.
void shutdown();

}  // namespace QVRenderer
