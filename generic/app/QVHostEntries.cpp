#include "generic/app/QVHostEntries.h"

#include <algorithm>

#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Application.h"
#include "engine/scene/Layer.h"
#include "generic/app/GenericApplication.h"
#include "generic/app/QVAppNotifications.h"
#include "generic/app/QVGenPuzzle.h"

#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatPalette.h"
#include "generic/gui/QVGenGuiBoard.h"
#include "mosaro/QVMosFormatData.h"
#include "mosaro/QVMosGuiBoard.h"
#include "mosaro/QVMosModelBoard.h"

namespace qvhost {

namespace {

std::string& requested() {
    static auto* id = new std::string();  // lives for the process
    return *id;
}

void post(const char* name) { eng::NotificationCenter::getInstance()->postNotification(name); }

// The open puzzle when the guard holds and it has a board, else null. A
// puzzle whose file did not read whole has none, and every entry answers
// for it as for no puzzle.
QVGenPuzzle* guardedPuzzle() {
    if (!guard()) return nullptr;
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    return puzzle->getBoard() ? puzzle : nullptr;
}

QVGenModelBoard* guardedBoard() {
    QVGenPuzzle* puzzle = guardedPuzzle();
    return puzzle ? puzzle->getBoard() : nullptr;
}

QVMosModelBoard* guardedGameBoard() { return dynamic_cast<QVMosModelBoard*>(guardedBoard()); }

// The board layer the board-layer entries act on when the guard holds: the
// first child of the application's board scene that is a T. Null without an
// application, a board scene or such a child.
template <class T>
T* guardedBoardLayer() {
    if (!guardedPuzzle()) return nullptr;
    auto* app = dynamic_cast<GenericApplication*>(eng::Application::getInstance());
    eng::Scene* scene = app ? app->getGuiBoardScene() : nullptr;
    return scene ? scene->getChildOfType<T>() : nullptr;
}

}  // namespace

const std::string& requestedPuzzleId() { return requested(); }

std::string getPuzzleId() { return requested(); }

bool guard() {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    if (!puzzle || requested().empty()) return false;
    eng::String* id = puzzle->getPuzzleId();
    return id && id->getString() == requested();
}

void nativeSetPuzzle(const std::string& puzzleId) { requested() = puzzleId; }

void nativeUndo() { post(NOTIFY_ACTION_UNDO); }
void nativeRedo() { post(NOTIFY_ACTION_REDO); }
void nativeShowErrors() { post(NOTIFY_ACTION_CHECK_PUZZLE); }
void nativeFixErrors() { post(NOTIFY_ACTION_FIX_PUZZLE); }
void nativeShowAssistant() { post(NOTIFY_ACTION_SHOW_ASSISTANT); }
void nativeActionsShowed() { post(NOTIFY_ACTIONS_SHOWED); }
void nativeSettingsChanged() { post(NOTIFY_ACTION_PREFERENCES_CHANGED); }

bool nativeHasUndo() {
    QVGenModelBoard* b = guardedBoard();
    return b && b->hasUndo();
}
bool nativeHasRedo() {
    QVGenModelBoard* b = guardedBoard();
    return b && b->hasRedo();
}
bool nativeIsSolved() {
    QVGenModelBoard* b = guardedBoard();
    return b && b->getIsSolved();
}
bool nativeIsCleared() {
    QVGenModelBoard* b = guardedBoard();
    return b && b->getIsCleared();
}
void nativeSolve() {
    if (QVGenModelBoard* b = guardedBoard()) b->solve();
}
void nativeRestart() {
    QVGenModelBoard* b = guardedBoard();
    if (!b) return;
    b->clear();
    post(NOTIFY_ACTION_RESTART);
}
int32_t nativeGetErrorsCount() {
    QVGenModelBoard* b = guardedBoard();
    return b ? b->getErrorsInPuzzle() : -1;
}
int32_t nativeGetNextMoveHintCategory() {
    QVGenModelBoard* b = guardedBoard();
    return b ? b->getNextMoveHintCategory() : -1;
}
int64_t nativeGetPlayTime() {
    QVGenPuzzle* puzzle = guardedPuzzle();
    return puzzle ? puzzle->getPlayTime() : 0;
}

std::optional<std::vector<int32_t>> nativeGetColors() {
    QVGenPuzzle* puzzle = guardedPuzzle();
    if (!puzzle) return std::nullopt;
    auto* data = dynamic_cast<QVMosFormatData*>(puzzle->getData());
    QVGenFormatPalette* palette = data ? data->getPalette() : nullptr;
    if (!palette) return std::nullopt;
    // A palette read from a file is bounded by the reader; a negative size
    // (never read) gives an empty array.
    int size = std::max(0, palette->getSize());
    std::vector<int32_t> colours(static_cast<size_t>(size), 0);
    eng::Array* entries = palette->getColors();
    for (int i = 0; i < std::min(size, 10); ++i) {
        auto* colour = entries ? entries->objectAt<QVGenFormatColor>(static_cast<size_t>(i)) : nullptr;
        if (colour) colours[static_cast<size_t>(i)] = static_cast<int32_t>(colour->getRgb());
    }
    return colours;
}
int32_t nativeGetCurColor() {
    QVMosModelBoard* b = guardedGameBoard();
    return b ? b->getCurColor() : 1;
}
void nativeSetCurColor(int32_t colour) {
    if (QVMosModelBoard* b = guardedGameBoard()) b->setCurColor(colour);
}

// The entries of the board layer: the bottom inset is the generic board
// layer's, the rest the game's board layer's.
void nativeSetBottomInset(int32_t inset) {
    if (QVGenGuiBoard* layer = guardedBoardLayer<QVGenGuiBoard>()) layer->setBottomInset(inset);
}
int32_t nativeGetBottomInset() {
    QVGenGuiBoard* layer = guardedBoardLayer<QVGenGuiBoard>();
    return layer ? layer->getBottomInset() : 0;
}
bool nativeGetPanesFreeze() {
    QVMosGuiBoard* layer = guardedBoardLayer<QVMosGuiBoard>();
    return layer ? layer->getPanesFreeze() : false;
}
void nativeSetPanesFreeze(bool freeze) {
    if (QVMosGuiBoard* layer = guardedBoardLayer<QVMosGuiBoard>()) layer->setPanesFreeze(freeze);
}
int32_t nativeGetRulersState() {
    QVMosGuiBoard* layer = guardedBoardLayer<QVMosGuiBoard>();
    return layer ? layer->getRulersState() : 1;
}
void nativeSetRulersState(int32_t state) {
    if (QVMosGuiBoard* layer = guardedBoardLayer<QVMosGuiBoard>()) layer->setRulersState(state);
}
bool nativeGetAlternateBarPinned() {
    QVMosGuiBoard* layer = guardedBoardLayer<QVMosGuiBoard>();
    return layer ? layer->getAlternateBarPinned() : true;
}
void nativeSetAlternateBarPinned(bool pinned) {
    if (QVMosGuiBoard* layer = guardedBoardLayer<QVMosGuiBoard>()) layer->setAlternateBarPinned(pinned);
}

bool isRuntimeArch64() { return true; }

}  // namespace qvhost
