// The assistant: its sentences for small lines, mistakes named before any
// deduction, and hints that, applied one after another, solve every
// line-solvable puzzle of the bundled set and of the shared corpus (small
// ones) with nothing but the solution's own cells.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "mosaro/solver/Assistant.h"

using namespace mosaro_solver;

namespace {

// One row of a 1-row board: `solution` gives the clues, `cells` the player's.
AssistantBoard rowBoard(const std::vector<int>& solution, const std::vector<int>& cells) {
    AssistantBoard b;
    b.width = int(solution.size());
    b.height = 1;
    b.solution = solution;
    b.cells = cells.empty() ? std::vector<int>(solution.size(), -1) : cells;
    b.colorNames = {"", "red", "blue"};
    return b;
}

TEST(AssistantText, SmallLines) {
    struct Case {
        const char* what;
        std::vector<int> solution, cells;
        HintKind kind;
        const char* text;
    };
    const Case cases[] = {
        {"full line", {1, 1, 0, 1, 1}, {}, HintKind::FullLine,
         "Row 1: the clues red 2, red 2 fill all 5 cells, so 5 cells are settled: 4 red and 1 blank."},
        {"colour touching colour", {1, 1, 2, 2, 2}, {}, HintKind::FullLine,
         "Row 1: the clues red 2, blue 3 fill all 5 cells (runs of different colours may touch), so 5 cells are "
         "settled: 2 red and 3 blue."},
        {"single-clue overlap", {0, 0, 1, 1, 1, 1, 1, 0}, {}, HintKind::Overlap,
         "Row 1: the red 5 must cover columns 4-5, so 2 cells are red."},
        {"overlap of one cell", {1, 1, 1, 0}, {}, HintKind::Overlap,
         "Row 1: the red 3 must cover columns 2-3, so 2 cells are red."},
        {"two clues", {1, 1, 0, 2, 2, 2, 0, 0, 0, 0}, {1, -1, -1, -1, -1, -1, -1, -1, -1, -1}, HintKind::Line,
         "Row 1: every way the clues red 2, blue 3 fit the cells so far agrees on column 2, so 1 cell is red."},
        {"blank-forced cells", {0, 0, 0, 1, 1, 0}, {-1, -1, -1, 1, -1, -1}, HintKind::Line,
         "Row 1: no run of the clues red 2 can reach columns 1-2 and 6, so 3 cells are blank."},
        {"runs in place", {0, 1, 0, 1}, {-1, 1, -1, 1}, HintKind::LineDone,
         "Row 1: its runs red 1, red 1 are all in place, so the 2 other cells are blank."},
        {"no clues", {0, 0, 0, 0}, {}, HintKind::EmptyLine, "Row 1 has no clues, so all its 4 empty cells are blank."},
        {"nothing to settle", {0, 1, 0, 0, 0}, {}, HintKind::Stuck, "Row 1 settles nothing on its own."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Hint h = explainLine(rowBoard(c.solution, c.cells), true, 0);
        EXPECT_EQ(hintKindName(h.kind), std::string(hintKindName(c.kind)));
        EXPECT_EQ(h.text, c.text);
        for (const HintCell& cell : h.cells) EXPECT_EQ(cell.value, c.solution[size_t(cell.index)]);
    }
}

TEST(AssistantText, ColumnsAndColourNames) {
    AssistantBoard b;
    b.width = 1;
    b.height = 8;
    b.solution = {0, 0, 1, 1, 1, 1, 1, 0};
    b.cells.assign(8, -1);
    const Hint h = explainLine(b, false, 0);  // no names given: "colour K"
    EXPECT_EQ(h.text, "Column 1: the colour 1 5 must cover rows 4-5, so 2 cells are colour 1.");
    EXPECT_EQ(colorName(0xD01010), "red");
    EXPECT_EQ(colorName(0x000000), "black");
    EXPECT_EQ(paletteColorNames({0xFFFFFF, 0xE00000, 0xD81010, 0x0040E0}),
              (std::vector<std::string>{"", "colour 1", "colour 2", "blue"}));
}

// The simplest step first: a full line before an overlap before the rest.
TEST(Assistant, PrefersTheSimplestLine) {
    AssistantBoard b;
    b.width = 5;
    b.height = 3;
    b.solution = {0, 1, 1, 1, 0,   // overlap: red 3 in 5
                  1, 1, 1, 1, 1,   // full
                  0, 0, 0, 0, 0};  // nothing
    b.cells.assign(15, -1);
    Hint h = findHint(b);
    EXPECT_EQ(h.kind, HintKind::EmptyLine);  // row 3, the simplest of all
    EXPECT_EQ(h.line, 2);
    for (int i = 10; i < 15; ++i) b.cells[size_t(i)] = 0;
    h = findHint(b);
    EXPECT_EQ(h.kind, HintKind::FullLine);
    EXPECT_TRUE(h.isRow);
    EXPECT_EQ(h.line, 1);
}

// Multi-colour lines can rule colours out without settling a cell: on such
// a board the step combines lines, and what it shows is the solution's.
TEST(Assistant, ChainedStepWhenNoSingleLineSettlesACell) {
    std::mt19937 rng(3);
    int chains = 0;
    for (int round = 0; round < 300 && chains < 3; ++round) {
        AssistantBoard b;
        b.width = b.height = 30;
        for (int i = 0; i < 900; ++i) b.solution.push_back(rng() % 100 < 80 ? 1 + int(rng() % 5) : 0);
        b.cells.assign(900, -1);
        const Hint h = findHint(b);
        if (h.kind != HintKind::Chain) continue;
        ++chains;
        ASSERT_FALSE(h.cells.empty());
        for (const HintCell& c : h.cells) EXPECT_EQ(c.value, b.solution[size_t(c.index)]) << h.text;
        EXPECT_NE(h.text.find("with the colours its crossing"), std::string::npos) << h.text;
    }
    EXPECT_EQ(chains, 3);
}

TEST(Assistant, SolvedAndUnavailable) {
    AssistantBoard b = rowBoard({0, 1}, {-1, 1});
    EXPECT_EQ(findHint(b).kind, HintKind::Solved);  // a background cell may stay empty
    b.cells = {-1};
    EXPECT_EQ(findHint(b).kind, HintKind::Unavailable);
    b = rowBoard({0, 40}, {});
    EXPECT_EQ(findHint(b).kind, HintKind::Unavailable);
}

// --- whole puzzles --------------------------------------------------------------

struct Grid {
    std::string name;
    int width = 0, height = 0;
    std::vector<int> cells;
};

// The solution grid `mosaro solve` prints for a file: line-solvable ones
// only, or any with one solution (`unique`).
bool solvedGrid(const std::string& path, Grid& out, bool unique = false) {
    const std::string command = std::string(MOSARO_DRIVER) + " solve '" + path + "' 2>/dev/null";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
    std::istringstream in(text);
    std::string line;
    bool lineSolvable = false, grid = false;
    while (std::getline(in, line)) {
        if (line.find("line-solvable") != std::string::npos ||
            (unique && line.find("unique with guessing") != std::string::npos))
            lineSolvable = true;
        if (line == "solution:") {
            grid = true;
            continue;
        }
        if (!grid || line.empty()) continue;
        out.width = int(line.size());
        ++out.height;
        for (char ch : line)
            out.cells.push_back(ch == '.' ? 0 : ch <= '9' ? ch - '0' : ch - 'a' + 10);
    }
    out.name = path;
    return lineSolvable && out.height > 0;
}

// The board of `g` with no cell played yet.
AssistantBoard emptyBoard(const Grid& g) {
    AssistantBoard b;
    b.width = g.width;
    b.height = g.height;
    b.solution = g.cells;
    b.cells.assign(g.cells.size(), -1);
    return b;
}

// Hints applied one after another solve the puzzle from empty; every
// hinted cell is the solution's.
void solveByHints(const Grid& g) {
    SCOPED_TRACE(g.name);
    AssistantBoard b = emptyBoard(g);
    for (size_t step = 0; step <= g.cells.size(); ++step) {
        const Hint h = findHint(b);
        if (h.kind == HintKind::Solved) return;
        ASSERT_TRUE(h.kind != HintKind::Stuck && h.kind != HintKind::Mistake && h.kind != HintKind::Unavailable)
            << hintKindName(h.kind) << ": " << h.text;
        ASSERT_FALSE(h.cells.empty()) << h.text;
        for (const HintCell& c : h.cells) {
            ASSERT_EQ(b.cells[size_t(c.index)], -1) << h.text;
            ASSERT_EQ(c.value, g.cells[size_t(c.index)]) << h.text;
            b.cells[size_t(c.index)] = c.value;
        }
    }
    FAIL() << "more hints than cells";
}

// The ids of the corpus puzzles with the peers' `verdict` and neither side
// over `maxSide`. The corpus lies beside the checkout (../shared/corpus), or
// beside the folder of worktrees; MOSARO_CORPUS names another place. False,
// with `dir` where it was looked for, when there is none.
bool corpusPuzzles(const std::string& verdict, int maxSide, std::string& dir, std::vector<std::string>& ids) {
    dir = std::getenv("MOSARO_CORPUS") ? std::getenv("MOSARO_CORPUS") : "";
    for (const char* up : {"/../shared/corpus", "/../../shared/corpus"})
        if (dir.empty() && std::filesystem::exists(std::string(MOSARO_SOURCE_DIR) + up + "/index.tsv"))
            dir = std::string(MOSARO_SOURCE_DIR) + up;
    std::ifstream index(dir + "/index.tsv"), expected(dir + "/expected.tsv");
    if (!index || !expected) return false;
    std::map<std::string, std::string> verdicts;
    std::string line;
    while (std::getline(expected, line)) {
        std::istringstream f(line);
        std::string id, v;
        if (std::getline(f, id, '\t') && std::getline(f, v, '\t')) verdicts[id] = v;
    }
    std::getline(index, line);  // header
    while (std::getline(index, line)) {
        std::istringstream f(line);
        std::string id, w, h;
        if (!std::getline(f, id, '\t') || !std::getline(f, w, '\t') || !std::getline(f, h, '\t')) continue;
        if (verdicts[id] == verdict && std::stoi(w) <= maxSide && std::stoi(h) <= maxSide) ids.push_back(id);
    }
    return true;
}

TEST(AssistantPuzzles, BundledPuzzlesSolveByHints) {
    int solved = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(MOSARO_SOURCE_DIR) + "/puzzles")) {
        Grid g;
        if (entry.path().extension() != ".xml" || !solvedGrid(entry.path().string(), g)) continue;
        solveByHints(g);
        ++solved;
    }
    std::printf("solved by hints: %d bundled puzzles\n", solved);
    EXPECT_GE(solved, 5);
}

TEST(AssistantPuzzles, SmallCorpusPuzzlesSolveByHints) {
    std::string dir;
    std::vector<std::string> ids;
    if (!corpusPuzzles("line", 25, dir, ids)) GTEST_SKIP() << "no corpus at " << dir;
    int solved = 0;
    for (const std::string& id : ids) {
        Grid g;
        if (!solvedGrid(dir + "/" + id + ".xml", g)) continue;
        solveByHints(g);
        ++solved;
    }
    std::printf("solved by hints: %d corpus puzzles of at most 25 x 25\n", solved);
    EXPECT_GE(solved, 1);
}

// Hints on a puzzle line logic alone does not solve, from empty, until the
// assistant is stuck or the puzzle solved: every cell shown is the
// solution's. True when the hints solved it.
bool hintsStaySound(const Grid& g, int& probes) {
    AssistantBoard b = emptyBoard(g);
    for (size_t step = 0; step <= g.cells.size(); ++step) {
        const Hint hint = findHint(b);
        if (hint.kind == HintKind::Solved) return true;
        if (hint.kind == HintKind::Stuck) return false;
        EXPECT_NE(hint.kind, HintKind::Mistake) << hint.text;
        if (hint.kind == HintKind::Probe) ++probes;
        for (const HintCell& c : hint.cells) {
            EXPECT_EQ(c.value, g.cells[size_t(c.index)]) << hint.text;
            if (c.value != g.cells[size_t(c.index)]) return false;
            b.cells[size_t(c.index)] = c.value;
        }
    }
    return false;
}

// The bundled puzzles that need more than line logic are fair: one trial
// at a time settles them, so the hints (probes among them) solve them.
TEST(AssistantPuzzles, BundledPuzzlesBeyondLineLogicSolveByHintsWithProbes) {
    int puzzles = 0, solved = 0, probes = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(MOSARO_SOURCE_DIR) + "/puzzles")) {
        Grid line, g;
        if (entry.path().extension() != ".xml" || solvedGrid(entry.path().string(), line) ||
            !solvedGrid(entry.path().string(), g, true))
            continue;
        SCOPED_TRACE(entry.path().string());
        ++puzzles;
        if (hintsStaySound(g, probes)) ++solved;
    }
    std::printf("%d of %d bundled puzzles beyond line logic solved by hints, %d probe steps\n", solved, puzzles,
                probes);
    EXPECT_EQ(solved, puzzles);
}

// Corpus puzzles line logic alone does not solve (up to 20 x 20): the hints
// go as far as they can and never show a cell that is not the solution's.
TEST(AssistantPuzzles, BeyondLineLogicHintsStaySound) {
    std::string dir;
    std::vector<std::string> ids;
    if (!corpusPuzzles("unique", 20, dir, ids)) GTEST_SKIP() << "no corpus at " << dir;
    int probes = 0, puzzles = 0, solved = 0;
    for (const std::string& id : ids) {
        Grid g;
        if (!solvedGrid(dir + "/" + id + ".xml", g, true)) continue;
        SCOPED_TRACE(id);
        ++puzzles;
        if (hintsStaySound(g, probes)) ++solved;
    }
    std::printf("%d of %d corpus puzzles beyond line logic solved by hints, %d probe steps\n", solved, puzzles,
                probes);
}

// From boards with planted mistakes, the first hint names a line that
// holds one, whatever else could be deduced.
TEST(AssistantPuzzles, PlantedMistakesAreNamedFirst) {
    Grid g;
    ASSERT_TRUE(solvedGrid(std::string(MOSARO_SOURCE_DIR) + "/puzzles/MOSA0002.xml", g));
    std::mt19937 rng(7);
    for (int round = 0; round < 20; ++round) {
        AssistantBoard b = emptyBoard(g);
        // Some correct cells, then one or two wrong ones.
        for (size_t i = 0; i < b.cells.size(); ++i)
            if (rng() % 3 == 0) b.cells[i] = g.cells[i];
        std::vector<int> wrongRows;
        for (int k = 0; k < 1 + round % 2; ++k) {
            const size_t i = rng() % b.cells.size();
            b.cells[i] = g.cells[i] == 0 ? 1 : (g.cells[i] == 1 ? 0 : 1);
            wrongRows.push_back(int(i) / g.width);
        }
        const Hint h = findHint(b);
        ASSERT_EQ(h.kind, HintKind::Mistake) << h.text;
        EXPECT_TRUE(h.cells.empty());
        EXPECT_TRUE(h.isRow);
        EXPECT_NE(std::find(wrongRows.begin(), wrongRows.end(), h.line), wrongRows.end()) << h.text;
        EXPECT_NE(h.text.find("holds a mistake"), std::string::npos);
    }
}

}  // namespace
