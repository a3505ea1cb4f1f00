// Preferences, host-set states and the game's view-state elements.
#include "mosaro/QVMosGuiBoard.h"

const char* const SETTING_PRECISION_CURSOR = "Settings-PrecisionCursor";
const char* const SETTING_SHOW_ERRORS = "Settings-ShowErrors";
const char* const SETTING_CHECK_OFF_HINTS = "Settings-CheckOffHints";
const char* const SETTING_MARK_BLANK_CELLS = "Settings-MarkBlankCells";
const char* const SETTING_SHOW_COORDINATES = "Settings-ShowCoordinates";
const char* const SETTING_SHOW_BLOCK_COUNTER = "Settings-ShowBlockCounter";

// SEED: in progress.
void QVMosGuiBoard::updatePreferences() { QVGenGuiBoard::updatePreferences(); }
void QVMosGuiBoard::loadGuiData(pugi::xml_node node) { QVGenGuiBoard::loadGuiData(node); }
void QVMosGuiBoard::saveGuiData(pugi::xml_node node) { QVGenGuiBoard::saveGuiData(node); }
void QVMosGuiBoard::resetGuiData() { QVGenGuiBoard::resetGuiData(); }
void QVMosGuiBoard::setPanesFreeze(bool freeze) { panesFreeze_ = freeze; }
void QVMosGuiBoard::setAlternateBarPinned(bool pinned) { alternateBarPinned_ = pinned; }
void QVMosGuiBoard::setBottomInset(int inset) { QVGenGuiBoard::setBottomInset(inset); }
void QVMosGuiBoard::rotateBoardToOrientation() { QVGenGuiBoard::rotateBoardToOrientation(); }
