// The assistant: the next logical step from a player's cells, with the
// reasoning said in a sentence. Plain values in and out (no engine), next to
// the line solver it reasons with.
//
// The step is the simplest one that exists, in this order:
//   1. a cell that contradicts the solution: the line holding it is named
//      (not the cell), since every deduction built on it would mislead;
//   2. a line where line logic on the player's cells alone settles at least
//      one empty cell: an empty or full line, or a line whose runs are all in
//      place, first; then the overlap of a single clue; then any other line,
//      the one with the fewest clues first;
//   3. a line that line logic settles once the colours ruled out by crossing
//      lines are taken into account (a chain of several lines);
//   4. a probe: a cell one of whose choices leads to a contradiction.
// Every settled cell follows from the player's (correct) cells and the clues;
// a step never shows a cell they do not imply.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mosaro/solver/LineSolver.h"

namespace mosaro_solver {

struct AssistantBoard {
    int width = 0;
    int height = 0;
    // Row-major colour ids of the picture, 0 the background; the clues are
    // those of this grid.
    std::vector<int> solution;
    // Row-major player's cells: -1 empty, 0 blank, 1 and up a colour.
    std::vector<int> cells;
    // Names of the palette's colours by id (entry 0, the background, is not
    // used); a missing or empty name reads "colour K".
    std::vector<std::string> colorNames;
};

enum class HintKind {
    Unavailable,  // the board cannot be reasoned about (sizes, too many colours)
    Solved,       // nothing is left to find
    Mistake,      // `line` holds a cell that contradicts the solution
    EmptyLine,    // a line without clues: its cells are blank
    FullLine,     // the clues fill the line exactly
    LineDone,     // every run of the line is in place: the rest is blank
    Overlap,      // the overlap of one clue's leftmost and rightmost places
    Line,         // line logic on the line's cells
    Chain,        // line logic with the colours crossing lines rule out
    Probe,        // one choice of `probeCell` contradicts a line
    Stuck,        // no step short of a guess (or the probing budget ran out)
};
const char* hintKindName(HintKind kind);

struct HintCell {
    int index;  // row-major cell
    int value;  // 0 blank, 1 and up a colour
    bool operator==(const HintCell& o) const { return index == o.index && value == o.value; }
};

struct Hint {
    HintKind kind = HintKind::Unavailable;
    // The line the step is about; line -1 when there is none.
    bool isRow = true;
    int line = -1;
    // The probed cell of a probe, else -1.
    int probeCell = -1;
    // The cells the step settles, in index order (none for a mistake).
    std::vector<HintCell> cells;
    // One sentence for the player, e.g. "Row 7: the red 5 must cover
    // columns 3-7, so 3 cells are red."
    std::string text;
};

struct AssistantLimits {
    // Line solves the chained step may spend (a whole board's fixed point
    // from the empty 200 x 200 grid takes a few thousand), and those the
    // probing may spend in all, before the step gives up (Stuck): a hint
    // stays within a fraction of a second on the largest boards.
    long maxChainLineSolves = 100000;
    long maxProbeLineSolves = 20000;
};

Hint findHint(const AssistantBoard& board, const AssistantLimits& limits = AssistantLimits());
// The step one line gives on the player's cells alone, as findHint would
// say it; kind Stuck when the line settles nothing.
Hint explainLine(const AssistantBoard& board, bool isRow, int line);

// A plain colour name ("red", "dark blue", ...) for 0xRRGGBB.
std::string colorName(uint32_t rgb);
// Names for a palette (entry 0 the background): the plain names, with
// "colour K" for any two colours that the plain names would not tell apart.
std::vector<std::string> paletteColorNames(const std::vector<uint32_t>& rgb);

}  // namespace mosaro_solver
