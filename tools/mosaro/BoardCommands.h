// The player's moves of the driver on the open puzzle's board, in two steps:
// a check that says why a move cannot be made (empty text when it can), and
// the move itself, made only after its check passed.
#pragma once

#include <string>

namespace mosaro_driver {
namespace board {

std::string checkOpen();
std::string checkCell(int row, int col);
std::string checkHint(int row, int col);
// A value a player can put in a cell: -1 empty, 0 blank, or a palette colour.
std::string checkValue(int value);

// One move each, as one history group, recorded.
void set(int row, int col, int value);
void mark(int row, int col, bool marked);
void toggleHint(int row, int col);
// Every row, then every column, in one history group.
void recheck(bool checkOff, bool blanks);
// What the host's undo and redo come to.
void undo();
void redo();

// One line per row, values separated by spaces, then a line "checked" with
// the checked-off clue positions as ROW,COL.
std::string text();

}  // namespace board
}  // namespace mosaro_driver
