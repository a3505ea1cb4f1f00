// The driver's finger gestures on the open board: each computes its window
// points from the board layer's own lookups and transform and plays the
// touch stream a finger would, with the clock moving on between events (a
// long press holds the finger still past the press delay).
#pragma once

#include <functional>
#include <string>

namespace mosaro_driver {
namespace gestures {

// Moves the clock on by that many seconds and draws one frame.
using Advance = std::function<void(double)>;

// Why a gesture cannot be played (empty text when it can): no board layer
// on screen yet, or no cell or clue at (row, col). A negative index names a
// clue, as in the save file: (row, -k) a row clue, (-k, col) a column clue.
std::string checkBoard();
std::string checkTarget(int row, int col);
std::string checkCell(int row, int col);
std::string checkFactor(float factor);

void tap(int row, int col, const Advance& advance);
void press(int row, int col, const Advance& advance);
// Long press on the first cell, a move cell by cell to the second, release.
void drag(int row1, int col1, int row2, int col2, const Advance& advance);
// One finger from the first cell to the second without holding it first
// (after a tap on the same cell: a tap-then-drag line).
void swipe(int row1, int col1, int row2, int col2, const Advance& advance);
// One finger on empty board (below the grid, left of it; the middle of the
// window when that does not show), moved by (dx, dy) window points (x right,
// y down).
void pan(float dx, float dy, const Advance& advance);
// Two fingers about the grid's middle, spreading (factor > 1) or closing.
void pinch(float factor, const Advance& advance);

// The window pixels (y down) of the centre of a cell or clue, as a mouse
// pointer over it gives them to the host entries (call after checkTarget).
void targetWindowPoint(int row, int col, float& x, float& y);

// One line on the board layer's view: zoom, position (window points of the
// board's bottom-left corner), the cursor's cell and whether it shows, the
// rulers' cell, and the error markers on screen.
std::string viewText();

}  // namespace gestures
}  // namespace mosaro_driver
