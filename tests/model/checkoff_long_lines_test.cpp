// The board's check-off and automatic blanks against the plain model in
// checkoff_reference.h on long lines: whole boards of 100 to 200 cells a
// side with up to 10 colours (some 70 clues a line), about half the cells
// shown, rechecked row by row and then column by column as a preference
// switch does. Every line's clue flags, ranges, cells, bookkeeping sets and
// history nodes must equal the plain model's. Between rechecks the player
// paints a few cells (ending the chain of runs, so that the blanks of the
// last recheck become blanks of an earlier run), some of them against the
// solution.
#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "mosaro/model/QVMosModelHintData.h"
#include "tests/model/checkoff_reference.h"
#include "tests/model/checkoff_support.h"

namespace {

using checkoff::Grid;
using checkoff::nodesSince;
using checkoff_ref::Change;
using checkoff_ref::LineState;

// The sanitizer build runs this code some thirty times slower: it runs the
// first board only.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllBoards = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAllBoards = false;
#else
constexpr bool kAllBoards = true;
#endif
#else
constexpr bool kAllBoards = true;
#endif

struct CheckoffLongLinesTest : ::testing::Test {
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

struct BoardCase {
    int size;
    int colours;     // clue colours; the palette adds the background and one colour no clue has
    int wrongPaint;  // percent of the cells painted at random instead of from the solution
    unsigned seed;
};

// One line of the board: its cells and clues in line order.
struct BoardLine {
    bool isRow;
    int at;
    std::vector<int> cells;
    std::vector<int> clues;
};

std::vector<BoardLine> linesOf(QVMosModelBoard* board) {
    std::vector<BoardLine> lines;
    for (int r = 0; r < board->getRowsCount(); ++r) {
        BoardLine line{true, r, {}, {}};
        for (int c = 0; c < board->getColsCount(); ++c) line.cells.push_back(board->getCellIndex(r, c));
        for (int k = board->getRowHintsCount(r); k >= 1; --k) line.clues.push_back(board->hintIndex(r, -k));
        lines.push_back(line);
    }
    for (int c = 0; c < board->getColsCount(); ++c) {
        BoardLine line{false, c, {}, {}};
        for (int r = 0; r < board->getRowsCount(); ++r) line.cells.push_back(board->getCellIndex(r, c));
        for (int k = board->getColHintsCount(c); k >= 1; --k) line.clues.push_back(board->hintIndex(-k, c));
        lines.push_back(line);
    }
    return lines;
}

LineState stateOf(QVMosModelBoard* board, const BoardLine& line) {
    LineState s;
    for (int index : line.cells) {
        s.cells.push_back(board->getCellCurrent(index));
        s.autoCell.push_back(board->getAutoCells()->containsValue(index));
        s.touched.push_back(board->getAlgoTouched()->containsValue(index));
    }
    for (int index : line.clues) s.positive.push_back(board->hintPositive(index));
    return s;
}

struct Tally {
    int lines = 0;
    int checkedOff = 0;
    int blanksWritten = 0;
    int blanksTakenBack = 0;
    int longestClues = 0;
};

// Runs one line on the board and on the plain model; false on a difference.
bool checkLine(QVMosModelBoard* board, const BoardLine& line, bool record, Tally& tally) {
    const LineState before = stateOf(board, line);
    std::vector<checkoff_ref::Clue> clues;
    for (int index : line.clues) {
        checkoff_ref::Clue clue;
        clue.length = board->hintValue(index);
        clue.colour = board->hintColor(index);
        clues.push_back(clue);
    }
    const checkoff_ref::Outcome expected = checkoff_ref::updateHints(clues, before, true, true, record);
    const int historyBefore = board->getHistory()->getPosition();

    if (line.isRow) {
        board->updateRowHintsAndBlanks(line.at, true, true, record);
    } else {
        board->updateColHintsAndBlanks(line.at, true, true, record);
    }

    const LineState after = stateOf(board, line);
    std::vector<std::string> expectedNodes;
    for (const Change& change : expected.history) {
        const int index = change.kind == Change::kHint ? line.clues[change.at] : line.cells[change.at];
        expectedNodes.push_back((change.kind == Change::kHint ? "hint:" : "default:") + std::to_string(index) + ":" +
                                std::to_string(change.from) + ">" + std::to_string(change.to));
    }
    std::vector<int> starts, ends, expectedStarts, expectedEnds;
    for (size_t i = 0; i < line.clues.size(); ++i) {
        const QVMosModelHintData* clue = board->hintData(line.clues[i]);
        starts.push_back(clue->getStart());
        ends.push_back(clue->getEnd());
        expectedStarts.push_back(expected.clues[i].start);
        expectedEnds.push_back(expected.clues[i].end);
    }
    const std::string where = std::string(line.isRow ? "row " : "column ") + std::to_string(line.at);
    EXPECT_EQ(after.positive, expected.after.positive) << where;
    EXPECT_EQ(after.cells, expected.after.cells) << where;
    EXPECT_EQ(after.autoCell, expected.after.autoCell) << where;
    EXPECT_EQ(after.touched, expected.after.touched) << where;
    EXPECT_EQ(starts, expectedStarts) << where;
    EXPECT_EQ(ends, expectedEnds) << where;
    EXPECT_EQ(nodesSince(board, historyBefore), expectedNodes) << where;

    ++tally.lines;
    for (int flag : after.positive) tally.checkedOff += flag;
    for (size_t k = 0; k < line.cells.size(); ++k) {
        tally.blanksWritten += after.cells[k] == 0 && before.cells[k] != 0;
        tally.blanksTakenBack += after.cells[k] == -1 && before.cells[k] == 0;
    }
    tally.longestClues = std::max(tally.longestClues, static_cast<int>(line.clues.size()));
    return !::testing::Test::HasFailure();
}

TEST_F(CheckoffLongLinesTest, WholeBoardRechecksMatchThePlainModel) {
    const std::vector<BoardCase> cases = {
        {200, 9, 0, 11},   // as the benchmark's largest board
        {120, 9, 3, 12},   // with cells that contradict the clues
        {160, 1, 0, 13},   // one clue colour: many runs separated by a single blank
        {100, 4, 8, 14},
    };
    Tally tally;
    for (const BoardCase& bc : cases) {
        if (!kAllBoards && &bc != &cases.front()) break;
        std::mt19937 random(bc.seed);
        auto percent = [&] { return std::uniform_int_distribution<int>(1, 100)(random); };
        auto colour = [&] { return std::uniform_int_distribution<int>(1, bc.colours)(random); };
        Grid solution(bc.size, std::vector<int>(bc.size, 0));
        Grid current(bc.size, std::vector<int>(bc.size, -1));
        for (int r = 0; r < bc.size; ++r) {
            // Runs of a few cells, so that lines look like pictures, not noise.
            for (int c = 0; c < bc.size;) {
                const int value = percent() <= 55 ? colour() : 0;
                for (int n = 1 + percent() % 4; n > 0 && c < bc.size; --n, ++c) solution[r][c] = value;
            }
            for (int c = 0; c < bc.size; ++c) {
                if (percent() <= bc.wrongPaint) {
                    current[r][c] = std::uniform_int_distribution<int>(-1, bc.colours + 1)(random);
                } else if (percent() <= 50) {
                    current[r][c] = solution[r][c];
                }
            }
        }
        // The top-left cell is never shown and has a colour, so that the
        // board is never solved (a solved board empties the history).
        solution[0][0] = 1;
        current[0][0] = -1;
        eng::RefPtr<QVMosModelBoard> board = checkoff::makeBoard(solution, current, bc.colours + 2);
        const std::vector<BoardLine> lines = linesOf(board);

        for (int pass = 0; pass < 3; ++pass) {
            const bool record = pass != 1;
            for (const BoardLine& line : lines) {
                ASSERT_TRUE(checkLine(board, line, record, tally)) << "board " << bc.size << "/" << bc.colours;
            }
            eng::AutoreleasePool::drain();
            // The player paints some cells: the chain ends, and the next
            // recheck must take back the blanks that are no longer implied.
            for (int n = bc.size; n > 0; --n) {
                const int r = std::uniform_int_distribution<int>(0, bc.size - 1)(random);
                const int c = std::uniform_int_distribution<int>(0, bc.size - 1)(random);
                if (r == 0 && c == 0) continue;
                const int value =
                    percent() <= 60 ? solution[r][c] : std::uniform_int_distribution<int>(-1, bc.colours)(random);
                board->setCellCurrent(board->getCellIndex(r, c), value, false, nullptr);
            }
        }
    }
    // The boards reach long lines with many clues, and the runs decide
    // something on them.
    EXPECT_GE(tally.longestClues, 60);
    EXPECT_GT(tally.checkedOff, tally.lines);
    EXPECT_GT(tally.blanksWritten, tally.lines);
    EXPECT_GT(tally.blanksTakenBack, 0);
}

}  // namespace
