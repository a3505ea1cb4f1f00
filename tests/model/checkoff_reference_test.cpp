// The board's check-off and automatic blanks against the plain model in
// checkoff_reference.h: the same random lines through both, with identical
// clue flags, ranges, cells, bookkeeping sets and history nodes required.
// The lines include painted cells that contradict their clues, blanks of the
// player and of earlier runs (in and out of the present chain), colours that
// no clue of the line has, and every combination of the two switches.
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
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
using checkoff_ref::Clue;
using checkoff_ref::Line;
using checkoff_ref::LineState;

// The sanitizer build runs this code some thirty times slower; it checks
// memory and undefined behaviour on a share of the lines the plain build
// compares.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kScale = 1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kScale = 1;
#else
constexpr int kScale = 8;
#endif
#else
constexpr int kScale = 8;
#endif

struct CheckoffReferenceTest : ::testing::Test {
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

class Random {
public:
    explicit Random(unsigned seed) : engine_(seed) {}
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(engine_); }
    bool chance(int percent) { return uniform(1, 100) <= percent; }

private:
    std::mt19937 engine_;
};

std::string join(const std::vector<int>& values) {
    std::string text;
    for (int v : values) text += (text.empty() ? "" : " ") + std::to_string(v);
    return "(" + text + ")";
}
std::string join(const std::vector<char>& values) { return join(std::vector<int>(values.begin(), values.end())); }

// Whether some arrangement of the clues agrees with the fixed cells.
bool consistent(const std::vector<Clue>& clues, const Line& fixed) {
    const int size = static_cast<int>(fixed.size());
    const int count = static_cast<int>(clues.size());
    // memo[i][p]: 0 unknown, 1 yes, 2 no; clue i starts at p or later and
    // every cell before it from p on is background.
    std::vector<std::vector<char>> memo(count + 1, std::vector<char>(size + 2, 0));
    auto background = [&](int k) { return fixed[k] <= 0; };
    std::function<bool(int, int)> fits = [&](int i, int from) -> bool {
        char& known = memo[i][from];
        if (known) return known == 1;
        bool ok = false;
        if (i == count) {
            ok = true;
            for (int k = from; k < size; ++k) ok = ok && background(k);
        } else {
            const Clue& clue = clues[i];
            for (int p = from; p + clue.length <= size && !ok; ++p) {
                if (p > from && !background(p - 1)) break;
                bool run = true;
                for (int k = p; k < p + clue.length && run; ++k) run = fixed[k] == -1 || fixed[k] == clue.colour;
                if (!run) continue;
                int next = p + clue.length;
                if (i + 1 < count && clues[i + 1].colour == clue.colour) {
                    if (next >= size || !background(next)) continue;
                    next += 1;
                }
                ok = fits(i + 1, next);
            }
        }
        known = ok ? 1 : 2;
        return ok;
    };
    return fits(0, 0);
}

// One board of three lines: line 0 is the line under test, line 1 a helper
// whose crossing lines touch cells of line 0 (and blank them when the helper
// cell is a painted run of its own), line 2 a line whose first cell has
// colour 1 and is never painted, so that the board is never solved (a solved
// board would empty the history). Lines are rows, or columns of the transposed board.
class LineBoard {
public:
    LineBoard(bool asRow, const std::vector<int>& solution, const std::vector<int>& helper,
              const std::vector<int>& current, const std::vector<int>& helperCurrent, int colours)
        : asRow_(asRow), size_(static_cast<int>(solution.size())) {
        std::vector<int> guard(solution.size(), 0);
        guard[0] = 1;
        const std::vector<int> none(solution.size(), -1);
        Grid sol = {solution, helper, guard};
        Grid cur = {current, helperCurrent, none};
        if (!asRow) {
            sol = transpose(sol);
            cur = transpose(cur);
        }
        board_ = checkoff::makeBoard(sol, cur, colours);
        lineClues_ = clueIndexes(0);
    }

    QVMosModelBoard* board() const { return board_; }
    int size() const { return size_; }
    int cell(int line, int k) const {
        return asRow_ ? board_->getCellIndex(line, k) : board_->getCellIndex(k, line);
    }
    // Clue indexes of a line in line order.
    std::vector<int> clueIndexes(int line) const {
        std::vector<int> indexes;
        if (asRow_) {
            for (int k = board_->getRowHintsCount(line); k >= 1; --k) indexes.push_back(board_->hintIndex(line, -k));
        } else {
            for (int k = board_->getColHintsCount(line); k >= 1; --k) indexes.push_back(board_->hintIndex(-k, line));
        }
        return indexes;
    }
    void update(int line, bool checkOff, bool markBlanks, bool record) const {
        if (asRow_) {
            board_->updateRowHintsAndBlanks(line, checkOff, markBlanks, record);
        } else {
            board_->updateColHintsAndBlanks(line, checkOff, markBlanks, record);
        }
    }
    // The crossing line through cell k of the lines.
    void updateCrossing(int k, bool checkOff, bool markBlanks, bool record) const {
        if (asRow_) {
            board_->updateColHintsAndBlanks(k, checkOff, markBlanks, record);
        } else {
            board_->updateRowHintsAndBlanks(k, checkOff, markBlanks, record);
        }
    }

    LineState state(int line) const {
        LineState s;
        s.cells.reserve(size_);
        s.autoCell.reserve(size_);
        s.touched.reserve(size_);
        for (int k = 0; k < size_; ++k) {
            const int index = cell(line, k);
            s.cells.push_back(board_->getCellCurrent(index));
            s.autoCell.push_back(board_->getAutoCells()->containsValue(index));
            s.touched.push_back(board_->getAlgoTouched()->containsValue(index));
        }
        for (int index : line == 0 ? lineClues_ : clueIndexes(line)) s.positive.push_back(board_->hintPositive(index));
        return s;
    }

private:
    static Grid transpose(const Grid& grid) {
        Grid out(grid[0].size(), std::vector<int>(grid.size()));
        for (size_t r = 0; r < grid.size(); ++r) {
            for (size_t c = 0; c < grid[r].size(); ++c) out[c][r] = grid[r][c];
        }
        return out;
    }

    bool asRow_;
    int size_;
    eng::RefPtr<QVMosModelBoard> board_;  // kept across pool drains
    std::vector<int> lineClues_;          // clueIndexes(0)
};

// Everything outside the line under test, to check that a call leaves it
// alone. `inLine` flags the line's cells and `lineClue` its clues.
struct Rest {
    std::vector<int> autoCells;
    std::vector<int> touched;
    std::vector<int> flags;
    std::vector<int> cells;

    static Rest of(QVMosModelBoard* board, const std::vector<char>& inLine, const std::vector<char>& lineClue) {
        Rest rest;
        rest.cells.reserve(inLine.size());
        for (int index : *board->getAutoCells()) {
            if (!inLine[index]) rest.autoCells.push_back(index);
        }
        for (int index : *board->getAlgoTouched()) {
            if (!inLine[index]) rest.touched.push_back(index);
        }
        for (int i = 0; i < board->getHintsCount(); ++i) {
            if (!lineClue[i]) rest.flags.push_back(board->hintPositive(i));
        }
        for (int i = 0; i < board->getCellsCount(); ++i) {
            if (!inLine[i]) rest.cells.push_back(board->getCellCurrent(i));
        }
        return rest;
    }
    bool operator==(const Rest& other) const {
        return autoCells == other.autoCells && touched == other.touched && flags == other.flags &&
               cells == other.cells;
    }
};

// A cell value the player may paint: mostly empty, blank or a clue colour,
// sometimes a palette colour that no clue has.
int paintValue(Random& random, int colours) {
    const int roll = random.uniform(1, 100);
    if (roll <= 35) return -1;
    if (roll <= 55) return 0;
    if (roll <= 95) return random.uniform(1, colours);
    return colours + 1;
}

struct Tally {
    int cases = 0;
    int inconsistent = 0;
    int withOldAutoBlank = 0;     // a cell in autoCells and not in algoTouched
    int withChainAutoBlank = 0;   // a cell in both
    int withBoth = 0;
    int checkOffOff = 0;
    int markBlanksOff = 0;
    int severalColours = 0;
    int flagsChanged = 0;
    int blanksWritten = 0;
    int blanksTakenBack = 0;
    int checkedOff = 0;
    int autoColour = 0;  // a colour restored by undo on a cell of autoCells
    int enumerated = 0;  // lines checked against every arrangement
};

TEST_F(CheckoffReferenceTest, BoardMatchesThePlainModel) {
    Random random(20240611);
    Tally tally;
    bool failed = false;
    for (int boardNo = 0; boardNo < 100 * kScale && !failed; ++boardNo) {
        const int size = random.chance(70) ? random.uniform(1, 10) : random.uniform(11, 20);
        const int colours = random.chance(35) ? 1 : random.uniform(2, 3);
        const int fill = random.uniform(15, 85);
        const bool asRow = random.chance(50);
        std::vector<int> solution(size), helper(size), current(size), helperCurrent(size);
        for (int& v : solution) v = random.chance(fill) ? random.uniform(1, colours) : 0;
        for (int& v : helper) v = random.chance(50) ? 1 : 0;
        // The line starts agreeing with its solution, with a few cells
        // painted at random, or painted at random throughout.
        const int reveal = random.uniform(30, 100);
        auto agreeingValue = [&](int k) {
            return !random.chance(reveal) ? -1 : (solution[k] > 0 ? solution[k] : (random.chance(50) ? 0 : -1));
        };
        const int mode = random.uniform(1, 100);
        for (int k = 0; k < size; ++k) {
            current[k] = mode <= 80 ? agreeingValue(k) : paintValue(random, colours);
            helperCurrent[k] = random.chance(80) ? helper[k] : random.uniform(-1, 1);
        }
        if (mode > 50 && mode <= 80) {
            for (int c = random.uniform(1, 3); c > 0; --c) {
                const int k = random.uniform(0, size - 1);
                current[k] = paintValue(random, colours);
            }
        }
        // Palette: background, the clue colours and one colour no clue has.
        LineBoard lines(asRow, solution, helper, current, helperCurrent, colours + 2);
        QVMosModelBoard* board = lines.board();
        const std::vector<int> clueIndexes = lines.clueIndexes(0);
        std::vector<char> lineCells(board->getCellsCount(), 0), lineClues(board->getHintsCount(), 0);
        for (int k = 0; k < size; ++k) lineCells[lines.cell(0, k)] = 1;
        for (int index : clueIndexes) lineClues[index] = 1;

        // Runs on a few crossing lines, as a chain; with `blanking`, lines
        // that can blank their cell of the line (a background cell next to a
        // painted helper run) are preferred.
        std::vector<int> blankable;
        for (int k = 0; k < size; ++k) {
            if (solution[k] == 0 && helper[k] == 1) blankable.push_back(k);
        }
        auto crossingRuns = [&](bool blanking) {
            for (int n = random.uniform(1, 3); n > 0; --n) {
                const bool pick = blanking && !blankable.empty() && random.chance(80);
                const int k = pick ? blankable[random.uniform(0, static_cast<int>(blankable.size()) - 1)]
                                   : random.uniform(0, size - 1);
                const bool checkOff = random.chance(50);
                lines.updateCrossing(k, checkOff, blanking || random.chance(85), false);
            }
        };
        auto playerChanges = [&](bool record) {
            for (int n = random.uniform(1, std::max(1, size / 2)); n > 0; --n) {
                // Mostly towards the solution, sometimes anything.
                const int k = random.uniform(0, size - 1);
                const int value = random.chance(65) ? agreeingValue(k) : paintValue(random, colours);
                board->setCellCurrent(lines.cell(0, k), value, record, nullptr);
            }
        };

        for (int round = 0; round < 10 && !failed; ++round) {
            // Earlier runs on the line itself and on crossing lines, with
            // player changes in between (which end a chain) and undo or redo
            // of whole gestures (which keep the bookkeeping as it is).
            for (int step = random.uniform(1, 2); step > 0; --step) {
                const int what = random.uniform(1, 100);
                if (what <= 10) {
                    const bool checkOff = random.chance(70);
                    lines.update(0, checkOff, random.chance(85), false);
                } else if (what <= 25) {
                    crossingRuns(false);
                } else if (what <= 75) {
                    playerChanges(false);
                } else if (what <= 90) {
                    // A player change on the helper line ends the chain
                    // without touching the line; crossing runs start a new
                    // one, so the line holds blanks of both kinds.
                    const int k = random.uniform(0, size - 1);
                    board->setCellCurrent(lines.cell(1, k), random.uniform(-1, 1), false, nullptr);
                    crossingRuns(true);
                } else {
                    // A recorded gesture with the runs that follow it, then
                    // perhaps undone and redone.
                    board->startHistoryGroup();
                    playerChanges(true);
                    // Erasing a painted cell lets the run blank it; undoing
                    // the gesture then brings the colour back on a cell of
                    // autoCells.
                    const int k = random.uniform(0, size - 1);
                    const int index = lines.cell(0, k);
                    if (board->getCellCurrent(index) > 0) board->setCellCurrent(index, -1, true, nullptr);
                    board->endHistoryGroup();
                    board->openHistoryGroup();
                    lines.update(0, random.chance(70), true, true);
                    board->endHistoryGroup();
                    if (random.chance(70)) board->undo(false);
                    if (random.chance(30)) board->redo();
                }
            }
            // Some clues checked off or un-checked by hand.
            for (int index : clueIndexes) {
                if (random.chance(25)) board->setHintPositive(random.chance(50), index, false);
            }

            const bool checkOff = random.chance(70);
            const bool markBlanks = random.chance(80);
            const bool record = random.chance(60);

            const LineState before = lines.state(0);
            std::vector<Clue> clues;
            for (int index : clueIndexes) {
                Clue clue;
                clue.length = board->hintValue(index);
                clue.colour = board->hintColor(index);
                clues.push_back(clue);
            }
            const checkoff_ref::Outcome expected =
                checkoff_ref::updateHints(clues, before, checkOff, markBlanks, record);
            const Rest restBefore = Rest::of(board, lineCells, lineClues);
            const int historyBefore = board->getHistory()->getPosition();
            const int lengthBefore = board->getHistory()->getLength();

            lines.update(0, checkOff, markBlanks, record);

            const LineState after = lines.state(0);
            std::vector<std::string> expectedNodes;
            for (const Change& change : expected.history) {
                if (change.kind == Change::kHint) {
                    expectedNodes.push_back("hint:" + std::to_string(clueIndexes[change.at]) + ":" +
                                            std::to_string(change.from) + ">" + std::to_string(change.to));
                } else {
                    expectedNodes.push_back("default:" + std::to_string(lines.cell(0, change.at)) + ":" +
                                            std::to_string(change.from) + ">" + std::to_string(change.to));
                }
            }
            std::vector<int> starts, ends, expectedStarts, expectedEnds;
            for (size_t i = 0; i < clueIndexes.size(); ++i) {
                const QVMosModelHintData* clue = board->hintData(clueIndexes[i]);
                starts.push_back(clue->getStart());
                ends.push_back(clue->getEnd());
                expectedStarts.push_back(expected.clues[i].start);
                expectedEnds.push_back(expected.clues[i].end);
            }

            auto where = [&] {
                std::ostringstream text;
                text << (asRow ? "row" : "column") << " solution " << join(solution) << " cells " << join(before.cells)
                     << " auto " << join(before.autoCell) << " touched " << join(before.touched) << " flags "
                     << join(before.positive) << " checkOff " << checkOff << " markBlanks " << markBlanks << " record "
                     << record;
                return text.str();
            };
            EXPECT_EQ(after.positive, expected.after.positive) << where();
            EXPECT_EQ(after.cells, expected.after.cells) << where();
            EXPECT_EQ(after.autoCell, expected.after.autoCell) << where();
            EXPECT_EQ(after.touched, expected.after.touched) << where();
            EXPECT_EQ(starts, expectedStarts) << where();
            EXPECT_EQ(ends, expectedEnds) << where();
            EXPECT_EQ(nodesSince(board, historyBefore), expectedNodes) << where();
            // A call that records nothing keeps what can be redone.
            if (expectedNodes.empty()) {
                EXPECT_EQ(board->getHistory()->getLength(), lengthBefore) << where();
            }
            EXPECT_TRUE(Rest::of(board, lineCells, lineClues) == restBefore) << where();
            EXPECT_FALSE(board->getInAlgoUpdate());
            failed = ::testing::Test::HasFailure();

            // What the cases covered.
            Line working(size);
            bool oldAuto = false, chainAuto = false;
            for (int k = 0; k < size; ++k) {
                tally.autoColour += before.autoCell[k] && before.cells[k] > 0;
                const bool old = before.autoCell[k] && !before.touched[k] && before.cells[k] == 0;
                oldAuto = oldAuto || old;
                chainAuto = chainAuto || (before.autoCell[k] && before.touched[k] && before.cells[k] == 0);
                working[k] = old ? -1 : before.cells[k];
                if (after.cells[k] == 0 && before.cells[k] != 0) ++tally.blanksWritten;
                if (after.cells[k] == -1 && before.cells[k] == 0) ++tally.blanksTakenBack;
            }
            std::set<int> clueColours;
            for (const Clue& clue : clues) clueColours.insert(clue.colour);
            ++tally.cases;
            const bool agrees = consistent(clues, working);
            tally.inconsistent += !agrees;
            // On a line that some arrangement agrees with, what the call
            // decides holds in every arrangement: a checked-off clue is
            // painted, a new blank is background.
            if (agrees && size <= 12) {
                std::vector<checkoff::Clue> runs;
                for (const Clue& clue : clues) runs.push_back({clue.length, clue.colour});
                const checkoff::Certainty certain = checkoff::enumerate(runs, working);
                for (size_t i = 0; i < clues.size(); ++i) {
                    EXPECT_TRUE(!expected.clues[i].complete || certain.runPainted[i])
                        << "clue " << i << ": " << where();
                }
                for (int k = 0; k < size; ++k) {
                    const bool blanked = markBlanks && working[k] == -1 && after.cells[k] == 0;
                    EXPECT_TRUE(!blanked || certain.background[k]) << "cell " << k << ": " << where();
                }
                ++tally.enumerated;
            }
            tally.withOldAutoBlank += oldAuto;
            tally.withChainAutoBlank += chainAuto;
            tally.withBoth += oldAuto && chainAuto;
            tally.checkOffOff += !checkOff;
            tally.markBlanksOff += !markBlanks;
            tally.severalColours += clueColours.size() > 1;
            tally.flagsChanged += after.positive != before.positive;
            for (int flag : after.positive) tally.checkedOff += flag;
            eng::AutoreleasePool::drain();
        }
    }
    // The random cases reach every kind of line often.
    EXPECT_EQ(tally.cases, 1000 * kScale);
    EXPECT_GT(tally.inconsistent, tally.cases * 3 / 10);
    EXPECT_GT(tally.withOldAutoBlank, tally.cases * 18 / 100);
    EXPECT_GT(tally.withChainAutoBlank, tally.cases * 11 / 100);
    EXPECT_GT(tally.withBoth, tally.cases * 12 / 1000);
    EXPECT_GT(tally.checkOffOff, tally.cases * 19 / 100);
    EXPECT_GT(tally.markBlanksOff, tally.cases * 13 / 100);
    EXPECT_GT(tally.severalColours, tally.cases * 28 / 100);
    EXPECT_GT(tally.flagsChanged, tally.cases * 2 / 10);
    EXPECT_GT(tally.blanksWritten, tally.cases * 17 / 100);
    EXPECT_GT(tally.blanksTakenBack, tally.cases * 55 / 1000);
    EXPECT_GT(tally.checkedOff, tally.cases * 8 / 10);
    EXPECT_GT(tally.autoColour, tally.cases * 3 / 1000);
    EXPECT_GT(tally.enumerated, tally.cases * 35 / 100);
}

// The two range-narrowing operations on their own, from any ranges inside
// the line (also ranges too short for their clue): the same bounds and the
// same result, including the passes that give up half-way.
TEST_F(CheckoffReferenceTest, RangeStepsMatchThePlainModel) {
    Random random(777);
    eng::RefPtr<QVMosModelBoard> board = checkoff::makeBoard({{1}}, {{-1}}, 2);
    bool failed = false;
    int gaveUp = 0;
    int moved = 0;
    for (int trial = 0; trial < 2500 * kScale && !failed; ++trial) {
        const int size = random.uniform(1, 16);
        const int colours = random.uniform(1, 3);
        const bool layer = random.chance(60);
        const int layerColour = random.uniform(1, colours);
        const int count = random.uniform(1, 4);
        Line line(size);
        for (int& v : line) v = paintValue(random, colours);

        std::vector<Clue> clues(count);
        eng::Array* clueArray = eng::Array::create();
        for (Clue& clue : clues) {
            clue.length = random.uniform(1, std::max(1, size / 2));
            clue.colour = layer ? layerColour : random.uniform(1, colours);
            clue.start = random.uniform(0, size);
            clue.end = random.chance(80) ? random.uniform(clue.start, size) : random.uniform(0, size);
            clueArray->addObject(QVMosModelHintData::create(clue.length, clue.colour, false, 0, -1));
            auto* data = static_cast<QVMosModelHintData*>(clueArray->lastObject());
            data->setStart(clue.start);
            data->setEnd(clue.end);
        }
        eng::Array* lineArray = eng::Array::create();
        for (int v : line) lineArray->addObject(eng::Integer::create(v));

        std::vector<Clue*> pointers;
        for (Clue& clue : clues) pointers.push_back(&clue);
        const std::vector<Clue> before = clues;
        const bool expected = layer ? checkoff_ref::updateLayerHintsLocation(pointers, line)
                                    : checkoff_ref::updateAllHintsLocation(pointers, line);
        const bool actual = layer ? board->updateLayerHintsLocation(clueArray, lineArray)
                                  : board->updateAllHintsLocation(clueArray, lineArray);

        auto where = [&] {
            std::ostringstream text;
            text << (layer ? "layer" : "all") << " line " << join(line) << " clues";
            for (const Clue& clue : before) {
                text << " " << clue.length << "/" << clue.colour << "@" << clue.start << "-" << clue.end;
            }
            return text.str();
        };
        EXPECT_EQ(actual, expected) << where();
        bool anyMoved = false;
        for (int i = 0; i < count; ++i) {
            const auto* data = static_cast<QVMosModelHintData*>(clueArray->objectAtIndex(i));
            EXPECT_EQ(data->getStart(), clues[i].start) << "clue " << i << ": " << where();
            EXPECT_EQ(data->getEnd(), clues[i].end) << "clue " << i << ": " << where();
            anyMoved = anyMoved || data->getStart() != before[i].start || data->getEnd() != before[i].end;
        }
        moved += anyMoved;
        gaveUp += layer && !expected && anyMoved;
        failed = ::testing::Test::HasFailure();
        if (trial % 256 == 0) eng::AutoreleasePool::drain();
    }
    EXPECT_GT(moved, 600 * kScale);
    EXPECT_GT(gaveUp, 100 * kScale);
}

}  // namespace
