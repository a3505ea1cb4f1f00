/*
 * Serves the host's calls by comparing the open puzzle with one stored id and passing the call on
 * to the board, the puzzle or the board layer. nativeSetPuzzle stores that id, and the queries,
 * solve, restart and inset entries check it afresh on every call. The plain action entries skip
 * the check and just post a notification.
 */
#include "generic/app/QVHostEntries.h"

#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Application.h"
#include "engine/scene/Layer.h"
#include "generic/app/GenericApplication.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/app/QVGenPuzzle.h"

#include "generic/gui/QVGenGuiBoard.h"

namespace qvhost {

namespace {

std::string& requested() {
    static auto* id = new std::string();  // lives for the process
    return *id;
}

void post(const char* name) { eng::NotificationCenter::getInstance()->postNotification(name); }

QVGenModelBoard* guardedBoard() {
    QVGenPuzzle* puzzle = guardedPuzzle();
    return puzzle ? puzzle->getBoard() : nullptr;
}

// The generic board layer of the board scene when the guard holds, else null.
QVGenGuiBoard* guardedBoardLayer() {
    eng::Scene* scene = guardedBoardScene();
    return scene ? scene->getChildOfType<QVGenGuiBoard>() : nullptr;
}

}  // namespace

// Refers to the live string, so a later nativeSetPuzzle changes what a holder of this reference
// sees.
const std::string& requestedPuzzleId() { return requested(); }

std::string getPuzzleId() { return requested(); }

bool guard() {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    // A puzzle's id is empty when one of its parts is over 100 characters; without the empty test
    // it would match an unset request. Family "a", variant "b" and serial "7" match the request
    // "ab7".
    if (!puzzle || requested().empty()) return false;
    eng::String* id = puzzle->getPuzzleId();
    return id && id->getString() == requested();
}

QVGenPuzzle* guardedPuzzle() {
    if (!guard()) return nullptr;
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    return puzzle->getBoard() ? puzzle : nullptr;
}

eng::Scene* guardedBoardScene() {
    if (!guardedPuzzle()) return nullptr;
    // The cast gives null for a missing application as well as for one of another type.
    auto* app = dynamic_cast<GenericApplication*>(eng::Application::getInstance());
    return app ? app->getGuiBoardScene() : nullptr;
}

// Loads nothing itself: onRendererInit does that later. Until then a new id makes the guarded
// queries return their defaults, although the old puzzle is still open.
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
    // Cleared before the post, so observers of the restart find the board already reset.
    b->clear();
    post(NOTIFY_ACTION_RESTART);
}
int32_t nativeGetErrorsCount() {
    QVGenModelBoard* b = guardedBoard();
    // With -1 for no board, a count of 0 can only come from a real one.
    return b ? b->getErrorsInPuzzle() : -1;
}
int32_t nativeGetNextMoveHintCategory() {
    QVGenModelBoard* b = guardedBoard();
    return b ? b->getNextMoveHintCategory() : -1;
}
int64_t nativeGetPlayTime() {
    QVGenPuzzle* puzzle = guardedPuzzle();
    // Here 0 is ambiguous: a puzzle just started reports it too.
    return puzzle ? puzzle->getPlayTime() : 0;
}

// The bottom inset belongs to the generic board layer; the game's entries
// (mosaro/app/QVMosHostEntries.cpp) reach the game's board layer the same way.
void nativeSetBottomInset(int32_t inset) {
    if (QVGenGuiBoard* layer = guardedBoardLayer()) layer->setBottomInset(inset);
}
int32_t nativeGetBottomInset() {
    QVGenGuiBoard* layer = guardedBoardLayer();
    return layer ? layer->getBottomInset() : 0;
}
bool isRuntimeArch64() { return true; }

}  // namespace qvhost
