// The whole-puzzle solver: its verdicts on puzzles whose answer is known, and
// against brute force (every combination of row arrangements checked against
// the columns) on many small random puzzles.
#include <gtest/gtest.h>

#include <random>

#include "mosaro/solver/PuzzleSolver.h"

namespace {

using namespace mosaro_solver;

// Flattens the picture row by row, so the cell in column x of row y lands at y * width + x; {"10",
// "01"} becomes {1, 0, 0, 1}. One character is one cell, which limits colours to the digits 0 to
// 9. The width is not kept, so callers pass it on from the picture.
std::vector<int> gridOf(const std::vector<std::string>& rows) {
    std::vector<int> g;
    for (const std::string& r : rows)
        for (char c : r) g.push_back(c - '0');
    return g;
}

// Derives the clues again from the grid and compares them with the puzzle's, so it accepts any
// solution and not just the picture a puzzle was made from. A row is read from y * width in steps
// of one. A column starts at cell x and steps by the width: in a grid 3 wide, column 1 reads cells
// 1, 4, 7.
bool satisfies(const Puzzle& p, const std::vector<int>& g) {
    for (int y = 0; y < p.height; ++y)
        if (!(cluesOf(&g[size_t(y) * p.width], p.width) == p.rows[size_t(y)])) return false;
    for (int x = 0; x < p.width; ++x)
        if (!(cluesOf(&g[size_t(x)], p.height, p.width) == p.columns[size_t(x)])) return false;
    return true;
}

TEST(PuzzleSolver, VerdictsOnKnownPuzzles) {
    struct Case {
        const char* what;
        std::vector<std::string> picture;
        int colors;
        Verdict verdict;
    };
    const std::vector<Case> cases = {
        {"heart, line logic alone", {"01010", "11111", "11111", "01110", "00100"}, 2, Verdict::LineSolvable},
        {"touching runs of two colours", {"1221", "1221", "0330", "2112"}, 4, Verdict::LineSolvable},
        {"unique, but only by guessing", {"20200", "01121", "10020", "12200", "00002"}, 3, Verdict::UniqueWithGuessing},
        {"two diagonals fit the clues", {"10", "01"}, 2, Verdict::MultipleSolutions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<int> picture = gridOf(c.picture);
        // The clues come from the picture itself, so each of these puzzles has at least one
        // solution; a puzzle with none needs clues written by hand, as in the next test.
        const Puzzle p = puzzleOfGrid(picture, int(c.picture[0].size()), int(c.picture.size()), c.colors);
        ASSERT_EQ("", checkPuzzle(p));
        const SolveResult r = solvePuzzle(p);
        // The std::string on one side makes this a comparison of text, and a failure then prints
        // the names of the verdicts.
        EXPECT_EQ(verdictName(c.verdict), std::string(verdictName(r.verdict)));
        // Two different solutions already prove that the answer is not unique. Which two are found
        // is left open, so they are checked against the clues and not against the picture.
        if (c.verdict == Verdict::MultipleSolutions) {
            ASSERT_EQ(2u, r.solutions.size());
            EXPECT_NE(r.solutions[0], r.solutions[1]);
            EXPECT_TRUE(satisfies(p, r.solutions[0]) && satisfies(p, r.solutions[1]));
        } else {
            ASSERT_EQ(1u, r.solutions.size());
            EXPECT_EQ(picture, r.solutions[0]);
        }
        if (c.verdict == Verdict::LineSolvable) {
            EXPECT_GT(r.stats.passes, 0);
            EXPECT_EQ(0, r.stats.probes);
            // The passes must share out the cells exactly: for the 5 x 5 heart the counts add up
            // to 25, so a cell counted twice or missed would show.
            int fixed = 0;
            for (int n : r.stats.cellsFixedPerPass) fixed += n;
            EXPECT_EQ(int(picture.size()), fixed) << "every cell is fixed in some pass";
            EXPECT_EQ(0, r.stats.nodes);
        } else {
            EXPECT_GT(r.stats.probes, 0);
            EXPECT_GE(r.stats.nodes, 1);
        }
        // The small allowance absorbs rounding when the three parts are added.
        EXPECT_LE(r.stats.lineLogicSeconds + r.stats.probeSeconds + r.stats.searchSeconds, r.stats.seconds + 1e-9);
        EXPECT_GE(r.stats.lineSolves, p.width + p.height);
    }
}

TEST(PuzzleSolver, ContradictoryCluesHaveNoSolution) {
    // Row 0 is full, yet column 1 is empty; the counts still agree.
    Puzzle p;
    p.width = p.height = 2;
    p.rows = {{{2, 1}}, {}};
    p.columns = {{{2, 1}}, {}};
    ASSERT_EQ("", checkPuzzle(p));
    const SolveResult r = solvePuzzle(p);
    EXPECT_EQ(Verdict::NoSolution, r.verdict);
    EXPECT_TRUE(r.solutions.empty());
}

TEST(PuzzleSolver, LimitsEndTheSearchUndecided) {
    // Every permutation matrix fits: far more than one node is needed.
    Puzzle p;
    p.width = p.height = 10;
    p.rows.assign(10, {{1, 1}});
    p.columns.assign(10, {{1, 1}});
    SolveLimits limits;
    limits.maxNodes = 1;
    const SolveResult r = solvePuzzle(p, limits);
    EXPECT_EQ(Verdict::Undecided, r.verdict);
    EXPECT_EQ(1, r.stats.probes);
    // With the default limits the same puzzle is decided, so the verdict above is due to the node
    // limit and not to the clues.
    EXPECT_EQ(Verdict::MultipleSolutions, solvePuzzle(p).verdict);

    // The time limit also stops line logic itself.
    limits = SolveLimits();
    // The limits were reset first, so only the time limit differs from the defaults here. Zero
    // line solves means that the clock is consulted before the first line.
    limits.maxSeconds = 0;
    const SolveResult late = solvePuzzle(p, limits);
    EXPECT_EQ(Verdict::Undecided, late.verdict);
    EXPECT_EQ(0, late.stats.lineSolves);
}

// Each case spoils a fresh copy of a valid 2 x 1 puzzle. The palette size is left at its default,
// which has to admit colour 1 and refuse colour 2. Some changes break a second rule as well: two
// row clues of 1 need 1 + 1 + 1 = 3 cells in a line of 2, but also paint more cells than the
// columns do. The expected texts therefore fix which check reports first.
TEST(PuzzleSolver, CheckRefusesMalformedPuzzles) {
    auto base = [] {
        Puzzle p;
        p.width = 2;
        p.height = 1;
        p.rows = {{{1, 1}}};
        p.columns = {{{1, 1}}, {}};
        return p;
    };
    ASSERT_EQ("", checkPuzzle(base()));
    struct Case {
        const char* expect;
        void (*change)(Puzzle&);
    };
    const Case cases[] = {
        {"the grid is empty", [](Puzzle& p) { p.width = 0; }},
        {"expected 1 row clues", [](Puzzle& p) { p.rows.clear(); }},
        {"row 1 names colour 2 outside the palette", [](Puzzle& p) { p.rows[0][0].color = 2; }},
        {"row 1 has clues longer than the line", [](Puzzle& p) { p.rows[0] = {{1, 1}, {1, 1}}; }},
        {"the row clues paint 1 cells, the column clues 2", [](Puzzle& p) { p.columns[1] = {{1, 1}}; }},
    };
    for (const Case& c : cases) {
        Puzzle p = base();
        c.change(p);
        EXPECT_EQ(c.expect, checkPuzzle(p));
    }
}

// Solutions by brute force, counted up to two.
struct Brute {
    // A reference, so the puzzle has to outlive this object.
    const Puzzle& p;
    std::vector<std::vector<std::vector<int>>> rowOptions;
    std::vector<int> grid;
    int found = 0;

    // Lists the fitting lines of each row, then starts the search, so `found` is final once the
    // object is built. Each m below colors^width is read as a number in base `colors`, lowest
    // digit first: with width 3 and 2 colours, m = 6 gives {0, 1, 1}. The power is held in an int,
    // so this suits small puzzles only.
    explicit Brute(const Puzzle& puzzle) : p(puzzle), rowOptions(size_t(puzzle.height)) {
        int total = 1;
        for (int x = 0; x < p.width; ++x) total *= p.colors;
        for (int y = 0; y < p.height; ++y)
            for (int m = 0; m < total; ++m) {
                std::vector<int> line(size_t(p.width));
                for (int x = 0, v = m; x < p.width; ++x, v /= p.colors) line[size_t(x)] = v % p.colors;
                if (cluesOf(line.data(), p.width) == p.rows[size_t(y)]) rowOptions[size_t(y)].push_back(line);
            }
        grid.assign(size_t(p.width) * p.height, 0);
        rows(0);
    }
    // Tries the listed lines row by row and checks the columns once the grid is full. Each level
    // overwrites its own row, so nothing has to be restored on the way back. A row without a
    // fitting line ends its branch with nothing found.
    void rows(int y) {
        if (found >= 2) return;
        if (y == p.height) {
            found += satisfies(p, grid);
            return;
        }
        for (const std::vector<int>& line : rowOptions[size_t(y)]) {
            std::copy(line.begin(), line.end(), grid.begin() + long(y) * p.width);
            rows(y + 1);
        }
    }
};

TEST(PuzzleSolver, AgreesWithBruteForceOnSmallPuzzles) {
    std::mt19937 rng(7);
    // Indexed by the integer value of the verdict, which has to stay below 5.
    int seen[5] = {0};
    for (int t = 0; t < 1200; ++t) {
        const int w = 1 + int(rng() % 5), h = 1 + int(rng() % 5), colors = 2 + int(rng() % 3);
        std::vector<int> picture(size_t(w) * h);
        for (int& c : picture) c = rng() % 2 ? 1 + int(rng() % unsigned(colors - 1)) : 0;
        Puzzle p = puzzleOfGrid(picture, w, h, colors);
        if (t % 3 == 0 && !p.rows[0].empty() && !p.columns[size_t(w - 1)].empty()) {
            ++p.rows[0][0].length;  // keeps the cell counts equal, usually breaks the puzzle
            ++p.columns[size_t(w - 1)].back().length;
        }
        // The longer clue may no longer fit its line, as when a row one cell wide asks for 2; such
        // puzzles are skipped.
        if (!checkPuzzle(p).empty()) continue;
        const int solutions = Brute(p).found;
        const SolveResult r = solvePuzzle(p);
        ++seen[int(r.verdict)];
        SCOPED_TRACE("puzzle " + std::to_string(t));
        // The brute force stops at two, so the default case means two or more. An undecided
        // verdict fails in every case.
        switch (solutions) {
            case 0: EXPECT_EQ(Verdict::NoSolution, r.verdict); break;
            case 1: EXPECT_TRUE(r.verdict == Verdict::LineSolvable || r.verdict == Verdict::UniqueWithGuessing); break;
            default: EXPECT_EQ(Verdict::MultipleSolutions, r.verdict); break;
        }
        for (const std::vector<int>& s : r.solutions) EXPECT_TRUE(satisfies(p, s));
    }
    for (Verdict v : {Verdict::LineSolvable, Verdict::UniqueWithGuessing, Verdict::MultipleSolutions, Verdict::NoSolution})
        EXPECT_GT(seen[int(v)], 0) << verdictName(v) << " never came up";
}

}  // namespace
