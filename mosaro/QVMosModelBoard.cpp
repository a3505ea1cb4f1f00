/*
 * Gives the generic board model its mosaic-specific parts: the null value, the clue record, the
 * current colour as extra user state, and read access to the clue limits. Loading, clearing,
 * solving, undo and redo go straight to QVGenModelBoard, so the rules for those steps live in the
 * base class.
 */
#include "mosaro/QVMosModelBoard.h"

const char* const NOTIFY_ACTION_COLOR_CHANGE = "colorChange";
const char* const HISTORY_DATA_TYPE_HINT = "hint";
const char* const HISTORY_DATA_TYPE_MARK = "mark";

QVMosModelHintData* QVMosModelHintData::create(int32_t length, int32_t colour, bool positive, int32_t row,
                                               int32_t col) {
    return eng::createWith<QVMosModelHintData>(length, colour, positive, row, col);
}

// The result is autoreleased, so a caller that keeps it beyond the current pool must retain it.
QVMosModelBoard* QVMosModelBoard::create() { return eng::autoreleased(new QVMosModelBoard()); }
QVMosModelBoard::QVMosModelBoard() = default;
QVMosModelBoard::~QVMosModelBoard() = default;

// An empty cell is -1, not 0: 0 is a real value, the blank a player or the clue update places.
// Testing for zero would mistake a marked blank for an untouched cell.
int32_t QVMosModelBoard::nullValue() { return -1; }
bool QVMosModelBoard::init(QVGenFormatData* data, QVGenFormatSave* save) { return QVGenModelBoard::init(data, save); }
void QVMosModelBoard::update(QVGenFormatSave* save) { QVGenModelBoard::update(save); }
// A colour choice counts as a change until updateExtraUserChange copies it. With current 3 and
// reported 1 this is true; after the copy both are 3 and it is false.
bool QVMosModelBoard::hasExtraUserChange() { return curColour_ != reportedColour_; }
void QVMosModelBoard::updateExtraUserChange() { reportedColour_ = curColour_; }
void QVMosModelBoard::clear() { QVGenModelBoard::clear(); }
void QVMosModelBoard::solve() { QVGenModelBoard::solve(); }
void QVMosModelBoard::setCellCurrentObject(int32_t index, eng::Ref* value, bool record, QVGenObjectXml* data) {
    QVGenModelBoard::setCellCurrentObject(index, value, record, data);
}
bool QVMosModelBoard::getIsCellSolved(int32_t index) { return QVGenModelBoard::getIsCellSolved(index); }
void QVMosModelBoard::actualUndo(QVGenModelCellHistoryNode* node) { QVGenModelBoard::actualUndo(node); }
void QVMosModelBoard::actualRedo(QVGenModelCellHistoryNode* node) { QVGenModelBoard::actualRedo(node); }
void QVMosModelBoard::updatePuzzleSolved() { QVGenModelBoard::updatePuzzleSolved(); }
int32_t QVMosModelBoard::getMaxRowsHints() const { return maxRowsHints_; }
int32_t QVMosModelBoard::getMaxColsHints() const { return maxColsHints_; }
int32_t QVMosModelBoard::getMaxHintsLength() const { return maxHintsLength_; }
// True while updateHints is working on a line. The flag is raised after that method's early
// returns and lowered at its end, so a new return in between would leave it set.
bool QVMosModelBoard::getInAlgoUpdate() const { return inAlgoUpdate_; }
// A clue array that has not been created counts as holding no clues.
int32_t QVMosModelBoard::getHintsCount() const { return hints_ ? static_cast<int32_t>(hints_->count()) : 0; }
int32_t QVMosModelBoard::getRowHintsCount(int32_t) const { return 0; }
int32_t QVMosModelBoard::getColHintsCount(int32_t) const { return 0; }
int32_t QVMosModelBoard::hintIndex(int32_t, int32_t) { return nullValue(); }
QVGenModelPosition* QVMosModelBoard::hintPosition(int32_t) { return nullptr; }
int32_t QVMosModelBoard::hintValue(int32_t) { return nullValue(); }
int32_t QVMosModelBoard::hintColor(int32_t) { return kNoHintColor; }
bool QVMosModelBoard::hintPositive(int32_t) { return false; }
void QVMosModelBoard::setHintPositive(bool, int32_t, bool) {}
QVMosModelHintData* QVMosModelBoard::hintData(int32_t) const { return nullptr; }
bool QVMosModelBoard::cellMarker(int32_t) { return false; }
void QVMosModelBoard::setCellMarker(bool, int32_t, bool) {}
void QVMosModelBoard::setCurColor(int32_t) {}
void QVMosModelBoard::initCells(QVGenFormatData*, QVGenFormatSave*) {}
void QVMosModelBoard::initHints(QVGenFormatSave*) {}
void QVMosModelBoard::setAllHintsPositive(bool) {}
