// The host entries (guard and defaults) and the change notifier's codes, on a
// real puzzle with a recording host.
#include <gtest/gtest.h>

#include "engine/platform/UserDefault.h"

#include "engine/platform/Log.h"
#include "engine/scene/Layer.h"
#include "generic/app/GenericApplication.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/gui/QVGenGuiBoard.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "tests/app/RealPuzzleFixture.h"

namespace apptest {
namespace {

using Entries = RealPuzzleFixture;
using Notifier = RealPuzzleFixture;

// 2 x 3, colours 1 and 2 on a background.
const std::vector<int> kCells = {1, 0, 2, 0, 1, 1};

// Keeps the names of the notifications it hears in one list, in order of arrival, so a test can
// compare both what was posted and in which order.
struct Recorder : eng::Ref {
    std::vector<std::string> names;
    void listen(const std::vector<const char*>& which) {
        // The lambda keeps the pointer n and not a copy of its text, so the names passed in must
        // outlive the recorder.
        for (const char* n : which)
            eng::NotificationCenter::getInstance()->addObserver(this, [this, n](eng::Ref*) { names.push_back(n); }, n);
    }
    // The observers hold a raw pointer to this recorder; left registered, a later post would write
    // into a destroyed list.
    ~Recorder() override { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
};

// Goes through three states: nothing open, a puzzle open while another id is set, and the set id
// matching the open puzzle. The board does not change between the last two, so the guard alone
// makes the difference.
TEST_F(Entries, GuardGivesDefaultsUntilTheSetIdIsTheOpenPuzzle) {
    Recorder rec;
    rec.listen({NOTIFY_ACTION_UNDO, NOTIFY_ACTION_REDO, NOTIFY_ACTION_CHECK_PUZZLE, NOTIFY_ACTION_PREFERENCES_CHANGED});
    // The errors count and the hint category answer -1 here, which keeps "no puzzle" apart from a
    // real count of 0; the colours come back as no value instead of an empty list.
    auto expectDefaults = [] {
        EXPECT_FALSE(qvhost::nativeHasUndo());
        EXPECT_FALSE(qvhost::nativeHasRedo());
        EXPECT_FALSE(qvhost::nativeIsSolved());
        EXPECT_FALSE(qvhost::nativeIsCleared());
        EXPECT_EQ(qvhost::nativeGetErrorsCount(), -1);
        EXPECT_EQ(qvhost::nativeGetNextMoveHintCategory(), -1);
        EXPECT_EQ(qvhost::nativeGetPlayTime(), 0);
        EXPECT_EQ(qvhost::nativeGetCurColor(), 1);
        EXPECT_FALSE(qvhost::nativeGetColors().has_value());
        EXPECT_EQ(qvhost::nativeGetBottomInset(), 0);
        EXPECT_FALSE(qvhost::nativeGetPanesFreeze());
        EXPECT_EQ(qvhost::nativeGetRulersState(), 1);
        EXPECT_TRUE(qvhost::nativeGetAlternateBarPinned());
    };
    expectDefaults();  // nothing open, nothing set
    open("0001", 2, 3, kCells, 3);
    paint(0, 2);  // a wrong colour: one error, undo available
    clock->advance(30);

    // TV0001 stays open with undo available, one error and 30 on the clock, so defaults now can
    // only come from the guard.
    qvhost::nativeSetPuzzle("TV0002");  // names another puzzle
    expectDefaults();
    qvhost::nativeSolve();
    qvhost::nativeRestart();
    qvhost::nativeSetCurColor(2);
    // Cell 0 still holds the painted 2; a solve would have put the solution's 1 there.
    EXPECT_EQ(board()->getCellCurrent(0), 2) << "commands do nothing without the guard";
    EXPECT_EQ(board()->getCurColor(), 1);
    qvhost::nativeUndo();  // posted whatever the guard says
    qvhost::nativeShowErrors();
    // Redo and the preferences change are listened to as well, so the comparison also shows that
    // neither was posted.
    EXPECT_EQ(rec.names, (std::vector<std::string>{"undo", "checkPuzzle"}));

    qvhost::nativeSetPuzzle("TV0001");
    EXPECT_TRUE(qvhost::guard());
    EXPECT_TRUE(qvhost::nativeHasUndo());
    // The undo posted earlier left the board alone: the wrong 2 in cell 0 still counts as one
    // error.
    EXPECT_EQ(qvhost::nativeGetErrorsCount(), 1);
    EXPECT_EQ(qvhost::nativeGetPlayTime(), 30);
    EXPECT_EQ(qvhost::nativeGetColors(), (std::vector<int32_t>{0x000000, 0x010101, 0x020202}));
    qvhost::nativeSetCurColor(2);
    EXPECT_EQ(qvhost::nativeGetCurColor(), 2);
    // The palette has three entries, numbered 0 to 2, so 3 is refused and the current colour stays
    // 2.
    qvhost::nativeSetCurColor(3);  // not in the palette
    EXPECT_EQ(qvhost::nativeGetCurColor(), 2);
    EXPECT_EQ(qvhost::getPuzzleId(), "TV0001");
}

// Both names land in the same list, so the comparison fails if the two posts are swapped, or if
// either is missing or sent twice.
TEST_F(Entries, RestartPostsClearedBeforeTheRestartAction) {
    open("0001", 2, 3, kCells, 3);
    paint(1, 0);
    Recorder rec;
    rec.listen({NOTIFY_CLEARED, NOTIFY_ACTION_RESTART});
    qvhost::nativeRestart();
    EXPECT_EQ(rec.names, (std::vector<std::string>{NOTIFY_CLEARED, NOTIFY_ACTION_RESTART}));
    EXPECT_TRUE(qvhost::nativeIsCleared());
}

// Play time stops at the move that solves the puzzle: 12 is kept although the clock later stands
// at 112.
TEST_F(Entries, SolvedByPlayFreezesThePlayTime) {
    open("0001", 2, 3, kCells, 3);
    clock->advance(12);
    // Paints the four coloured cells. Cells 1 and 3 are 0 in the solution and are left unpainted,
    // and the board still counts as solved.
    for (int i : {0, 2, 4, 5}) paint(i, kCells[static_cast<size_t>(i)]);
    EXPECT_TRUE(qvhost::nativeIsSolved());
    clock->advance(100);
    EXPECT_EQ(qvhost::nativeGetPlayTime(), 12);
    qvhost::nativeSolve();  // shown solution: 0
    EXPECT_EQ(qvhost::nativeGetPlayTime(), 0);
}

TEST_F(Entries, ColoursBeyondTheTenthAreZero) {
    std::vector<int> cells(12);
    for (int i = 0; i < 12; ++i) cells[static_cast<size_t>(i)] = i;
    open("0003", 1, 12, cells, 12);
    auto colours = qvhost::nativeGetColors();
    ASSERT_TRUE(colours.has_value());
    ASSERT_EQ(colours->size(), 12u);
    // Index 9 is the tenth entry and the last to carry its value. Entries 10 and 11 stay in the
    // list as zeros, so its size still matches the 12 colours of the puzzle.
    EXPECT_EQ((*colours)[9], 0x090909);
    EXPECT_EQ((*colours)[10], 0);
    EXPECT_EQ((*colours)[11], 0);
}

// An application whose board scene the test sets, and board layers that
// keep what the entries give them.
struct SceneApp : GenericApplication {
    bool applicationDidFinishLaunching() override { return true; }
    void setBoardScene(eng::Scene* scene) { boardScene_ = scene; }
};
// A generic board layer that is not the game's own type: a search for the generic type finds it,
// one for the game's type passes it by.
struct PlainBoard : QVGenGuiBoard {
    int getCellSize() override { return 32; }
    bool handleBeginGesture(const eng::Point&) override { return true; }
    bool handleDragGesture(const eng::Point&) override { return true; }
    bool handlePressGesture(const eng::Point&) override { return true; }
    bool handleTapGesture(const eng::Point&) override { return true; }
    bool handleEndGesture(const eng::Point&) override { return true; }
};
// The fields start at the entries' default answers (false, 1, true), so a different value shows
// that a set arrived. The bottom inset is not overridden and stays with the base class.
struct KeepingGameBoard : QVMosGuiBoard {
    bool panes = false, pinned = true;
    int rulers = 1;
    bool getPanesFreeze() override { return panes; }
    void setPanesFreeze(bool f) override { panes = f; }
    int getRulersState() override { return rulers; }
    void setRulersState(int s) override { rulers = s; }
    bool getAlternateBarPinned() override { return pinned; }
    void setAlternateBarPinned(bool p) override { pinned = p; }
};

// An entry gets through to a layer when three things hold: the guard passes, the application has a
// board scene, and that scene has a child of the wanted type. Each is taken away in turn, and the
// defaults must come back.
TEST_F(Entries, BoardLayerEntriesActOnTheFirstMatchingLayerOfTheBoardScene) {
    open("0001", 2, 3, kCells, 3);
    auto expectDefaults = [] {
        EXPECT_EQ(qvhost::nativeGetBottomInset(), 0);
        EXPECT_FALSE(qvhost::nativeGetPanesFreeze());
        EXPECT_EQ(qvhost::nativeGetRulersState(), 1);
        EXPECT_TRUE(qvhost::nativeGetAlternateBarPinned());
    };
    SceneApp app;
    expectDefaults();  // the guard holds, but there is no board scene
    eng::Scene* scene = eng::Scene::create();
    app.setBoardScene(scene);
    scene->addChild(eng::Layer::create(), -1, -1);
    expectDefaults();  // no board layer among its children

    // The bottom inset goes to the first generic board layer, the rest to the
    // first game board layer.
    auto* plain = eng::createWith<PlainBoard>();
    auto* game = eng::createWith<KeepingGameBoard>();
    auto* second = eng::createWith<KeepingGameBoard>();
    ASSERT_TRUE(plain && game && second);
    // The order of the children decides who is found. plain comes first for the generic search and
    // game first for the game's type; second keeps rulers at 1 because the search stops at its
    // first match.
    scene->addChild(plain);
    scene->addChild(game);
    scene->addChild(second);
    // Each value set here differs from its default, so a set that got lost would show in the reads
    // below.
    qvhost::nativeSetBottomInset(40);
    qvhost::nativeSetPanesFreeze(true);
    qvhost::nativeSetRulersState(2);
    qvhost::nativeSetAlternateBarPinned(false);
    EXPECT_EQ(plain->getBottomInset(), 40);
    EXPECT_EQ(game->getBottomInset(), 0);
    EXPECT_TRUE(game->panes);
    EXPECT_EQ(game->rulers, 2);
    EXPECT_FALSE(game->pinned);
    EXPECT_EQ(second->rulers, 1);
    EXPECT_EQ(qvhost::nativeGetBottomInset(), 40);
    EXPECT_TRUE(qvhost::nativeGetPanesFreeze());
    EXPECT_EQ(qvhost::nativeGetRulersState(), 2);
    EXPECT_FALSE(qvhost::nativeGetAlternateBarPinned());

    qvhost::nativeSetPuzzle("TV0002");  // the guard fails: nothing reaches them
    expectDefaults();
    qvhost::nativeSetBottomInset(7);
    qvhost::nativeSetRulersState(0);
    // The layers are read directly, since the getters answer defaults while the guard fails. The 7
    // and the 0 just sent must not have replaced 40 and 2.
    EXPECT_EQ(plain->getBottomInset(), 40);
    EXPECT_EQ(game->rulers, 2);

    // The game's board layer as the shell makes it keeps every state the
    // host sets, also before its display is built.
    qvhost::nativeSetPuzzle("TV0001");
    eng::Scene* shellScene = eng::Scene::create();
    app.setBoardScene(shellScene);
    // As the scene's one child, this layer has to serve both searches: it takes the bottom inset
    // as a generic board and the other three states as the game's board.
    shellScene->addChild(QVMosGuiBoard::create());
    qvhost::nativeSetBottomInset(12);
    qvhost::nativeSetPanesFreeze(true);
    qvhost::nativeSetRulersState(0);
    qvhost::nativeSetAlternateBarPinned(false);
    EXPECT_EQ(qvhost::nativeGetBottomInset(), 12);
    EXPECT_TRUE(qvhost::nativeGetPanesFreeze());
    EXPECT_EQ(qvhost::nativeGetRulersState(), 0);
    EXPECT_FALSE(qvhost::nativeGetAlternateBarPinned());
    app.setBoardScene(nullptr);
}

// Codes met here: 0 for a direct call without a payload, 1 for a change in undo or redo
// availability, 2 for a solve, 3 for a restart, 4 for a new current colour, 5 for a loaded board
// layer. The list is cleared between steps, but the steps build on one board, so their order
// matters.
TEST_F(Notifier, CodesFollowUndoAvailabilityAndResetOnRestartAndSolve) {
    open("0001", 2, 3, kCells, 3);
    QVChangeNotifier* n = QVChangeNotifier::sharedNotifier();
    n->onPuzzleChanged(nullptr);  // a renderer start
    EXPECT_EQ(codes, std::vector<int>{0});
    codes.clear();

    paint(0, 1);  // undo becomes available
    paint(1, 0);  // still available: nothing new
    EXPECT_EQ(codes, std::vector<int>{1});
    codes.clear();

    // A restart also forgets that undo was reported. Without that, the next paint would look like
    // no change and its code 1 would be missing after the 3.
    qvhost::nativeRestart();
    EXPECT_EQ(codes, std::vector<int>{3});
    EXPECT_FALSE(n->getUndoReported());
    paint(0, 1);  // available again after the reset
    EXPECT_EQ(codes, (std::vector<int>{3, 1}));
    codes.clear();

    board()->undo(false);  // undo gone, redo available: one code for the group
    EXPECT_EQ(codes, std::vector<int>{1});
    codes.clear();

    qvhost::nativeSetCurColor(2);  // the colour is an extra user change, once
    qvhost::nativeSetCurColor(2);
    EXPECT_EQ(codes, std::vector<int>{4});
    codes.clear();

    // The board layer posts itself when it has loaded; other payloads of the
    // same notification are load notifications that change nothing here.
    // (A board made with automatic check-off on would check the painted
    // clues off in an undo step of its own; these preferences keep it out.)
    eng::UserDefault::getInstance()->setBoolForKey("Settings-CheckOffHints", false);
    eng::UserDefault::getInstance()->setBoolForKey("Settings-MarkBlankCells", false);
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    nc->postNotification(NOTIFY_SYSTEM_PUZZLE_LOADED, QVMosGuiBoard::create());
    nc->postNotification(NOTIFY_SYSTEM_PUZZLE_LOADED, eng::String::create("not a board"));
    // Two posts give a single 5: the payload's type decides, and the string is passed over.
    EXPECT_EQ(codes, std::vector<int>{5});
    codes.clear();

    // The earlier undo had left a redo reported. Solving resets that report and sends the 2 alone,
    // with no extra 1 for the redo that is gone.
    qvhost::nativeSolve();
    EXPECT_EQ(codes, std::vector<int>{2});
    EXPECT_FALSE(n->getRedoReported());
}

// The count after the first opening is the baseline, and two more openings must leave it
// unchanged.
TEST_F(Notifier, ReloadingPuzzlesDoesNotMultiplyItsObservers) {
    open("0001", 2, 3, kCells, 3);
    const size_t count = eng::NotificationCenter::getInstance()->observerCount();
    open("0001", 2, 3, kCells, 3);
    open("0001", 2, 3, kCells, 3);
    EXPECT_EQ(eng::NotificationCenter::getInstance()->observerCount(), count);
    qvhost::nativeSetCurColor(2);
    // A notifier registered twice would give two 4s here. The list was not cleared in this test,
    // so this also shows that the openings sent no code.
    EXPECT_EQ(codes, std::vector<int>{4});
}

TEST_F(Notifier, WithoutAPuzzleNothingIsSentAndMissingHostMethodsAreLogged) {
    QVChangeNotifier* n = QVChangeNotifier::sharedNotifier();
    // The same call sends 0 when a puzzle is open; with none it must stay silent.
    n->onPuzzleChanged(nullptr);
    EXPECT_TRUE(codes.empty());

    alertCursorTipJNI();
    EXPECT_EQ(cursorTips, 1);
    // Drops the registered host methods, so each of the next three calls finds nothing to call.
    // Each must log one error and return, the orientation as -1.
    host.clear();
    eng::LogCapture log;
    const std::string cls = QVChangeNotifier::HOST_CLASS;
    // This call goes to the host without asking for an open puzzle, which is how the missing
    // method is reached here.
    n->onPuzzleChangedJNI(3);
    alertCursorTipJNI();
    EXPECT_EQ(getDeviceOrientation(), -1);
    EXPECT_EQ(log.count(eng::LogPriority::Error, cls + "/onNativePuzzleChanged() not found"), 1u);
    EXPECT_EQ(log.count(eng::LogPriority::Error, cls + "/onNativeAlertCursorTip() not found"), 1u);
    EXPECT_EQ(log.count(eng::LogPriority::Error, cls + "/getNativeDeviceOrientation() not found"), 1u);
}

TEST_F(Notifier, DeviceOrientationIsTheHostValueCorrectedByTheWindow) {
    int hostValue = 0;
    // hostValue is captured by reference, so assigning 3 later changes the host's answer without
    // registering again.
    host.registerMethod(QVChangeNotifier::HOST_CLASS, "getNativeDeviceOrientation", "()I",
                        [&hostValue](const eng::HostArgs&) { return eng::HostValue::ofInt(hostValue); });
    eng::Director* d = eng::Director::getInstance();
    d->setFrameSize(eng::Size(1280, 720));
    d->setDesignResolutionSize(eng::Size(1280, 720), eng::ResolutionPolicy::ShowAll);
    // The window is wider than tall, so the host's 0 becomes 1, while the 3 tried next already
    // fits and passes unchanged.
    EXPECT_EQ(getDeviceOrientation(), 1);
    hostValue = 3;
    EXPECT_EQ(getDeviceOrientation(), 3);
    // The director is shared by the whole program, so the window size set here must not carry over
    // into other tests.
    d->reset();
}

// In the table a wide window wants an odd value and a tall one an even value; a misfit moves one
// step on, wrapping after 3. So 2 becomes 3 when wide, and 3 becomes 0 when tall. A square window
// and the value -1 are left as they are.
TEST(DeviceOrientation, IsCorrectedByTheWindowShape) {
    struct Case {
        int value;
        float w, h;
        int expected;
    } cases[] = {{0, 1280, 720, 1}, {2, 1280, 720, 3}, {1, 1280, 720, 1}, {3, 1280, 720, 3},
                 {1, 720, 1280, 2}, {3, 720, 1280, 0}, {0, 720, 1280, 0}, {0, 800, 800, 0},
                 {-1, 1280, 720, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(correctDeviceOrientation(c.value, c.w, c.h), c.expected) << c.value << " " << c.w << "x" << c.h;
}

}  // namespace
}  // namespace apptest
