// Names of the notifications posted and observed outside the board model's
// own ones: the lifecycle notifications of the application (the history and
// the board layer save on closing) and the actions the host asks for. They
// live in the model layer, the lowest that observes them; the board model's
// own names live with the board model.
#pragma once

// Lifecycle.
// Posted just before "systemAppClosing", so that work still pending from
// the last gesture (its delayed check-off) reaches the model before the
// save and the history are written.
extern const char* const NOTIFY_SYSTEM_APP_WILL_CLOSE;      // "systemAppWillClose"
extern const char* const NOTIFY_SYSTEM_APP_CLOSING;         // "systemAppClosing"
extern const char* const NOTIFY_SYSTEM_PUZZLE_CLOSING;      // "systemPuzzleClosing"
extern const char* const NOTIFY_SYSTEM_PUZZLE_RELOADING;    // "systemPuzzleReloading"
extern const char* const NOTIFY_SYSTEM_PUZZLE_LOADED;       // "systemPuzzleLoaded"

// Actions posted by the host entries, with no payload.
extern const char* const NOTIFY_ACTION_UNDO;                // "undo"
extern const char* const NOTIFY_ACTION_REDO;                // "redo"
extern const char* const NOTIFY_ACTION_RESTART;             // "restart"
extern const char* const NOTIFY_ACTION_CHECK_PUZZLE;        // "checkPuzzle"
extern const char* const NOTIFY_ACTION_FIX_PUZZLE;          // "fixPuzzle"
extern const char* const NOTIFY_ACTION_SHOW_ASSISTANT;      // "showAssistant"
extern const char* const NOTIFY_ACTIONS_SHOWED;             // "actionsShowed"
extern const char* const NOTIFY_ACTION_PREFERENCES_CHANGED; // "preferencesChanged"
