/*
 * Puts the driver's moves straight into the model of the main puzzle, without going through the
 * view. The check functions return a reason or empty text, and most moves rely on their check
 * having passed, because they use the board pointer without testing it. The board is looked up
 * again on each call, so nothing here holds on to a puzzle that has since been replaced.
 */
#include "tools/mosaro/BoardCommands.h"

#include "engine/base/Value.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/format/QVGenFormatPalette.h"
#include "generic/model/QVGenModelPosition.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace mosaro_driver {
namespace board {

namespace {
// Null when no puzzle is open or its board is of another type.
QVMosModelBoard* gameBoard() {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    return puzzle ? dynamic_cast<QVMosModelBoard*>(puzzle->getBoard()) : nullptr;
}

// 0 without puzzle data or palette, which makes checkValue refuse everything but -1.
int paletteSize() {
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    auto* data = puzzle ? dynamic_cast<QVMosFormatData*>(puzzle->getData()) : nullptr;
    return data && data->getPalette() ? data->getPalette()->getSize() : 0;
}
}  // namespace

std::string checkOpen() { return gameBoard() ? std::string() : "no puzzle is open"; }

std::string checkCell(int row, int col) {
    QVMosModelBoard* b = gameBoard();
    if (!b) return "no puzzle is open";
    if (b->getCellIndex(row, col) < 0) return "no cell at " + std::to_string(row) + "," + std::to_string(col);
    return std::string();
}

// With a palette of 3 entries, -1, 0, 1 and 2 pass and 3 is refused.
std::string checkValue(int value) {
    if (value < -1 || value >= paletteSize())
        return "value " + std::to_string(value) + " is not -1 (empty), 0 (blank) or a colour of the palette";
    return std::string();
}

std::string checkHint(int row, int col) {
    QVMosModelBoard* b = gameBoard();
    if (!b) return "no puzzle is open";
    if (b->hintIndex(row, col) < 0) return "no clue at " + std::to_string(row) + "," + std::to_string(col);
    return std::string();
}

void set(int row, int col, int value) {
    QVMosModelBoard* b = gameBoard();
    b->startHistoryGroup();
    b->setCellCurrent(b->getCellIndex(row, col), value, true, nullptr);
    b->endHistoryGroup();
}

void mark(int row, int col, bool marked) {
    QVMosModelBoard* b = gameBoard();
    b->setCellMarker(marked, b->getCellIndex(row, col), true);
}

void toggleHint(int row, int col) {
    QVMosModelBoard* b = gameBoard();
    int index = b->hintIndex(row, col);
    b->setHintPositive(!b->hintPositive(index), index, true);
}

// The outer group makes the updates of all lines a single undo step.
void recheck(bool checkOff, bool blanks) {
    QVMosModelBoard* b = gameBoard();
    b->startHistoryGroup();
    for (int r = 0; r < b->getRowsCount(); ++r) b->updateRowHintsAndBlanks(r, checkOff, blanks, true);
    for (int c = 0; c < b->getColsCount(); ++c) b->updateColHintsAndBlanks(c, checkOff, blanks, true);
    b->endHistoryGroup();
}

// Tests the board itself, since the driver's undo command runs no check first.
void undo() {
    if (QVMosModelBoard* b = gameBoard()) b->undo(false);
}

void redo() {
    if (QVMosModelBoard* b = gameBoard()) b->redo();
}

std::string text() {
    QVMosModelBoard* b = gameBoard();
    std::string out;
    for (int r = 0; r < b->getRowsCount(); ++r) {
        for (int c = 0; c < b->getColsCount(); ++c) {
            if (c) out += ' ';
            out += std::to_string(b->getCellCurrent(b->getCellIndex(r, c)));
        }
        out += '\n';
    }
    out += "checked";
    // Clues that are not checked off, or have no position, are left out.
    for (int i = 0; i < b->getHintsCount(); ++i) {
        if (!b->hintPositive(i)) continue;
        QVGenModelPosition* p = b->hintPosition(i);
        if (p) out += " " + std::to_string(p->getRow()) + "," + std::to_string(p->getCol());
    }
    out += '\n';
    return out;
}

}  // namespace board
}  // namespace mosaro_driver
