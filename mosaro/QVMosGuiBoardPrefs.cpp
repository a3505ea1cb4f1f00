// Preferences, host-set states and the game's view-state elements.
#include "engine/platform/UserDefault.h"
#include "mosaro/QVMosGuiBoard.h"
#include "mosaro/QVMosModelBoard.h"

// Reads the stored settings into the board's fields and applies those that changed, then hands
// over to the base class. Changes are found by comparing with the fields, so repeating
// updatePreferences with the same settings does not recolour markers or rerun the clue updates.
// The remaining methods store a host-set flag or pass the call to QVGenGuiBoard.
const char* const SETTING_PRECISION_CURSOR = "Settings-PrecisionCursor";
const char* const SETTING_SHOW_ERRORS = "Settings-ShowErrors";
const char* const SETTING_CHECK_OFF_HINTS = "Settings-CheckOffHints";
const char* const SETTING_MARK_BLANK_CELLS = "Settings-MarkBlankCells";
const char* const SETTING_SHOW_COORDINATES = "Settings-ShowCoordinates";
const char* const SETTING_SHOW_BLOCK_COUNTER = "Settings-ShowBlockCounter";

// SEED: in progress.
void QVMosGuiBoard::updatePreferences() {
    // The second argument of each read is the value used when the key has never been stored.
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    setPrecisionCursorMode(settings->getBoolForKey(SETTING_PRECISION_CURSOR, true));

    const bool showErrors = settings->getBoolForKey(SETTING_SHOW_ERRORS, false);
    if (showErrors != showErrorsSetting_) {
        // The field must be set before the loops, because updateCompletedRow and
        // updateCompletedCol read it to choose the colour. Without a model both loops run zero
        // times.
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
        // One preference still on is enough to run the update, even when the change was switching
        // the other off: turning check-off off with blank marking on goes over the lines with
        // false and true. With both off only the fields change. The group opened here must be
        // closed after the last column, or later changes would join the same step.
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
    // The coordinates stay hidden on a solved board whatever the setting says; a missing model
    // counts as unsolved.
    if (coordinatesNode_) coordinatesNode_->setVisible(showCoordinates_ && !(model_ && model_->getIsSolved()));
    showBlockCounter_ = settings->getBoolForKey(SETTING_SHOW_BLOCK_COUNTER, true);
    QVGenGuiBoard::updatePreferences();
}
void QVMosGuiBoard::loadGuiData(pugi::xml_node node) { QVGenGuiBoard::loadGuiData(node); }
void QVMosGuiBoard::saveGuiData(pugi::xml_node node) { QVGenGuiBoard::saveGuiData(node); }
void QVMosGuiBoard::resetGuiData() { QVGenGuiBoard::resetGuiData(); }
void QVMosGuiBoard::setPanesFreeze(bool freeze) { panesFreeze_ = freeze; }
void QVMosGuiBoard::setAlternateBarPinned(bool pinned) { alternateBarPinned_ = pinned; }
void QVMosGuiBoard::setBottomInset(int inset) { QVGenGuiBoard::setBottomInset(inset); }
void QVMosGuiBoard::rotateBoardToOrientation() { QVGenGuiBoard::rotateBoardToOrientation(); }
