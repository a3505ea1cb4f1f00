/*
 * Holds a puzzle in play: parallel arrays of solution and current values, a two-way map between
 * row and column and cell index, running counts of solved and filled cells, and the undo history.
 * A change to one cell goes through setCellCurrentObject, which records it, adjusts the counts and
 * posts an event; undo and redo replay recorded nodes through the same method with recording off.
 * Clearing and solving replace the whole current array and recount instead. Once the board is
 * solved its history is emptied, so code that walks or closes groups has to cope with a history
 * that vanishes midway.
 */
#include "generic/model/QVGenModelBoard.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <typeinfo>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/format/QVGenFormat.h"
#include "generic/format/QVGenFormatCode.h"
#include "generic/format/QVGenFormatData.h"
#include "generic/format/QVGenFormatDimensions.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenEnvironment.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistory.h"
#include "generic/model/QVGenModelHistoryCoding.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenObjectXml.h"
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
const char* const HISTORY_DATA_TYPE_DEFAULT = "default";

namespace {
// The shared data type of the cell change nodes.
eng::String* defaultDataType() {
    // Interned on the first call and held by the static reference, so recorded moves share this
    // object.
    static const eng::RefPtr<eng::String> type =
        qvhistory::internDataType(HISTORY_DATA_TYPE_DEFAULT, std::strlen(HISTORY_DATA_TYPE_DEFAULT));
    return type.get();
}

// Null and empty text both count as missing, which is what makes update() fall back to the header.
bool hasText(eng::String* s) { return s && s->length() > 0; }
}  // namespace

QVGenModelBoard::QVGenModelBoard() = default;
QVGenModelBoard::~QVGenModelBoard() = default;

// --- reading ---------------------------------------------------------------------

bool QVGenModelBoard::getIsInUndoUpdate() const { return inUndoUpdate_; }
bool QVGenModelBoard::getIsInRedoUpdate() const { return inRedoUpdate_; }
// Gap rows are counted too: a single cell placed in row 4 gives 5.
int32_t QVGenModelBoard::getRowsCount() { return static_cast<int32_t>(rows_.size()); }

int32_t QVGenModelBoard::getColsCount() {
    // The first row stands for the whole board. If it is a gap the answer is 0, even when later
    // rows hold cells.
    return !rows_.empty() && rows_[0].present ? static_cast<int32_t>(rows_[0].indexes.size()) : 0;
}

int32_t QVGenModelBoard::getCellsCount() { return solution_ ? static_cast<int32_t>(solution_->count()) : 0; }
// Reads the running count instead of comparing cells. A board without cells counts as solved,
// since 0 equals 0.
bool QVGenModelBoard::getIsSolved() { return solvedCount_ == getCellsCount(); }

// Stricter than getIsEmpty: a board filled and then emptied by hand still has history and is not
// cleared.
bool QVGenModelBoard::getIsCleared() { return filledCount_ == 0 && (!history_ || history_->getLength() == 0); }

bool QVGenModelBoard::getIsFilled() { return filledCount_ == getCellsCount(); }
bool QVGenModelBoard::getIsEmpty() { return filledCount_ == 0; }
// Two kinds of absence: nullValue() is what a read gives when there is no integer object, while
// emptyValue() is the number held by a cell without an entry.
int32_t QVGenModelBoard::nullValue() { return INT32_MIN; }
int32_t QVGenModelBoard::emptyValue() { return -1; }
int32_t QVGenModelBoard::nullIndex() { return kNullIndex; }

eng::Ref* QVGenModelBoard::getCellSolutionObject(int32_t index) {
    // The bounds test also covers a missing solution array, because the count is then 0.
    return index >= 0 && index < getCellsCount() ? solution_->objectAtIndex(static_cast<size_t>(index)) : nullptr;
}

eng::Ref* QVGenModelBoard::getCellCurrentObject(int32_t index) {
    return isCellIndex(index) ? current_->objectAtIndex(static_cast<size_t>(index)) : nullptr;
}

int32_t QVGenModelBoard::intOf(eng::Ref* object) {
    // Cells hold plain integer objects: the exact type is checked first.
    if (object && typeid(*object) == typeid(eng::Integer)) return static_cast<eng::Integer*>(object)->getValue();
    // Reached for null, for a class derived from Integer and for other types. The cast of null is
    // null, so only the derived class yields a number here.
    auto* i = dynamic_cast<eng::Integer*>(object);
    return i ? i->getValue() : nullValue();
}

int32_t QVGenModelBoard::getCellSolution(int32_t index) { return intOf(getCellSolutionObject(index)); }
int32_t QVGenModelBoard::getCellCurrent(int32_t index) { return intOf(getCellCurrentObject(index)); }

// Both sides are compared as numbers, so two objects that are not integers both read as
// nullValue() and count as equal.
bool QVGenModelBoard::getIsCellSolved(int32_t index) { return getCellCurrent(index) == getCellSolution(index); }

bool QVGenModelBoard::getIsCellFilled(int32_t index) {
    int32_t v = getCellCurrent(index);
    return v != nullValue() && v != emptyValue();
}

// An unfilled cell is no error: with a solution of 3, a current 5 is one, while 3 and -1 are not.
bool QVGenModelBoard::isCellError(int32_t index) {
    int32_t v = getCellCurrent(index);
    return v != getCellSolution(index) && v != nullValue() && v != emptyValue();
}

eng::Array* QVGenModelBoard::getErrorCells() {
    eng::Array* cells = eng::Array::create();
    int32_t n = getCellsCount();
    for (int32_t i = 0; i < n; ++i)
        if (isCellError(i)) cells->addObject(eng::Integer::create(i));
    return cells;
}

// Walks all cells on each call; unlike the solved and filled counts, errors are not kept as a
// running number.
int32_t QVGenModelBoard::getErrorsInPuzzle() {
    int32_t errors = 0;
    int32_t n = getCellsCount();
    for (int32_t i = 0; i < n; ++i)
        if (isCellError(i)) ++errors;
    return errors;
}

int32_t QVGenModelBoard::getNextMoveHintCategory() { return -1; }
bool QVGenModelBoard::hasExtraUserChange() { return false; }
void QVGenModelBoard::updateExtraUserChange() {}

// --- index map -------------------------------------------------------------------

int32_t QVGenModelBoard::getCellIndex(int32_t row, int32_t col) {
    const int32_t index = indexAt(row, col);
    return index == kNullIndex ? nullIndex() : index;
}

int32_t QVGenModelBoard::getCellIndex(const QVGenModelPosition* position) {
    return position ? getCellIndex(position->getRow(), position->getCol()) : nullIndex();
}

int32_t QVGenModelBoard::getCellIndexOffset(int32_t dRow, int32_t dCol, int32_t index) {
    QVGenModelPosition* p = getCellPosition(index);
    // Comparing pointers is enough, because getCellPosition returns nullPosition() itself for an
    // index that has no place.
    if (p == QVGenModelPosition::nullPosition()) return nullIndex();
    // Wide arithmetic: a large delta must not overflow into a valid row.
    int64_t row = int64_t(p->getRow()) + dRow;
    int64_t col = int64_t(p->getCol()) + dCol;
    if (row < 0 || col < 0 || row > INT32_MAX || col > INT32_MAX) return nullIndex();
    return getCellIndex(static_cast<int32_t>(row), static_cast<int32_t>(col));
}

// The reverse of getCellIndex, read from the arrays that setCellIndex fills. On failure both
// outputs hold kNullCoordinate, so they are defined even if the result is ignored.
bool QVGenModelBoard::cellRowCol(int32_t index, int32_t& row, int32_t& col) const {
    // A negative index becomes a huge number here, so the test for index < 0 has to come before
    // any use of it.
    const size_t at = static_cast<size_t>(index);
    row = col = QVGenModelPosition::kNullCoordinate;
    if (index < 0 || !solution_ || at >= solution_->count()) return false;
    // An index can have a solution value and no place yet. If index 5 is the first one placed, 0
    // to 4 hold -1, and an index past the end of the arrays reads as -1 too.
    const int32_t r = at < cellRow_.size() ? cellRow_[at] : -1;
    const int32_t c = at < cellCol_.size() ? cellCol_[at] : -1;
    if (r < 0 || c < 0) return false;
    row = r;
    col = c;
    return true;
}

QVGenModelPosition* QVGenModelBoard::getCellPosition(int32_t index) {
    if (index < 0 || index >= getCellsCount()) return QVGenModelPosition::nullPosition();
    int32_t row, col;
    if (!cellRowCol(index, row, col)) return QVGenModelPosition::nullPosition();
    return QVGenModelPosition::create(row, col);
}

// The order is fixed: the cell itself, then row + 1, column + 1, row - 1, column - 1, then the
// diagonals. Neighbours off the board or on a hole stay in the list as nullIndex(), so an entry's
// position tells its direction and callers must test each entry before using it.
eng::Array* QVGenModelBoard::getCellsAroundCell(int32_t index, bool orthogonal, bool diagonal, bool includeSelf) {
    eng::Array* cells = eng::Array::create();
    if (index < 0 || index >= getCellsCount()) return cells;
    static const int kOrthogonal[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    static const int kDiagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    if (includeSelf) cells->addObject(eng::Integer::create(index));
    if (orthogonal)
        for (auto& d : kOrthogonal) cells->addObject(eng::Integer::create(getCellIndexOffset(d[0], d[1], index)));
    if (diagonal)
        for (auto& d : kDiagonal) cells->addObject(eng::Integer::create(getCellIndexOffset(d[0], d[1], index)));
    return cells;
}

void QVGenModelBoard::setCellIndex(int32_t index, int32_t row, int32_t col) {
    if (row < 0 || col < 0) return;
    // Raised wherever the map or the current values change; a new way of changing either has to
    // raise it as well.
    ++changeCount_;
    // Rows beyond the last one are padded as gaps (no row), cells beyond a
    // row's end as holes (no index); a gap becomes a row when a cell of it
    // is placed.
    if (static_cast<size_t>(row) >= rows_.size()) rows_.resize(static_cast<size_t>(row) + 1);
    IndexRow& line = rows_[static_cast<size_t>(row)];
    line.present = true;
    // On an empty board, placing index 0 at row 2, column 3 leaves rows 0 and 1 as gaps and
    // columns 0 to 2 of row 2 as holes.
    if (static_cast<size_t>(col) >= line.indexes.size()) line.indexes.resize(static_cast<size_t>(col) + 1, kNoIndex);
    line.indexes[static_cast<size_t>(col)] = index;
    // A negative index only marks a hole, so it has no entry in the reverse map.
    if (index >= 0) {
        const size_t at = static_cast<size_t>(index);
        if (at >= cellRow_.size()) {
            cellRow_.resize(at + 1, -1);
            cellCol_.resize(at + 1, -1);
        }
        // An index placed twice keeps its latest position here, while the earlier slot in rows_
        // still leads to it.
        cellRow_[at] = row;
        cellCol_[at] = col;
    }
}

// --- selection -------------------------------------------------------------------

void QVGenModelBoard::setSelectedCell(int32_t row, int32_t col) {
    // Selecting the same cell again posts nothing. Coordinates without a cell are accepted, and
    // the event then carries nullIndex().
    if (row == selectedRow_ && col == selectedCol_) return;
    selectedRow_ = row;
    selectedCol_ = col;
    dispatchEvent(NOTIFY_SELECTED_CHANGED, getSelectedCellIndex(), eng::Integer::create(-1), eng::Integer::create(-1));
}

void QVGenModelBoard::setSelectedCell(const QVGenModelPosition* position) {
    if (position) setSelectedCell(position->getRow(), position->getCol());
}

// Looked up from row and column on each call, so the answer follows later changes of the map.
int32_t QVGenModelBoard::getSelectedCellIndex() { return getCellIndex(selectedRow_, selectedCol_); }
QVGenModelPosition* QVGenModelBoard::getSelectedCell() { return getCellPosition(getSelectedCellIndex()); }

// --- changing cells ----------------------------------------------------------------

void QVGenModelBoard::setCellCurrent(int32_t index, int32_t number, bool record, QVGenObjectXml* data) {
    // Value objects never change: a shared one saves making one per move.
    eng::Integer* shared = eng::Integer::shared(number);
    // A null from shared() means there is no ready object for this number, and a new one is made.
    setCellCurrentObject(index, shared ? shared : eng::Integer::create(number), record, data);
}

void QVGenModelBoard::setCellCurrentObject(int32_t index, eng::Ref* value, bool record, QVGenObjectXml* data) {
    // An array holds no empty slot, so a missing value cannot be stored.
    if (!isCellIndex(index) || !value) return;
    size_t at = static_cast<size_t>(index);
    // An equal value ends the call before anything is recorded or posted, so entering the same
    // number again adds no undo step.
    if (QVGenModelUtils::isObjectsEqual(current_->objectAtIndex(at), value)) return;
    // Replacing the array's entry gives up the array's reference, yet the event below still needs
    // the old value.
    eng::RefPtr<eng::Ref> old = current_->objectAtIndex(at);
    eng::RefPtr<eng::Ref> keep = value;  // observers may drop the caller's last reference
    // Off during undo and redo, where recording would add the replayed step to the very history
    // being walked.
    if (record)
        addHistoryNode(QVGenModelCellHistoryNode::create(defaultDataType(), index, old, value, data));
    // The cell leaves the counts under its old value and rejoins them under the new one, so these
    // lines must stay on either side of the replacement. With a solution of 5, changing 5 to 3
    // lowers solvedCount_ by one, while filledCount_ goes down and up again.
    if (getIsCellSolved(index)) --solvedCount_;
    if (getIsCellFilled(index)) --filledCount_;
    current_->replaceObjectAtIndex(at, value);
    ++changeCount_;
    if (getIsCellSolved(index)) ++solvedCount_;
    if (getIsCellFilled(index)) ++filledCount_;
    // Comes before the event, so its observers already find the history empty when this change
    // solves the board.
    updatePuzzleSolved();
    dispatchEvent(NOTIFY_CELL_CHANGED, index, old, value);
}

void QVGenModelBoard::calculateSolvedCellsCount() {
    // A full recount, needed whenever cells were put into the arrays without passing through
    // setCellCurrentObject.
    solvedCount_ = filledCount_ = 0;
    int32_t n = getCellsCount();
    for (int32_t i = 0; i < n; ++i) {
        if (getIsCellSolved(i)) ++solvedCount_;
        if (getIsCellFilled(i)) ++filledCount_;
    }
}

void QVGenModelBoard::updatePuzzleSolved() {
    // Emptying the history here means that the move which solves the board cannot be undone.
    if (getIsSolved() && history_) history_->reset();
}

// --- whole board -------------------------------------------------------------------

bool QVGenModelBoard::init(QVGenFormatData* data, QVGenFormatSave* save) {
    data_ = data;
    save_ = save;
    // Missing data or missing dimensions count as height 0.
    int height = data && data->getDimensions() ? data->getDimensions()->getHeight() : 0;
    rows_.clear();
    // Only memory is reserved; the clamp keeps an odd height from asking for a negative or huge
    // amount, and setCellIndex still grows the rows as needed.
    rows_.reserve(static_cast<size_t>(std::clamp(height, 0, QVGenFormat::MAX_ROWS)));
    solution_ = eng::Array::create();
    current_ = eng::Array::create();
    ++changeCount_;
    clearedState_ = eng::Array::create();
    cellRow_.clear();
    cellCol_.clear();
    // True for the empty arrays only. Once cells have been added, calculateSolvedCellsCount() must
    // bring the counts up to date.
    solvedCount_ = filledCount_ = groupDepth_ = 0;
    // Loads the main puzzle's history file, so undo survives a restart.
    history_ = QVGenModelHistory::create();
    return true;
}

void QVGenModelBoard::clear() {
    // A new array is made because moves replace entries of current_ in place, and those must not
    // reach clearedState_, which the next clear needs.
    current_ = eng::Array::createWithArray(clearedState_);
    ++changeCount_;
    calculateSolvedCellsCount();
    // An open group is forgotten together with the history that held its start marker.
    groupDepth_ = 0;
    if (history_) history_->reset();
    // One event stands for the whole board; no cell events are posted, so observers have to read
    // all cells again.
    dispatchEvent(NOTIFY_CLEARED);
}

void QVGenModelBoard::solve() {
    current_ = eng::Array::createWithArray(solution_);
    ++changeCount_;
    // Recounted rather than set to the cell count, so that a solution with
    // missing values still keeps the counts true to the cells.
    calculateSolvedCellsCount();
    groupDepth_ = 0;
    if (history_) history_->reset();
    dispatchEvent(NOTIFY_SOLVED);
}


// Stamps the save with the puzzle's references, times and progress, then makes it the current one.
// Family, variant and serial come from the previous save if it has text there, otherwise from the
// main puzzle's header, and are null when neither exists.
void QVGenModelBoard::update(QVGenFormatSave* save) {
    if (!save) return;
    eng::RefPtr<QVGenFormatSave> old = save_.get();
    // The references and the play time are the main puzzle's.
    QVGenEnvironment& environment = QVGenEnvironment::get();
    QVGenFormatHeader* header = environment.getMainHeader();
    QVGenFormatCode* code = header ? header->getCode() : nullptr;

    save->setFamilyRef(old && hasText(old->getFamilyRef()) ? old->getFamilyRef()
                                                           : (code ? code->getFamily() : nullptr));
    save->setVariantRef(old && hasText(old->getVariantRef()) ? old->getVariantRef()
                                                             : (code ? code->getVariant() : nullptr));
    save->setSerial(old && hasText(old->getSerial()) ? old->getSerial()
                                                     : (header ? header->getSerialNumber() : nullptr));
    save->setMemberRef(old ? old->getMemberRef() : nullptr);
    save->setSolved(getIsSolved());
    eng::String* now = eng::String::create(eng::formatUtc(eng::clock().wallSeconds(), "%FT%TZ"));
    save->setLastSave(now);
    // The first-save time is carried over only from a save with play time; a previous total of 0
    // counts as not started, and the time becomes now.
    save->setFirstSave(old && old->getTotal() != 0 ? old->getFirstSave() : now);
    int64_t playTime = environment.getMainPlayTime();
    // Clamped before narrowing, because a play time beyond 32 bits would not keep its value in an
    // int.
    save->setTotal(static_cast<int>(std::clamp<int64_t>(playTime, INT32_MIN, INT32_MAX)));
    save_ = save;
}

// A save object by itself is not enough: without play time and unsolved it counts as no save.
bool QVGenModelBoard::hasSave() { return save_ && (save_->getTotal() > 0 || save_->getSolved()); }

// --- history -------------------------------------------------------------------------

bool QVGenModelBoard::hasUndo() { return history_ && history_->hasUndo(); }
bool QVGenModelBoard::hasRedo() { return history_ && history_->hasRedo(); }

void QVGenModelBoard::addHistoryNode(QVGenModelHistoryNode* node) {
    if (history_ && node) history_->add(node);
}

void QVGenModelBoard::addGroupMarker(const char* dataType) { addHistoryNode(QVGenModelHistoryNode::create(dataType)); }

bool QVGenModelBoard::isMarker(QVGenModelHistoryNode* node, const char* dataType) {
    // Null is simply no marker, so the result of peek() can be passed in unchecked.
    return node && node->isDataType(dataType);
}

void QVGenModelBoard::startHistoryGroup() {
    // Each nested start writes its own marker, but only the outermost posts the event: two starts
    // in a row leave two markers, one event and a depth of 2.
    addGroupMarker(HISTORY_GROUP_START);
    if (groupDepth_ == 0) dispatchEvent(NOTIFY_GROUP_START);
    ++groupDepth_;
}

void QVGenModelBoard::endHistoryGroup() {
    if (hasUndo()) {
        if (isMarker(history_->peek(), HISTORY_GROUP_START)) {
            // Nothing was recorded in the group: it leaves no trace.
            history_->undo();
            // Stepping back alone would leave the marker available to redo; trimming removes it.
            history_->trim();
        } else if (groupDepth_ > 0) {
            // Without an open group an end marker would have no start and
            // would make the next undo swallow earlier, separate steps.
            addGroupMarker(HISTORY_GROUP_END);
        }
        if (groupDepth_ > 0) {
            --groupDepth_;
            if (groupDepth_ == 0) {
                // The solved check runs before the closing is posted, so that
                // its observers (the host's undo availability) see the history
                // a solving group leaves: empty. It runs again below.
                updatePuzzleSolved();
                dispatchEvent(NOTIFY_GROUP_END);
            }
        }
    } else {
        // With no undo step left, even the start marker is gone, as after a move inside the group
        // solved the board and emptied the history. There is nothing to close, so the depth starts
        // afresh.
        groupDepth_ = 0;
    }
    updatePuzzleSolved();
}

void QVGenModelBoard::openHistoryGroup() {
    // When the newest entry closes a group, removing that end marker reopens the group. Later
    // moves join it, and one undo takes back both parts. No start event is posted on this path.
    if (history_ && isMarker(history_->peek(), HISTORY_GROUP_END)) {
        history_->undo();
        history_->trim();
        ++groupDepth_;
        return;
    }
    startHistoryGroup();
}

// With trim, the steps taken back are dropped from the history and cannot be redone.
void QVGenModelBoard::undo(bool trim) { walkHistory(false, trim); }

void QVGenModelBoard::redo() { walkHistory(true, false); }

// Undo walks back from the newest node, redo forward; the marker that opens a
// group on the way is the group's end marker going back and its start marker
// going forward. One ungrouped node, or one outermost group with everything
// nested in it, is taken off the history and its cell nodes are replayed in
// the order met, inside the undo or redo notifications (and the group ones
// when a group was met).
void QVGenModelBoard::walkHistory(bool forward, bool trim) {
    if (!history_) return;
    const char* opening = forward ? HISTORY_GROUP_START : HISTORY_GROUP_END;
    const char* closing = forward ? HISTORY_GROUP_END : HISTORY_GROUP_START;
    // The nodes are collected and retained before any is replayed, because a replayed value can
    // solve the board and so empty the history during the walk.
    eng::RefPtr<eng::Array> nodes = eng::Array::create();
    int depth = 0;
    bool grouped = false;
    // For the history start, A, B, end, an undo meets end (depth 1), B, A and start (depth 0) and
    // stops with B, A collected. A single ungrouped node leaves the depth at 0 and ends the loop
    // after one step.
    while (forward ? history_->hasRedo() : history_->hasUndo()) {
        QVGenModelHistoryNode* node = forward ? history_->redo() : history_->undo();
        if (isMarker(node, closing)) {
            --depth;
        } else if (isMarker(node, opening)) {
            ++depth;
            grouped = true;
        } else {
            nodes->addObject(node);
        }
        if (depth == 0) break;
    }
    if (trim) history_->trim();
    // Markers without cell nodes have been stepped over but change nothing on the board, so no
    // events are posted.
    if (nodes->count() == 0) return;

    // The flag is set before the start event and dropped before the end event, so cell events seen
    // while it is set come from the replay.
    bool& inUpdate = forward ? inRedoUpdate_ : inUndoUpdate_;
    inUpdate = true;
    dispatchEvent(forward ? NOTIFY_REDO_START : NOTIFY_UNDO_START);
    if (grouped) {
        // With the depth raised, a group that an observer starts during the replay counts as
        // nested and posts no second start event.
        ++groupDepth_;
        dispatchEvent(NOTIFY_GROUP_START);
    }
    for (eng::Ref* node : *nodes) {
        // A node of another type becomes null here, which actualUndo and actualRedo skip.
        auto* cellNode = dynamic_cast<QVGenModelCellHistoryNode*>(node);
        if (forward) actualRedo(cellNode);
        else actualUndo(cellNode);
    }
    if (grouped) {
        // Tested first because an observer may have called clear() or solve() during the replay,
        // which sets the depth to 0.
        if (groupDepth_ > 0) --groupDepth_;
        dispatchEvent(NOTIFY_GROUP_END);
    }
    inUpdate = false;
    dispatchEvent(forward ? NOTIFY_REDO_END : NOTIFY_UNDO_END);
    updatePuzzleSolved();
}

void QVGenModelBoard::actualUndo(QVGenModelCellHistoryNode* node) {
    // Going through setCellCurrentObject keeps the counts and cell events the same as for an
    // ordinary move.
    if (node) setCellCurrentObject(node->getCellIndex(), node->getFromValue(), false, node->getData());
}

void QVGenModelBoard::actualRedo(QVGenModelCellHistoryNode* node) {
    if (node) setCellCurrentObject(node->getCellIndex(), node->getToValue(), false, node->getData());
}

// --- notifications ---------------------------------------------------------------------

namespace {
// One shared string object per notification name (string objects never
// change, so every payload of a name can carry the same one).
eng::String* nameObject(const char* name) {
    // A name is added when first used and not removed, so the returned pointer stays valid without
    // being retained.
    static std::vector<eng::RefPtr<eng::String>> names;
    for (const eng::RefPtr<eng::String>& known : names) {
        if (known->isEqualToString(name)) return known;
    }
    names.push_back(eng::String::create(name));
    return names.back();
}
}  // namespace

// Index -1 and null values mark an event that concerns the board as a whole.
void QVGenModelBoard::dispatchEvent(const char* name) { dispatchEvent(name, -1, nullptr, nullptr); }

// The caller must keep both values alive during the call, as setCellCurrentObject does, because
// observers run code that may release them elsewhere.
void QVGenModelBoard::dispatchEvent(const char* name, int32_t cellIndex, eng::Ref* oldValue, eng::Ref* newValue) {
    // The payload is released right after the post unless an observer kept it,
    // so a long undo does not fill the autorelease pool.
    eng::NotificationCenter* center = eng::NotificationCenter::getInstance();
    // Nobody listens under this name: there is nothing to build.
    if (!name || !center->hasObservers(name)) return;
    eng::RefPtr<QVGenModelUpdateNotification> payload = eng::adoptRef(new QVGenModelUpdateNotification());
    payload->init(nameObject(name), this, cellIndex, oldValue, newValue);
    center->postNotification(name, payload);
}
