// The browser host's exports of the generic puzzle screen class
// (GenPuzzleActivity), beside its JNI exports: each calls the C++ entry of
// the same name. The game's entries are in mosaro/app/MosPuzzleActivity_web.cpp.
#include <emscripten/emscripten.h>

#include "generic/app/QVHostEntries.h"

#define GEN_ENTRY(ret, name) extern "C" EMSCRIPTEN_KEEPALIVE ret web_GenPuzzleActivity_##name

GEN_ENTRY(void, nativeSetPuzzle)(const char* id) { qvhost::nativeSetPuzzle(id ? id : ""); }
GEN_ENTRY(void, nativeUndo)() { qvhost::nativeUndo(); }
GEN_ENTRY(void, nativeRedo)() { qvhost::nativeRedo(); }
GEN_ENTRY(int, nativeHasUndo)() { return qvhost::nativeHasUndo(); }
GEN_ENTRY(int, nativeHasRedo)() { return qvhost::nativeHasRedo(); }
GEN_ENTRY(int, nativeIsSolved)() { return qvhost::nativeIsSolved(); }
GEN_ENTRY(int, nativeIsCleared)() { return qvhost::nativeIsCleared(); }
GEN_ENTRY(void, nativeSolve)() { qvhost::nativeSolve(); }
GEN_ENTRY(void, nativeRestart)() { qvhost::nativeRestart(); }
GEN_ENTRY(int, nativeGetErrorsCount)() { return qvhost::nativeGetErrorsCount(); }
GEN_ENTRY(void, nativeShowErrors)() { qvhost::nativeShowErrors(); }
GEN_ENTRY(int, nativeGetNextMoveHintCategory)() { return qvhost::nativeGetNextMoveHintCategory(); }
GEN_ENTRY(void, nativeFixErrors)() { qvhost::nativeFixErrors(); }
GEN_ENTRY(void, nativeShowAssistant)() { qvhost::nativeShowAssistant(); }
GEN_ENTRY(void, nativeActionsShowed)() { qvhost::nativeActionsShowed(); }
GEN_ENTRY(void, nativeSettingsChanged)() { qvhost::nativeSettingsChanged(); }
// Whole seconds fit a double exactly for far longer than anyone plays.
GEN_ENTRY(double, nativeGetPlayTime)() { return double(qvhost::nativeGetPlayTime()); }
GEN_ENTRY(void, nativeSetBottomInset)(int inset) { qvhost::nativeSetBottomInset(inset); }
GEN_ENTRY(int, nativeGetBottomInset)() { return qvhost::nativeGetBottomInset(); }
