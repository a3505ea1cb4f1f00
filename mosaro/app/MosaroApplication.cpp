#include "mosaro/app/MosaroApplication.h"

#include "engine/scene/Director.h"
#include "generic/app/QVGenPuzzle.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/app/QVMosPuzzleFactory.h"

namespace {

constexpr uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return (r << 24) | (g << 16) | (b << 8) | a; }

}  // namespace

eng::RefPtr<GenericApplication> createApplication() {
    return eng::adoptRef<GenericApplication>(new MosaroApplication());
}

MosaroApplication::MosaroApplication() {
    familyColors_[0] = pack(93, 135, 139, 255);
    familyColors_[1] = pack(218, 228, 229, 255);
    familyColors_[2] = pack(218, 228, 229, 255);
}

bool MosaroApplication::applicationDidFinishLaunching() {
    QVMosPuzzleFactory::initSharedFactory();
    return GenericApplication::applicationDidFinishLaunching();
}

bool MosaroApplication::loadPuzzle(const std::string& puzzleId) {
    eng::Director* d = eng::Director::getInstance();
    if (!GenericApplication::loadPuzzle(puzzleId)) {
        // Nothing was loaded and the open puzzle stays: so does its board.
        if (boardScene_ && QVGenPuzzle::mainPuzzle() && d->getSceneCount() == 1) d->pushScene(boardScene_);
        return false;
    }
    d->popToRootScene();
    // A puzzle that could not be read has no board: nothing to show but the
    // backdrop (the puzzle object has told the host).
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (!puzzle || !puzzle->getBoard()) {
        boardScene_ = nullptr;
        return true;
    }
    boardScene_ = eng::Scene::create();
    if (eng::Layer* backdrop = createBackdropLayer()) boardScene_->addChild(backdrop, -1, -1);
    if (QVMosGuiBoard* board = QVMosGuiBoard::create()) boardScene_->addChild(board, 0, 0);
    d->pushScene(boardScene_);
    return true;
}
