#include "generic/app/GenericApplication.h"

#include "engine/platform/NotificationCenter.h"
#include "engine/render/GLView.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Director.h"
#include "generic/app/QVDirector.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVPuzzleSession.h"
#include "generic/app/QVRenderer.h"
#include "generic/gui/QVGenGuiBoard.h"

namespace {

eng::RefPtr<QVDirector>& sharedDirector() {
    static auto* holder = new eng::RefPtr<QVDirector>();  // lives for the process
    return *holder;
}

QVDirector* director() {
    if (!sharedDirector()) sharedDirector() = QVDirector::create();
    return sharedDirector().get();
}

}  // namespace

GenericApplication::GenericApplication() = default;
GenericApplication::~GenericApplication() = default;

bool GenericApplication::applicationDidFinishLaunching() {
    eng::Director* d = eng::Director::getInstance();
    d->setDrawHooks(QVRenderer::view());
    eng::Size frame = d->getFrameSize();
    d->setContentScaleFactor(1);
    d->setDesignResolutionSize(frame, eng::ResolutionPolicy::NoBorder);
    d->setDisplayStats(false);
    setAnimationInterval(0.025);
    return true;
}

void GenericApplication::applicationDidEnterBackground() { QVPuzzleSession::enterBackground(this); }

void GenericApplication::applicationWillEnterForeground() { QVPuzzleSession::enterForeground(); }

eng::Scene* GenericApplication::getGuiBoardScene() { return boardScene_.get(); }

bool GenericApplication::loadPuzzle(const std::string& puzzleId) {
    // An id that names no directory loads nothing: the open puzzle and its
    // board stay, so the board must keep hearing the model.
    eng::Dictionary* params = QVPuzzleSession::createLoadParameters(puzzleId);
    if (!params) return false;
    // The outgoing board stops hearing the model: the one on screen, and the
    // one of the board scene, which is not on screen yet when no frame has
    // run since the scene was pushed.
    for (eng::Scene* scene : {eng::Director::getInstance()->getRunningScene(), boardScene_.get()})
        if (auto* board = scene ? scene->getChildOfType<QVGenGuiBoard>() : nullptr) board->removeAllObservers();
    return QVGenPuzzle::loadPuzzle(params) != nullptr;
}

void GenericApplication::pauseDirector() { director()->pauseDirector(); }
void GenericApplication::playDirector() { director()->playDirector(); }

eng::Layer* GenericApplication::createBackdropLayer() const {
    eng::LayerColor* layer = eng::LayerColor::create(getFamilyColorMid4B());
    if (layer) layer->setBlendFunc(eng::BlendFunc{GL_ONE_MINUS_DST_COLOR, GL_ZERO});
    return layer;
}
