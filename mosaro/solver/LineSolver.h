// The line solver of multi-colour picture-logic puzzles.
//
// A line has clues (runs of one colour each, in order; runs of different
// colours may touch, runs of the same colour need at least one background
// cell between them) and cells, each holding the set of colours it may still
// take (bit 0 is the background). Solving narrows every cell to the colours it
// takes in at least one arrangement of the clues that fits the cells, which
// is exact: a cell is fixed exactly when all arrangements agree on it.
//
// The work is a dynamic programme over (cell, clue): which prefixes of the
// line can hold the first clues (forward) and which suffixes can hold the
// rest (backward); a cell keeps a colour when some placement joins a reachable
// prefix to a completable suffix. Time is O(cells x clues), less on lines
// partly solved: solved stretches at the ends are cut off, and the backward
// pass keeps to the states the forward pass reached. The tables live in
// the solver object and only grow, so solving many lines with one object does
// not allocate once the largest line has been seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mosaro_solver {

// Bit c set: colour c is still possible. Colour 0 is the background.
using ColorSet = uint32_t;
// Colours a cell can name, the background included.
constexpr int kMaxColors = 32;

inline ColorSet colorBit(int color) { return ColorSet(1) << color; }
inline bool isFixed(ColorSet s) { return s != 0 && (s & (s - 1)) == 0; }
// The colour of a fixed cell; -1 when the set is empty or holds more than one.
int fixedColor(ColorSet s);
int colorCount(ColorSet s);

struct Clue {
    int length;  // at least 1
    int color;   // 1 .. kMaxColors - 1
    bool operator==(const Clue& o) const { return length == o.length && color == o.color; }
};
using LineClues = std::vector<Clue>;

// The runs of a line of colour ids (0 background), left to right. `stride`
// steps from one cell to the next, so a grid's column is read in place.
LineClues cluesOf(const int* cells, int n, int stride = 1);

class LineSolver {
public:
    // Narrows cells[0..n) in place; false (cells untouched) when no
    // arrangement of the clues fits them. Clue colours must be 1..31.
    bool solve(const Clue* clues, int k, ColorSet* cells, int n);
    bool solve(const LineClues& clues, std::vector<ColorSet>& cells) {
        return solve(clues.data(), int(clues.size()), cells.data(), int(cells.size()));
    }

private:
    // The dynamic programme on one stretch of cells.
    bool solveRange(const Clue* clues, int k, ColorSet* cells, int n);
    std::vector<int> blocked_;      // per colour slot, prefix counts of cells refusing it
    std::vector<int> gap_;          // per clue: whether a background cell must come before it
    std::vector<int> lo_, hi_;      // per clue count j: the boundaries a state (i, j) can be at
    std::vector<uint8_t> forward_;  // (i, j): bit 0 last cell background or start, bit 1 last cell ends clue j-1
    std::vector<uint8_t> backward_;
    std::vector<ColorSet> out_;
};

}  // namespace mosaro_solver
