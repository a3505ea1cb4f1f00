// Tells the host about changes of the open puzzle through one callback with
// an integer code ("onNativePuzzleChanged" "(I)V" of the puzzle screen class);
// the codes are QVChangeNotifier::ChangeCode below.
//
// One notifier lives for the process, made at the first renderer start.
// Also here: the cursor-tip alert and the device orientation, two more calls
// into the host. A missing host method is logged and nothing is sent.
#pragma once

#include <set>
#include <string>

#include "engine/base/Ref.h"

class QVChangeNotifier : public eng::Ref {
public:
    static constexpr const char* HOST_CLASS = "com/vevadezuvozez/generic/GenPuzzleActivity";

    // The codes sent to the host; they cross the host interface, so the
    // values never change (the host's GenPuzzleActivity names the same ones).
    enum ChangeCode : int {
        kChangeRendererStarted = 0,  // the renderer was started or restarted
        kChangeUndoRedo = 1,         // after a cell, clue or group change or a load: undo or redo
                                     // availability differs from what was last reported
        kChangeSolved = 2,           // the solution was shown (the model's "solved" notification)
        kChangeCleared = 3,          // the board was cleared (restart)
        kChangeExtraUser = 4,        // a user change the game's model flags as extra (current colour)
        kChangeBoardLoaded = 5,      // the board layer finished loading
    };

    // The process-wide notifier, or null before the first renderer start.
    static QVChangeNotifier* sharedNotifier();
    // Makes the process-wide notifier when there is none yet; returns it.
    static QVChangeNotifier* createSharedNotifier();
    // Replaces the process-wide notifier (null drops it): for a host that
    // restarts the core, and for tests.
    static void setSharedNotifier(QVChangeNotifier* notifier);

    // A new notifier (autoreleased) observing the model and the board layer.
    static QVChangeNotifier* create();
    bool init();
    ~QVChangeNotifier() override;

    // No payload: kChangeRendererStarted. A board layer: kChangeBoardLoaded.
    // Otherwise kChangeUndoRedo when undo or redo availability changed. Does nothing without a puzzle and board.
    void onPuzzleChanged(eng::Ref* payload);
    void onPuzzleSolve(eng::Ref* payload);  // kChangeSolved, reported flags reset
    void onPuzzleClear(eng::Ref* payload);  // kChangeCleared, reported flags reset
    // Observes the notification `name` with onUserPuzzleChanged. Every board
    // model asks for "colorChange" when it is made; a name already observed
    // is not observed twice, so loading puzzle after puzzle adds nothing.
    void registerOnUserPuzzleChange(const std::string& name);
    // kChangeExtraUser when the board has an extra user change, which is then marked
    // as reported.
    void onUserPuzzleChanged(eng::Ref* payload);
    // Sends `code` (a ChangeCode) to the host.
    void onPuzzleChangedJNI(int code);

    bool getUndoReported() const { return undoReported_; }
    bool getRedoReported() const { return redoReported_; }

private:
    bool undoReported_ = false;
    bool redoReported_ = false;
    std::set<std::string> userChangeNames_;
};

// Forward to the process-wide notifier; nothing when there is none yet.
void registerOnUserPuzzleChange(const std::string& name);
void notifyUserPuzzleChange();

// Asks the host to show the cursor tip.
void alertCursorTipJNI();
// The host's orientation value (-1 when it cannot say), corrected by the
// window's shape: a landscape window with value 0 or 2, or a portrait one
// with value 1 or 3, gives (value + 1) % 4.
int getDeviceOrientation();
// The correction alone, for a window of `width` x `height`.
int correctDeviceOrientation(int value, float width, float height);
