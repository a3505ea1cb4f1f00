// View-state file, cursor, lookups and lifecycle of the generic board layer.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "tests/gui/board_fixture.h"

namespace {

using boardtest::BoardFixture;
using boardtest::TestBoard;
using eng::Point;

// Adds to the shared fixture a reader for the stored view and a way to close the puzzle, so a test
// can compare what the board shows with what it wrote. The expected numbers assume cells of 32
// board units, with rows counted from the top while y grows upwards.
struct BoardState : BoardFixture {
    struct View {
        float scale;
        Point position;
        int row, col;  // of the "Cursor" element; INT32_MIN when absent
    };
    // Missing nodes or attributes come back as -1 or INT32_MIN, since pugixml lets a null node be
    // queried. A failed parse is therefore reported and the caller's comparisons still run.
    View readView() {
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(testenv::readFile(guiPath()).c_str())) << guiPath();
        pugi::xml_node gui = doc.child("gui");
        pugi::xml_node cursor = gui.child("Cursor");
        return {gui.child("Scale").attribute("value").as_float(-1),
                Point(gui.child("Position").attribute("x").as_float(-1), gui.child("Position").attribute("y").as_float(-1)),
                cursor.attribute("row").as_int(INT32_MIN), cursor.attribute("col").as_int(INT32_MIN)};
    }
    // The cell under the board's cursor.
    std::pair<int, int> cursorCell(TestBoard* b) {
        // Derives the cell from where the cursor node stands, so a wrong placement shows even if
        // the file and the model agree.
        QVGenModelPosition* p = b->getCursorPositionAt(b->getCursor()->getPosition());
        return {p->getRow(), p->getCol()};
    }
    // The board has written its view by the time this returns, so tests read the file straight
    // afterwards without running a frame.
    void closeApp() { QVPuzzleSession::enterBackground(nullptr); }
};

TEST_F(BoardState, FirstOpenWritesTheDefaultsAndClosingWritesTheView) {
    openPuzzle(9, 15, 640, 960);
    TestBoard* b = makeBoard();
    // Fitted (600 / 480 across), centred across and 20 below the top.
    View v = readView();
    EXPECT_FLOAT_EQ(v.scale, 1.25f);
    // The 360 is 9 rows x 32 x 1.25. The position is the board's lower left corner, so 20 below
    // the top means y = 960 - 360 - 20 = 580.
    EXPECT_EQ(v.position, Point(20, 960 - 360 - 20));
    EXPECT_EQ(v.row, 4);  // the reset cell: (9 - 1) / 2, (15 - 1) / 2
    EXPECT_EQ(v.col, 7);
    EXPECT_EQ(cursorCell(b), std::make_pair(4, 7));
    EXPECT_EQ(board()->getSelectedCellIndex(), board()->getCellIndex(4, 7));

    b->zoom(4, Point(0, 0));  // 1920 x 1152 points
    // At this zoom x may run from 640 - 1920 - 20 = -1300 to 20 and y from 960 - 1152 - 20 = -212
    // to 20, so the target is not clamped. Both fractions are exact in binary, which lets the
    // stored text be compared with ==.
    b->pan(Point(-123.5f, -77.25f), nullptr);
    // The delta is in board units and does not depend on the zoom: 64 / 32 = 2 columns even at
    // scale 4.
    b->refreshCursorLocation(Point(64, -32));  // two columns right, one row down
    closeApp();
    v = readView();
    EXPECT_FLOAT_EQ(v.scale, 4);
    EXPECT_EQ(v.position, Point(-123.5f, -77.25f));
    EXPECT_EQ(v.row, 5);
    EXPECT_EQ(v.col, 9);
    const std::string text = testenv::readFile(guiPath());
    EXPECT_EQ(text.rfind("<?xml", 0), 0u);
    EXPECT_NE(text.find("\n\t<Scale value=\"4\" />"), std::string::npos) << text;

    // The next board of the same puzzle restores all three.
    TestBoard* again = makeBoard();
    EXPECT_FLOAT_EQ(again->getScale(), 4);
    EXPECT_EQ(again->getPosition(), Point(-123.5f, -77.25f));
    // Differs from the reset cell (4, 7), so the cursor can only have come from the file.
    // Restoring it also selects the cell in the model.
    EXPECT_EQ(cursorCell(again), std::make_pair(5, 9));
    EXPECT_EQ(board()->getSelectedCellIndex(), board()->getCellIndex(5, 9));

    // Without a cursor node the element stays, without attributes.
    again->setCursor(nullptr);
    closeApp();
    // Searched as text because readView() gives INT32_MIN both for a missing element and for one
    // without attributes.
    EXPECT_NE(testenv::readFile(guiPath()).find("<Cursor />"), std::string::npos);
    EXPECT_FLOAT_EQ(readView().scale, 4);
}

TEST_F(BoardState, StoredFilesAreReadWithDefaultsClampsAndReplacement) {
    struct Case {
        const char* name;
        const char* file;  // nullptr: no file
        float scale;       // negative: the reset zoom
        Point position;
        int row, col;
        // Also picks the check at the end of the loop: either the defaults are in the file, or its
        // text is unchanged.
        bool rewritten;  // replaced by the defaults
    } cases[] = {
        // 9 x 15 in 640 x 960: fit 1.25 at (20, 580); limits 1.0625 .. 4.8.
        {"missing", nullptr, -1, {20, 580}, 4, 7, true},
        {"unparsable", "<gui><Scale value=", -1, {20, 580}, 4, 7, true},
        {"empty", "", -1, {20, 580}, 4, 7, true},
        // No "Cursor": row (9 - 1) / 2, column 15 / 2 - 1. At 2 (960 x 576
        // points) y stays 20 below the top.
        {"no cursor", "<gui><Scale value='2'/><Position x='-100' y='-50'/></gui>", 2, {-100, 960 - 576 - 20}, 4, 6,
         false},
        // Nothing at all: the reset zoom, position 0 clamped to the fit's place.
        {"no elements", "<gui/>", -1, {20, 580}, 4, 6, false},
        // Outside the zoom range and the pan bounds: 4.8 (2304 x 1728 points).
        {"clamped", "<gui><Scale value='100'/><Position x='-99999' y='99999'/><Cursor row='1' col='2'/></gui>", 4.8f,
         {640 - 2304 - 20, 20}, 1, 2, false},
        // The minimum, 510 x 306 points: centred across, 65 below the top.
        {"too small", "<gui><Scale value='0.001'/></gui>", 1.0625f, {65, 960 - 306 - 65}, 4, 6, false},
        // Only the first element counts, whatever its name.
        {"other root", "<view><Scale value='3'/></view>", 3, {0, 960 - 864 - 20}, 4, 6, false},
        // Not numbers: the defaults.
        {"not a number", "<gui><Scale value='nan'/><Position x='inf' y='abc'/></gui>", -1, {20, 580}, 4, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openPuzzle(9, 15, 640, 960);
        // The "missing" case writes nothing and relies on there being no file yet, so it has to
        // stay first in the table, before another case leaves one behind.
        if (c.file) testenv::writeFile(guiPath(), c.file);
        eng::LogCapture log;
        TestBoard* b = makeBoard();
        ASSERT_TRUE(b);
        EXPECT_FLOAT_EQ(b->getScale(), c.scale < 0 ? b->getInitialZoom() : c.scale);
        EXPECT_FLOAT_EQ(b->getPositionX(), c.position.x);
        EXPECT_FLOAT_EQ(b->getPositionY(), c.position.y);
        // The column tells the two defaults apart: 7 comes from a full reset, 6 from a file that
        // was accepted but has no cursor.
        EXPECT_EQ(cursorCell(b), std::make_pair(c.row, c.col));
        if (c.rewritten) {
            View v = readView();
            EXPECT_FLOAT_EQ(v.scale, 1.25f);
            EXPECT_EQ(v.row, 4);
            EXPECT_EQ(v.col, 7);
        } else {
            // Opening does not write corrected values back: in the "clamped" case the board stands
            // at 4.8 while the file still says 100. The file pointer is not null here, as the one
            // case without a file is a rewritten one.
            EXPECT_EQ(testenv::readFile(guiPath()), c.file);
        }
    }
}

TEST_F(BoardState, HugeCursorCoordinatesInTheFileDoNotOverflow) {
    openPuzzle(9, 15, 640, 960);
    testenv::writeFile(guiPath(), "<gui><Cursor row='2147483647' col='-2147483648'/></gui>");
    TestBoard* b = makeBoard();
    ASSERT_TRUE(b);
    // The lowest int is spelled as a subtraction because 2147483648 does not fit an int. The cell
    // is worked out again from the cursor's position, so that conversion has to stop at the int
    // limits and not wrap.
    EXPECT_EQ(cursorCell(b), std::make_pair(2147483647, -2147483647 - 1));
    // A cell off the grid has to give a negative index, not a valid one produced by overflowing
    // arithmetic.
    EXPECT_LT(board()->getSelectedCellIndex(), 0);
}

TEST_F(BoardState, SolvedOrClearedModelsOpenAtTheResetZoom) {
    // Scale 3 matches none of the zooms expected below, so a board that wrongly used the file
    // would be noticed.
    const char* stored = "<gui><Scale value='3'/><Position x='-400' y='-400'/></gui>";
    // Solved: the minimum zoom, whatever the file says (0.75 for 10 x 10).
    openPuzzle(10, 10, 640, 960);
    // Solved before the board is made, because the opening zoom depends on the model's state at
    // that time.
    board()->solve();
    testenv::writeFile(guiPath(), stored);
    TestBoard* b = makeBoard();
    EXPECT_FLOAT_EQ(b->getScale(), 0.75f);
    EXPECT_FLOAT_EQ(b->getScale(), b->getMinZoom());
    // 320 units x 0.75 = 240 points, which leaves (640 - 240) / 2 = 200 on either side, and the
    // same 200 is kept above the board.
    EXPECT_EQ(b->getPosition(), Point(200, 960 - 240 - 200));

    // Never played: the fit.
    openPuzzle(10, 10, 640, 960, false);
    testenv::writeFile(guiPath(), stored);
    b = makeBoard();
    EXPECT_FLOAT_EQ(b->getScale(), 1.875f);

    // restoreView off: the fit too.
    openPuzzle(10, 10, 640, 960);
    testenv::writeFile(guiPath(), stored);
    // One frame leaves the board set up but not yet opened, so the flag can still be changed. The
    // frame(0) below then opens the view.
    b = makeBoard(1);
    b->setRestoreView(false);
    frame(0);
    EXPECT_FLOAT_EQ(b->getScale(), 1.875f);
}

TEST_F(BoardState, ClearingTheModelResetsTheViewAndRewritesTheFile) {
    openPuzzle(9, 15, 640, 960);
    testenv::writeFile(guiPath(), "<gui><Scale value='3'/><Position x='-400' y='-300'/><Cursor row='1' col='1'/></gui>");
    TestBoard* b = makeBoard();
    // Makes sure the stored view was in use, otherwise the reset below would prove nothing.
    ASSERT_FLOAT_EQ(b->getScale(), 3);

    // The board follows the model at once: view, cursor and file are all checked without a frame
    // in between.
    board()->clear();
    EXPECT_FLOAT_EQ(b->getScale(), 1.25f);
    EXPECT_EQ(b->getPosition(), Point(20, 580));
    EXPECT_EQ(cursorCell(b), std::make_pair(4, 7));
    View v = readView();
    EXPECT_FLOAT_EQ(v.scale, 1.25f);
    EXPECT_EQ(v.position, Point(20, 580));
    EXPECT_EQ(v.row, 4);
    EXPECT_EQ(v.col, 7);

    // Closing with the model still cleared leaves the file alone.
    b->zoom(2, Point(0, 0));
    // With the file deleted, any write on closing would show as a new file, whatever it contained.
    eng::FileUtils::removeFile(guiPath());
    closeApp();
    EXPECT_FALSE(eng::FileUtils::exists(guiPath()));
}

TEST_F(BoardState, ClosingDuringAnAnimationLandsAtTheMinimumZoom) {
    openPuzzle(10, 10, 640, 960);
    TestBoard* b = makeBoard();
    b->handleTapZoomGesture(Point(160, 160), 4);
    frame(0.025);
    // 0.075 s in total, less than the 0.2 s a zoom animation lasts, so closing happens in the
    // middle of it.
    frame(0.05);
    ASSERT_GT(b->getNumberOfRunningActions(), 0u);
    closeApp();
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(b->getScale(), b->getMinZoom());
    EXPECT_FLOAT_EQ(readView().scale, b->getMinZoom());
    // Nothing moves afterwards.
    frame(0.5);
    EXPECT_FLOAT_EQ(b->getScale(), b->getMinZoom());

    // Without an animation the view is kept as it is.
    b->zoom(2, Point(0, 0));
    QVGenModelUpdateNotification* note =
        QVGenModelUpdateNotification::create(eng::String::create(NOTIFY_SYSTEM_PUZZLE_CLOSING), nullptr);
    // Posts the closing notification directly, without going through enterBackground. With no
    // action running, the scale of 2 is stored instead of the minimum.
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_SYSTEM_PUZZLE_CLOSING, note);
    EXPECT_FLOAT_EQ(readView().scale, 2);
}

TEST_F(BoardState, ClosingBeforeTheFirstFrameKeepsTheStoredView) {
    openPuzzle(10, 10, 640, 960);
    const std::string stored = "<gui><Scale value='3'/><Position x='-400' y='-300'/></gui>";
    testenv::writeFile(guiPath(), stored);
    // With no frame run, the board has not yet taken over the stored view, and writing its own
    // state on closing would lose the player's.
    TestBoard* b = makeBoard(0);
    EXPECT_FALSE(b->isVisible());
    closeApp();
    EXPECT_EQ(testenv::readFile(guiPath()), stored);
}

TEST_F(BoardState, LifecycleNotificationsAndObservers) {
    openPuzzle(10, 10, 640, 960);
    int loaded = 0;
    eng::Ref* loadedWith = nullptr;
    eng::Ref listener;
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    nc->addObserver(&listener, [&](eng::Ref* p) {
        ++loaded;
        loadedWith = p;
    }, NOTIFY_SYSTEM_PUZZLE_LOADED);
    // Taken after the test's own observer is added, so the difference counts the board's
    // registrations alone.
    const size_t before = nc->observerCount();

    TestBoard* b = makeBoard(1);
    EXPECT_FALSE(b->isVisible());
    EXPECT_FALSE(b->isTouchEnabled());
    EXPECT_EQ(b->getAnchorPoint(), Point(0, 0));
    // The origin of the cells is the grid's top left corner: 10 rows x 32 = 320.
    EXPECT_EQ(b->getCellsOrigin(), Point(0, 320));
    // Half a cell in from every edge, so a clamped cursor stops on the centre of an outer cell: 16
    // to 16 + 288 = 304.
    EXPECT_EQ(b->getCursorBounds(), eng::Rect(16, 16, 288, 288));
    EXPECT_TRUE(b->getCursorTipPending());
    EXPECT_EQ(loaded, 0);
    frame(0);
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(loadedWith, b);
    frame(0);
    EXPECT_EQ(loaded, 1);  // once only

    nc->postNotification(NOTIFY_ACTION_PREFERENCES_CHANGED);
    EXPECT_EQ(b->preferenceReads, 1);
    // A reload reads the preferences again and announces the loaded puzzle a second time, without
    // waiting for a frame.
    nc->postNotification(NOTIFY_SYSTEM_PUZZLE_RELOADING);
    EXPECT_EQ(b->preferenceReads, 2);
    EXPECT_EQ(loaded, 2);

    // Seven registrations, all dropped by removeAllObservers.
    EXPECT_EQ(nc->observerCount(), before + 7);
    b->removeAllObservers();
    EXPECT_EQ(nc->observerCount(), before);
    nc->postNotification(NOTIFY_SYSTEM_PUZZLE_RELOADING);
    EXPECT_EQ(b->preferenceReads, 2);

    // A second board goes away with its registrations.
    makeBoard();
    EXPECT_EQ(nc->observerCount(), before + 7);
    director->reset();
    // The registrations go when the board is destroyed, so references still held by the
    // autorelease pool have to be dropped as well.
    eng::AutoreleasePool::drain();
    EXPECT_EQ(nc->observerCount(), before);
    nc->removeAllObservers(&listener);

    b = makeBoard();
    b->alertCursorTip();
    EXPECT_EQ(cursorTips, 1);
}

TEST_F(BoardState, NoOpenPuzzleMakesNoBoard) {
    eng::LogCapture log;
    EXPECT_EQ(eng::createWith<TestBoard>(), nullptr);
    // Stops here if nothing was logged, since entries()[0] would then be out of range.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].priority, eng::LogPriority::Error);
}

TEST_F(BoardState, LookupsAndCursorRefresh) {
    openPuzzle(10, 12, 640, 960);  // 384 x 320 board units
    TestBoard* b = makeBoard();
    struct Case {
        Point p;
        int row, col;
        bool onBoard;
        Point anchor;
    } cases[] = {
        {{0, 0}, 9, 0, true, {0, 0}},            // bottom-left cell
        {{383.9f, 319.9f}, 0, 11, true, {352, 288}},
        {{40, 70}, 7, 1, true, {32, 64}},
        {{-1, 10}, 9, -1, false, {-32, 0}},
        {{10, 320}, -1, 0, false, {0, 320}},
        {{384, 10}, 9, 12, false, {384, 0}},
        {{1e30f, -1e30f}, 2147483647, 2147483647, false, {1e30f, -1e30f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        // For (40, 70) the column is 40 / 32 = 1 and the row (320 - 70) / 32 = 7, both rounded
        // down. Rounding down also turns x = -1 into column -1, where truncation would give 0 and
        // put the point on the board.
        QVGenModelPosition* at = b->getCellPositionAt(c.p);
        EXPECT_EQ(at->getRow(), c.row);
        EXPECT_EQ(at->getCol(), c.col);
        EXPECT_EQ(b->getIsPointOnBoard(c.p), c.onBoard);
        // Points off the board have no cell to compare, so their anchors in the table are not
        // checked.
        if (c.onBoard) {
            EXPECT_EQ(b->getCellIndexAt(c.p), board()->getCellIndex(c.row, c.col));
            EXPECT_EQ(b->getCellAnchorAt(c.p), c.anchor);
        }
    }
    EXPECT_EQ(b->getCellAnchorByPosition(QVGenModelPosition::create(0, 0)), Point(0, 288));
    EXPECT_EQ(b->getCellCenterByPosition(QVGenModelPosition::create(9, 11)), Point(368, 16));
    const int last = board()->getCellIndex(9, 11);
    EXPECT_EQ(b->getCellAnchorByIndex(last), Point(352, 0));
    EXPECT_EQ(b->getCellCenterByIndex(last), Point(368, 16));
    // An offset grid moves every lookup with it.
    b->setCellsOffset(Point(100, 50));
    EXPECT_EQ(b->getCellCenterAt(Point(100, 50)), Point(116, 66));
    EXPECT_EQ(b->getCellPositionAt(Point(100, 50))->getRow(), 9);
    // Put back because the cursor checks below count on a grid at the origin.
    b->setCellsOffset(Point(0, 0));

    // The cursor moves by the delta, clamped into the bounds, and selects.
    QVGenGuiCursor* cursor = b->getCursor();
    cursor->setPosition(b->getCellCenterByPosition(QVGenModelPosition::create(5, 5)));
    b->refreshCursorLocation(Point(32, 0));
    EXPECT_EQ(board()->getSelectedCellIndex(), board()->getCellIndex(5, 6));
    // Far beyond both limits, so each axis stops at its own bound: x at 16, y at 304, which is the
    // centre of cell (0, 0).
    b->refreshCursorLocation(Point(-5000, 5000));
    EXPECT_EQ(cursor->getPosition(), Point(16, 304));  // the bounds' top-left
    EXPECT_EQ(board()->getSelectedCellIndex(), board()->getCellIndex(0, 0));
    EXPECT_TRUE(cursor->isVisible());
    board()->solve();
    // A zero delta moves nothing but still updates the cursor, which is hidden once the puzzle is
    // solved.
    b->refreshCursorLocation(Point(0, 0));
    EXPECT_FALSE(cursor->isVisible());
}

}  // namespace
