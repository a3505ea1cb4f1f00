// Readers of the puzzle formats `mosaro import` and `mosaro solve` take:
// the webpbn XML format (a `puzzleset` of `puzzle` elements with colours,
// row and column clues and an optional goal image), the plain-text `.non`
// format (black and white, optional goal), a PNG picture (quantised to a few
// colours and scaled), and our own puzzle file "caf.xml". Each puzzle comes
// out as clues, a palette and, when the file gives one, the solution.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "mosaro/solver/PuzzleSolver.h"

namespace mosaro_driver {

struct ImportOptions {
    int maxColors = 8;     // PNG: colours besides the background
    int width = 0;         // PNG: the grid's size; 0 x 0 keeps the picture's size,
    int height = 0;        // scaled down to fit 200 x 200 when larger
};

struct ImportedPuzzle {
    std::string name, author, source;
    mosaro_solver::Puzzle puzzle;  // the clues
    std::vector<uint32_t> palette;  // 0xRRGGBB, entry 0 the background
    std::vector<int> goal;          // row-major colour ids when the file gives the picture
    // Set when the puzzle cannot be used: "FILE:LINE: reason".
    std::string error;
};

// Every puzzle of one file (a webpbn puzzle set may hold many). A file that
// cannot be read at all gives one puzzle with the error set.
std::vector<ImportedPuzzle> readPuzzles(const std::string& path, const ImportOptions& options);

}  // namespace mosaro_driver
