// Preferences, host-set states and the game's view-state elements.
#include <algorithm>

#include "engine/platform/UserDefault.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/gui/QVMosGuiViewState.h"
#include "mosaro/model/QVMosModelBoard.h"

// Moves the board's settings and view state between storage and the live nodes. Preferences come
// from the user defaults and are compared with cached fields, so that whole-board work runs on a
// change. The state of one game passes through a QVMosGuiViewState, read on load and filled on
// save. Load, save and reset work on the same cursor cell, ruler parents, pane scales and frozen
// flag, and need model_ to be set beforehand. Changes of freezing, inset or orientation end by
// bringing panes or rulers up to date.
const char* const SETTING_PRECISION_CURSOR = "Settings-PrecisionCursor";
const char* const SETTING_SHOW_ERRORS = "Settings-ShowErrors";
const char* const SETTING_CHECK_OFF_HINTS = "Settings-CheckOffHints";
const char* const SETTING_MARK_BLANK_CELLS = "Settings-MarkBlankCells";
const char* const SETTING_SHOW_COORDINATES = "Settings-ShowCoordinates";
const char* const SETTING_SHOW_BLOCK_COUNTER = "Settings-ShowBlockCounter";

void QVMosGuiBoard::updatePreferences() {
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    setPrecisionCursorMode(settings->getBoolForKey(SETTING_PRECISION_CURSOR, true));

    const bool showErrors = settings->getBoolForKey(SETTING_SHOW_ERRORS, false);
    // Whether errors show affects how finished rows and columns are marked, so a change goes over
    // both. Without a model the counts are 0 and the loops do nothing.
    if (showErrors != showErrorsSetting_) {
        showErrorsSetting_ = showErrors;
        for (int32_t r = 0, n = model_ ? model_->getRowsCount() : 0; r < n; ++r) updateCompletedRow(r);
        for (int32_t q = 0, n = model_ ? model_->getColsCount() : 0; q < n; ++q) updateCompletedCol(q);
    }

    const bool checkOff = settings->getBoolForKey(SETTING_CHECK_OFF_HINTS, true);
    const bool markBlanks = settings->getBoolForKey(SETTING_MARK_BLANK_CELLS, false);
    if (checkOff != checkOffHints_ || markBlanks != markBlankCells_) {
        checkOffHints_ = checkOff;
        markBlankCells_ = markBlanks;
        // Switching a preference on applies it to the whole board in one
        // undoable step.
        QVMosModelBoard* m = mosBoard();
        // Switching both preferences off changes no cell or clue: marks already made stay.
        // Switching one off while the other is on still runs the passes, with the remaining one.
        if (m && (checkOffHints_ || markBlankCells_)) {
            m->startHistoryGroup();
            for (int32_t r = 0; r < m->getRowsCount(); ++r)
                m->updateRowHintsAndBlanks(r, checkOffHints_, markBlankCells_, true);
            for (int32_t q = 0; q < m->getColsCount(); ++q)
                m->updateColHintsAndBlanks(q, checkOffHints_, markBlankCells_, true);
            m->endHistoryGroup();
        }
    }

    showCoordinates_ = settings->getBoolForKey(SETTING_SHOW_COORDINATES, true);
    // On a solved board the coordinates stay hidden whatever the setting says.
    if (coordinatesNode_) coordinatesNode_->setVisible(showCoordinates_ && !(model_ && model_->getIsSolved()));
    showBlockCounter_ = settings->getBoolForKey(SETTING_SHOW_BLOCK_COUNTER, true);
    QVGenGuiBoard::updatePreferences();
}
namespace {

// Moves a node to another parent, keeping its z-order and tag.
void moveInto(eng::Node* node, eng::Node* parent) {
    if (!node || !parent || node->getParent() == parent) return;
    // The old parent may hold the last reference, so this one keeps the node alive between the
    // removal and addChild.
    eng::RefPtr<eng::Node> keep(node);
    // Position is not converted: it counts in the new parent's space from here on, so callers
    // place the node after the move.
    const int z = node->getZOrder(), tag = node->getTag();
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, z, tag);
}

}  // namespace

void QVMosGuiBoard::loadGuiData(pugi::xml_node node) {
    QVMosGuiViewState state;
    state.read(node);
    const int32_t rows = model_->getRowsCount(), cols = model_->getColsCount();
    QVMosModelBoard* m = mosBoard();
    const int32_t hr = m ? m->getMaxRowsHints() : 0, hc = m ? m->getMaxColsHints() : 0;
    // A hand-edited or damaged file must not put the cursor or the rulers
    // far outside the board: cells are kept within the grid and its clues.
    auto cell = [&](std::optional<int32_t> row, std::optional<int32_t> col, int32_t rowDefault,
                    int32_t colDefault) {
        // Negative rows are the column clues above the grid, hence the limit from hc. With 10 rows
        // and hc 3, row 25 becomes 9 and row -8 becomes -3. At least one clue row is allowed even
        // when hc is 0.
        const int32_t r = std::min(std::max(row.value_or(rowDefault), -std::max(hc, 1)), std::max(rows - 1, 0));
        // The mirror case: negative columns are the row clues, so the limit comes from hr.
        const int32_t q = std::min(std::max(col.value_or(colDefault), -std::max(hr, 1)), std::max(cols - 1, 0));
        return QVGenModelPosition::create(r, q);
    };
    // Keeps a scale within 0.3 to 1, the range placeFrozenPanes works in: 0.1 becomes 0.3, 1.7
    // becomes 1, and a missing value means uncompressed.
    auto paneScale = [](std::optional<float> v) { return std::min(1.0f, std::max(0.3f, v.value_or(1.0f))); };

    dragHorz_ = state.dragHorz.value_or(false);
    topPaneUserScale_ = paneScale(state.topPaneUserScale);
    leftPaneUserScale_ = paneScale(state.leftPaneUserScale);

    // The snapped cell wins over the cross cell as soon as its row is present; a missing column
    // then falls back to the centre, not to the cross column.
    QVGenModelPosition* rulersCell =
        state.rulersSnapPositionRow
            ? cell(state.rulersSnapPositionRow, state.rulersSnapPositionCol, (rows - 1) / 2, (cols - 1) / 2)
            : cell(state.rulersCrossRow, state.rulersCrossCol, (rows - 1) / 2, (cols - 1) / 2);
    if (state.cursorSnapPositionRow) {
        QVGenModelPosition* snap =
            cell(state.cursorSnapPositionRow, state.cursorSnapPositionCol, (rows - 1) / 2, (cols - 1) / 2);
        // The offset runs from the rulers to the cursor: a cursor two columns to the right of the
        // rulers gives two cell widths in x.
        rulersOffset_ = getCellCenterByPosition(snap) - getCellCenterByPosition(rulersCell);
        cursorSnapPosition_ = snap;
    } else {
        QVGenModelPosition* generic = cell(state.cursorRow, state.cursorCol, (rows - 1) / 2, cols / 2 - 1);
        rulersOffset_ = getCellCenterByPosition(generic) - getCellCenterByPosition(rulersCell);
        cursorSnapPosition_ = getCursorPositionAt(getCellCenterByPosition(generic));
    }
    if (QVGenModelPosition* snap = cursorSnapPosition_.get()) {
        // The row is tested first, so a cell negative in both directions gets the top cursor. If
        // the cursor for a clue pane does not exist, the later branches are tried.
        if (snap->getRow() < 0 && topCursor_)
            setCursor(topCursor_);
        else if (snap->getCol() < 0 && leftCursor_)
            setCursor(leftCursor_);
        else if (gridCursor_)
            setCursor(gridCursor_);
    }

    // A ruler standing among the clues belongs to that pane, so that it moves and shrinks with it.
    // Rulers are not moved back to rulersNode_ here; resetGuiData does that.
    if (rulersCell->getRow() < 0)
        moveInto(rowRuler_, topPane_);
    else if (rulersCell->getCol() < 0)
        moveInto(colRuler_, leftPane_);
    const eng::Point p = getCursorCenterByPosition(rulersCell);
    const eng::Point o = getCellsOrigin();
    if (rowRuler_) rowRuler_->setPosition(eng::Point(o.x, p.y));
    if (colRuler_) colRuler_->setPosition(eng::Point(p.x, o.y));

    // The clamp relies on Off being the lowest and Locked the highest value of the ruler states. A
    // missing value gives Follow, whereas resetGuiData sets Off.
    rulersState_ = std::clamp<int>(state.rulersState.value_or(kMosRulersFollow), kMosRulersOff, kMosRulersLocked);
    // Must be restored before the panes are laid out: an unfrozen repositionPanes sets both user
    // scales back to 1 and would lose the ones read above.
    panesFreeze_ = state.panesFreeze.value_or(false);
    if (state.currentColor && m) m->setCurColor(*state.currentColor);
    // A host bar covers the lower half of the window at most (see pan); -1
    // is "not set".
    const int32_t maxInset = static_cast<int32_t>(std::min(std::max(getWinSize().height / 2, 0.0f), 1e9f));
    // In a window 800 high, 900 becomes 400 and -7 becomes -1. The 1e9 cap above keeps the
    // conversion from float within int32_t.
    bottomInset_ = std::min(std::max(state.bottomInset.value_or(-1), -1), maxInset);
    alternateBarPinned_ = state.alternateBarPinned.value_or(true);

    // The generic part places the cursor on its own "Cursor" cell; the game's
    // cursor cell is the one read above.
    eng::RefPtr<QVGenModelPosition> snap = cursorSnapPosition_.get();
    eng::RefPtr<QVGenGuiCursor> active = getCursor();
    applyViewState(state);
    if (active) setCursor(active.get());
    // The cursor may sit in a compressed or shifted pane, so the cell's centre goes through world
    // space into its parent's space.
    if (QVGenGuiCursor* cursor = getCursor(); cursor && cursor->getParent() && snap) {
        cursor->setPosition(cursor->getParent()->convertToNodeSpace(
            convertToWorldSpace(getCursorCenterByPosition(snap.get()))));
        refreshCursorLocation(eng::Point(0, 0));
    }
}

void QVMosGuiBoard::saveGuiData(pugi::xml_node node) {
    QVMosGuiViewState state;
    // Assigns just the generic base part of the state; the game's own fields are filled in below.
    static_cast<QVGenGuiViewState&>(state) = captureViewState();
    state.dragHorz = dragHorz_;
    state.topPaneUserScale = topPaneUserScale_;
    state.leftPaneUserScale = leftPaneUserScale_;
    // Without a snapped cell these fields stay unset, and loadGuiData turns to the generic cursor
    // cell.
    if (cursorSnapPosition_) {
        state.cursorSnapPositionRow = cursorSnapPosition_->getRow();
        state.cursorSnapPositionCol = cursorSnapPosition_->getCol();
    }
    eng::Node* pane = gridPane_.get();
    // The crossing has to be measured in the pane that holds the ruler, because a frozen pane
    // shows its cells at another place and scale than the grid pane. This matches the parents
    // chosen in loadGuiData.
    if (rowRuler_ && topPane_ && rowRuler_->getParent() == topPane_.get())
        pane = topPane_.get();
    else if (colRuler_ && leftPane_ && colRuler_->getParent() == leftPane_.get())
        pane = leftPane_.get();
    if (QVGenModelPosition* cross = pane ? getCursorPositionAt(getRulersCrossPoint(), pane) : nullptr) {
        state.rulersSnapPositionRow = cross->getRow();
        state.rulersSnapPositionCol = cross->getCol();
    }
    if (QVMosModelBoard* m = mosBoard()) state.currentColor = m->getCurColor();
    state.panesFreeze = panesFreeze_;
    state.rulersState = rulersState_;
    // For a cleared board both stay unset, which loadGuiData reads as -1 and true, the same values
    // resetGuiData gives.
    if (!model_->getIsCleared()) {
        state.bottomInset = getBottomInset();
        state.alternateBarPinned = alternateBarPinned_;
    }
    state.write(node);
}

void QVMosGuiBoard::resetGuiData() {
    const int32_t rows = model_->getRowsCount(), cols = model_->getColsCount();
    // Integer division takes the lower middle: 10 rows and 15 columns give row 4, column 7.
    QVGenModelPosition* centre = QVGenModelPosition::create((rows - 1) / 2, (cols - 1) / 2);
    const eng::Point at = getCellCenterByPosition(centre);
    if (gridCursor_) {
        setCursor(gridCursor_);
        gridCursor_->setPosition(at);
    }
    rulersOffset_ = eng::Point(0, 0);
    cursorSnapPosition_ = centre;
    const eng::Point o = getCellsOrigin();
    // Back from a clue pane, if loading put them there; this comes before setPosition, which
    // counts in the parent's space.
    moveInto(rowRuler_, rulersNode_);
    moveInto(colRuler_, rulersNode_);
    if (rowRuler_) rowRuler_->setPosition(eng::Point(o.x, at.y));
    if (colRuler_) colRuler_->setPosition(eng::Point(at.x, o.y));
    dragHorz_ = false;
    // A user scale is the lower limit for compression in placeFrozenPanes, so 1 leaves a pane at
    // full size.
    topPaneUserScale_ = leftPaneUserScale_ = 1.0f;
    QVGenGuiBoard::resetGuiData();
    if (QVMosModelBoard* m = mosBoard()) m->setCurColor(1);
    panesFreeze_ = false;
    rulersState_ = kMosRulersOff;
    bottomInset_ = -1;
    alternateBarPinned_ = true;
}

void QVMosGuiBoard::setPanesFreeze(bool freeze) {
    if (freeze == panesFreeze_) return;
    panesFreeze_ = freeze;
    eng::Point target = getPosition();
    if (!freeze) {
        // Frozen, the clue panes stayed on screen while the grid moved away
        // under them; freed, they are back beside the grid, which may be far
        // off. The board moves so that they come into view at the window's
        // left and top margins (pan keeps it within its limits).
        const float m = getBoardMargin(), s = getScale();
        // Top edge of the board in the window. With y -300, height 600 and scale 2 it is 900; if
        // winTop is 790, y drops by 110 to -410. A board already lower, or further right than the
        // margin, is not moved.
        const float top = target.y + getBoardSize().height * s, winTop = getWinSize().height - m;
        if (target.x < m) target.x = m;
        if (top > winTop) target.y -= top - winTop;
    }
    pan(target, nullptr);
    updateRulersDisplay();
}

void QVMosGuiBoard::setAlternateBarPinned(bool pinned) { alternateBarPinned_ = pinned; }

void QVMosGuiBoard::setBottomInset(int inset) {
    QVGenGuiBoard::setBottomInset(inset);
    // The bottom cover's height includes the inset, so the covers have to be placed again once the
    // base class has taken the new value.
    repositionPanes();
}

void QVMosGuiBoard::rotateBoardToOrientation() {
    // While this flag is set, placeFrozenPanes works out the compression of the panes anew;
    // cleared again, later moves leave it alone unless a pane edge is being dragged.
    layoutPass_ = true;
    QVGenGuiBoard::rotateBoardToOrientation();
    layoutPass_ = false;
    updateRulersDisplay();
}
