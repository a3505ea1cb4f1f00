// The board models: counts and the solved rule, notifications and their order,
// history groups with undo and redo, clue derivation, markers, colour, saves.
#include <gtest/gtest.h>

#include <random>

#include "engine/platform/Clock.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatRow.h"
#include "generic/model/QVGenModelHistory.h"
#include "ModelFixture.h"

using namespace modeltest;
using Events = std::vector<std::string>;

namespace {

// --- counts and the solved rule ----------------------------------------------------

TEST_F(ModelTest, BackgroundCellsCountAsSolvedWhenEmptyOrBlank) {
    // One row of background, colour 1, background, with a palette of two values, 0 and 1. A cell
    // that has not been touched reads -1, which counts as right on background but wrong on colour
    // 1, so the solved count starts at 2 of 3.
    QVMosModelBoard* b = makeBoard({"0 1 0"}, 2);
    EXPECT_EQ(b->getCellsCount(), 3);
    EXPECT_EQ(b->getRowsCount(), 1);
    EXPECT_EQ(b->getColsCount(), 3);
    EXPECT_FALSE(b->getIsSolved());
    EXPECT_TRUE(b->getIsEmpty());
    EXPECT_EQ(b->getSolvedCount(), 2);  // both background cells, left empty

    // Painting the one coloured cell takes the solved count from 2 to 3, the cell count, and that
    // equality is the solved rule.
    b->setCellCurrent(1, 1, true, nullptr);
    EXPECT_TRUE(b->getIsSolved());
    b->setCellCurrent(0, 0, true, nullptr);  // blank on background: still solved
    EXPECT_TRUE(b->getIsSolved());
    // A blank is a value of its own, so it counts as filled: cells 0 and 1 hold 0 and 1, while
    // cell 2 is still -1.
    EXPECT_EQ(b->getFilledCount(), 2);
    b->setCellCurrent(2, 1, true, nullptr);  // colour on background: not solved, an error
    EXPECT_FALSE(b->getIsSolved());
    EXPECT_EQ(b->getErrorsInPuzzle(), 1);
    // The error list holds cell indexes, not positions; the wrong cell is the third one, index 2.
    EXPECT_EQ(intValue(b->getErrorCells()->objectAtIndex(0)), 2);
    EXPECT_TRUE(b->getIsFilled());
}

TEST_F(ModelTest, OutOfRangeIndexesGiveDefaultsAndChangeNothing) {
    QVMosModelBoard* b = makeBoard({"1 0", "0 1"}, 2);
    Recorder rec;
    // On a 2 x 2 board the valid indexes are 0 to 3. The loop takes the nearest index on either
    // side and both ends of the int range, where careless arithmetic on the index would overflow.
    for (int i : {-1, 4, INT32_MIN, INT32_MAX}) {
        EXPECT_EQ(b->getCellCurrentObject(i), nullptr);
        EXPECT_EQ(b->getCellSolutionObject(i), nullptr);
        EXPECT_EQ(b->getCellCurrent(i), -1);
        EXPECT_EQ(b->getCellPosition(i), QVGenModelPosition::nullPosition());
        // INT32_MIN stands for "no such cell" in index results, while cell values fall back to -1,
        // which is also how an empty cell reads.
        EXPECT_EQ(b->getCellIndexOffset(1, 0, i), INT32_MIN);
        EXPECT_EQ(b->getCellsAroundCell(i, true, true, true)->count(), 0u);
        EXPECT_FALSE(b->cellMarker(i));
        b->setCellCurrent(i, 1, true, nullptr);
        b->setCellMarker(true, i, true);
        // Two rows and two columns with one run each give clues 0 to 3.
        int clue = i == 4 ? 100 : i;  // the board has four clues
        EXPECT_EQ(b->hintValue(clue), -1);
        EXPECT_EQ(b->hintPosition(clue), nullptr);
        EXPECT_FALSE(b->hintPositive(clue));
        b->setHintPositive(true, clue, true);
    }
    EXPECT_EQ(b->getCellIndex(-1, 0), INT32_MIN);
    EXPECT_EQ(b->getCellIndex(0, 2), INT32_MIN);
    EXPECT_EQ(b->getCellIndex(2, 0), INT32_MIN);
    // Cell 3 is at (1, 1), so adding INT32_MAX to its coordinate does not fit in 32 bits. The sum
    // has to be caught before it is used as a row or column.
    EXPECT_EQ(b->getCellIndexOffset(INT32_MAX, 0, 3), INT32_MIN);  // no overflow into the board
    EXPECT_EQ(b->hintColor(-1), 0xFFFFFF);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(b->hasUndo());
    // A value that names no colour of the puzzle is refused.
    b->setCellCurrent(0, 2, true, nullptr);
    // The palette size is 2, so 0 and 1 are colours and -1 means empty; 2 and -2 lie just outside.
    // The string in the next call is refused although its text reads 1: the type of the object
    // matters too.
    b->setCellCurrent(0, -2, true, nullptr);
    b->setCellCurrentObject(0, eng::String::create("1"), true, nullptr);
    EXPECT_EQ(b->getCellCurrent(0), -1);
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(ModelTest, CellsAroundTopLeftAndIndexMap) {
    QVMosModelBoard* b = makeBoard({"1 0 1", "0 1 0"}, 2);
    std::vector<int> around;
    // The four direct neighbours keep fixed slots. From cell 0 of this 2 x 3 board, down is 3 and
    // right is 1; the two directions that leave the board hold INT32_MIN instead of being dropped,
    // so a slot still tells its direction.
    for (eng::Ref* r : *b->getCellsAroundCell(0, true, false, false)) around.push_back(intValue(r));
    EXPECT_EQ(around, (std::vector<int>{3, 1, INT32_MIN, INT32_MIN}));  // down, right, up, left
    around.clear();
    // With the first flag off and the other two on, the list is the cell itself followed by the
    // diagonals. Cell 4 is at (1, 1) in the last row, so both lower diagonals are missing,
    // up-right is 2 and up-left is 0.
    for (eng::Ref* r : *b->getCellsAroundCell(4, false, true, true)) around.push_back(intValue(r));
    EXPECT_EQ(around, (std::vector<int>{4, INT32_MIN, INT32_MIN, 2, 0}));
    // Indexes run row by row: row 1, column 2 on a board three wide is 1 * 3 + 2 = 5.
    EXPECT_EQ(b->getCellIndex(1, 2), 5);
    EXPECT_TRUE(b->getCellPosition(5)->isEqualToPosition(1, 2));
    EXPECT_EQ(b->getCellIndex(QVGenModelPosition::create(1, 1)), 4);
    EXPECT_EQ(b->getSelectedCellIndex(), 0);  // selected (0, 0) at load
}

// --- notifications -----------------------------------------------------------------------

TEST_F(ModelTest, CellChangePostsOldAndNewValuesOnlyWhenTheValueChanges) {
    // Both cells are coloured, so painting the first does not solve the board. A solving change
    // would empty the history and spoil the length check further down.
    QVMosModelBoard* b = makeBoard({"1 1"}, 2);
    Recorder rec;
    b->setCellCurrent(0, 1, true, nullptr);
    // A fresh object with the same number is no change: values are compared, not pointers.
    b->setCellCurrentObject(0, eng::Integer::create(1), true, nullptr);  // equal value: nothing
    b->setCellCurrent(0, 0, false, nullptr);
    EXPECT_EQ(rec.events, (Events{"cellChanged:0:-1>1", "cellChanged:0:1>0"}));
    EXPECT_EQ(rec.payloads[0]->getSender(), b);
    EXPECT_EQ(b->getHistory()->getLength(), 1);  // the second change was not recorded

    rec.events.clear();
    // The selection starts at (0, 0), so this call posts and its repetition does not. The recorder
    // prints -1 for both values because a selection event carries no cell value.
    b->setSelectedCell(0, 1);
    b->setSelectedCell(0, 1);
    b->setSelectedCell(5, 5);  // any numbers; the index names no cell
    EXPECT_EQ(rec.events, (Events{"selectedChanged:1:-1>-1", "selectedChanged:-2147483648:-1>-1"}));
    // A selection outside the board is accepted and posted, but reads back as the null position,
    // so callers must be ready for it.
    EXPECT_EQ(b->getSelectedCell(), QVGenModelPosition::nullPosition());
}

TEST_F(ModelTest, TheSolvingChangeEmptiesTheHistoryBeforeItIsPosted) {
    QVMosModelBoard* b = makeBoard({"1 0"}, 2);
    // Starts as true so that the check below also fails if the observer is not called.
    bool undoSeen = true;
    eng::Ref observer;
    eng::NotificationCenter::getInstance()->addObserver(
        &observer, [&](eng::Ref*) { undoSeen = b->hasUndo(); }, NOTIFY_CELL_CHANGED);
    // The background cell already counts as solved, so this single recorded change solves the
    // board. Observers that ask for undo during the notification must find none, which fixes the
    // order: empty the history first, post afterwards.
    b->setCellCurrent(0, 1, true, nullptr);
    // The notification centre outlives this test, while the callback refers to local variables. It
    // has to be removed before they go out of scope.
    eng::NotificationCenter::getInstance()->removeAllObservers(&observer);
    EXPECT_TRUE(b->getIsSolved());
    EXPECT_FALSE(undoSeen);
    EXPECT_EQ(b->getHistory()->getLength(), 0);
}

TEST_F(ModelTest, InsideAGroupTheHistoryIsKeptUntilTheGroupCloses) {
    QVMosModelBoard* b = makeBoard({"1 2"}, 3);
    // An open group postpones the emptying: the second change solves the board, yet its nodes stay
    // undoable until the group is closed. Dropping them earlier would take the start marker away
    // from under the open group.
    b->startHistoryGroup();
    b->setCellCurrent(0, 1, true, nullptr);
    b->setCellCurrent(1, 2, true, nullptr);
    EXPECT_TRUE(b->getIsSolved());
    EXPECT_TRUE(b->hasUndo());
    // Observers of the closing (the change notifier reports undo availability
    // on it) already see the emptied history.
    bool undoSeen = true;
    eng::Ref observer;
    eng::NotificationCenter::getInstance()->addObserver(
        &observer, [&](eng::Ref*) { undoSeen = b->hasUndo(); }, NOTIFY_GROUP_END);
    // Closing the outermost group on a solved board empties the history before the group end is
    // posted, the same order as for a single solving change.
    b->endHistoryGroup();
    eng::NotificationCenter::getInstance()->removeAllObservers(&observer);
    EXPECT_FALSE(undoSeen);
    EXPECT_FALSE(b->hasUndo());
    EXPECT_EQ(b->getHistory()->getLength(), 0);
}

// --- groups, undo and redo -------------------------------------------------------------------

class GroupTest : public ModelTest {
protected:
    // Five cells of colour 1; the board is never solved by the changes below.
    QVMosModelBoard* b = makeBoard({"1 1 1 1 1"}, 2);
};

TEST_F(GroupTest, EmptyGroupLeavesNoTrace) {
    b->setCellCurrent(0, 1, true, nullptr);
    Recorder rec;
    b->startHistoryGroup();
    EXPECT_EQ(b->getGroupDepth(), 1);
    b->endHistoryGroup();
    EXPECT_EQ(rec.events, (Events{"groupStart", "groupEnd"}));
    EXPECT_EQ(b->getGroupDepth(), 0);
    // The group without changes leaves neither of its markers behind. What remains is the node of
    // the earlier change, with the position just after it; both notifications were posted all the
    // same.
    EXPECT_EQ(b->getHistory()->getLength(), 1);
    EXPECT_EQ(b->getHistory()->getPosition(), 1);
}

TEST_F(GroupTest, NestedGroupsFrameOnceAndUndoAsOne) {
    Recorder rec;
    b->startHistoryGroup();
    b->setCellCurrent(0, 1, true, nullptr);
    // The inner start raises the depth from 1 to 2 without a marker or a notification. Just the
    // steps from 0 to 1 and from 1 back to 0 frame the group, so callers may nest groups freely as
    // long as starts and ends balance.
    b->startHistoryGroup();
    b->setCellCurrent(1, 1, true, nullptr);
    b->endHistoryGroup();
    EXPECT_EQ(b->getGroupDepth(), 1);
    b->endHistoryGroup();
    EXPECT_EQ(rec.events, (Events{"groupStart", "cellChanged:0:-1>1", "cellChanged:1:-1>1", "groupEnd"}));
    EXPECT_EQ(b->getGroupDepth(), 0);
    // One undo runs back over both changes to the start marker, so the inner group is no step of
    // its own.
    b->undo(false);
    EXPECT_EQ(currentCells(b), (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_FALSE(b->hasUndo());
}

TEST_F(GroupTest, GroupOfThreeUndoesNewestFirstAndRedoesOldestFirst) {
    b->startHistoryGroup();
    for (int i = 0; i < 3; ++i) b->setCellCurrent(i, 1, true, nullptr);
    b->endHistoryGroup();
    Recorder rec;
    // Sampled while a cell change is being posted: observers can tell a replayed change from a
    // fresh one by the two update flags, which have to be down again once the call returns.
    bool replaying = false;
    eng::Ref observer;
    eng::NotificationCenter::getInstance()->addObserver(
        &observer, [&](eng::Ref*) { replaying = b->getIsInUndoUpdate() || b->getIsInRedoUpdate(); },
        NOTIFY_CELL_CHANGED);
    b->undo(false);
    EXPECT_TRUE(replaying);
    // Going backwards, undo meets the end marker first but still posts groupStart first and
    // groupEnd last. Observers therefore see the same framing in both directions, and only the
    // order of the cell changes and the old and new values are reversed.
    EXPECT_EQ(rec.events, (Events{"undoStart", "groupStart", "cellChanged:2:1>-1", "cellChanged:1:1>-1",
                                  "cellChanged:0:1>-1", "groupEnd", "undoEnd"}));
    // The markers met in a replay move the group depth too, so it must come back to 0. A leftover
    // level would make later changes look grouped.
    EXPECT_EQ(b->getGroupDepth(), 0);
    EXPECT_FALSE(b->getIsInUndoUpdate());
    EXPECT_TRUE(b->hasRedo());
    rec.events.clear();
    b->redo();
    EXPECT_EQ(rec.events, (Events{"redoStart", "groupStart", "cellChanged:0:-1>1", "cellChanged:1:-1>1",
                                  "cellChanged:2:-1>1", "groupEnd", "redoEnd"}));
    EXPECT_FALSE(b->getIsInRedoUpdate());
    eng::NotificationCenter::getInstance()->removeAllObservers(&observer);
    rec.events.clear();
    b->redo();  // nothing to redo: nothing posted
    EXPECT_TRUE(rec.events.empty());
}

TEST_F(GroupTest, UngroupedNodesUndoOneAtATime) {
    b->setCellCurrent(0, 1, true, nullptr);
    b->setCellCurrent(1, 1, true, nullptr);
    Recorder rec;
    // Without markers around them the two nodes are separate steps, and no group notifications are
    // posted in the replay.
    b->undo(false);
    EXPECT_EQ(rec.events, (Events{"undoStart", "cellChanged:1:1>-1", "undoEnd"}));
    EXPECT_EQ(currentCells(b), (std::vector<int>{1, -1, -1, -1, -1}));
}

TEST_F(GroupTest, ReopenedGroupJoinsTheLastStep) {
    b->startHistoryGroup();
    b->setCellCurrent(0, 1, true, nullptr);
    b->endHistoryGroup();
    Recorder rec;
    // Re-opening takes up the closed group before the position instead of starting another: the
    // depth goes back to 1 and the next change becomes part of the same undo step.
    b->openHistoryGroup();
    EXPECT_EQ(b->getGroupDepth(), 1);
    b->setCellCurrent(1, 0, true, nullptr);
    b->endHistoryGroup();
    EXPECT_EQ(rec.events, (Events{"cellChanged:1:-1>0", "groupEnd"}));  // no groupStart for the re-opening
    // The step now holds both changes, the one made before the group was closed and the one added
    // afterwards, so a single undo leaves nothing to undo.
    b->undo(false);
    EXPECT_EQ(currentCells(b), (std::vector<int>{-1, -1, -1, -1, -1}));
    EXPECT_FALSE(b->hasUndo());

    // With no closed group before the position, opening starts a new group.
    rec.events.clear();
    b->openHistoryGroup();
    b->endHistoryGroup();
    EXPECT_EQ(rec.events, (Events{"groupStart", "groupEnd"}));
}

TEST_F(GroupTest, UndoWithTrimLeavesNothingToRedo) {
    b->setCellCurrent(0, 1, true, nullptr);
    b->setCellCurrent(1, 1, true, nullptr);
    // With true, the undone node is removed from the history instead of being kept for redo: the
    // length falls from 2 to 1.
    b->undo(true);
    EXPECT_FALSE(b->hasRedo());
    EXPECT_EQ(b->getHistory()->getLength(), 1);
    EXPECT_EQ(currentCells(b), (std::vector<int>{1, -1, -1, -1, -1}));
}

TEST_F(GroupTest, ClosingWithoutAnOpenGroupAddsNoStrayMarker) {
    b->setCellCurrent(0, 1, true, nullptr);
    b->setCellCurrent(1, 1, true, nullptr);
    b->endHistoryGroup();  // unbalanced
    // A third node here would be an end marker with no start before it, and the next undo would
    // take the two separate changes for a group.
    EXPECT_EQ(b->getHistory()->getLength(), 2);
    b->undo(false);  // one step, not both changes
    EXPECT_EQ(currentCells(b), (std::vector<int>{1, -1, -1, -1, -1}));
}

TEST_F(GroupTest, ClearedStateAndGroupDepthAfterRestartAndSolve) {
    b->setCellCurrent(0, 1, true, nullptr);
    // The cells are all empty again after this, but being cleared also requires an empty history.
    b->undo(false);
    EXPECT_FALSE(b->getIsCleared());  // the node is still there for redo
    b->startHistoryGroup();
    b->setCellCurrent(3, 1, true, nullptr);
    Recorder rec;
    // A restart is allowed inside an open group and resets the depth to 0. It posts one "cleared"
    // event and no change for cell 3, so observers have to reread the whole board.
    b->clear();
    EXPECT_EQ(rec.events, (Events{"cleared"}));
    EXPECT_TRUE(b->getIsCleared());
    EXPECT_EQ(b->getGroupDepth(), 0);
    // The end that belongs to the group opened before the restart arrives late. With the depth at
    // 0 it must not drive it below zero or post a group end.
    b->endHistoryGroup();  // nothing to undo: no notification
    EXPECT_EQ(rec.events, (Events{"cleared"}));
    // Like the restart, the solution is reported by one event for the whole board, not cell by
    // cell.
    b->solve();
    EXPECT_TRUE(b->getIsSolved());
    EXPECT_EQ(currentCells(b), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(rec.events, (Events{"cleared", "solved"}));
}

TEST_F(GroupTest, MarkAndHintNodesReplay) {
    // A board with a background cell in the middle gives row clues 0 and 1 and a cell to mark.
    // Markers and clue flags are recorded in the same history as cell values and so can share a
    // group with them.
    QVMosModelBoard* m = makeBoard({"1 0 1"}, 2);
    m->startHistoryGroup();
    m->setCellMarker(true, 1, true);
    m->setHintPositive(true, 0, true);
    m->setHintPositive(true, 0, true);  // already set: nothing
    m->endHistoryGroup();
    EXPECT_EQ(m->getHistory()->getLength(), 4);  // start, mark, hint, end
    Recorder rec;
    m->undo(false);
    EXPECT_FALSE(m->cellMarker(1));
    EXPECT_FALSE(m->hintPositive(0));
    // Newest first, the clue comes back before the marker. A marker change is posted as a change
    // of its cell, with "-" for both values because the cell's value stays the same.
    EXPECT_EQ(rec.events,
              (Events{"undoStart", "groupStart", "hintChanged:0:1>0", "cellChanged:1:->-", "groupEnd", "undoEnd"}));
    m->redo();
    EXPECT_TRUE(m->cellMarker(1));
    EXPECT_TRUE(m->hintPositive(0));
}

// Cells, markers and clue flags of a board, in that order.
std::vector<int> boardState(QVMosModelBoard* b) {
    // Flags and colours go into one list of numbers. The cell and clue counts of a board are
    // fixed, so two lists of the same board line up entry by entry and can be compared with ==.
    std::vector<int> v = currentCells(b);
    for (int i = 0; i < b->getCellsCount(); ++i) v.push_back(b->cellMarker(i));
    for (int i = 0; i < b->getHintsCount(); ++i) v.push_back(b->hintPositive(i));
    return v;
}

// Random play with every setter, groups, undo, redo, restart and solution:
// the running counts agree with a recount after each step, the cheap reads
// with the getters, and the change count has grown whenever a cell changed;
// in a run that recorded every change and never emptied its history, undoing
// every step restores the start and redoing every step the end.
TEST_F(ModelTest, CountsAndHistoryStayTrueThroughRandomPlay) {
    for (unsigned seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE(seed);
        // The seed fixes the run. The raw generator gives the same numbers on every standard
        // library, which the standard distributions do not promise, so a failing seed can be
        // repeated elsewhere.
        std::mt19937 rng(seed);
        QVMosModelBoard* b = makeBoard({"1 0 2 1", "0 1 1 2"}, 3);
        std::vector<int> start = boardState(b);
        std::vector<int> lastCells = currentCells(b);
        uint64_t lastChanges = b->getChangeCount();
        bool replayable = true;  // every change recorded, no restart, no solution
        for (int step = 0; step < 40; ++step) {
            int cell = static_cast<int>(rng() % 9) - 1;  // -1 and 8 are no cells
            switch (rng() % 11) {
                case 0:
                case 1: {
                    // About one change in eight goes unrecorded. Undo knows nothing of it, so the
                    // run is no longer expected to return to its start, even if the cell index
                    // happened to be invalid.
                    bool record = rng() % 8 != 0;
                    replayable = replayable && record;
                    // Draws -1 to 2, which is empty, blank and both colours of the palette of
                    // three; invalid input comes from the cell index alone.
                    b->setCellCurrent(cell, static_cast<int>(rng() % 4) - 1, record, nullptr);
                    break;
                }
                case 2: b->startHistoryGroup(); break;
                // Ends are drawn without regard to starts, so unbalanced closings are part of the
                // play.
                case 3: b->endHistoryGroup(); break;
                case 4: b->openHistoryGroup(); break;
                case 5: b->undo(rng() % 3 == 0); break;
                case 6: b->redo(); break;
                case 7: b->setHintPositive(rng() % 2, cell, true); break;
                case 8: b->setCellMarker(rng() % 2, cell, true); break;
                case 9:
                    // Restarts and solutions are kept rare, about one step in 66 and one in 110,
                    // because either rules out the replay at the end of the run.
                    if (rng() % 6 == 0) {
                        b->clear();
                        replayable = false;
                    }
                    break;
                case 10:
                    if (rng() % 10 == 0) {
                        b->solve();
                        replayable = false;
                    }
                    break;
            }
            // Covers the eight cells and one index on each side.
            for (int i = -1; i <= 8; ++i) {
                // The fallback -7 is a number no cell can hold. It shows that the cheap read
                // returns the caller's default where there is no object, instead of the getter's
                // -1, which could not be told from an ordinary empty cell.
                ASSERT_EQ(b->currentValueAt(i, -7), b->getCellCurrentObject(i) ? b->getCellCurrent(i) : -7) << i;
                ASSERT_EQ(b->solutionValueAt(i, -7), b->getCellSolutionObject(i) ? b->getCellSolution(i) : -7) << i;
                ASSERT_EQ(b->currentObjectAt(i), b->getCellCurrentObject(i)) << i;
                // Left unset on purpose of the check: cellRowCol has to write both numbers even
                // when it returns false, since they are read right after. For an index outside the
                // board they must be those of the null position.
                int32_t row, col;
                QVGenModelPosition* p = b->getCellPosition(i);
                ASSERT_EQ(b->cellRowCol(i, row, col), !p->isNull()) << i;
                ASSERT_TRUE(p->isEqualToPosition(row, col)) << i;
                ASSERT_EQ(b->indexAt(row, col), b->getCellIndex(row, col)) << i;
            }
            const std::vector<int> cells = currentCells(b);
            // The implication goes one way. The change count may grow while the cells look the
            // same, but a reader that caches by it must not miss a change.
            if (cells != lastCells) {
                ASSERT_GT(b->getChangeCount(), lastChanges) << step;
            }
            lastCells = cells;
            lastChanges = b->getChangeCount();
            // The running counts are read first because the recount overwrites them. Any setter or
            // replay that adjusts them wrongly shows up at the step where it happened.
            int solved = b->getSolvedCount(), filled = b->getFilledCount();
            b->calculateSolvedCellsCount();
            ASSERT_EQ(solved, b->getSolvedCount()) << step;
            ASSERT_EQ(filled, b->getFilledCount()) << step;
            ASSERT_GE(b->getGroupDepth(), 0) << step;
            // Solving empties the history at once or when the group closes, so the way back to the
            // start is lost even if a later change unsolves the board.
            if (b->getIsSolved()) replayable = false;
        }
        while (b->getIsInGroupUpdate()) b->endHistoryGroup();
        // A restart or a solution empties the history, and an unrecorded
        // change cannot be undone: only the other runs are replayed.
        if (!replayable) continue;
        std::vector<int> end = boardState(b);
        // If the run stopped after some undos, redoing everything goes past the state saved here.
        // The end state is compared only when nothing was left to redo at this point.
        bool atEnd = !b->hasRedo();
        while (b->hasUndo()) b->undo(false);
        // Marker and clue flags are part of the comparison, which works because the loop records
        // those changes without exception.
        EXPECT_EQ(boardState(b), start);
        while (b->hasRedo()) b->redo();
        if (atEnd) {
            EXPECT_EQ(boardState(b), end);
        }
        eng::AutoreleasePool::drain();
    }
}

// --- clue derivation ---------------------------------------------------------------------------

struct ClueCase {
    // One row of a board and the clues expected from it. Clue columns are negative and count away
    // from the grid, so -1 is the clue next to the first cell.
    const char* row;
    std::vector<std::array<int, 3>> clues;  // col, colour, length in index order
};

TEST_F(ModelTest, RowCluesAreDerivedFromTheGridOutward) {
    // Runs are read from the far end of the row. In 0 2 2 0 1 the last run, one cell of colour 1,
    // gets column -1, and the two cells of colour 2 get -2. A change of colour ends a run even
    // without a gap, as in 1 1 2 2, and a row of background has no clue at all.
    const ClueCase cases[] = {
        {"0 2 2 0 1", {{-1, 1, 1}, {-2, 2, 2}}},
        {"1 1 2 2", {{-1, 2, 2}, {-2, 1, 2}}},
        {"0 0 0", {}},
        {"3 3 3", {{-1, 3, 3}}},
        {"1 0 1 0 1", {{-1, 1, 1}, {-2, 1, 1}, {-3, 1, 1}}},
    };
    for (const ClueCase& c : cases) {
        QVMosModelBoard* b = makeBoard({c.row}, 4);
        SCOPED_TRACE(c.row);
        ASSERT_EQ(b->getRowHintsCount(0), static_cast<int>(c.clues.size()));
        for (size_t k = 0; k < c.clues.size(); ++k) {
            int index = b->hintIndex(0, c.clues[k][0]);
            // Row clues come first in the index and this board has one row, so the k-th clue
            // outward has index k.
            EXPECT_EQ(index, static_cast<int>(k));
            EXPECT_EQ(b->hintColor(index), c.clues[k][1]);
            EXPECT_EQ(b->hintValue(index), c.clues[k][2]);
            EXPECT_TRUE(b->hintPosition(index)->isEqualToPosition(0, c.clues[k][0]));
        }
        // One column beyond the outermost clue there is nothing: two clues end at -2, so -3 gives
        // -1. For the row without clues this asks for column -1.
        EXPECT_EQ(b->hintIndex(0, -static_cast<int>(c.clues.size()) - 1), -1);
        EXPECT_EQ(b->getMaxRowsHints(), static_cast<int>(c.clues.size()));
    }
    EXPECT_EQ(makeBoard({"0 2 2 0 1"}, 3)->hintIndex(0, -5), -1);
}

TEST_F(ModelTest, ColumnCluesFollowTheRowCluesBottomUp) {
    // Column 0: 1 over 1 over 2 -> clues 2 (row -1), 1 of length 2 (row -2).
    QVMosModelBoard* b = makeBoard({"1 0", "1 0", "2 0"}, 3);
    EXPECT_EQ(b->getHintsCount(), 3 + 2);  // three rows of one clue, then column 0
    EXPECT_EQ(b->getColHintsCount(0), 2);
    EXPECT_EQ(b->getColHintsCount(1), 0);
    EXPECT_EQ(b->getColHintsCount(2), 0);  // outside the board
    // Clues above the grid have negative rows, counted upwards. The three row clues take indexes 0
    // to 2, so the bottom run of column 0, a single cell of colour 2, follows as 3 and the run
    // above it as 4.
    EXPECT_EQ(b->hintIndex(-1, 0), 3);
    EXPECT_EQ(b->hintIndex(-2, 0), 4);
    EXPECT_EQ(b->hintValue(3), 1);
    EXPECT_EQ(b->hintColor(3), 2);
    EXPECT_EQ(b->hintValue(4), 2);
    EXPECT_EQ(b->hintColor(4), 1);
    EXPECT_EQ(b->getMaxColsHints(), 2);
    EXPECT_EQ(b->getMaxHintsLength(), 2);
}

// --- loading, markers, colour and saving ----------------------------------------------------------

TEST_F(ModelTest, SolvedSaveLoadsSolvedWithEveryClueCheckedOff) {
    // The saved grid contradicts the solution on purpose: when the save is flagged solved, its
    // grid is ignored and the cells are filled from the puzzle's solution. Background cells come
    // out as 0, a blank, not as -1.
    QVMosModelBoard* b = makeBoard({"1 0", "0 2"}, 3, makeSave(rowsXml({"2 2", "-1 -1"}), true));
    EXPECT_TRUE(b->getIsSolved());
    EXPECT_EQ(currentCells(b), (std::vector<int>{1, 0, 0, 2}));
    for (int i = 0; i < b->getHintsCount(); ++i) EXPECT_TRUE(b->hintPositive(i)) << i;
}

TEST_F(ModelTest, SaveProgressHintsAndMarksLoad) {
    // Hints and marks are lists of row and column pairs. The row 1 0 1 has clues at columns -1 and
    // -2, so the pair 0 -2 checks off the outer one, and 0 -9 names no clue and is dropped. The
    // mark 0 2 is cell 2.
    QVMosModelBoard* b = makeBoard({"1 0 1"}, 2,
                                   makeSave(rowsXml({"1 0 -1"}) + "<hints>0 -2 0 -9</hints><marks>0 2</marks>"));
    EXPECT_EQ(currentCells(b), (std::vector<int>{1, 0, -1}));
    EXPECT_TRUE(b->hintPositive(b->hintIndex(0, -2)));
    EXPECT_FALSE(b->hintPositive(b->hintIndex(0, -1)));
    EXPECT_TRUE(b->cellMarker(2));
    EXPECT_FALSE(b->cellMarker(0));
}

TEST_F(ModelTest, SetHintPositiveTwiceRecordsAndPostsOnce) {
    QVMosModelBoard* b = makeBoard({"1 0 1"}, 2);
    Recorder rec;
    b->setHintPositive(true, 1, true);
    // The second call finds the flag already set and leaves before recording or posting; otherwise
    // the player would have to undo a step that changes nothing.
    b->setHintPositive(true, 1, true);
    EXPECT_EQ(rec.events, (Events{"hintChanged:1:0>1"}));
    EXPECT_EQ(b->getHistory()->getLength(), 1);
}

TEST_F(ModelTest, CurrentColourChangesWithinThePalette) {
    QVMosModelBoard* b = makeBoard({"1 2"}, 3);
    Recorder rec;
    EXPECT_EQ(b->getCurColor(), 1);
    b->setCurColor(3);   // the palette size
    // With a palette of three, 0 to 2 can be chosen. A refused or unchanged colour neither posts
    // nor counts as a change by the player.
    b->setCurColor(-1);
    b->setCurColor(1);   // unchanged
    EXPECT_TRUE(rec.events.empty());
    EXPECT_FALSE(b->hasExtraUserChange());
    b->setCurColor(2);
    EXPECT_EQ(rec.events, (Events{"colorChange"}));
    EXPECT_EQ(b->getCurColor(), 2);
    // The colour is not part of the undo history, so this separate flag reports the change.
    // Acknowledging it below lowers the flag and leaves the colour as it is.
    EXPECT_TRUE(b->hasExtraUserChange());
    b->updateExtraUserChange();
    EXPECT_FALSE(b->hasExtraUserChange());
    b->clear();
    EXPECT_EQ(b->getCurColor(), 2);  // survives a restart
}

TEST_F(ModelTest, ClearDropsCheckOffsAndMarkersFromTheNextSave) {
    QVMosModelBoard* b =
        makeBoard({"1 0 1"}, 2, makeSave(rowsXml({"1 0 -1"}) + "<hints>0 -1</hints><marks>0 1</marks>"));
    // The loaded save had one clue and one marker set. A restart must forget both, or they would
    // come back with the next save.
    b->clear();
    EXPECT_EQ(currentCells(b), (std::vector<int>{-1, -1, -1}));
    EXPECT_FALSE(b->hintPositive(0));
    EXPECT_FALSE(b->cellMarker(1));
    b->setCellMarker(true, 1, true);  // no marker entry after a restart
    EXPECT_FALSE(b->cellMarker(1));
    QVMosFormatSave* out = QVMosFormatSave::create();
    // The lists are written from the board's present state, not copied from the save it was loaded
    // with.
    b->update(out);
    EXPECT_EQ(out->getHints()->count(), 0u);
    EXPECT_EQ(out->getMarks()->count(), 0u);
    b->solve();
    // The solution checks off the clues as well, including those the restart had just reset.
    for (int i = 0; i < b->getHintsCount(); ++i) EXPECT_TRUE(b->hintPositive(i));
}

TEST_F(ModelTest, UpdateFillsTheSaveAndCarriesTheOldHeader) {
    // The save times come from the clock, so it is held still to make the expected texts exact.
    eng::ScopedManualClock clock;
    clock->set(1425737109);  // 2015-03-07T14:05:09Z
    QVMosModelBoard* b = makeBoard({"1 0", "0 1"}, 2,
                                   makeSave(rowsXml({"1 -1", "0 -1"}) + "<hints>0 -1</hints><marks>1 0</marks>",
                                            false, 42));
    QVMosFormatSave* out = QVMosFormatSave::create();
    b->update(out);
    EXPECT_EQ(out->getFamilyRef()->getString(), "F");
    EXPECT_EQ(out->getVariantRef()->getString(), "V");
    EXPECT_EQ(out->getMemberRef()->getString(), "M");
    EXPECT_EQ(out->getSerial()->getString(), "S");
    EXPECT_EQ(out->getLastSave()->getString(), "2015-03-07T14:05:09Z");
    EXPECT_EQ(out->getFirstSave()->getString(), "first");  // the old total was not 0
    EXPECT_FALSE(out->getSolved());
    // After the update the board keeps the new save as its own, and the next update takes its
    // carried values from that one. This is why changing the total of "out" below affects "next".
    EXPECT_EQ(b->getSave(), out);

    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("save");
    ASSERT_TRUE(out->toXML(root));
    pugi::xml_node data = root.child("data");
    // The solution element holds the player's cells, not the puzzle's answer, and an empty cell is
    // written as -1, so it can be told from a blank when loaded.
    EXPECT_STREQ(data.child("solution").first_child().text().get(), "1 -1");
    EXPECT_STREQ(data.child("solution").last_child().text().get(), "0 -1");
    EXPECT_STREQ(data.child("hints").text().get(), "0 -1");
    EXPECT_STREQ(data.child("marks").text().get(), "1 0");

    // A save whose total was 0 starts its first-save time now.
    clock->set(1425737110);
    QVMosFormatSave* next = QVMosFormatSave::create();
    // The total decides whether the old first-save time is kept: 42 kept "first" above, and 0
    // makes the update stamp the present time.
    out->setTotal(0);
    b->update(next);
    EXPECT_EQ(next->getFirstSave()->getString(), "2015-03-07T14:05:10Z");
}

// --- the automatic marking's bookkeeping ------------------------------------------------------------

// Writes a cell the way the check-off algorithm does.
class AlgoBoard : public QVMosModelBoard {
public:
    void algoWrite(int index, int value) {
        // While this flag is up, setCellCurrent books the change as automatic. It must be lowered
        // right after the write, or the player's next change would be booked the same way.
        inAlgoUpdate_ = true;
        setCellCurrent(index, value, true, nullptr);
        inAlgoUpdate_ = false;
    }
};

TEST_F(ModelTest, AutomaticBlanksLeaveAutoCellsWhenThePlayerPaintsOverThem) {
    // Made directly because the fixture's makeBoard returns the plain board class, which has no
    // algoWrite.
    eng::RefPtr<AlgoBoard> b = eng::adoptRef(new AlgoBoard());
    ASSERT_TRUE(b->init(makeData({"1 0 1"}, 2), QVMosFormatSave::create()));
    // Cell 1 is background and the coloured cells stay empty, so the board is not solved and the
    // history needed for the undo below is kept.
    b->algoWrite(1, 0);
    EXPECT_TRUE(b->getAutoCells()->containsValue(1));
    EXPECT_TRUE(b->getAlgoTouched()->containsValue(1));
    // An automatic write of -1 withdraws the blank, and with it the cell's entry in the automatic
    // cells.
    b->algoWrite(1, -1);  // taken back
    EXPECT_FALSE(b->getAutoCells()->containsValue(1));
    b->algoWrite(1, 0);
    b->undo(false);  // a replayed change keeps the bookkeeping of autoCells
    b->redo();
    EXPECT_TRUE(b->getAutoCells()->containsValue(1));
    // Without the flag the same setter treats the write as the player's: the cell stops being
    // automatic and the touched list ends up empty.
    b->setCellCurrent(1, 1, true, nullptr);  // the player's own change
    EXPECT_FALSE(b->getAutoCells()->containsValue(1));
    EXPECT_EQ(b->getAlgoTouched()->count(), 0);
}

// --- hostile saves ---------------------------------------------------------------------------------

struct HostileCase {
    // A save for the 2 x 2 board below, with the cells and markers expected in index order and the
    // number of clues that should end up checked.
    const char* name;
    std::string saveData;
    std::vector<int> cells;
    std::vector<bool> markers;
    int checkedClues;
};

TEST_F(ModelTest, HostileSavesLoadWhatFitsAndIgnoreTheRest) {
    // Missing values load as -1 and surplus ones are dropped row by row, so a fifth value in row 0
    // does not spill into row 1. In the third-last case, 7, -5 and 2 are outside the palette of
    // two, while x reads as 0 and becomes a blank.
    const HostileCase cases[] = {
        {"short grid", rowsXml({"1"}), {1, -1, -1, -1}, {false, false, false, false}, 0},
        {"long grid", rowsXml({"1 0 1 1 1", "1 1 1", "1 1"}), {1, 0, 1, 1}, {false, false, false, false}, 0},
        {"no grid rows", "<solution/>", {-1, -1, -1, -1}, {false, false, false, false}, 0},
        {"values of no colour", rowsXml({"7 -5", "x 2"}), {-1, -1, 0, -1}, {false, false, false, false}, 0},
        {"marks outside", rowsXml({}) + "<marks>0 0 -1 0 0 2 5 5 2147483647 1 1</marks>", {-1, -1, -1, -1},
         {true, false, false, false}, 0},
        {"hints outside", rowsXml({}) + "<hints>0 -1 0 -7 -1 9 x y 1</hints>", {-1, -1, -1, -1},
         {false, false, false, false}, 1},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVMosModelBoard* b = makeBoard({"1 0", "0 1"}, 2, makeSave(c.saveData));
        EXPECT_EQ(currentCells(b), c.cells);
        std::vector<bool> markers;
        // Marks are checked by row and column before an index is made of them. The pair 0 2 would
        // otherwise give 0 * 2 + 2 = 2 and mark cell 2, which is in the next row. The last single
        // number has no partner and is ignored.
        for (int i = 0; i < 4; ++i) markers.push_back(b->cellMarker(i));
        EXPECT_EQ(markers, c.markers);
        // Of the listed pairs only 0 -1 names a clue; the expected number is 1 and not 2 because 0
        // -7 and -1 9 lie outside and x y is no clue position.
        int checked = 0;
        for (int i = 0; i < b->getHintsCount(); ++i) checked += b->hintPositive(i);
        EXPECT_EQ(checked, c.checkedClues);
        int solved = b->getSolvedCount(), filled = b->getFilledCount();
        b->calculateSolvedCellsCount();  // the running counts agree with a recount
        EXPECT_EQ(solved, b->getSolvedCount());
        EXPECT_EQ(filled, b->getFilledCount());
    }
}

TEST_F(ModelTest, DataOrSaveOfAnotherKindBuildsNoCells) {
    QVMosModelBoard* b = QVMosModelBoard::create();
    // A save of the generic class is not taken for this board's kind. Init still returns true, so
    // its result does not tell whether there are cells; callers have to look at the counts.
    EXPECT_TRUE(b->init(makeData({"1"}, 2), QVGenFormatSave::create()));
    EXPECT_EQ(b->getCellsCount(), 0);
    EXPECT_EQ(b->getHintsCount(), 0);
    QVMosModelBoard* none = QVMosModelBoard::create();
    EXPECT_TRUE(none->init(nullptr, nullptr));
    EXPECT_EQ(none->getRowsCount(), 0);
    EXPECT_EQ(none->getColsCount(), 0);
    // No expectation follows: updating a board that has no data and no earlier save just has to
    // return.
    none->update(QVMosFormatSave::create());
}

}  // namespace

// Cell values put into a data object without the reader are still held to
// the colour bound: a huge one reads as missing and sizes nothing.
TEST_F(ModelTest, SolutionValuesBeyondTheColourBoundReadAsMissing) {
    QVMosFormatData* data = makeData({"1 0", "0 1"}, 2);
    eng::Array* rows = data->getSolution()->getRows();
    // Replaces cell 1 with a huge number and, in the next line, cell 2 with a huge number as text,
    // so both ways of storing a value meet the bound.
    rows->objectAt<QVGenFormatRow>(0)->getCells()->replaceObjectAtIndex(1, eng::Integer::create(2147483647));
    rows->objectAt<QVGenFormatRow>(1)->getCells()->replaceObjectAtIndex(0, eng::String::create("20000000"));
    QVMosModelBoard* board = QVMosModelBoard::create();
    ASSERT_TRUE(board->init(data, QVMosFormatSave::create()));
    EXPECT_EQ(board->getCellSolution(1), -1);
    EXPECT_EQ(board->getCellSolution(2), -1);
    // The cell after the two replaced ones keeps its value, so a missing value does not shift its
    // neighbours.
    EXPECT_EQ(board->getCellSolution(3), 1);
    // The value range stays the palette's: a large value is no colour.
    board->setCellCurrent(0, 200, true, nullptr);
    EXPECT_EQ(board->getCellCurrent(0), -1);
}
