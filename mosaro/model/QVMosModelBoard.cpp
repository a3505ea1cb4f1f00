/*
 * Holds the state of a colour nonogram board: solution and current cell values, player marks, and
 * the clues worked out from the solution. Loading runs in a fixed order, cells, then clues from
 * those cells, then the saved clue flags, because each step looks up what the one before it
 * stored. Cell changes go through one setter that also tracks which cells an automatic update
 * filled, while marks and clue flags have their own setters, which can add history nodes that undo
 * and redo replay here. Saving writes cells, flagged clues and marks back in the layout that
 * loading reads.
 */
#include "mosaro/model/QVMosModelBoard.h"

#include <algorithm>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "generic/format/QVGenFormat.h"
#include "generic/format/QVGenFormatDimensions.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatPalette.h"
#include "generic/format/QVGenFormatRow.h"
#include "generic/model/QVGenEnvironment.h"
#include "generic/model/QVGenModelCellHistoryNode.h"
#include "generic/model/QVGenModelHistoryCoding.h"
#include "generic/model/QVGenModelHistoryNode.h"
#include "generic/model/QVGenModelUtils.h"
#include "generic/model/QVGenObjectXml.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/format/QVMosFormatSave.h"

const char* const NOTIFY_ACTION_COLOR_CHANGE = "colorChange";
// Tags of the history nodes for clue flags and cell marks. The setters write them and
// replayFlagNode matches them, so both sides must use the same constant.
const char* const HISTORY_DATA_TYPE_HINT = "hint";
const char* const HISTORY_DATA_TYPE_MARK = "mark";

// A clue's place is given as (row, col) with one of the two negative: the line it belongs to is
// zero or more, and the other counts outwards from the grid, starting at -1.
QVMosModelHintData* QVMosModelHintData::create(int32_t length, int32_t colour, bool positive, int32_t row,
                                               int32_t col) {
    return eng::createWith<QVMosModelHintData>(length, colour, positive, row, col);
}

namespace {

// Integer value of a token read from a file (string) or built in memory
// (integer object); `fallback` for anything else or none.
int32_t tokenValue(eng::Ref* token, int32_t fallback) {
    if (auto* s = dynamic_cast<eng::String*>(token)) return s->intValue();
    if (auto* i = dynamic_cast<eng::Integer*>(token)) return i->getValue();
    return fallback;
}

}  // namespace

int32_t QVMosModelBoard::cellNumber(const eng::Ref* value, int32_t fallback) {
    // Cells hold integer objects only (the setter refuses anything else).
    if (value && typeid(*value) == typeid(eng::Integer)) return static_cast<const eng::Integer*>(value)->getValue();
    const auto* number = dynamic_cast<const eng::Integer*>(value);
    return number ? number->getValue() : fallback;
}

namespace {

// Shared value objects of a clue flag's history and notification (value
// objects never change).
eng::Integer* flagObject(bool on) { return eng::Integer::shared(on ? 1 : 0); }

// Row r of a grid, or none.
QVGenFormatRow* gridRow(QVGenFormatGrid* grid, int32_t r) {
    eng::Array* rows = grid ? grid->getRows() : nullptr;
    return rows ? rows->objectAt<QVGenFormatRow>(static_cast<size_t>(r)) : nullptr;
}

// Calls f(row, col) for each (row, col) pair of a flat list; a last unpaired
// member is ignored.
template <class F>
void forEachPair(eng::Array* list, F f) {
    if (!list) return;
    // Five members give the pairs (0, 1) and (2, 3); testing i + 1 keeps the second read inside
    // the list.
    for (size_t i = 0; i + 1 < list->count(); i += 2)
        f(tokenValue(list->objectAtIndex(i), 0), tokenValue(list->objectAtIndex(i + 1), 0));
}

}  // namespace

QVMosModelBoard* QVMosModelBoard::create() { return eng::autoreleased(new QVMosModelBoard()); }
QVMosModelBoard::QVMosModelBoard() = default;
QVMosModelBoard::~QVMosModelBoard() = default;

// Also the "no such clue" answer of hintIndex and hintValue; initHints relies on it being
// negative.
int32_t QVMosModelBoard::nullValue() { return -1; }

// --- loading -------------------------------------------------------------------------

bool QVMosModelBoard::init(QVGenFormatData* data, QVGenFormatSave* save) {
    if (!QVGenModelBoard::init(data, save)) return false;
    markers_ = eng::Array::create();
    hints_ = eng::Array::create();
    // deriveLineHints appends one entry per line to these lists, so entry r belongs to row r only
    // if they start empty.
    rowHintFirst_.clear();
    rowHintCounts_.clear();
    colHintFirst_.clear();
    colHintCounts_.clear();
    autoCells_ = QVGenModelIntSet::create();
    algoTouched_ = QVGenModelIntSet::create();
    // The change notifier tells the host when the current colour changed.
    QVGenEnvironment::get().registerOnUserPuzzleChange(NOTIFY_ACTION_COLOR_CHANGE);
    // initHints needs the cells in place: it reads the solution through the cell indexes set here,
    // and the solved state to decide how the clues start.
    initCells(data, save);
    initHints(save);
    setSelectedCell(0, 0);
    return true;
}

// Works in two passes: the first reads the whole solution to fix valueLimit_, the second fills the
// parallel cell arrays and checks saved values against that limit. With a missing section or
// unusable dimensions it returns before adding any cell.
void QVMosModelBoard::initCells(QVGenFormatData* data, QVGenFormatSave* save) {
    auto* mosData = dynamic_cast<QVMosFormatData*>(data);
    auto* mosSave = dynamic_cast<QVMosFormatSave*>(save);
    if (!mosData || !mosSave || !mosData->getDimensions()) return;
    int32_t height = mosData->getDimensions()->getHeight();
    int32_t width = mosData->getDimensions()->getWidth();
    // The reader bounds the dimensions; a data object filled otherwise is
    // held to the same bounds before anything is sized by it.
    if (height <= 0 || width <= 0 || height > QVGenFormat::MAX_ROWS || width > QVGenFormat::MAX_COLUMNS) return;

    QVGenFormatGrid* puzzleGrid = mosData->getSolution();
    QVGenFormatGrid* saveGrid = mosSave->getSolution();
    QVGenFormatPalette* palette = mosData->getPalette();
    int32_t paletteSize = palette && palette->getColors() ? static_cast<int32_t>(palette->getColors()->count()) : 0;

    // Solution values first: they decide which save values are colours. The
    // reader holds them below the palette's size; values put in otherwise
    // are held to the colour bound, so the value range below stays small.
    std::vector<int32_t> solution(static_cast<size_t>(height) * static_cast<size_t>(width));
    int32_t maxSolution = -1;
    for (int32_t r = 0; r < height; ++r) {
        QVGenFormatRow* row = gridRow(puzzleGrid, r);
        for (int32_t c = 0; c < width; ++c) {
            int32_t v = row ? row->cellValue(static_cast<size_t>(c), -1) : -1;
            if (v < -1 || v >= QVGenFormat::MAX_COLORS) v = -1;  // no run and no colour: reads as missing
            solution[static_cast<size_t>(r) * width + c] = v;
            maxSolution = std::max(maxSolution, v);
        }
    }
    // Cell values run from -1 to valueLimit_ - 1. The larger of palette size and highest solution
    // value + 1 wins, so the solution's own colours are always accepted: a palette of 3 with a
    // highest solution value of 4 gives a limit of 5.
    valueLimit_ = std::max(std::min(paletteSize, QVGenFormat::MAX_COLORS), maxSolution + 1);

    // Shared value objects: integer objects are never changed once made, and
    // every value here (-1 up to the colour bound) has a shared one.
    auto valueObject = [](int32_t v) {
        eng::Integer* shared = eng::Integer::shared(v);
        return shared ? shared : eng::Integer::create(v);
    };
    eng::Integer* zero = eng::Integer::shared(0);

    // A save flagged as solved takes its cells from the solution, and its own grid is not
    // consulted.
    bool solved = mosSave->getSolved();
    const size_t cells = solution.size();
    solution_->reserve(cells);
    current_->reserve(cells);
    clearedState_->reserve(cells);
    markers_->reserve(cells);
    int32_t index = 0;
    for (int32_t r = 0; r < height; ++r) {
        QVGenFormatRow* saved = solved ? nullptr : gridRow(saveGrid, r);
        for (int32_t c = 0; c < width; ++c, ++index) {
            int32_t s = solution[static_cast<size_t>(index)];
            // A missing saved row reads as empty cells (-1), so a save without a grid gives an
            // empty board.
            int32_t v = solved ? s : saved ? saved->cellValue(static_cast<size_t>(c), -1) : -1;
            if (v < -1 || v >= valueLimit_) v = -1;  // a value of no colour of this puzzle
            // The arrays grow in step, so one index, r * width + c, addresses the same cell in
            // each of them. In a grid 10 wide, row 2, column 3 is index 23. update() counts on
            // this numbering.
            solution_->addObject(valueObject(s));
            current_->addObject(valueObject(v));
            clearedState_->addObject(valueObject(-1));
            markers_->addObject(zero);
            setCellIndex(index, r, c);
        }
    }
    calculateSolvedCellsCount();

    // Marks come last because setCellMarker refuses an index beyond the cell count and needs the
    // marker entry to exist. They are set without recording, so loading leaves no step to undo.
    forEachPair(mosSave->getMarks(), [this](int32_t row, int32_t col) {
        setCellMarker(true, getCellIndex(row, col), false);
    });
}

template <class CellAt>
void QVMosModelBoard::deriveLineHints(int32_t line, bool isRow, int32_t size, CellAt cellAt) {
    // Walks one line from its far end to its start, so the run nearest the end becomes the clue at
    // -1, next to the grid. The solution 1 1 0 2 gives first length 1, colour 2 at -1, then length
    // 2, colour 1 at -2. The clues of a line therefore lie together in hints_, from `first` on,
    // which hintIndex depends on.
    const int32_t first = static_cast<int32_t>(hints_->count());
    int32_t counter = 0;
    // On a solved board the clues start out positive.
    bool solved = getIsSolved();
    int32_t v = size > 0 ? getCellSolution(cellAt(size - 1)) : -1;
    for (int32_t k = size - 1; k >= 0; --k) {
        // The -1 before the first cell differs from any colour, so a run that touches the start of
        // the line is closed too.
        const int32_t previous = k > 0 ? getCellSolution(cellAt(k - 1)) : -1;
        // Background (0) and missing (-1) cells belong to no run. A run ends where the value
        // changes, so two colours side by side give two clues with no gap between them: 1 1 2
        // yields lengths 1 and 2, counted from the far end.
        if (v > 0) {
            ++counter;
            if (previous != v) {
                // The clues this line already has, plus one, negated: the first gets -1, the
                // second -2.
                int32_t outward = -(static_cast<int32_t>(hints_->count()) - first + 1);
                int32_t row = isRow ? line : outward;
                int32_t col = isRow ? outward : line;
                hints_->addObject(eng::makeRef<QVMosModelHintData>(counter, v, solved, row, col));
                maxHintsLength_ = std::max(maxHintsLength_, counter);
                counter = 0;
            }
        }
        v = previous;
    }
    // A line without runs still gets an entry, with count 0, which keeps the lists aligned with
    // the line numbers.
    const int32_t count = static_cast<int32_t>(hints_->count()) - first;
    (isRow ? rowHintFirst_ : colHintFirst_).push_back(first);
    (isRow ? rowHintCounts_ : colHintCounts_).push_back(count);
    int32_t& maxCount = isRow ? maxRowsHints_ : maxColsHints_;
    maxCount = std::max(maxCount, count);
}

void QVMosModelBoard::initHints(QVGenFormatSave* save) {
    auto* mosSave = dynamic_cast<QVMosFormatSave*>(save);
    if (!mosSave) return;
    int32_t rows = getRowsCount();
    int32_t cols = getColsCount();
    // Rows go before columns, so the row clues take the lower indexes. History nodes identify a
    // clue by its index alone, so a changed order would make them point at other clues.
    for (int32_t r = 0; r < rows; ++r)
        deriveLineHints(r, true, cols, [this, r](int32_t k) { return getCellIndex(r, k); });
    for (int32_t c = 0; c < cols; ++c)
        deriveLineHints(c, false, rows, [this, c](int32_t k) { return getCellIndex(k, c); });

    // The save names clues by position, not by index. A pair that matches no clue gives -1 and is
    // passed over.
    forEachPair(mosSave->getHints(), [this](int32_t row, int32_t col) {
        int32_t index = hintIndex(row, col);
        if (index >= 0) setHintPositive(true, index, false);
    });
}

// --- cells -----------------------------------------------------------------------------

bool QVMosModelBoard::isCellValue(eng::Ref* value) const {
    // The cast also fails for null, so a missing value is refused along with values out of range.
    auto* i = dynamic_cast<eng::Integer*>(value);
    return i && i->getValue() >= -1 && i->getValue() < valueLimit_;
}

// An untouched cell counts as right where the solution is background, so the player need not fill
// the background in: current -1 with solution 0 is solved, current -1 with solution 2 is not.
bool QVMosModelBoard::getIsCellSolved(int32_t index) {
    int32_t current = getCellCurrent(index);
    int32_t solution = getCellSolution(index);
    if (current == -1 && solution == 0) return true;
    return current == solution;
}

void QVMosModelBoard::setCellCurrentObject(int32_t index, eng::Ref* value, bool record, QVGenObjectXml* data) {
    if (index < 0 || index >= getCellsCount()) return;
    // Values come from the player's palette, the automatic marking and the
    // history file; one that names no colour of this puzzle is refused.
    if (!isCellValue(value)) return;
    // The bookkeeping comes before the base call because it compares the new value with the one
    // still stored. A cell joins autoCells_ only when the automatic update really changes its
    // colour; writing the colour it already has leaves its membership as it was, so a cell the
    // player filled stays the player's.
    if (inAlgoUpdate_) {
        algoTouched_->addValue(index);
        if (static_cast<eng::Integer*>(value)->getValue() < 0)
            autoCells_->removeValue(index);
        else if (!QVGenModelUtils::isObjectsEqual(value, getCellCurrentObject(index)))
            autoCells_->addValue(index);
    } else {
        // Any accepted change outside an automatic update empties algoTouched_, which thus holds
        // the cells touched since the last such change. Undo and redo leave autoCells_ alone,
        // while another direct change takes the cell out of it.
        algoTouched_->removeAllValues();
        if (!getIsInUndoUpdate() && !getIsInRedoUpdate()) autoCells_->removeValue(index);
    }
    QVGenModelBoard::setCellCurrentObject(index, value, record, data);
}

void QVMosModelBoard::updatePuzzleSolved() {
    // While an undo, a redo or a group is running the board may be halfway between two states, so
    // the solved check is not passed on to the base class.
    if (getIsInUndoUpdate() || getIsInRedoUpdate() || getIsInGroupUpdate()) return;
    QVGenModelBoard::updatePuzzleSolved();
}

// Shared by clear and solve, which differ here only in the flag given to the clues. The flags are
// set directly, without the history node or notification that setClueFlag would produce.
void QVMosModelBoard::resetForBoardChange(bool cluesPositive) {
    if (markers_) markers_->removeAllObjects();
    if (autoCells_) autoCells_->removeAllValues();
    if (algoTouched_) algoTouched_->removeAllValues();
    if (!hints_) return;
    for (eng::Ref* h : *hints_) static_cast<QVMosModelHintData*>(h)->setPositive(cluesPositive);
}

void QVMosModelBoard::clear() {
    resetForBoardChange(false);
    QVGenModelBoard::clear();
}

void QVMosModelBoard::solve() {
    resetForBoardChange(true);
    QVGenModelBoard::solve();
}

// --- history replay ------------------------------------------------------------------------

bool QVMosModelBoard::replayFlagNode(QVGenModelCellHistoryNode* node, eng::Ref* value) {
    // Returns true when the node was a mark or clue flag and is dealt with, false when the base
    // class should replay it as a cell value. For a clue node, getCellIndex() holds the index of
    // the clue, not of a cell. Nothing is recorded, since replaying a step must not add a new one.
    bool mark = node->isDataType(HISTORY_DATA_TYPE_MARK);
    if (!mark && !node->isDataType(HISTORY_DATA_TYPE_HINT)) return false;
    auto* flag = dynamic_cast<eng::Integer*>(value);
    // Returning true here keeps the node from reaching the base class, which would otherwise be
    // handed a flag node to replay.
    if (!flag) return true;  // a flag node without a number is skipped
    if (mark)
        setCellMarker(flag->getValue() != 0, node->getCellIndex(), false);
    else
        setHintPositive(flag->getValue() != 0, node->getCellIndex(), false);
    return true;
}

void QVMosModelBoard::actualUndo(QVGenModelCellHistoryNode* node) {
    // Undo restores the node's from value; actualRedo is the same with the to value.
    if (node && !replayFlagNode(node, node->getFromValue())) QVGenModelBoard::actualUndo(node);
}

void QVMosModelBoard::actualRedo(QVGenModelCellHistoryNode* node) {
    if (node && !replayFlagNode(node, node->getToValue())) QVGenModelBoard::actualRedo(node);
}

// --- saving ----------------------------------------------------------------------------------

void QVMosModelBoard::update(QVGenFormatSave* save) {
    QVGenModelBoard::update(save);
    auto* mosSave = dynamic_cast<QVMosFormatSave*>(save);
    if (!mosSave) return;
    int32_t rows = getRowsCount();
    int32_t cols = getColsCount();
    eng::Array* gridRows = mosSave->getSolution() ? mosSave->getSolution()->getRows() : nullptr;
    if (gridRows) {
        gridRows->reserve(gridRows->count() + static_cast<size_t>(rows));
        for (int32_t r = 0; r < rows; ++r) {
            // Cells start as -1, so one without a value object is saved as empty.
            std::vector<int32_t> cells(static_cast<size_t>(cols), -1);
            for (int32_t c = 0; c < cols; ++c) {
                // Cells are numbered row by row (initCells).
                eng::Ref* value = getCellCurrentObject(r * cols + c);
                if (value) cells[static_cast<size_t>(c)] = cellNumber(value, -1);
            }
            gridRows->addObject(QVGenFormatRow::createWithValues(std::move(cells)));
        }
    }
    if (eng::Array* list = mosSave->getHints()) {
        // The list is rebuilt from the current flags, so clues no longer positive drop out of the
        // save.
        list->removeAllObjects();
        for (eng::Ref* h : *hints_) {
            auto* clue = static_cast<QVMosModelHintData*>(h);
            // Only positive clues are written, as flat row, column pairs: the second clue out from
            // the grid in row 3 becomes 3, -2. initHints turns such a pair back into an index.
            if (!clue->getPositive()) continue;
            list->addObject(eng::Integer::create(clue->getRow()));
            list->addObject(eng::Integer::create(clue->getCol()));
        }
    }
    if (eng::Array* list = mosSave->getMarks()) {
        list->removeAllObjects();
        int32_t n = getCellsCount();
        for (int32_t i = 0; i < n; ++i) {
            // Marks use the same flat pairs, here with the cell's board row and column.
            if (!cellMarker(i)) continue;
            QVGenModelPosition* p = getCellPosition(i);
            list->addObject(eng::Integer::create(p->getRow()));
            list->addObject(eng::Integer::create(p->getCol()));
        }
    }
}

// --- colour ------------------------------------------------------------------------------------

bool QVMosModelBoard::hasExtraUserChange() { return curColour_ != reportedColour_; }
// Makes the two colours equal, so hasExtraUserChange answers false until the colour changes again.
void QVMosModelBoard::updateExtraUserChange() { reportedColour_ = curColour_; }

void QVMosModelBoard::setCurColor(int32_t id) {
    // Choosing the current colour again sends no event.
    if (id < 0 || id == curColour_) return;
    // The model's data is the main puzzle's data section.
    auto* data = dynamic_cast<QVMosFormatData*>(getData());
    QVGenFormatPalette* palette = data ? data->getPalette() : nullptr;
    int32_t colours = palette && palette->getColors() ? static_cast<int32_t>(palette->getColors()->count()) : 0;
    // A palette of 4 accepts ids 0 to 3; without a palette the count is 0 and the colour stays as
    // it is.
    if (id >= colours) return;
    // Stored before the event goes out, so a handler that asks for the colour gets the new one.
    curColour_ = id;
    dispatchEvent(NOTIFY_ACTION_COLOR_CHANGE);
}

// --- clues ---------------------------------------------------------------------------------------

int32_t QVMosModelBoard::getMaxRowsHints() const { return maxRowsHints_; }
int32_t QVMosModelBoard::getMaxColsHints() const { return maxColsHints_; }
// The longest run length among the clues, in cells; the two getters above give the largest number
// of clues in one line.
int32_t QVMosModelBoard::getMaxHintsLength() const { return maxHintsLength_; }
bool QVMosModelBoard::getInAlgoUpdate() const { return inAlgoUpdate_; }
int32_t QVMosModelBoard::getHintsCount() const { return hints_ ? static_cast<int32_t>(hints_->count()) : 0; }

int32_t QVMosModelBoard::getRowHintsCount(int32_t row) const {
    // A row outside the board has 0 clues. hintIndex relies on this to reject such a row before it
    // indexes rowHintFirst_; the column version serves it the same way.
    return row >= 0 && static_cast<size_t>(row) < rowHintCounts_.size() ? rowHintCounts_[static_cast<size_t>(row)] : 0;
}

int32_t QVMosModelBoard::getColHintsCount(int32_t col) const {
    return col >= 0 && static_cast<size_t>(col) < colHintCounts_.size() ? colHintCounts_[static_cast<size_t>(col)] : 0;
}

// Finds a clue by arithmetic, without a search, from the first index and count of its line. If row
// 3's clues start at index 5 and it has at least two, (3, -2) gives 5 + 2 - 1 = 6. Positions with
// both parts negative, both on the board, or beyond the line's last clue give -1. INT32_MIN is
// excluded because negating it overflows.
int32_t QVMosModelBoard::hintIndex(int32_t row, int32_t col) {
    // A row clue has a board row and a negative column (-1 next to the
    // grid), a column clue the other way round.
    if (row >= 0 && col < 0 && col != INT32_MIN) {
        const int32_t k = -col;
        if (k <= getRowHintsCount(row)) return rowHintFirst_[static_cast<size_t>(row)] + k - 1;
    } else if (col >= 0 && row < 0 && row != INT32_MIN) {
        const int32_t k = -row;
        if (k <= getColHintsCount(col)) return colHintFirst_[static_cast<size_t>(col)] + k - 1;
    }
    return nullValue();
}

QVMosModelHintData* QVMosModelBoard::hintData(int32_t index) const {
    if (!hints_ || index < 0) return nullptr;
    // The hints array holds clue objects (initHints): the exact type is
    // checked first, as the clue panes ask for every clue on each build.
    eng::Ref* item = hints_->objectAtIndex(static_cast<size_t>(index));
    if (item && typeid(*item) == typeid(QVMosModelHintData)) return static_cast<QVMosModelHintData*>(item);
    // Reached for a null item or a class derived from the clue type; null stays null.
    return dynamic_cast<QVMosModelHintData*>(item);
}

QVGenModelPosition* QVMosModelBoard::hintPosition(int32_t index) {
    QVMosModelHintData* clue = hintData(index);
    // The position is the clue's own, so one coordinate is negative; hintIndex takes it back to
    // the index.
    return clue ? QVGenModelPosition::create(clue->getRow(), clue->getCol()) : nullptr;
}

int32_t QVMosModelBoard::hintValue(int32_t index) {
    QVMosModelHintData* clue = hintData(index);
    return clue ? clue->getLength() : nullValue();
}

int32_t QVMosModelBoard::hintColor(int32_t index) {
    QVMosModelHintData* clue = hintData(index);
    // A missing clue has its own colour value here, not the nullValue() that hintValue returns.
    return clue ? clue->getColor() : kNoHintColor;
}

bool QVMosModelBoard::hintPositive(int32_t index) {
    QVMosModelHintData* clue = hintData(index);
    return clue && clue->getPositive();
}

void QVMosModelBoard::setHintPositive(bool positive, int32_t index, bool record) {
    if (QVMosModelHintData* clue = hintData(index)) setClueFlag(clue, positive, index, record);
}

void QVMosModelBoard::setClueFlag(QVMosModelHintData* clue, bool positive, int32_t index, bool record) {
    // Setting the flag it already has adds no history node and sends no event.
    if (clue->getPositive() == positive) return;
    // Taken before the flag changes, as the history node and the event both need the old value.
    eng::Integer* from = flagObject(clue->getPositive());
    eng::Integer* to = flagObject(positive);
    // Interned on the first call and kept from then on, so later flag changes reuse one string
    // object.
    static const eng::RefPtr<eng::String> hintType =
        qvhistory::internDataType(HISTORY_DATA_TYPE_HINT, std::strlen(HISTORY_DATA_TYPE_HINT));
    if (record) addHistoryNode(QVGenModelCellHistoryNode::create(hintType.get(), index, from, to, nullptr));
    clue->setPositive(positive);
    dispatchEvent(NOTIFY_HINT_CHANGED, index, from, to);
}

// --- markers -------------------------------------------------------------------------------------

bool QVMosModelBoard::cellMarker(int32_t index) {
    if (index < 0 || index >= getCellsCount()) return false;
    auto* marker = dynamic_cast<eng::Integer*>(QVGenModelUtils::safeArrayObjectAtIndex(markers_, index));
    return marker && marker->getValue() != 0;
}

void QVMosModelBoard::setCellMarker(bool marked, int32_t index, bool record) {
    if (index < 0 || index >= getCellsCount()) return;
    eng::Ref* stored = QVGenModelUtils::safeArrayObjectAtIndex(markers_, index);
    if (!stored) return;  // no marker entry (cleared board)
    // As with clue flags, an unchanged mark is neither recorded nor announced.
    if ((tokenValue(stored, 0) != 0) == marked) return;
    // Holds a reference to the old value, so it outlives its replacement in the array, which may
    // drop the array's own reference.
    eng::RefPtr<eng::Ref> old = stored;
    eng::Integer* value = eng::Integer::create(marked ? 1 : 0);
    if (record) addHistoryNode(QVGenModelCellHistoryNode::create(HISTORY_DATA_TYPE_MARK, index, old, value, nullptr));
    markers_->replaceObjectAtIndex(static_cast<size_t>(index), value);
    // A mark is announced as a change of its cell but with no from or to value, so a listener has
    // to ask cellMarker for the new state.
    dispatchEvent(NOTIFY_CELL_CHANGED, index, nullptr, nullptr);
}
