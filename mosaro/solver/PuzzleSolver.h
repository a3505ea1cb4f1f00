// The whole-puzzle solver: line solving to a fixed point, then probing (try
// each colour of each open cell, rule out those that lead to a contradiction)
// and a bounded depth-first search, which tell a puzzle solved by line logic
// alone from one that is unique but needs guessing, one with more than one
// solution and one with none. Plain values in and out.
#pragma once

#include <string>
#include <vector>

#include "mosaro/solver/LineSolver.h"

namespace mosaro_solver {

struct Puzzle {
    int width = 0;
    int height = 0;
    int colors = 2;  // palette size, the background included
    std::vector<LineClues> rows;
    std::vector<LineClues> columns;
};

// The clues of a solution grid (row-major colour ids, 0 background).
Puzzle puzzleOfGrid(const std::vector<int>& grid, int width, int height, int colors);
// Empty when the puzzle is well formed (sizes, one clue list per line, clue
// colours within the palette, clues that fit their lines); else the reason.
std::string checkPuzzle(const Puzzle& puzzle);

enum class Verdict {
    LineSolvable,        // line logic alone, from the empty grid
    UniqueWithGuessing,  // one solution, found only by search
    MultipleSolutions,
    NoSolution,
    Undecided,  // the node or time limit ended the search first
};
const char* verdictName(Verdict v);

// The default limits are those of `mosaro solve` and `mosaro import`: no node
// limit, 10 seconds; a search that ends "undecided" by default has used the
// whole time budget.
struct SolveLimits {
    // Search nodes: one trial assignment of a colour to a cell, by probing or
    // by branching, and the line logic that follows it (counted as probes).
    // Negative: no limit; 0: line logic only.
    long maxNodes = -1;
    double maxSeconds = 10;
};

struct SolveStats {
    long lineSolves = 0;               // line solver calls, search included (answers from the cache not counted)
    int passes = 0;                    // sweeps of line logic that changed a cell, from the empty grid
    std::vector<int> cellsFixedPerPass;  // cells that became fixed in each of those passes
    long probes = 0;                   // trial assignments of probing and search
    double seconds = 0;
    // How the verdict came about.
    long lineCacheHits = 0;     // line states met again in the search, answered without the line solver
    long learnedCells = 0;      // cells narrowed by probing: a colour that contradicts, or what all colours agree on
    long contradictions = 0;    // probes that ended in a contradiction
    long nodes = 0;             // search nodes: the root and each branch taken
    int maxDepth = 0;           // branches on the deepest path of the search
    long backtracks = 0;        // times a side of a choice was done and the search took the other
    double lineLogicSeconds = 0;  // line logic from the empty grid
    double probeSeconds = 0;      // probing at the root, before the first branch
    double searchSeconds = 0;     // the search below the root
};

struct SolveResult {
    Verdict verdict = Verdict::Undecided;
    // Up to two full solutions, row-major colour ids.
    std::vector<std::vector<int>> solutions;
    // What line logic alone fixed from the empty grid.
    std::vector<ColorSet> lineLogic;
    SolveStats stats;
};

// The puzzle must pass checkPuzzle.
SolveResult solvePuzzle(const Puzzle& puzzle, const SolveLimits& limits = SolveLimits());

}  // namespace mosaro_solver
