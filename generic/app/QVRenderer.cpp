#include "generic/app/QVRenderer.h"

#include <memory>
#include <vector>

#include "engine/platform/NotificationCenter.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "generic/app/GenericApplication.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVChangeNotifier.h"
#include "generic/app/QVHostEntries.h"
#include "generic/gui/QVGenGuiBoard.h"

namespace {

// Held from the first renderer start until shutdown (the holder itself lives
// for the process).
eng::RefPtr<GenericApplication>& gApplication = *new eng::RefPtr<GenericApplication>();
std::unique_ptr<eng::GLView> gView;

bool validSize(int32_t width, int32_t height, const char* entry) {
    if (width > 0 && height > 0) return true;
    QV_LOGE("%s: surface size %d x %d refused", entry, width, height);
    return false;
}

// The scenes whose backdrop and board follow the window: the running one,
// and those of the application that are not running yet (a scene pushed
// since the last frame, the root scene under the board).
std::vector<eng::Scene*> scenesToResize() {
    std::vector<eng::Scene*> scenes;
    auto add = [&](eng::Scene* s) {
        if (!s) return;
        for (eng::Scene* known : scenes)
            if (known == s) return;
        scenes.push_back(s);
    };
    add(eng::Director::getInstance()->getRunningScene());
    if (gApplication) {
        add(gApplication->getGuiBoardScene());
        add(gApplication->getRootScene());
    }
    return scenes;
}

// The display controller's graphics settings after a new surface: draw
// through the surface with no stale GL state remembered.
void restoreDisplayDefaults() {
    eng::Director::getInstance()->setDrawHooks(gView.get());
    if (gView && gView->renderer()) gView->renderer()->invalidateStateCache();
}

}  // namespace

void onRendererInit(int32_t width, int32_t height) {
    if (!validSize(width, height, "onRendererInit")) return;
    eng::Director* director = eng::Director::getInstance();
    if (!gApplication) {
        director->setFrameSize(eng::Size(float(width), float(height)));
        gApplication = createApplication();
        gApplication->run();
        QVChangeNotifier::createSharedNotifier();
        eng::Scene* root = eng::Scene::create();
        if (eng::Layer* backdrop = gApplication->createBackdropLayer()) root->addChild(backdrop);
        gApplication->setRootScene(root);
        director->runWithScene(root);
    } else {
        // The surface was recreated and the graphics state with it: shaders,
        // primitives and every texture (from its registered image) again.
        if (gView) gView->restoreGraphics();
        eng::postComeToForeground();
        restoreDisplayDefaults();
        onRendererRotate(width, height);
        eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_PUZZLE_RELOADING);
    }

    // The puzzle the host named, when it is not the open one. An empty id
    // names no puzzle: there is nothing to load until the host sets one.
    const std::string& requested = qvhost::requestedPuzzleId();
    if (!requested.empty() && !qvhost::guard()) {
        director->popToRootScene();
        gApplication->loadPuzzle(requested);
    }
    if (QVChangeNotifier* notifier = QVChangeNotifier::sharedNotifier()) notifier->onPuzzleChanged(nullptr);
}

void onRendererRotate(int32_t width, int32_t height) {
    if (!validSize(width, height, "onRendererRotate")) return;
    eng::Director* director = eng::Director::getInstance();
    eng::Size size{float(width), float(height)};
    if (director->getFrameSize() == size) return;
    director->setFrameSize(size);
    director->setDesignResolutionSize(size, eng::ResolutionPolicy::ShowAll);
    for (eng::Scene* scene : scenesToResize()) {
        if (auto* backdrop = scene->getChildOfType<eng::LayerColor>())
            backdrop->changeWidthAndHeight(size.width, size.height);
        if (auto* board = scene->getChildOfType<QVGenGuiBoard>()) board->rotateBoardToOrientation();
    }
}

namespace QVRenderer {

eng::Status surfaceCreated(int32_t width, int32_t height) {
    if (!validSize(width, height, "surfaceCreated")) return eng::Status::failure("surface size refused");
    eng::Status made;
    if (!gView) {
        auto view = std::make_unique<eng::GLView>();
        made = view->init(width, height);
        if (made) gView = std::move(view);
    } else {
        // What the platform does to a surface that went away: every GL
        // object is gone and a new context is made.
        made = gView->context().recreate();
        if (made && (gView->context().width() != width || gView->context().height() != height) &&
            !gView->resize(width, height))
            made = eng::Status::failure("resize failed");
    }
    if (!made) QV_LOGE("surfaceCreated: no drawing surface: %s", made.error.c_str());
    eng::Director::getInstance()->requestRedraw();  // the new surface holds no frame yet
    onRendererInit(width, height);
    return made;
}

void surfaceChanged(int32_t width, int32_t height) {
    if (!validSize(width, height, "surfaceChanged")) return;
    if (gView && (gView->context().width() != width || gView->context().height() != height))
        gView->resize(width, height);
    onRendererRotate(width, height);
}

void drawFrame() { eng::Director::getInstance()->drawFrame(); }

bool needsRedraw() { return eng::Director::getInstance()->needsRedraw(); }

eng::RefPtr<eng::Image> newFrameImage() {
    return gView && gView->isValid() ? gView->newFrameImage() : eng::RefPtr<eng::Image>();
}

void enterBackground() {
    if (gApplication) gApplication->applicationDidEnterBackground();
}

void enterForeground() {
    if (gApplication) gApplication->applicationWillEnterForeground();
}

namespace {
eng::TouchDispatcher* touches() { return eng::Director::getInstance()->getTouchDispatcher(); }
}  // namespace

void touchesBegin(int32_t id, float x, float y) { touches()->handleTouchesBegin(1, &id, &x, &y); }
void touchesMove(int32_t id, float x, float y) { touches()->handleTouchesMove(1, &id, &x, &y); }
void touchesEnd(int32_t id, float x, float y) { touches()->handleTouchesEnd(1, &id, &x, &y); }
void touchesCancel(int32_t id, float x, float y) { touches()->handleTouchesCancel(1, &id, &x, &y); }

eng::GLView* view() { return gView.get(); }

GenericApplication* application() { return gApplication; }

void shutdown() {
    eng::Director::getInstance()->reset();
    gApplication.reset();
    QVChangeNotifier::setSharedNotifier(nullptr);
    eng::AutoreleasePool::drain();
    gView.reset();
}

}  // namespace QVRenderer
