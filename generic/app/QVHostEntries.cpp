#include "generic/app/QVHostEntries.h"

#include <algorithm>

#include "engine/platform/NotificationCenter.h"
#include "generic/app/QVAppNotifications.h"
#include "generic/app/QVGenPuzzle.h"

#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatPalette.h"
#include "mosaro/QVMosFormatData.h"
#include "mosaro/QVMosModelBoard.h"

namespace qvhost {

namespace {

std::string& requested() {
    static auto* id = new std::string();  // lives for the process
    return *id;
}

void post(const char* name) { eng::NotificationCenter::getInstance()->postNotification(name); }

// The open puzzle's board when the guard holds, else null.
QVGenModelBoard* guardedBoard() {
    if (!guard()) return nullptr;
    return QVGenPuzzle::mainPuzzle()->getBoard();
}

QVMosModelBoard* guardedGameBoard() { return dynamic_cast<QVMosModelBoard*>(guardedBoard()); }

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
int64_t nativeGetPlayTime() { return guard() ? QVGenPuzzle::mainPuzzle()->getPlayTime() : 0; }

std::optional<std::vector<int32_t>> nativeGetColors() {
    if (!guard()) return std::nullopt;
    auto* data = dynamic_cast<QVMosFormatData*>(QVGenPuzzle::mainPuzzle()->getData());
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

// The entries of the board layer. The board layer is found among the
// children of the application's board scene; until the board layer exists
// there is none to find, and these give the values for "no board layer".
void nativeSetBottomInset(int32_t) {}
int32_t nativeGetBottomInset() { return 0; }
bool nativeGetPanesFreeze() { return false; }
void nativeSetPanesFreeze(bool) {}
int32_t nativeGetRulersState() { return 1; }
void nativeSetRulersState(int32_t) {}
bool nativeGetAlternateBarPinned() { return true; }
void nativeSetAlternateBarPinned(bool) {}

bool isRuntimeArch64() { return sizeof(void*) == 8; }

}  // namespace qvhost
