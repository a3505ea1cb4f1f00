#include "generic/model/QVGenModelBoard.h"

#include "engine/platform/NotificationCenter.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "generic/model/QVGenModelUtils.h"

const char* const NOTIFY_CELL_CHANGED = "modelboard_cellChanged";
const char* const NOTIFY_HINT_CHANGED = "modelboard_hintChanged";
const char* const NOTIFY_SELECTED_CHANGED = "modelboard_selectedChanged";
const char* const NOTIFY_CLEARED = "modelboard_cleared";
const char* const NOTIFY_SOLVED = "modelboard_solved";
const char* const NOTIFY_GROUP_START = "modelboard_groupStart";
const char* const NOTIFY_GROUP_END = "modelboard_groupEnd";
const char* const NOTIFY_UNDO_START = "modelboard_undoStart";
const char* const NOTIFY_UNDO_END = "modelboard_undoEnd";
const char* const NOTIFY_REDO_START = "modelboard_redoStart";
const char* const NOTIFY_REDO_END = "modelboard_redoEnd";
const char* const NOTIFY_COMPLEX = "modelboard_complex";
const char* const DYN_MODEL_BOARD_PARAM_DATA = "data";
const char* const DYN_MODEL_BOARD_PARAM_SAVE = "save";
const char* const HISTORY_GROUP_START = "group_start";
const char* const HISTORY_GROUP_END = "group_end";
const char* const HISTORY_DATA_TYPE_DEFAULT = "default";

QVGenModelBoard::QVGenModelBoard() = default;
QVGenModelBoard::~QVGenModelBoard() = default;

bool QVGenModelBoard::getIsInUndoUpdate() const { return inUndoUpdate_; }
bool QVGenModelBoard::getIsInRedoUpdate() const { return inRedoUpdate_; }
int32_t QVGenModelBoard::getRowsCount() { return rows_ ? static_cast<int32_t>(rows_->count()) : 0; }

int32_t QVGenModelBoard::getColsCount() {
    auto* first = rows_ ? dynamic_cast<eng::Array*>(QVGenModelUtils::safeArrayObjectAtIndex(rows_, 0)) : nullptr;
    return first ? static_cast<int32_t>(first->count()) : 0;
}

int32_t QVGenModelBoard::getCellsCount() { return solution_ ? static_cast<int32_t>(solution_->count()) : 0; }
bool QVGenModelBoard::getIsSolved() { return solvedCount_ == getCellsCount(); }
bool QVGenModelBoard::getIsCleared() { return filledCount_ == 0; }
bool QVGenModelBoard::getIsFilled() { return filledCount_ == getCellsCount(); }
bool QVGenModelBoard::getIsEmpty() { return filledCount_ == 0; }
int32_t QVGenModelBoard::nullValue() { return INT32_MIN; }
int32_t QVGenModelBoard::emptyValue() { return -1; }
int32_t QVGenModelBoard::nullIndex() { return kNullIndex; }

bool QVGenModelBoard::init(QVGenFormatData*, QVGenFormatSave*) {
    rows_ = eng::Array::create();
    solution_ = eng::Array::create();
    current_ = eng::Array::create();
    clearedState_ = eng::Array::create();
    cellRow_ = eng::Array::create();
    cellCol_ = eng::Array::create();
    solvedCount_ = filledCount_ = groupDepth_ = 0;
    return true;
}

void QVGenModelBoard::update(QVGenFormatSave*) {}
bool QVGenModelBoard::hasExtraUserChange() { return false; }
void QVGenModelBoard::updateExtraUserChange() {}
void QVGenModelBoard::clear() {}
void QVGenModelBoard::solve() {}

eng::Ref* QVGenModelBoard::getCellSolutionObject(int32_t index) {
    return index >= 0 && index < getCellsCount() ? solution_->objectAtIndex(static_cast<size_t>(index)) : nullptr;
}

eng::Ref* QVGenModelBoard::getCellCurrentObject(int32_t index) {
    return isCellIndex(index) ? current_->objectAtIndex(static_cast<size_t>(index)) : nullptr;
}

void QVGenModelBoard::setCellCurrentObject(int32_t, eng::Ref*, bool, QVGenObjectXml*) {}
bool QVGenModelBoard::getIsCellSolved(int32_t index) { return getCellCurrent(index) == getCellSolution(index); }

bool QVGenModelBoard::getIsCellFilled(int32_t index) {
    int32_t v = getCellCurrent(index);
    return v != nullValue() && v != emptyValue();
}

int32_t QVGenModelBoard::getErrorsInPuzzle() { return 0; }
int32_t QVGenModelBoard::getNextMoveHintCategory() { return -1; }
void QVGenModelBoard::actualUndo(QVGenModelCellHistoryNode*) {}
void QVGenModelBoard::actualRedo(QVGenModelCellHistoryNode*) {}
void QVGenModelBoard::calculateSolvedCellsCount() {}
void QVGenModelBoard::updatePuzzleSolved() {}

int32_t QVGenModelBoard::intOf(eng::Ref* object) {
    auto* i = dynamic_cast<eng::Integer*>(object);
    return i ? i->getValue() : nullValue();
}

int32_t QVGenModelBoard::getCellSolution(int32_t index) { return intOf(getCellSolutionObject(index)); }
int32_t QVGenModelBoard::getCellCurrent(int32_t index) { return intOf(getCellCurrentObject(index)); }
int32_t QVGenModelBoard::getCellIndex(int32_t, int32_t) { return nullIndex(); }
int32_t QVGenModelBoard::getCellIndex(const QVGenModelPosition*) { return nullIndex(); }
int32_t QVGenModelBoard::getCellIndexOffset(int32_t, int32_t, int32_t) { return nullIndex(); }
QVGenModelPosition* QVGenModelBoard::getCellPosition(int32_t) { return QVGenModelPosition::nullPosition(); }
eng::Array* QVGenModelBoard::getCellsAroundCell(int32_t, bool, bool, bool) { return eng::Array::create(); }
eng::Array* QVGenModelBoard::getErrorCells() { return eng::Array::create(); }
void QVGenModelBoard::setCellCurrent(int32_t index, int32_t number, bool record, QVGenObjectXml* data) {
    setCellCurrentObject(index, eng::Integer::create(number), record, data);
}
void QVGenModelBoard::setCellIndex(int32_t, int32_t, int32_t) {}
void QVGenModelBoard::setSelectedCell(int32_t, int32_t) {}
void QVGenModelBoard::setSelectedCell(const QVGenModelPosition*) {}
int32_t QVGenModelBoard::getSelectedCellIndex() { return nullIndex(); }
QVGenModelPosition* QVGenModelBoard::getSelectedCell() { return QVGenModelPosition::nullPosition(); }
bool QVGenModelBoard::hasUndo() { return false; }
bool QVGenModelBoard::hasRedo() { return false; }
void QVGenModelBoard::startHistoryGroup() {}
void QVGenModelBoard::endHistoryGroup() {}
void QVGenModelBoard::openHistoryGroup() {}
void QVGenModelBoard::undo(bool) {}
void QVGenModelBoard::redo() {}
bool QVGenModelBoard::hasSave() { return false; }

void QVGenModelBoard::dispatchEvent(const char* name) { dispatchEvent(name, -1, nullptr, nullptr); }

void QVGenModelBoard::dispatchEvent(const char* name, int32_t cellIndex, eng::Ref* oldValue, eng::Ref* newValue) {
    auto* payload =
        QVGenModelUpdateNotification::create(eng::String::create(name), this, cellIndex, oldValue, newValue);
    eng::NotificationCenter::getInstance()->postNotification(name, payload);
}

void QVGenModelBoard::addHistoryNode(QVGenModelHistoryNode*) {}
void QVGenModelBoard::addGroupMarker(const char*) {}
bool QVGenModelBoard::isMarker(QVGenModelHistoryNode*, const char*) { return false; }
