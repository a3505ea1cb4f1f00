// The host's entry points as plain C++ functions. The JNI exports of the host
// classes (GenPuzzleActivity, GenAppUtils) convert their arguments and call
// these; a C++ host (the `mosaro` driver, tests) calls them directly. The
// game's own entries (MosPuzzleActivity) are in mosaro/app/QVMosHostEntries.h.
//
// Most entries act only when the host and the core agree on the open puzzle:
// the main puzzle exists and its id equals the id last given to
// nativeSetPuzzle (the guard). Otherwise queries give fixed defaults and
// commands do nothing. Nothing here logs or fails.
#pragma once

#include <cstdint>
#include <string>

namespace eng {
class Scene;
}

class QVGenPuzzle;

namespace qvhost {

// The id last given by nativeSetPuzzle (empty at start). The application
// shell loads this id when the renderer starts.
const std::string& requestedPuzzleId();
// A copy of requestedPuzzleId().
std::string getPuzzleId();
// True when the main puzzle exists and its id equals requestedPuzzleId().
// An empty requested id names no puzzle, so the guard never holds for it.
bool guard();
// The open puzzle when the guard holds and it has a board, else null. A
// puzzle whose file did not read whole has no board, and every entry
// answers for it as for no puzzle.
QVGenPuzzle* guardedPuzzle();
// The application's board scene when the guard holds; null without an
// application or a board scene. The board-layer entries act on its children.
eng::Scene* guardedBoardScene();

// --- com/vevadezuvozez/generic/GenPuzzleActivity ---
void nativeSetPuzzle(const std::string& puzzleId);
void nativeUndo();                        // posts "undo", no guard
void nativeRedo();                        // posts "redo", no guard
bool nativeHasUndo();                     // false
bool nativeHasRedo();                     // false
bool nativeIsSolved();                    // false
bool nativeIsCleared();                   // false
void nativeSolve();
void nativeRestart();                     // clear(), then posts "restart"
int32_t nativeGetErrorsCount();           // -1
void nativeShowErrors();                  // posts "checkPuzzle", no guard
int32_t nativeGetNextMoveHintCategory();  // -1
void nativeFixErrors();                   // posts "fixPuzzle", no guard
void nativeShowAssistant();               // posts "showAssistant", no guard
void nativeActionsShowed();               // posts "actionsShowed", no guard
void nativeSettingsChanged();             // posts "preferencesChanged", no guard
int64_t nativeGetPlayTime();              // 0
void nativeSetBottomInset(int32_t inset);
int32_t nativeGetBottomInset();           // 0

// --- com/vevadezuvozez/generic/GenAppUtils ---
bool isRuntimeArch64();  // true: the library is built for a 64-bit processor

}  // namespace qvhost
