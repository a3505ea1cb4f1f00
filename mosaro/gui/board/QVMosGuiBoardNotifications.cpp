// Model and action notifications, line states, the error check and the
// solved animation.
//
// The board never changes the picture on its own: the model posts a
// notification for every change and the handlers here bring the view up to
// date. Bursts of changes are coalesced by delayed calls: 1000 processes the
// changed cells' check-off and blanks 0.75 s after the last change, 2000
// refreshes the rulers (and starts the solved display) on the next frame,
// 999 refreshes the rulers after the selection moved.
#include <algorithm>

#include "engine/base/Value.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "generic/model/QVGenEnvironment.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "mosaro/gui/QVMosErrorNode.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {
const float kChangedCellsDelay = 0.75f;

// Packs the channels as 0xRRGGBB, so (255, 0, 170) gives 0xFF00AA, the same layout as the black
// and white constants showErrors() compares against.
uint32_t rgbOf(const eng::Color3B& c) { return (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b; }
}  // namespace

// --- cell values as shown ----------------------------------------------------------

QVMosGuiBoard::ShownCells::ShownCells(QVMosGuiBoard* board)
    : m(board->model_), missing(board->model_->nullValue()), cells(board->model_->getCellsCount()),
      paint(board->paintValue_) {
    QVGenModelPosition* a = board->dragStartPosition_.get();
    QVGenModelPosition* b = board->dragEndPosition_.get();
    // The preview needs a press and both drag ends. Without it the rectangle is left unset here,
    // so anything reading r0 to c1 has to test preview first, as shown() and sameAs() do.
    preview = board->pressActive_ && a && b;
    if (!preview) return;
    // The drag may run in any direction, so the ends are sorted into inclusive bounds: from (4, 1)
    // to (2, 3) gives rows 2 to 4 and columns 1 to 3.
    r0 = std::min(a->getRow(), b->getRow());
    r1 = std::max(a->getRow(), b->getRow());
    c0 = std::min(a->getCol(), b->getCol());
    c1 = std::max(a->getCol(), b->getCol());
}

int32_t QVMosGuiBoard::ShownCells::shown(int32_t index) const {
    // Lets callers pass a negative result of indexAt() straight in; it reads as the missing value.
    if (index < 0 || index >= cells) return missing;
    if (preview) {
        // A cell without a position is read at the null position's
        // coordinates, as getCellPosition() would give it.
        int32_t row, col;
        m->cellRowCol(index, row, col);
        if (row >= r0 && row <= r1 && col >= c0 && col <= c1) return paint;
    }
    return valueOf(m->currentObjectAt(index));
}

// Reads the model alone: a cell under the drag rectangle still gives its stored value here, not
// the paint value.
int32_t QVMosGuiBoard::ShownCells::current(int32_t index) const { return valueOf(m->currentObjectAt(index)); }
int32_t QVMosGuiBoard::ShownCells::solution(int32_t index) const { return valueOf(m->solutionObjectAt(index)); }

int32_t QVMosGuiBoard::ShownCells::valueOf(const eng::Ref* object) const {
    // Neighbouring cells often share one value object, so the last conversion is kept and reused
    // while the pointer stays the same. Null is converted every time, so a null can never match an
    // empty cache and return a value that was not computed. An object altered in place would go
    // unnoticed, so keep a ShownCells short-lived when reading through it.
    if (object != lastObject || !object) {
        lastObject = object;
        lastValue = QVGenModelBoard::valueOf(object, missing);
    }
    return lastValue;
}

// Compares what decides how cells are read, not the cells' contents; knownRunLength() covers those
// with the model's change count. With no preview on either side the paint value and rectangle have
// no effect, so they are ignored.
bool QVMosGuiBoard::ShownCells::sameAs(const ShownCells& o) const {
    if (m != o.m || missing != o.missing || cells != o.cells || preview != o.preview) return false;
    return !preview || (paint == o.paint && r0 == o.r0 && r1 == o.r1 && c0 == o.c0 && c1 == o.c1);
}

int32_t QVMosGuiBoard::getCellCurrentColor(int32_t index) { return ShownCells(this).shown(index); }

namespace {
// Cells with the same value in a line through `index`, walking by (dRow,
// dCol) both ways from it.
int32_t runLength(const QVGenModelBoard* m, int32_t index, int32_t dRow, int32_t dCol,
                  const QVMosGuiBoard::ShownCells& cells) {
    if (index < 0) return 0;
    const int32_t v = cells.shown(index);
    int32_t row, col;
    // A cell off the index map has no neighbours: a run of itself.
    if (!m->cellRowCol(index, row, col)) return 1;
    // The cell itself counts once and both walks start one step away from it. For 5 5 5 2 asked at
    // the second cell, the left walk adds one, the right walk adds one and stops at the 2, giving
    // 3.
    int32_t count = 1;
    for (int sign = -1; sign <= 1; sign += 2)
        for (int32_t r = row + sign * dRow, c = col + sign * dCol;; r += sign * dRow, c += sign * dCol) {
            // The index test has to come first: shown() returns the missing value off the board,
            // so a run of missing values would otherwise match beyond the edge and never end.
            int32_t i = m->indexAt(r, c);
            if (i < 0 || cells.shown(i) != v) break;
            ++count;
        }
    return count;
}
}  // namespace

// Counts how many rows the run covers, so the walk goes up and down the column through the cell.
// An index off the board gives 0.
int32_t QVMosGuiBoard::getCellRowGroupCount(int32_t index) {
    if (index < 0 || index >= model_->getCellsCount()) return 0;
    return knownRunLength(index, true);
}

// The sideways counterpart: the run is walked left and right along the row and measured in
// columns.
int32_t QVMosGuiBoard::getCellColGroupCount(int32_t index) {
    if (index < 0 || index >= model_->getCellsCount()) return 0;
    return knownRunLength(index, false);
}

// Remembers one result per direction, so asking for both counts of the same cell in turn does not
// evict either. A hit needs the same index, the same model change count and an equal view of the
// cells; a drag that only grows its rectangle leaves the model untouched, and it is the last test
// that catches it.
int32_t QVMosGuiBoard::knownRunLength(int32_t index, bool alongColumn) {
    const ShownCells cells(this);
    const uint64_t changes = model_->getChangeCount();
    std::optional<KnownRun>& known = runs_[alongColumn ? 0 : 1];
    if (known && known->index == index && known->changes == changes && known->cells.sameAs(cells))
        return known->count;
    const int32_t count = runLength(model_, index, alongColumn ? 1 : 0, alongColumn ? 0 : 1, cells);
    known = KnownRun{cells, changes, index, count};
    return count;
}

// --- line states -------------------------------------------------------------------
//
// Each walks its line once through ShownCells; rows read the shown values,
// columns the model's.

bool QVMosGuiBoard::isRowClear(int32_t row) {
    if (row < 0 || row >= model_->getRowsCount()) return false;
    // While a gesture paints a real value no row at all counts as clear, not just the rows it
    // touches. In onCellChanged() this keeps such a gesture from unchecking clues.
    if (gestureActive_ && paintValue_ != -1) return false;
    const ShownCells cells(this);
    for (int32_t col = 0, n = model_->getColsCount(); col < n; ++col)
        if (cells.shown(model_->indexAt(row, col)) != -1) return false;
    return true;
}

bool QVMosGuiBoard::isColClear(int32_t col) {
    if (col < 0 || col >= model_->getColsCount()) return false;
    if (gestureActive_ && paintValue_ != -1) return false;
    const ShownCells cells(this);
    for (int32_t row = 0, n = model_->getRowsCount(); row < n; ++row)
        if (cells.current(model_->indexAt(row, col)) != -1) return false;
    return true;
}

// A solved model counts every line complete, except while its history is
// being replayed or grouped (the line's own cells then decide).
namespace {
bool solvedSettled(QVGenModelBoard* m) {
    return m->getIsSolved() && !m->getIsInUndoUpdate() && !m->getIsInRedoUpdate() && !m->getIsInGroupUpdate();
}
}  // namespace

bool QVMosGuiBoard::isRowComplete(int32_t row) {
    if (row < 0 || row >= model_->getRowsCount()) return false;
    // The mirror of the test in isRowClear(): while a gesture erases, no row is complete. It
    // stands before the solved shortcut, so it holds for a solved model too.
    if (gestureActive_ && paintValue_ == -1) return false;
    if (solvedSettled(model_)) return true;
    const ShownCells cells(this);
    // Complete means only that no cell is empty; whether the values are right is left to
    // isRowCorrect().
    for (int32_t col = 0, n = model_->getColsCount(); col < n; ++col)
        if (cells.shown(model_->indexAt(row, col)) == -1) return false;
    return true;
}

bool QVMosGuiBoard::isColComplete(int32_t col) {
    if (col < 0 || col >= model_->getColsCount()) return false;
    if (gestureActive_ && paintValue_ == -1) return false;
    if (solvedSettled(model_)) return true;
    const ShownCells cells(this);
    for (int32_t row = 0, n = model_->getRowsCount(); row < n; ++row)
        if (cells.current(model_->indexAt(row, col)) == -1) return false;
    return true;
}

bool QVMosGuiBoard::isRowCorrect(int32_t row) {
    if (row < 0 || row >= model_->getRowsCount()) return false;
    if (gestureActive_ && paintValue_ == -1) return false;
    if (solvedSettled(model_)) return true;
    const ShownCells cells(this);
    for (int32_t col = 0, n = model_->getColsCount(); col < n; ++col) {
        int32_t i = model_->indexAt(row, col);
        // One mismatch settles it: shown 1 1 2 against solution 1 2 2 stops at the second cell. An
        // empty cell fails as well wherever the solution has a value.
        if (cells.shown(i) != cells.solution(i)) return false;
    }
    return true;
}

bool QVMosGuiBoard::isColCorrect(int32_t col) {
    if (col < 0 || col >= model_->getColsCount()) return false;
    if (gestureActive_ && paintValue_ == -1) return false;
    if (solvedSettled(model_)) return true;
    const ShownCells cells(this);
    for (int32_t row = 0, n = model_->getRowsCount(); row < n; ++row) {
        int32_t i = model_->indexAt(row, col);
        if (cells.current(i) != cells.solution(i)) return false;
    }
    return true;
}

// --- completed-line markers --------------------------------------------------------

namespace {
const eng::Color3B kMarkerGrey(132, 132, 132);
const eng::Color3B kMarkerGreen(0, 170, 0);
const eng::Color3B kMarkerRed(255, 0, 0);
}  // namespace

// Visibility follows whether the row is filled, colour whether it is right. Green or red needs
// both the user's setting and the caller's verdict flag; if either is off the marker stays grey,
// so a wrong row is not given away.
void QVMosGuiBoard::updateCompletedRow(int32_t row, bool verdict) {
    QVMosCompletedLineNode* marker = getRowDoneNode(row);
    if (!marker) return;
    marker->setVisible(isRowComplete(row));
    marker->setColor(showErrorsSetting_ && verdict ? (isRowCorrect(row) ? kMarkerGreen : kMarkerRed) : kMarkerGrey);
}

void QVMosGuiBoard::updateCompletedCol(int32_t col, bool verdict) {
    QVMosCompletedLineNode* marker = getColDoneNode(col);
    if (!marker) return;
    marker->setVisible(isColComplete(col));
    marker->setColor(showErrorsSetting_ && verdict ? (isColCorrect(col) ? kMarkerGreen : kMarkerRed) : kMarkerGrey);
}

// --- handlers ----------------------------------------------------------------------

void QVMosGuiBoard::onDataUpdated(eng::Ref*) {
    updateAll();
    const eng::Point& o = getCellsOrigin();
    if (!model_->getIsSolved()) {
        if (model_->getIsCleared()) {
            // A cleared board also loses the view state built up during play: panes are unfrozen,
            // rulers go off and both pane scales return to 1 before the layers are laid out again.
            panesFreeze_ = false;
            rulersState_ = kMosRulersOff;
            leftPaneUserScale_ = topPaneUserScale_ = 1;
            updateLayersDisplay();
        }
        zoom(getInitialZoom(), eng::Point());
    } else if (getNumberOfRunningActions() == 0) {
        // The solved animation, once: the picture zooms out and slides left
        // while clues and blank dots fade away.
        if (gridPane_)
            if (eng::Node* cells = gridPane_->getChildByTag(kMosTagCellBatch)) cells->setPosition(o);
        QVGenEnvironment::get().requestDisplayResume();
        float minZoom = getMinZoom();
        eng::RefPtr<eng::Array> actions = eng::Array::create();
        zoom(minZoom, eng::Point(), actions.get());
        // The slide left by Ox at the new zoom rides on the zoom's own move:
        // two moves of one node in a spawn would not add up, the last would
        // win.
        const eng::Point slide(-o.x * minZoom, 0);
        bool slid = false;
        for (size_t k = 0; k < actions->count(); ++k)
            if (auto* to = dynamic_cast<eng::MoveTo*>(actions->objectAtIndex(k))) {
                // The end point is shifted and the duration kept. With an origin x of 60 and a
                // minimum zoom of 0.5 the slide is -30, so a move ending at (100, 40) now ends at
                // (70, 40).
                actions->replaceObjectAtIndex(k, eng::MoveTo::create(to->getDuration(), to->getEndPosition() + slide));
                slid = true;
            }
        // If the zoom supplied no move there is nothing to merge with, and the slide runs as a
        // relative move of its own.
        if (!slid) actions->addObject(eng::MoveBy::create(0.5f, slide));
        // The callback waits for the longest action in the spawn. The fades started below run on
        // other nodes and are not waited for, which is why onSolvedAnimationEnded() stops them
        // itself.
        runAction(eng::Sequence::create(eng::Spawn::createWithArray(actions.get()),
                                        eng::CallFunc::create([this] { onSolvedAnimationEnded(); })));
        auto fadeAll = [&](eng::Node* pane, int tag) {
            eng::Node* batch = pane ? pane->getChildByTag(tag) : nullptr;
            if (!batch) return;
            // An earlier run ends with these batches hidden, so they must be shown again for the
            // fade to be seen.
            batch->setVisible(true);
            batch->setPosition(o);
            for (eng::Node* child : batch->getChildren()) child->runAction(eng::FadeOut::create(0.4f));
        };
        for (eng::Node* pane : {static_cast<eng::Node*>(leftPane_.get()), static_cast<eng::Node*>(topPane_.get())}) {
            fadeAll(pane, kMosTagClueBackBatch);
            fadeAll(pane, kMosTagClueLabelBatch);
        }
        fadeAll(gridPane_.get(), kMosTagBlankBatch);
    }
    refreshCursorLocation(eng::Point());
    // The full update has covered these cells, so they are not kept for the delayed check-off.
    if (changedCells_) changedCells_->removeAllObjects();
}

void QVMosGuiBoard::onSolvedAnimationEnded() {
    stopAllActions();
    auto restore = [](eng::Node* pane, int tag) {
        eng::Node* batch = pane ? pane->getChildByTag(tag) : nullptr;
        if (!batch) return;
        // The batch is hidden as a whole and its children made opaque again, so showing it later
        // is enough to bring the clues and dots back.
        batch->setVisible(false);
        for (eng::Node* child : batch->getChildren()) {
            // A fade still running would overwrite the opacity set on the next line.
            child->stopAllActions();
            child->setOpacity(255);
        }
    };
    for (eng::Node* pane : {static_cast<eng::Node*>(leftPane_.get()), static_cast<eng::Node*>(topPane_.get())}) {
        restore(pane, kMosTagClueBackBatch);
        restore(pane, kMosTagClueLabelBatch);
    }
    restore(gridPane_.get(), kMosTagBlankBatch);
    const eng::Point& o = getCellsOrigin();
    // Trades the slide for a changed layout without a visible jump. With an origin x of 60 and a
    // zoom of 0.5 the board moves right by 30, while the cells move left by 60 in board units,
    // which is also 30 on screen.
    setPosition(getPosition() + eng::Point(o.x * getMinZoom(), 0));
    if (gridPane_)
        if (eng::Node* cells = gridPane_->getChildByTag(kMosTagCellBatch)) cells->setPosition(eng::Point(0, o.y));
    QVGenEnvironment::get().requestDisplayPause();
}

void QVMosGuiBoard::onCellChanged(eng::Ref* payload) {
    auto* n = dynamic_cast<QVGenModelUpdateNotification*>(payload);
    if (!n) return;
    const int32_t i = n->getCellIndex();
    if (i < 0) return;
    // A cell without a position reads the null position's coordinates.
    int32_t row, col;
    model_->cellRowCol(i, row, col);
    hideErrorMarkers();
    QVMosModelBoard* m = mosBoard();
    // A replay must not write clues: the check-off below records history steps of its own, which
    // would mix with the history being replayed.
    const bool replaying = model_->getIsInUndoUpdate() || model_->getIsInRedoUpdate();
    if (m && !checkOffHints_ && !replaying && !model_->getIsSolved()) {
        // Without run-by-run check-off a whole line is checked off once it is
        // filled, and unchecked once it is empty again.
        model_->openHistoryGroup();
        auto setLine = [&](bool rowLine, int32_t line, bool positive) {
            // Clues sit at negative coordinates next to the line, counted from 1. Three clues of
            // row 4 are found at (4, -1), (4, -2) and (4, -3); for a column the two coordinates
            // swap.
            int32_t count = rowLine ? m->getRowHintsCount(line) : m->getColHintsCount(line);
            for (int32_t k = 1; k <= count; ++k) {
                int32_t h = rowLine ? m->hintIndex(line, -k) : m->hintIndex(-k, line);
                // Only clues that change: an unchanged one would leave an undo
                // step that changes nothing.
                if (h >= 0 && m->hintPositive(h) != positive) m->setHintPositive(positive, h, true);
            }
        };
        // A partly filled line matches neither test and keeps its clue marks as they are.
        if (isRowClear(row)) setLine(true, row, false);
        else if (isRowComplete(row)) setLine(true, row, true);
        if (isColClear(col)) setLine(false, col, false);
        else if (isColComplete(col)) setLine(false, col, true);
        // Closes the group opened above, so the clue changes of both lines are undone together.
        model_->endHistoryGroup();
    }
    if (replaying) {
        updateCompletedRow(row);
        updateCompletedCol(col);
    } else {
        // The line being edited shows a grey marker, not a verdict.
        int32_t selectedRow, selectedCol;
        model_->cellRowCol(model_->getSelectedCellIndex(), selectedRow, selectedCol);
        // Converting the position back to an index shows whether a cell is really selected; with
        // none, both markers stay grey. With (2, 5) selected and (2, 7) changed, row 2 is grey
        // while column 7 may show its verdict.
        const bool hasSelected = model_->getCellIndex(selectedRow, selectedCol) >= 0;
        updateCompletedRow(row, hasSelected && selectedRow != row);
        updateCompletedCol(col, hasSelected && selectedCol != col);
        if (changedCells_) changedCells_->addObject(QVGenModelPosition::create(row, col));
        // Each change restarts the wait: changes at 0 s and 0.5 s lead to one call at 1.25 s.
        // During a press the old call is dropped and no new one is set here, so the changed cells
        // just collect.
        QVGenEnvironment::get().cancelDelayed(this, kMosCallChangedCells);
        if (!pressActive_)
            QVGenEnvironment::get().performDelayed(
                this, [this] { updateChangedCells(eng::Bool::create(true)); }, kChangedCellsDelay,
                kMosCallChangedCells);
    }
    updateRulersDisplay();
    updateCell(i);
    // Cancelling first leaves a single pending refresh however many cells change in one frame.
    QVGenEnvironment::get().cancelDelayed(this, kMosCallUpdateData);
    QVGenEnvironment::get().performDelayed(this, [this] { updateData(); }, 0, kMosCallUpdateData);
}

void QVMosGuiBoard::onHintChanged(eng::Ref* payload) {
    auto* n = dynamic_cast<QVGenModelUpdateNotification*>(payload);
    if (!n) return;
    updateHintCell(n->getCellIndex());
    hideErrorMarkers();
}

void QVMosGuiBoard::onSelectedCellChanged(eng::Ref*) {
    // During a gesture the selection may move along with the drag, so the source value stays the
    // one taken before it began.
    if (!gestureActive_) dragSourceValue_ = model_->getCellCurrent(model_->getSelectedCellIndex());
    QVGenEnvironment::get().cancelDelayed(this, kMosCallRulersDisplay);
    QVGenEnvironment::get().performDelayed(this, [this] { updateRulersDisplay(); }, 0, kMosCallRulersDisplay);
    resetTapCycle();
}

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
    dragSourceValue_ = -1;
    resetTapCycle();
}
// Nothing posts these: the host sets panes and rulers directly.
void QVMosGuiBoard::onActionPanesState(eng::Ref*) {}
void QVMosGuiBoard::onActionRulersState(eng::Ref*) {}

void QVMosGuiBoard::updateData() {
    updateRulersDisplay();
    // Only a solved board needs the full update, which starts the animation. The null payload is
    // fine because onDataUpdated() ignores its argument.
    if (model_->getIsSolved()) onDataUpdated(nullptr);
}

// --- errors --------------------------------------------------------------------------

void QVMosGuiBoard::showErrors() {
    eng::Node* holder = gridPane_ ? gridPane_->getChildByTag(kMosTagErrors) : nullptr;
    if (!holder) return;
    // Starts from an empty holder, so checking twice does not stack crosses on the same cell.
    holder->removeAllChildren();
    const float c = static_cast<float>(getCellSize());
    const float contentScale = eng::Director::getInstance()->getContentScaleFactor();
    for (int32_t i = 0; i < model_->getCellsCount(); ++i) {
        int32_t v = model_->getCellCurrent(i);
        // Empty cells are not errors; only a filled cell that differs from the solution gets a
        // cross.
        if (v == -1 || v == model_->getCellSolution(i)) continue;
        QVGenModelPosition* p = model_->getCellPosition(i);
        // The cross is black or white, whichever stands out better against the cell's own colour.
        uint32_t cross = QVGenGuiUtils::getBetterContrastForColor(rgbOf(paletteColor(v)), 0x000000, 0xFFFFFF);
        QVMosErrorNode* node = QVMosErrorNode::create(eng::Rect(0, 0, c, c), eng::Color3B::fromRGB(cross));
        if (!node) continue;
        node->setAnchorPoint(eng::Point(0, 0));
        node->setScale(contentScale);
        // Rows grow downwards while y grows upwards, and the anchor is the lower left corner,
        // hence the extra row. With a cell size of 40, row 2 and column 3 land at (120, -120).
        node->setPosition(eng::Point(static_cast<float>(p->getCol()) * c, -(static_cast<float>(p->getRow()) + 1) * c));
        holder->addChild(node);
    }
    holder->setVisible(true);
}

void QVMosGuiBoard::checkPuzzle() {
    QVGenEnvironment& environment = QVGenEnvironment::get();
    environment.setMainPlayTimePaused(true);
    showErrors();
    errorsShown_ = true;
    // Play time stands still while the crosses are built, then runs on unless the puzzle is
    // already solved.
    environment.setMainPlayTimePaused(model_->getIsSolved());
}
