// Clue check-off and automatic blanks: the cases of one line, chains of runs
// with the bookkeeping of automatic blanks, and a property test against an
// independent enumeration of the arrangements of random short lines.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "mosaro/model/QVMosModelHintData.h"
#include "tests/model/checkoff_support.h"

namespace {

using checkoff::Grid;

struct CheckoffTest : ::testing::Test {
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

// The row's clues in line order (left to right).
std::vector<int> rowClueIndexes(QVMosModelBoard* board, int row) {
    std::vector<int> indexes;
    for (int k = board->getRowHintsCount(row); k >= 1; --k) indexes.push_back(board->hintIndex(row, -k));
    return indexes;
}
std::vector<int> colClueIndexes(QVMosModelBoard* board, int col) {
    std::vector<int> indexes;
    for (int k = board->getColHintsCount(col); k >= 1; --k) indexes.push_back(board->hintIndex(-k, col));
    return indexes;
}

std::vector<int> rowFlags(QVMosModelBoard* board, int row) {
    std::vector<int> flags;
    for (int index : rowClueIndexes(board, row)) flags.push_back(board->hintPositive(index));
    return flags;
}

std::vector<int> rowCells(QVMosModelBoard* board, int row) {
    std::vector<int> cells;
    for (int c = 0; c < board->getColsCount(); ++c) cells.push_back(board->getCellCurrent(board->getCellIndex(row, c)));
    return cells;
}

// Every recorded node, in list order (the part that can be redone too).
std::vector<std::string> historyNodes(QVMosModelBoard* board) {
    return checkoff::historyNodes(board, 0, board->getHistory()->getLength());
}

std::vector<int> autoCells(QVMosModelBoard* board) {
    std::vector<int> cells(board->getAutoCells()->begin(), board->getAutoCells()->end());
    return cells;
}

// One row: its solution gives the clues; the row starts as `current` with
// the clue flags `flags` (line order), then one run of the row.
struct RowCase {
    const char* name;
    std::vector<int> solution;
    std::vector<int> current;
    std::vector<int> flags;  // empty: all off
    bool checkOff;
    bool markBlanks;
    std::vector<int> expectFlags;
    std::vector<int> expectCells;
    std::vector<std::string> expectHistory;
};

TEST_F(CheckoffTest, OneRow) {
    const RowCase cases[] = {
        {"one run complete, blanks around it", {0, 1, 1, 0, 0}, {-1, 1, 1, -1, -1}, {}, true, true, {1},
         {0, 1, 1, 0, 0},
         {"hint:0:0>1", "default:0:-1>0", "default:3:-1>0", "default:4:-1>0"}},
        {"range wider than the clue", {0, 1, 1, 0, 0}, {-1, 1, -1, -1, -1}, {}, true, true, {0},
         {-1, 1, -1, -1, -1}, {}},
        {"hand check-off taken back", {0, 1, 1, 0, 0}, {-1, -1, -1, -1, -1}, {1}, true, false, {0},
         {-1, -1, -1, -1, -1}, {"hint:0:1>0"}},
        {"touching runs of two colours", {1, 2}, {1, 2}, {}, true, true, {1, 1}, {1, 2},
         {"hint:1:0>1", "hint:0:0>1"}},
        {"two runs of one colour, gap blanked", {1, 0, 1}, {1, -1, 1}, {}, true, true, {1, 1}, {1, 0, 1},
         {"hint:1:0>1", "hint:0:0>1", "default:1:-1>0"}},
        {"line without clues untouched", {0, 0, 0}, {-1, -1, -1}, {}, true, true, {}, {-1, -1, -1}, {}},
        {"check-off off: flags kept, blanks written", {0, 1, 1, 0, 0}, {-1, 1, 1, -1, -1}, {0}, false, true, {0},
         {0, 1, 1, 0, 0}, {"default:0:-1>0", "default:3:-1>0", "default:4:-1>0"}},
        {"check-off off keeps a hand check-off", {0, 1, 1, 0, 0}, {-1, -1, -1, -1, -1}, {1}, false, true, {1},
         {-1, -1, -1, -1, -1}, {}},
        {"blanks off: no cell written", {0, 1, 1, 0, 0}, {-1, 1, 1, -1, -1}, {}, true, false, {1},
         {-1, 1, 1, -1, -1}, {"hint:0:0>1"}},
        {"player's blanks narrow the range", {0, 1, 1, 0, 0}, {0, -1, 1, 0, -1}, {}, true, true, {0},
         {0, -1, 1, 0, -1}, {}},
        {"player's blanks make the run certain", {0, 1, 1, 0, 0}, {0, 1, 1, 0, -1}, {}, true, true, {1},
         {0, 1, 1, 0, 0}, {"hint:0:0>1", "default:4:-1>0"}},
        {"clue order: 1 3 in a row of 6", {1, 0, 1, 1, 1, 0}, {-1, -1, 1, 1, 1, -1}, {}, true, true, {0, 1},
         {-1, 0, 1, 1, 1, 0}, {"hint:0:0>1", "default:1:-1>0", "default:5:-1>0"}},
        {"whole row painted", {2, 2, 1, 0, 1}, {2, 2, 1, -1, 1}, {}, true, true, {1, 1, 1}, {2, 2, 1, 0, 1},
         {"hint:2:0>1", "hint:1:0>1", "hint:0:0>1", "default:3:-1>0"}},
        {"a wrong colour completes nothing", {0, 1, 1, 0, 0}, {-1, 2, 2, -1, -1}, {}, true, true, {0},
         {-1, 2, 2, -1, -1}, {}},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A second row that is never solved keeps the history (a solved
        // board empties it).
        QVMosModelBoard* board = checkoff::makeBoard({c.solution, std::vector<int>(c.solution.size(), 1)},
                                                     {c.current, std::vector<int>(c.solution.size(), -1)}, 3);
        std::vector<int> indexes = rowClueIndexes(board, 0);
        for (size_t i = 0; i < c.flags.size(); ++i) board->setHintPositive(c.flags[i] != 0, indexes[i], false);

        board->updateRowHintsAndBlanks(0, c.checkOff, c.markBlanks, true);

        EXPECT_EQ(rowFlags(board, 0), c.expectFlags);
        EXPECT_EQ(rowCells(board, 0), c.expectCells);
        EXPECT_EQ(historyNodes(board), c.expectHistory);
        EXPECT_FALSE(board->getInAlgoUpdate());
        eng::AutoreleasePool::drain();
    }
}

TEST_F(CheckoffTest, FirstCaseBookkeepsTheBlanks) {
    QVMosModelBoard* board = checkoff::makeBoard({{0, 1, 1, 0, 0}}, {{-1, 1, 1, -1, -1}}, 2);
    board->updateRowHintsAndBlanks(0, true, true, false);
    EXPECT_EQ(rowCells(board, 0), (std::vector<int>{0, 1, 1, 0, 0}));
    EXPECT_EQ(autoCells(board), (std::vector<int>{0, 3, 4}));
    EXPECT_EQ(board->getHistory()->getLength(), 0);  // record false
    // The scratch range of the clue is its run.
    QVMosModelHintData* clue = board->hintData(board->hintIndex(0, -1));
    EXPECT_EQ(clue->getStart(), 1);
    EXPECT_EQ(clue->getEnd(), 3);
}

TEST_F(CheckoffTest, ColumnsReadTopToBottom) {
    // A 4 x 1 board: the column's clues are 1 (colour 2) above 2 (colour 1).
    QVMosModelBoard* board = checkoff::makeBoard({{2}, {0}, {1}, {1}}, {{2}, {-1}, {1}, {1}}, 3);
    board->updateColHintsAndBlanks(0, true, true, true);
    std::vector<int> flags;
    for (int index : colClueIndexes(board, 0)) flags.push_back(board->hintPositive(index));
    EXPECT_EQ(flags, (std::vector<int>{1, 1}));
    EXPECT_EQ(board->getCellCurrent(1), 0);
    // Lines outside the board are ignored.
    board->updateColHintsAndBlanks(1, true, true, true);
    board->updateColHintsAndBlanks(-1, true, true, true);
    board->updateRowHintsAndBlanks(4, true, true, true);
    board->updateRowHintsAndBlanks(-1, true, true, true);
}

TEST_F(CheckoffTest, AutomaticBlanksAreTakenBackWhenNoLongerImplied) {
    // Row 0 of 5: clue 2. The player paints cells 1 and 2: blanks go to 0, 3, 4.
    QVMosModelBoard* board = checkoff::makeBoard({{0, 1, 1, 0, 0}}, {{-1, -1, -1, -1, -1}}, 2);
    board->setCellCurrent(1, 1, true, nullptr);
    board->setCellCurrent(2, 1, true, nullptr);
    board->updateRowHintsAndBlanks(0, true, true, true);
    ASSERT_EQ(rowCells(board, 0), (std::vector<int>{0, 1, 1, 0, 0}));

    // The player takes back cell 1: the run is no longer certain, the blanks
    // of the earlier run go back to empty and leave autoCells.
    board->setCellCurrent(1, -1, true, nullptr);
    EXPECT_TRUE(board->getAlgoTouched()->empty());
    board->updateRowHintsAndBlanks(0, true, true, true);
    EXPECT_EQ(rowCells(board, 0), (std::vector<int>{-1, -1, 1, -1, -1}));
    EXPECT_TRUE(autoCells(board).empty());
    EXPECT_EQ(rowFlags(board, 0), (std::vector<int>{0}));

    // A blank the player placed is never taken back.
    board->setCellCurrent(4, 0, true, nullptr);
    board->updateRowHintsAndBlanks(0, true, true, true);
    EXPECT_EQ(board->getCellCurrent(4), 0);
}

TEST_F(CheckoffTest, ChainsKeepTheirOwnBlanksAndBlanksOffKeepsOldOnes) {
    // Row 0 has clues 2 2; the painted pair at 3-4 is the second clue only
    // when cell 6 is blank. Column 6 (clue 1 at the bottom, painted) blanks it.
    const Grid solution = {{1, 1, 0, 1, 1, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 1, 0}};
    const Grid current = {{-1, -1, -1, 1, 1, -1, -1, -1}, {-1, -1, -1, -1, -1, -1, 1, -1}};
    QVMosModelBoard* board = checkoff::makeBoard(solution, current, 2);
    board->updateColHintsAndBlanks(6, true, true, true);
    ASSERT_EQ(board->getCellCurrent(6), 0);
    ASSERT_EQ(autoCells(board), (std::vector<int>{6}));

    // In the same chain the row run counts that blank as fixed: the second
    // clue is certain, and the blank is kept.
    board->updateRowHintsAndBlanks(0, true, false, true);
    EXPECT_EQ(rowFlags(board, 0), (std::vector<int>{0, 1}));
    board->updateRowHintsAndBlanks(0, true, true, true);
    EXPECT_EQ(board->getCellCurrent(6), 0);
    EXPECT_EQ(rowFlags(board, 0), (std::vector<int>{0, 1}));

    // After the player's next change the blank must be implied again. With
    // blanks off it stays on the board, but the check-off reads it as empty.
    board->setCellCurrent(8, 0, true, nullptr);
    EXPECT_TRUE(board->getAlgoTouched()->empty());
    board->updateRowHintsAndBlanks(0, true, false, true);
    EXPECT_EQ(board->getCellCurrent(6), 0);
    EXPECT_EQ(rowFlags(board, 0), (std::vector<int>{0, 0}));

    // With blanks on, the row alone does not imply it: it goes back to empty.
    board->setCellCurrent(9, 0, true, nullptr);
    board->updateRowHintsAndBlanks(0, true, true, true);
    EXPECT_EQ(board->getCellCurrent(6), -1);
    // The pair is a whole clue either way, so its neighbours are blank.
    EXPECT_EQ(rowCells(board, 0), (std::vector<int>{-1, -1, 0, 1, 1, 0, -1, -1}));
    EXPECT_EQ(autoCells(board), (std::vector<int>{2, 5}));
}

TEST_F(CheckoffTest, AColourThatUndoBringsBackStaysThePlayers) {
    // Row 0 of 5: clue 2 painted at cells 1-2; the player has painted cell 3
    // with colour 2. Row 1 is never solved, so the history is kept.
    QVMosModelBoard* board =
        checkoff::makeBoard({{0, 1, 1, 0, 0}, {1, 1, 1, 1, 1}}, {{-1, 1, 1, 2, -1}, {-1, -1, -1, -1, -1}}, 3);
    // One gesture: the player erases cell 3, and the run that follows
    // blanks it with cells 0 and 4.
    board->startHistoryGroup();
    board->setCellCurrent(3, -1, true, nullptr);
    board->endHistoryGroup();
    board->openHistoryGroup();
    board->updateRowHintsAndBlanks(0, true, true, true);
    board->endHistoryGroup();
    ASSERT_EQ(rowCells(board, 0), (std::vector<int>{0, 1, 1, 0, 0}));

    // Undoing the gesture brings the colour back; the cell stays in autoCells.
    board->undo(false);
    ASSERT_EQ(rowCells(board, 0), (std::vector<int>{-1, 1, 1, 2, -1}));
    ASSERT_TRUE(board->getAutoCells()->containsValue(3));

    // The next run reads it as the player's colour, not as an old blank.
    board->setCellCurrent(0, 0, true, nullptr);
    board->updateRowHintsAndBlanks(0, true, true, true);
    EXPECT_EQ(rowCells(board, 0), (std::vector<int>{0, 1, 1, 2, -1}));
}

// Random short lines whose fixed cells agree with at least one arrangement
// (the solution's): every clue that one run checks off is painted in every
// arrangement, and every blank it writes is background in every one.
TEST_F(CheckoffTest, AgreesWithEveryArrangement) {
    std::mt19937 random(12345);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    int checked = 0;
    int blanked = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const int size = uniform(1, 12);
        const int colours = uniform(1, 3);
        const int fill = uniform(20, 80);
        const int reveal = uniform(10, 95);
        std::vector<int> solution(size);
        for (int& v : solution) v = uniform(1, 100) <= fill ? uniform(1, colours) : 0;
        std::vector<int> fixed(size);
        for (int k = 0; k < size; ++k) {
            const bool shown = uniform(1, 100) <= reveal;
            fixed[k] = !shown ? -1 : (solution[k] > 0 ? solution[k] : (uniform(0, 1) ? 0 : -1));
        }
        const bool asRow = uniform(0, 1) == 1;
        Grid solutionGrid, currentGrid;
        if (asRow) {
            solutionGrid = {solution};
            currentGrid = {fixed};
        } else {
            for (int k = 0; k < size; ++k) {
                solutionGrid.push_back({solution[k]});
                currentGrid.push_back({fixed[k]});
            }
        }
        QVMosModelBoard* board = checkoff::makeBoard(solutionGrid, currentGrid, colours + 1);
        std::vector<int> indexes = asRow ? rowClueIndexes(board, 0) : colClueIndexes(board, 0);
        // Some clues start checked off by hand.
        for (int index : indexes) board->setHintPositive(uniform(0, 3) == 0, index, false);

        if (asRow) {
            board->updateRowHintsAndBlanks(0, true, true, true);
        } else {
            board->updateColHintsAndBlanks(0, true, true, true);
        }

        const checkoff::Certainty certain = checkoff::enumerate(checkoff::cluesOfLine(solution), fixed);
        ASSERT_GE(certain.arrangements, 1);
        std::string where;
        for (int v : fixed) where += std::to_string(v) + " ";
        where += "| solution ";
        for (int v : solution) where += std::to_string(v) + " ";
        for (size_t i = 0; i < indexes.size(); ++i) {
            if (!board->hintPositive(indexes[i])) continue;
            ++checked;
            EXPECT_TRUE(certain.runPainted[i]) << "clue " << i << " checked off: " << where;
        }
        for (int k = 0; k < size; ++k) {
            const int index = asRow ? board->getCellIndex(0, k) : board->getCellIndex(k, 0);
            const int now = board->getCellCurrent(index);
            if (now == fixed[k]) continue;
            EXPECT_TRUE(fixed[k] == -1 && now == 0) << "cell " << k << " became " << now << ": " << where;
            ++blanked;
            EXPECT_TRUE(certain.background[k]) << "cell " << k << " blanked: " << where;
        }
        if (::testing::Test::HasFailure()) break;
        eng::AutoreleasePool::drain();
    }
    // The lines are varied enough to exercise both outcomes a lot.
    EXPECT_GT(checked, 1000);
    EXPECT_GT(blanked, 1000);
}

}  // namespace

namespace {

// The range step of one colour takes a line of any integers: values far from
// every colour, at both ends of the 32-bit range, narrow the ranges as any
// other colour does.
TEST_F(CheckoffTest, LayerStepTakesCellsOfAnyValue) {
    eng::RefPtr<QVMosModelBoard> board = checkoff::makeBoard({{1}}, {{-1}}, 2);
    auto bounds = [&](int low, int high) {
        eng::Array* clues = eng::Array::create();
        for (int length : {1, 2}) {
            auto* clue = QVMosModelHintData::create(length, 1, false, 0, -1);
            clue->setEnd(7);
            clues->addObject(clue);
        }
        eng::Array* line = eng::Array::create();
        for (int v : {low, -1, 1, 0, high, -1, 1}) line->addObject(eng::Integer::create(v));
        board->updateLayerHintsLocation(clues, line);
        std::vector<int> out;
        for (eng::Ref* clue : *clues) {
            out.push_back(static_cast<QVMosModelHintData*>(clue)->getStart());
            out.push_back(static_cast<QVMosModelHintData*>(clue)->getEnd());
        }
        return out;
    };
    const std::vector<int> plain = bounds(7, 7);
    EXPECT_NE(plain, std::vector<int>({0, 7, 0, 7}));  // the step narrows something
    EXPECT_EQ(bounds(INT32_MIN, INT32_MAX), plain);
    EXPECT_EQ(bounds(INT32_MAX, INT32_MIN), plain);
}

}  // namespace
