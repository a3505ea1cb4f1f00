// The game-independent board model: a rectangular grid of cells, each with a
// solution value and a current value; the map between cell indexes and
// (row, col) positions; the selected cell; running counts of solved and filled
// cells; the undo and redo history with its groups; and the notifications by
// which every change is announced.
//
// Every change goes through a setter that may record a history node (`record`)
// and then posts a QVGenModelUpdateNotification under one of the names below.
// Posting is synchronous: observers run inside the setter and may call back
// into the model.
//
// History groups: startHistoryGroup() / endHistoryGroup() bracket related
// changes so that one undo() reverts them together; groups nest.
// openHistoryGroup() re-opens the last closed group so that later changes
// (the automatic consequences of a move) join it. undo() and redo() take one
// ungrouped node or one whole group at a time and replay it through the
// virtual actualUndo() / actualRedo().
#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Export.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/model/QVGenModelHistoryMarkers.h"
#include "generic/model/QVGenModelPosition.h"

class QVGenFormatData;
class QVGenFormatSave;
class QVGenModelHistory;
class QVGenModelHistoryNode;
class QVGenModelCellHistoryNode;
class QVGenObjectXml;

// Notification names of the model.
extern const char* const NOTIFY_CELL_CHANGED;      // "modelboard_cellChanged"
extern const char* const NOTIFY_HINT_CHANGED;      // "modelboard_hintChanged"
extern const char* const NOTIFY_SELECTED_CHANGED;  // "modelboard_selectedChanged"
extern const char* const NOTIFY_CLEARED;           // "modelboard_cleared"
extern const char* const NOTIFY_SOLVED;            // "modelboard_solved"
extern const char* const NOTIFY_GROUP_START;       // "modelboard_groupStart"
extern const char* const NOTIFY_GROUP_END;         // "modelboard_groupEnd"
extern const char* const NOTIFY_UNDO_START;        // "modelboard_undoStart"
extern const char* const NOTIFY_UNDO_END;          // "modelboard_undoEnd"
extern const char* const NOTIFY_REDO_START;        // "modelboard_redoStart"
extern const char* const NOTIFY_REDO_END;          // "modelboard_redoEnd"
extern const char* const NOTIFY_COMPLEX;           // "modelboard_complex" (not posted)
extern const char* const DYN_MODEL_BOARD_PARAM_DATA;  // "data"
extern const char* const DYN_MODEL_BOARD_PARAM_SAVE;  // "save"

// Data type of a recorded cell change.
extern const char* const HISTORY_DATA_TYPE_DEFAULT;  // "default"

class QVGenModelBoard : public eng::Ref {
public:
    static constexpr int32_t kNullIndex = INT32_MIN;

    QVGenModelBoard();
    ~QVGenModelBoard() override;

    // --- virtual interface, in slot order ------------------------------------
    virtual bool getIsInUndoUpdate() const;
    virtual bool getIsInRedoUpdate() const;
    virtual int32_t getRowsCount();
    virtual int32_t getColsCount();
    virtual int32_t getCellsCount();
    virtual bool getIsSolved();
    virtual bool getIsCleared();
    virtual bool getIsFilled();
    virtual bool getIsEmpty();
    // What a value read yields when the cell or its object is missing.
    virtual int32_t nullValue();
    // A cell that holds nothing.
    virtual int32_t emptyValue();
    // A position that names no cell.
    virtual int32_t nullIndex();
    // Keeps data and save, makes the empty arrays and the history (which loads
    // the main puzzle's history file). The game's model then fills the grid.
    virtual bool init(QVGenFormatData* data, QVGenFormatSave* save);
    // Fills a new save object (header references, solved flag, time stamps,
    // play time) and keeps it as the model's save.
    virtual void update(QVGenFormatSave* save);
    virtual bool hasExtraUserChange();
    virtual void updateExtraUserChange();
    // Restart: current becomes the cleared state; history emptied.
    virtual void clear();
    // Show the solution: current becomes the solution; history emptied.
    virtual void solve();
    virtual eng::Ref* getCellSolutionObject(int32_t index);
    virtual eng::Ref* getCellCurrentObject(int32_t index);
    // The one way a cell's current value changes.
    virtual void setCellCurrentObject(int32_t index, eng::Ref* value, bool record, QVGenObjectXml* data);
    virtual bool getIsCellSolved(int32_t index);
    virtual bool getIsCellFilled(int32_t index);
    virtual int32_t getErrorsInPuzzle();
    virtual int32_t getNextMoveHintCategory();
    // Replays one node backwards / forwards (record false).
    virtual void actualUndo(QVGenModelCellHistoryNode* node);
    virtual void actualRedo(QVGenModelCellHistoryNode* node);
    virtual void calculateSolvedCellsCount();
    // A solved puzzle has nothing to undo: empties the history.
    virtual void updatePuzzleSolved();

    // --- cells and positions -------------------------------------------------
    // Integer value of the object; nullValue() when it is none or no integer.
    int32_t getCellSolution(int32_t index);
    int32_t getCellCurrent(int32_t index);
    // nullIndex() when row or col is negative or beyond the grid.
    ENG_EXPORT int32_t getCellIndex(int32_t row, int32_t col);
    int32_t getCellIndex(const QVGenModelPosition* position);
    int32_t getCellIndexOffset(int32_t dRow, int32_t dCol, int32_t index);
    // A new position (autoreleased), or the shared null position.
    QVGenModelPosition* getCellPosition(int32_t index);
    // Integer objects: self (if asked), then down, right, up, left (if
    // orthogonal), then the four diagonals (if diagonal). A neighbour outside
    // the board is listed as the null index. Empty for a bad index.
    eng::Array* getCellsAroundCell(int32_t index, bool orthogonal, bool diagonal, bool includeSelf);
    // Integer objects of the cells whose value is wrong, in cell order.
    eng::Array* getErrorCells();

    // Cheap reads for walks over many cells (a line, the board): no virtual
    // call and no object made. They read what getCellCurrentObject(),
    // getCellSolutionObject(), getCellCurrent(), getCellSolution(),
    // getCellIndex() and getCellPosition() read, with `missing` (the caller
    // asks nullValue() once) where those yield nullValue(), the null index
    // for no cell, and the null position's coordinates for an index without
    // a position.
    const eng::Ref* currentObjectAt(int32_t index) const {
        return isCellIndex(index) ? current_->objectAtIndex(static_cast<size_t>(index)) : nullptr;
    }
    const eng::Ref* solutionObjectAt(int32_t index) const {
        return index >= 0 && solution_ ? solution_->objectAtIndex(static_cast<size_t>(index)) : nullptr;
    }
    int32_t currentValueAt(int32_t index, int32_t missing) const { return valueOf(currentObjectAt(index), missing); }
    int32_t solutionValueAt(int32_t index, int32_t missing) const { return valueOf(solutionObjectAt(index), missing); }
    // The integer of a value object, `missing` when it is none or no integer.
    // Value objects never change, so a reader may keep the value of one.
    static int32_t valueOf(const eng::Ref* object, int32_t missing) {
        // Cells hold plain integer objects: the exact type is checked first.
        if (object && typeid(*object) == typeid(eng::Integer))
            return static_cast<const eng::Integer*>(object)->getValue();
        auto* i = dynamic_cast<const eng::Integer*>(object);
        return i ? i->getValue() : missing;
    }
    int32_t indexAt(int32_t row, int32_t col) const {
        if (row < 0 || col < 0 || static_cast<size_t>(row) >= rows_.size()) return kNullIndex;
        const IndexRow& line = rows_[static_cast<size_t>(row)];
        if (!line.present || static_cast<size_t>(col) >= line.indexes.size()) return kNullIndex;
        return line.indexes[static_cast<size_t>(col)];  // kNoIndex is kNullIndex
    }
    // False (and both coordinates QVGenModelPosition::kNullCoordinate) when
    // getCellPosition() would give the null position.
    bool cellRowCol(int32_t index, int32_t& row, int32_t& col) const;

    ENG_EXPORT void setCellCurrent(int32_t index, int32_t number, bool record, QVGenObjectXml* data);
    // Used while the grid is built.
    void setCellIndex(int32_t index, int32_t row, int32_t col);

    // --- selection -------------------------------------------------------------
    void setSelectedCell(int32_t row, int32_t col);
    void setSelectedCell(const QVGenModelPosition* position);
    int32_t getSelectedCellIndex();
    QVGenModelPosition* getSelectedCell();

    // --- history ---------------------------------------------------------------
    bool hasUndo();
    bool hasRedo();
    bool getIsInGroupUpdate() const { return groupDepth_ > 0; }
    int32_t getGroupDepth() const { return groupDepth_; }
    ENG_EXPORT void startHistoryGroup();
    ENG_EXPORT void endHistoryGroup();
    void openHistoryGroup();
    // Reverts the last ungrouped node or group; with trim, it cannot be redone.
    void undo(bool trim);
    void redo();
    QVGenModelHistory* getHistory() const { return history_; }

    // --- save and data -------------------------------------------------------------
    QVGenFormatData* getData() const { return data_; }
    QVGenFormatSave* getSave() const { return save_; }
    // The save's total is above 0 or it is marked solved.
    bool hasSave();
    // Grows with every change of a current value or of the index map (and
    // with init, clear and solve): a reader that worked something out from
    // the cells may keep it while the count stays the same.
    uint64_t getChangeCount() const { return changeCount_; }
    int32_t getSolvedCount() const { return solvedCount_; }
    int32_t getFilledCount() const { return filledCount_; }

    // --- notifications ---------------------------------------------------------
    // Posts a QVGenModelUpdateNotification (sender this) under `name`.
    void dispatchEvent(const char* name);
    void dispatchEvent(const char* name, int32_t cellIndex, eng::Ref* oldValue, eng::Ref* newValue);

protected:
    // Records `node` into the history (no-op without a history).
    void addHistoryNode(QVGenModelHistoryNode* node);
    void addGroupMarker(const char* dataType);
    // True when `node` is a marker of that data type.
    static bool isMarker(QVGenModelHistoryNode* node, const char* dataType);
    // undo (backward, optionally trimming) and redo (forward) in one walk.
    void walkHistory(bool forward, bool trim);
    // Current value array index check.
    bool isCellIndex(int32_t index) const {
        return index >= 0 && current_ && static_cast<size_t>(index) < current_->count();
    }
    int32_t intOf(eng::Ref* object);
    // A value is set that is neither the null nor the empty value and differs
    // from the solution.
    bool isCellError(int32_t index);

    eng::RefPtr<QVGenFormatData> data_;
    eng::RefPtr<QVGenFormatSave> save_;
    int32_t solvedCount_ = 0;
    int32_t filledCount_ = 0;
    uint64_t changeCount_ = 0;
    eng::RefPtr<QVGenModelHistory> history_;
    int32_t groupDepth_ = 0;
    eng::RefPtr<eng::Array> solution_;
    eng::RefPtr<eng::Array> current_;
    eng::RefPtr<eng::Array> clearedState_;
    // The map between cell indexes and positions: per row, the index of each
    // of its cells (kNoIndex for a hole); per index, its row and column (-1
    // for none).
    static constexpr int32_t kNoIndex = INT32_MIN;
    struct IndexRow {
        bool present = false;  // false for a gap padded before a later row
        std::vector<int32_t> indexes;
    };
    std::vector<IndexRow> rows_;
    std::vector<int32_t> cellRow_;
    std::vector<int32_t> cellCol_;
    bool inUndoUpdate_ = false;
    bool inRedoUpdate_ = false;
    int32_t selectedRow_ = -1;
    int32_t selectedCol_ = -1;
};
