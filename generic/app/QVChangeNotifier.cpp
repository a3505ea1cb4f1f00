/*
 * Turns engine notifications about the open puzzle into integer codes passed to one static host
 * method. The notifier subscribes in init() and unsubscribes in its destructor; between the two,
 * each handler picks a code and sends it through onPuzzleChangedJNI(). The undo and redo flags
 * last reported are kept, so that a run of moves does not repeat the same news. Free functions at
 * the end reach the shared notifier or call the host directly.
 */
#include "generic/app/QVChangeNotifier.h"

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzle.h"

#include "generic/gui/QVGenGuiBoard.h"
#include "generic/model/QVGenModelBoard.h"

namespace {
// The holder is never deleted, so no notifier destructor runs during static destruction, when the
// notification center it calls might be gone.
eng::RefPtr<QVChangeNotifier>& shared() {
    static auto* holder = new eng::RefPtr<QVChangeNotifier>();  // lives for the process
    return *holder;
}

// The board layer posts itself when it has loaded.
bool isBoardLayer(eng::Ref* payload) { return dynamic_cast<QVGenGuiBoard*>(payload) != nullptr; }


void logMissing(const char* method) {
    QV_LOGE("%s/%s() not found", QVChangeNotifier::HOST_CLASS, method);
}
}  // namespace

QVChangeNotifier* QVChangeNotifier::sharedNotifier() { return shared().get(); }

QVChangeNotifier* QVChangeNotifier::createSharedNotifier() {
    if (!shared()) shared() = create();
    return shared().get();
}

// Names registered on the old notifier are not carried over to the new one.
void QVChangeNotifier::setSharedNotifier(QVChangeNotifier* notifier) { shared() = notifier; }

QVChangeNotifier* QVChangeNotifier::create() { return eng::createWith<QVChangeNotifier>(); }

// The handlers capture a bare this, which is why the destructor must remove them.
bool QVChangeNotifier::init() {
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    auto changed = [this](eng::Ref* p) { onPuzzleChanged(p); };
    nc->addObserver(this, changed, NOTIFY_SYSTEM_PUZZLE_LOADED);
    nc->addObserver(this, changed, NOTIFY_GROUP_END);
    nc->addObserver(this, changed, NOTIFY_CELL_CHANGED);
    nc->addObserver(this, changed, NOTIFY_HINT_CHANGED);
    nc->addObserver(this, [this](eng::Ref* p) { onPuzzleSolve(p); }, NOTIFY_SOLVED);
    nc->addObserver(this, [this](eng::Ref* p) { onPuzzleClear(p); }, NOTIFY_CLEARED);
    return true;
}

QVChangeNotifier::~QVChangeNotifier() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

// From false/false, a first move that makes undo available sends kChangeUndoRedo; a second move
// leaves the flags equal and sends nothing.
void QVChangeNotifier::onPuzzleChanged(eng::Ref* payload) {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenModelBoard* board = puzzle ? puzzle->getBoard() : nullptr;
    if (!board) return;
    bool undo = board->hasUndo(), redo = board->hasRedo();
    if (!payload)
        onPuzzleChangedJNI(kChangeRendererStarted);
    else if (isBoardLayer(payload))
        onPuzzleChangedJNI(kChangeBoardLoaded);
    else if (undo != undoReported_ || redo != redoReported_)
        onPuzzleChangedJNI(kChangeUndoRedo);
    // Stored whichever code was sent, and even if the host call failed, so the same availability
    // is not sent again later.
    undoReported_ = undo;
    redoReported_ = redo;
}

void QVChangeNotifier::onPuzzleSolve(eng::Ref*) {
    onPuzzleChangedJNI(kChangeSolved);
    // With the flags back at false, the next change that finds undo or redo available is reported
    // even if it was before.
    undoReported_ = redoReported_ = false;
}

void QVChangeNotifier::onPuzzleClear(eng::Ref*) {
    onPuzzleChangedJNI(kChangeCleared);
    undoReported_ = redoReported_ = false;
}

void QVChangeNotifier::registerOnUserPuzzleChange(const std::string& name) {
    if (!userChangeNames_.insert(name).second) return;
    eng::NotificationCenter::getInstance()->addObserver(this, [this](eng::Ref* p) { onUserPuzzleChanged(p); }, name);
}

void QVChangeNotifier::onUserPuzzleChanged(eng::Ref*) {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    QVGenModelBoard* board = puzzle ? puzzle->getBoard() : nullptr;
    if (!board || !board->hasExtraUserChange()) return;
    onPuzzleChangedJNI(kChangeExtraUser);
    board->updateExtraUserChange();
}

void QVChangeNotifier::onPuzzleChangedJNI(int code) {
    if (!eng::callHostStatic(HOST_CLASS, "onNativePuzzleChanged", "(I)V", {eng::HostValue::ofInt(code)}))
        logMissing("onNativePuzzleChanged");
}

// Without a notifier the name is dropped, not queued for a later one.
void registerOnUserPuzzleChange(const std::string& name) {
    if (QVChangeNotifier* n = QVChangeNotifier::sharedNotifier()) n->registerOnUserPuzzleChange(name);
}

void notifyUserPuzzleChange() {
    if (QVChangeNotifier* n = QVChangeNotifier::sharedNotifier()) n->onUserPuzzleChanged(nullptr);
}

void alertCursorTipJNI() {
    if (!eng::callHostStatic(QVChangeNotifier::HOST_CLASS, "onNativeAlertCursorTip", "()V")) logMissing("onNativeAlertCursorTip");
}

// An 800 x 600 window turns 0 into 1 and 2 into 3; a 600 x 800 one turns 1 into 2 and 3 into 0. A
// square window, or -1, leaves the value as it is.
int correctDeviceOrientation(int value, float width, float height) {
    if (width > height && (value == 0 || value == 2)) return (value + 1) % 4;
    if (height > width && (value == 1 || value == 3)) return (value + 1) % 4;
    return value;
}

int getDeviceOrientation() {
    eng::HostValue result;
    int value = -1;
    if (eng::callHostStatic(QVChangeNotifier::HOST_CLASS, "getNativeDeviceOrientation", "()I", {}, &result))
        value = result.i;
    else
        logMissing("getNativeDeviceOrientation");
    eng::Size win = eng::Director::getInstance()->getWinSize();
    return correctDeviceOrientation(value, win.width, win.height);
}
