// The line solver against brute force: every arrangement of the clues is
// enumerated, those that fit the known cells are joined, and the solver must
// give exactly that join (or report the contradiction when none fits).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <random>

#include "mosaro/solver/LineSolver.h"

namespace {

using mosaro_solver::Clue;
using mosaro_solver::ColorSet;
using mosaro_solver::LineClues;
using mosaro_solver::LineSolver;

// Every line of length n whose runs are `clues`, joined into `out` when it
// fits `cells`.
void enumerate(const LineClues& clues, size_t j, std::vector<int>& line, int from, const std::vector<ColorSet>& cells,
               std::vector<ColorSet>& out, long& fits) {
    const int n = int(line.size());
    if (j == clues.size()) {
        for (int i = 0; i < n; ++i)
            if (!(cells[i] >> line[i] & 1)) return;
        ++fits;
        for (int i = 0; i < n; ++i) out[i] |= ColorSet(1) << line[i];
        return;
    }
    const int gap = (j > 0 && clues[j - 1].color == clues[j].color) ? 1 : 0;
    for (int start = from + gap; start + clues[j].length <= n; ++start) {
        for (int i = start; i < start + clues[j].length; ++i) line[i] = clues[j].color;
        enumerate(clues, j + 1, line, start + clues[j].length, cells, out, fits);
        for (int i = start; i < start + clues[j].length; ++i) line[i] = 0;
    }
}

std::string show(const LineClues& clues, const std::vector<ColorSet>& cells) {
    std::string s = "clues";
    for (const Clue& c : clues) s += " " + std::to_string(c.length) + ":" + std::to_string(c.color);
    s += " cells";
    for (ColorSet c : cells) s += " " + std::to_string(c);
    return s;
}

TEST(LineSolver, AgreesWithBruteForceOnRandomShortLines) {
    std::mt19937 rng(20261224);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    LineSolver solver;  // one object throughout, as the puzzle solver uses it
    long contradictions = 0, fixedCells = 0;
    const int kLines = 40000;
    for (int t = 0; t < kLines; ++t) {
        const int n = pick(1, 12), colours = pick(1, 4);
        const ColorSet full = (ColorSet(1) << (colours + 1)) - 1;
        // Clues of a random line, so most lines have arrangements; some get
        // one clue changed so that contradictions come up too.
        std::vector<int> truth(static_cast<size_t>(n), 0);
        for (int& c : truth) c = pick(0, 2) == 0 ? 0 : pick(0, colours);
        LineClues clues = mosaro_solver::cluesOf(truth.data(), n);
        if (!clues.empty() && pick(0, 4) == 0) clues[size_t(pick(0, int(clues.size()) - 1))].length += pick(-1, 2);
        clues.erase(std::remove_if(clues.begin(), clues.end(), [](const Clue& c) { return c.length < 1; }), clues.end());
        std::vector<ColorSet> cells(size_t(n), full);
        for (int i = 0; i < n; ++i) {
            switch (pick(0, 5)) {
                case 0: cells[i] = ColorSet(1) << truth[i]; break;            // known, agrees with the picture
                case 1: cells[i] = ColorSet(pick(1, int(full))); break;         // some colours ruled out
                case 2: cells[i] = ColorSet(1) << pick(0, colours); break;      // known, perhaps wrongly
                default: break;                                                 // unknown
            }
        }
        // Solved stretches at the ends, as late in a puzzle: the solver
        // handles those apart from the rest.
        if (pick(0, 2) == 0)
            for (int i = 0, p = pick(0, n), s = pick(0, n); i < n; ++i)
                if (i < p || i >= n - s) cells[i] = ColorSet(1) << truth[i];
        std::vector<ColorSet> expected(size_t(n), 0);
        std::vector<int> line(size_t(n), 0);
        long fits = 0;
        enumerate(clues, 0, line, 0, cells, expected, fits);

        std::vector<ColorSet> got = cells;
        const bool ok = solver.solve(clues, got);
        ASSERT_EQ(fits > 0, ok) << show(clues, cells);
        if (ok) {
            ASSERT_EQ(expected, got) << show(clues, cells);
            for (int i = 0; i < n; ++i) fixedCells += mosaro_solver::isFixed(got[i]) && !mosaro_solver::isFixed(cells[i]);
        } else {
            ASSERT_EQ(cells, got) << "a contradiction leaves the cells alone";
            ++contradictions;
        }
    }
    // The mix really exercises both outcomes and fixes cells.
    EXPECT_GT(contradictions, kLines / 20);
    EXPECT_GT(fixedCells, kLines / 2);
}

TEST(LineSolver, HandPickedLines) {
    struct Case {
        const char* what;
        LineClues clues;
        std::vector<ColorSet> cells, expected;  // expected empty: contradiction
    };
    const ColorSet U = 7;  // unknown among background, 1 and 2
    const std::vector<Case> cases = {
        {"different colours touch and fill the line", {{2, 1}, {3, 2}}, {U, U, U, U, U}, {2, 2, 4, 4, 4}},
        {"same colour needs a gap", {{2, 1}, {2, 1}}, {U, U, U, U, U}, {2, 2, 1, 2, 2}},
        {"overlap of a long run", {{4, 1}}, {U, U, U, U, U, U}, {3, 3, 2, 2, 3, 3}},
        {"no clues: all background", {}, {U, U, U}, {1, 1, 1}},
        {"no clues, a painted cell", {}, {U, 2, U}, {}},
        {"clues longer than the line", {{2, 1}, {1, 1}}, {U, U, U}, {}},
        {"colours not in the clues are dropped", {{1, 2}}, {U, U}, {5, 5}},
    };
    LineSolver solver;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ColorSet> cells = c.cells;
        EXPECT_EQ(!c.expected.empty(), solver.solve(c.clues, cells));
        if (!c.expected.empty()) {
            EXPECT_EQ(c.expected, cells);
        }
    }
}

}  // namespace

// Counts allocations so that the steady state of the line solver can be
// shown to allocate nothing.
namespace {
long gAllocations = 0;
}
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(LineSolver, AllocatesNothingOnceItHasSeenTheLargestLine) {
    LineSolver solver;
    LineClues big(40, {2, 1}), small = {{3, 2}, {1, 1}};
    std::vector<ColorSet> bigCells(200, 7), smallCells(30, 7);
    ASSERT_TRUE(solver.solve(big, bigCells));
    const long before = gAllocations;
    for (int i = 0; i < 100; ++i) {
        std::vector<ColorSet>& cells = i % 2 ? bigCells : smallCells;
        solver.solve(i % 2 ? big : small, cells);
    }
    EXPECT_EQ(before, gAllocations);
}

}  // namespace
