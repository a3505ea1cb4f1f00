/*
 * Gives the notification names their text in a single place, so that code posting or observing one
 * can refer to a constant and need not repeat the literal.
 */
#include "generic/model/QVGenNotifications.h"

// The pointers are const themselves, which by default would keep them local to this source; the
// extern declarations in the included header give them external linkage.
const char* const NOTIFY_SYSTEM_APP_WILL_CLOSE = "systemAppWillClose";
const char* const NOTIFY_SYSTEM_APP_CLOSING = "systemAppClosing";
const char* const NOTIFY_SYSTEM_PUZZLE_CLOSING = "systemPuzzleClosing";
const char* const NOTIFY_SYSTEM_PUZZLE_RELOADING = "systemPuzzleReloading";
const char* const NOTIFY_SYSTEM_PUZZLE_LOADED = "systemPuzzleLoaded";

const char* const NOTIFY_ACTION_UNDO = "undo";
const char* const NOTIFY_ACTION_REDO = "redo";
const char* const NOTIFY_ACTION_RESTART = "restart";
const char* const NOTIFY_ACTION_CHECK_PUZZLE = "checkPuzzle";
const char* const NOTIFY_ACTION_FIX_PUZZLE = "fixPuzzle";
const char* const NOTIFY_ACTION_SHOW_ASSISTANT = "showAssistant";
const char* const NOTIFY_ACTIONS_SHOWED = "actionsShowed";
const char* const NOTIFY_ACTION_PREFERENCES_CHANGED = "preferencesChanged";
