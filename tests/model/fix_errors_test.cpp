// Fix errors: the cells the solution contradicts go back to empty, in one
// undo step that brings them all back.
#include <gtest/gtest.h>

#include "generic/model/QVGenModelHistory.h"
#include "ModelFixture.h"

using namespace modeltest;

namespace {

// Cells are numbered row by row, so index 5 is the second cell of the second row, whose solution
// value is 1. A cell counts as a mistake only when it is filled and differs from the solution; -1
// is left alone.
TEST_F(ModelTest, FixErrorsTakesBackWrongCellsInOneUndoStep) {
    // Solution 1 2 0 0 / 0 1 1 0 (palette: background and two colours).
    struct Case {
        const char* what;
        std::vector<int> cells, after;
        int count;
    };
    // In "mixed" the solution reads 1 2 0 0 0 1 1 0. Cells 0, 1, 2, 4 and 7 differ from it and are
    // emptied, while the blank at 3 and the colours at 5 and 6 agree and stay, hence 5.
    const Case cases[] = {
        {"no mistakes", {1, -1, 0, -1, -1, 1, -1, 0}, {1, -1, 0, -1, -1, 1, -1, 0}, 0},
        {"wrong colour", {2, 2, -1, -1, -1, 1, 1, -1}, {-1, 2, -1, -1, -1, 1, 1, -1}, 1},
        {"wrong blank", {1, 0, -1, -1, -1, -1, 0, 0}, {1, -1, -1, -1, -1, -1, -1, 0}, 2},
        {"colour on the background", {-1, -1, 1, 2, -1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1}, 2},
        {"mixed", {2, 0, 1, 0, 2, 1, 1, 1}, {-1, -1, -1, 0, -1, 1, 1, -1}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::RefPtr<QVMosModelBoard> board(makeBoard({"1 2 0 0", "0 1 1 0"}, 3));
        for (int i = 0; i < 8; ++i) board->setCellCurrent(i, c.cells[size_t(i)], true, nullptr);
        // Taken after the painting, so that one undo returning exactly here shows the whole
        // correction is a single step.
        const int32_t undoBefore = board->getHistory()->getPosition();
        EXPECT_EQ(board->fixErrors(), c.count);
        EXPECT_EQ(currentCells(board), c.after);
        if (c.count == 0) {
            EXPECT_EQ(board->getHistory()->getPosition(), undoBefore);  // no empty step
            continue;
        }
        board->undo(false);
        EXPECT_EQ(currentCells(board), c.cells);  // the mistakes are back
        EXPECT_EQ(board->getHistory()->getPosition(), undoBefore);
        board->redo();
        EXPECT_EQ(currentCells(board), c.after);
        EXPECT_EQ(board->fixErrors(), 0);
    }
}

// Cell 1 is still empty although the board counts as solved, and it must stay so.
TEST_F(ModelTest, FixErrorsOnASolvedBoardChangesNothing) {
    eng::RefPtr<QVMosModelBoard> board(makeBoard({"1 0"}, 2));
    board->setCellCurrent(0, 1, true, nullptr);
    ASSERT_TRUE(board->getIsSolved());
    EXPECT_EQ(board->fixErrors(), 0);
    EXPECT_EQ(currentCells(board), (std::vector<int>{1, -1}));
}

}  // namespace
