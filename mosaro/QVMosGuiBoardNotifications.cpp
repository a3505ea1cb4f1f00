// Model and action notifications, the error check and the solved animation.
//
// SEED: the handlers' full behaviour (whole-line check-off, delayed calls,
// tap cycle, solved animation, error markers) comes with the input work;
// until then a change through the model only refreshes what it shows.
#include <algorithm>

#include "generic/model/QVGenModelUpdateNotification.h"
#include "mosaro/QVMosGuiBoard.h"
#include "mosaro/QVMosModelBoard.h"

// Turns model and action notifications into model calls or refreshed completed-line markers, and
// works out the line states and run lengths behind what the board shows. A changed cell leads
// through updateCell to the markers of its row and its column; each marker takes its visibility
// from the line's complete test and, with error display on, its colour from the correct test. The
// line tests share one walk over the cells, allOfLine. The gesture state and paintValue_ feed
// these tests, so their answers can change during a gesture while the stored cells stay the same.
void QVMosGuiBoard::onDataUpdated(eng::Ref*) { updateAll(); }

// A payload of another type, or a null one, fails the cast and is ignored. The position is looked
// up once and may be null, in which case the cell is still refreshed but no line marker is.
void QVMosGuiBoard::onCellChanged(eng::Ref* payload) {
    auto* n = dynamic_cast<QVGenModelUpdateNotification*>(payload);
    if (!n) return;
    int32_t i = n->getCellIndex();
    QVGenModelPosition* p = model_->getCellPosition(i);
    updateCell(i);
    if (p) {
        updateCompletedRow(p->getRow());
        updateCompletedCol(p->getCol());
    }
}

void QVMosGuiBoard::onHintChanged(eng::Ref* payload) {
    if (auto* n = dynamic_cast<QVGenModelUpdateNotification*>(payload)) updateHintCell(n->getCellIndex());
}

void QVMosGuiBoard::onSelectedCellChanged(eng::Ref*) {}
// The tap cycle is reset before the model changes, so a repeat count gathered on the old cell
// values is not carried over to the restored ones. Redo, restart and show solution keep the same
// order. The model is used without a null test, so one must be set before these actions arrive.
void QVMosGuiBoard::onActionUndo(eng::Ref*) {
    resetTapCycle();
    model_->undo(false);
}
void QVMosGuiBoard::onActionRedo(eng::Ref*) {
    resetTapCycle();
    model_->redo();
}
void QVMosGuiBoard::onActionRestart(eng::Ref*) {
    resetTapCycle();
    model_->clear();
}
void QVMosGuiBoard::onActionShowSolution(eng::Ref*) {
    resetTapCycle();
    model_->solve();
}
void QVMosGuiBoard::onActionCheckPuzzle(eng::Ref*) { checkPuzzle(); }
void QVMosGuiBoard::onActionColorChange(eng::Ref*) {
    // The drag source value goes back to -1, the value of an empty cell, so nothing remembered
    // under the previous colour is left after the change.
    dragSourceValue_ = -1;
    resetTapCycle();
}
void QVMosGuiBoard::onActionPanesState(eng::Ref*) {}
void QVMosGuiBoard::onActionRulersState(eng::Ref*) {}
void QVMosGuiBoard::updateData() {}
void QVMosGuiBoard::showErrors() {}
void QVMosGuiBoard::checkPuzzle() {}
void QVMosGuiBoard::onSolvedAnimationEnded() {}

// --- completed-line markers, line states, shown values and runs ----------------------

namespace {

const eng::Color3B kGrey(132, 132, 132);
const eng::Color3B kGreen(0, 170, 0);
const eng::Color3B kRed(255, 0, 0);

}  // namespace

// Visibility and colour are set separately, so a hidden marker also gets its colour. The correct
// test runs only with showErrorsSetting_ on; otherwise the marker is grey and gives away nothing
// about mistakes. A row without a marker node is skipped.
void QVMosGuiBoard::updateCompletedRow(int32_t row) {
    QVMosCompletedLineNode* done = getRowDoneNode(row);
    if (!done) return;
    const bool complete = isRowComplete(row);
    done->setVisible(complete);
    done->setColor(showErrorsSetting_ ? (isRowCorrect(row) ? kGreen : kRed) : kGrey);
}

void QVMosGuiBoard::updateCompletedCol(int32_t col) {
    QVMosCompletedLineNode* done = getColDoneNode(col);
    if (!done) return;
    done->setVisible(isColComplete(col));
    done->setColor(showErrorsSetting_ ? (isColCorrect(col) ? kGreen : kRed) : kGrey);
}

// --- line states --------------------------------------------------------------------

namespace {

// True when `test` holds for every cell of the row (or column).
template <class Test>
bool allOfLine(QVGenModelBoard* model, bool row, int32_t line, Test test) {
    // The line index is fixed and k runs across it: for a row k is the column, for a column k is
    // the row. The walk stops at the first cell that fails, and a line without cells counts as
    // passing.
    const int32_t count = row ? model->getColsCount() : model->getRowsCount();
    for (int32_t k = 0; k < count; ++k) {
        const int32_t i = row ? model->getCellIndex(line, k) : model->getCellIndex(k, line);
        if (!test(i)) return false;
    }
    return true;
}

}  // namespace

bool QVMosGuiBoard::isRowClear(int32_t row) {
    if (!model_ || row < 0 || row >= model_->getRowsCount()) return false;
    // While a gesture paints anything but -1, no line counts as clear, even if its cells are all
    // still empty.
    if (getGestureActive() && paintValue_ != -1) return false;
    return allOfLine(model_, true, row, [this](int32_t i) { return getCellCurrentColor(i) == -1; });
}

bool QVMosGuiBoard::isColClear(int32_t col) {
    if (!model_ || col < 0 || col >= model_->getColsCount()) return false;
    if (getGestureActive() && paintValue_ != -1) return false;
    return allOfLine(model_, false, col, [this](int32_t i) { return model_->getCellCurrent(i) == -1; });
}

// A row is complete when no cell in it is empty (-1); a blank (0) counts as filled. So 0, 2, 0 is
// complete and 0, -1, 0 is not. Whether the values are right is left to isRowCorrect.
bool QVMosGuiBoard::isRowComplete(int32_t row) {
    if (!model_ || row < 0 || row >= model_->getRowsCount()) return false;
    // The mirror of the guard in isRowClear: a gesture that paints -1 is emptying cells, so no row
    // is reported complete until it is over.
    if (getGestureActive() && paintValue_ == -1) return false;
    // A solved board answers without looking at the cells. During an undo, redo or group update
    // the shortcut is off and the cells themselves decide, since the line may be changing in that
    // very step.
    if (model_->getIsSolved() && !model_->getIsInUndoUpdate() && !model_->getIsInRedoUpdate() &&
        !model_->getIsInGroupUpdate())
        return true;
    return allOfLine(model_, true, row, [this](int32_t i) { return getCellCurrentColor(i) != -1; });
}

bool QVMosGuiBoard::isColComplete(int32_t col) {
    if (!model_ || col < 0 || col >= model_->getColsCount()) return false;
    if (getGestureActive() && paintValue_ == -1) return false;
    if (model_->getIsSolved() && !model_->getIsInUndoUpdate() && !model_->getIsInRedoUpdate() &&
        !model_->getIsInGroupUpdate())
        return true;
    return allOfLine(model_, false, col, [this](int32_t i) { return model_->getCellCurrent(i) != -1; });
}

// Correct is stricter than complete: each cell must equal its solution value, so a cell left at -1
// fails wherever the solution holds a blank 0.
bool QVMosGuiBoard::isRowCorrect(int32_t row) {
    if (!model_ || row < 0 || row >= model_->getRowsCount()) return false;
    if (getGestureActive() && paintValue_ == -1) return false;
    if (model_->getIsSolved() && !model_->getIsInUndoUpdate() && !model_->getIsInRedoUpdate() &&
        !model_->getIsInGroupUpdate())
        return true;
    return allOfLine(model_, true, row,
                     [this](int32_t i) { return getCellCurrentColor(i) == model_->getCellSolution(i); });
}

bool QVMosGuiBoard::isColCorrect(int32_t col) {
    if (!model_ || col < 0 || col >= model_->getColsCount()) return false;
    if (getGestureActive() && paintValue_ == -1) return false;
    if (model_->getIsSolved() && !model_->getIsInUndoUpdate() && !model_->getIsInRedoUpdate() &&
        !model_->getIsInGroupUpdate())
        return true;
    return allOfLine(model_, false, col,
                     [this](int32_t i) { return model_->getCellCurrent(i) == model_->getCellSolution(i); });
}

// --- shown values and runs ------------------------------------------------------------

int32_t QVMosGuiBoard::getCellCurrentColor(int32_t index) {
    // An index outside the board gives the null value instead of reaching the model; without a
    // model the answer is -1.
    if (!model_ || index < 0 || index >= model_->getCellsCount()) return model_ ? model_->nullValue() : -1;
    if (pressActive_ && dragStartPosition_ && dragEndPosition_) {
        if (QVGenModelPosition* p = model_->getCellPosition(index)) {
            // The drag may run in any direction, so the corners are sorted first and both ends are
            // included. A drag from row 4, column 1 to row 2, column 3 covers rows 2 to 4 and
            // columns 1 to 3; the cell at row 3, column 2 then shows paintValue_, although the
            // model still holds its old value.
            const int32_t r0 = std::min(dragStartPosition_->getRow(), dragEndPosition_->getRow());
            const int32_t r1 = std::max(dragStartPosition_->getRow(), dragEndPosition_->getRow());
            const int32_t c0 = std::min(dragStartPosition_->getCol(), dragEndPosition_->getCol());
            const int32_t c1 = std::max(dragStartPosition_->getCol(), dragEndPosition_->getCol());
            if (p->getRow() >= r0 && p->getRow() <= r1 && p->getCol() >= c0 && p->getCol() <= c1) return paintValue_;
        }
    }
    return model_->getCellCurrent(index);
}

namespace {

// Length of the run of equal shown values through the cell along one axis.
template <class Shown>
int32_t runLength(QVGenModelBoard* model, int32_t index, bool alongColumn, Shown shown) {
    if (!model || index < 0 || index >= model->getCellsCount()) return 0;
    QVGenModelPosition* p = model->getCellPosition(index);
    if (!p) return 0;
    const int32_t row = p->getRow(), col = p->getCol();
    const int32_t v = shown(index);
    const int32_t limit = alongColumn ? model->getRowsCount() : model->getColsCount();
    const int32_t at = alongColumn ? row : col;
    // Only the coordinate along the chosen axis varies; the other stays that of the starting cell.
    auto cellAt = [&](int32_t k) { return alongColumn ? model->getCellIndex(k, col) : model->getCellIndex(row, k); };
    int32_t count = 1;
    // The limit is tested before the cell is read, so shown never gets an index from beyond the
    // edge. With the values 2, 2, 5, 2 and the start at position 1, the walk left adds one, the
    // walk right stops at 5, and the count is 2. Empty and blank cells form runs in the same way.
    for (int32_t k = at - 1; k >= 0 && shown(cellAt(k)) == v; --k) ++count;
    for (int32_t k = at + 1; k < limit && shown(cellAt(k)) == v; ++k) ++count;
    return count;
}

}  // namespace

// Passing true walks through the rows of the cell's column; getCellColGroupCount walks along its
// row. Both count shown values, so a pressed rectangle lengthens or breaks runs before it is
// stored.
int32_t QVMosGuiBoard::getCellRowGroupCount(int32_t index) {
    return runLength(model_, index, true, [this](int32_t i) { return getCellCurrentColor(i); });
}

int32_t QVMosGuiBoard::getCellColGroupCount(int32_t index) {
    return runLength(model_, index, false, [this](int32_t i) { return getCellCurrentColor(i); });
}
