// The game's board model: a multi-colour picture-logic puzzle on top of the
// generic board. Cell values: -1 empty (also this model's null value), 0 blank
// (the palette's background), 1 and up a palette colour id. Clues are derived
// from the solution at load; each has a checked-off flag. The model also keeps
// a per-cell marker flag, the current painting colour, and the bookkeeping
// that lets the automatic blank marking take back blanks it placed itself:
//   autoCells   cells whose current value the automatic marking placed;
//   algoTouched cells the automatic marking wrote since the player's last
//               own change.
//
// The clue check-off and automatic blanks (updateRowHintsAndBlanks ...) live
// in QVMosModelBoardHints.cpp.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelIntSet.h"
#include "mosaro/model/QVMosModelHintData.h"

// Posted through dispatchEvent when the current colour changes.
extern const char* const NOTIFY_ACTION_COLOR_CHANGE;  // "colorChange"
// Data types of the clue and marker history nodes.
extern const char* const HISTORY_DATA_TYPE_HINT;  // "hint"
extern const char* const HISTORY_DATA_TYPE_MARK;  // "mark"

class QVMosFormatData;
class QVMosFormatSave;

class QVMosModelBoard : public QVGenModelBoard {
public:
    // Colour a clue query gives for an index outside the clue list.
    static constexpr int32_t kNoHintColor = 0xFFFFFF;

    static QVMosModelBoard* create();  // constructed, not initialised; autoreleased
    QVMosModelBoard();
    ~QVMosModelBoard() override;

    // --- overrides ---------------------------------------------------------------
    int32_t nullValue() override;  // -1
    bool init(QVGenFormatData* data, QVGenFormatSave* save) override;
    void update(QVGenFormatSave* save) override;
    bool hasExtraUserChange() override;
    void updateExtraUserChange() override;
    void clear() override;
    void solve() override;
    void setCellCurrentObject(int32_t index, eng::Ref* value, bool record, QVGenObjectXml* data) override;
    bool getIsCellSolved(int32_t index) override;
    void actualUndo(QVGenModelCellHistoryNode* node) override;
    void actualRedo(QVGenModelCellHistoryNode* node) override;
    void updatePuzzleSolved() override;

    // --- appended virtual operations ---------------------------------------------
    virtual int32_t getMaxRowsHints() const;
    virtual int32_t getMaxColsHints() const;
    virtual int32_t getMaxHintsLength() const;
    virtual bool getInAlgoUpdate() const;

    // --- clues -------------------------------------------------------------------
    int32_t getHintsCount() const;
    // 0 outside the board.
    int32_t getRowHintsCount(int32_t row) const;
    int32_t getColHintsCount(int32_t col) const;
    // Index of the clue at (row, col); nullValue() (-1) when there is none.
    int32_t hintIndex(int32_t row, int32_t col);
    // A new position of the clue (autoreleased); none outside the list.
    QVGenModelPosition* hintPosition(int32_t index);
    // The clue's number; -1 outside the list.
    int32_t hintValue(int32_t index);
    // The clue's palette id; kNoHintColor outside the list.
    int32_t hintColor(int32_t index);
    // Checked-off flag; false outside the list.
    bool hintPositive(int32_t index);
    void setHintPositive(bool positive, int32_t index, bool record);
    // The clue object itself, or none outside the list.
    QVMosModelHintData* hintData(int32_t index) const;

    // --- check-off and automatic blanks (QVMosModelBoardHints.cpp) ----------------
    void updateRowHintsAndBlanks(int32_t row, bool checkOff, bool markBlanks, bool record);
    void updateColHintsAndBlanks(int32_t col, bool checkOff, bool markBlanks, bool record);
    // `clues`: QVMosModelHintData of one line in line order.
    void updateHints(eng::Array* clues, bool checkOff, bool markBlanks, bool record);
    // `line`: integer objects, one per cell of the line. True when a bound moved.
    bool updateAllHintsLocation(eng::Array* clues, eng::Array* line);
    bool updateLayerHintsLocation(eng::Array* clues, eng::Array* line);

    // --- fix errors (QVMosModelBoardFix.cpp) ----------------------------------------
    // Every cell whose value differs from the solution (a wrong colour, or a
    // colour or blank where the solution differs) becomes empty, as one undo
    // step; returns how many. Nothing on a solved board.
    int32_t fixErrors();

    // --- markers -------------------------------------------------------------------
    // False outside the board or when the cell has no marker entry.
    bool cellMarker(int32_t index);
    void setCellMarker(bool marked, int32_t index, bool record);

    // --- colour ----------------------------------------------------------------------
    int32_t getCurColor() const { return curColour_; }
    void setCurColor(int32_t id);
    int32_t getReportedColor() const { return reportedColour_; }

    // --- automatic-marking bookkeeping -------------------------------------------------
    QVGenModelIntSet* getAutoCells() const { return autoCells_; }
    QVGenModelIntSet* getAlgoTouched() const { return algoTouched_; }

    // The number of a cell value object; `fallback` for none or an object
    // that is no integer.
    static int32_t cellNumber(const eng::Ref* value, int32_t fallback);

protected:
    void initCells(QVGenFormatData* data, QVGenFormatSave* save);
    void initHints(QVGenFormatSave* save);
    // Restart and show-solution: drops every marker and the automatic
    // marking's bookkeeping, sets every clue's flag without history or
    // notification.
    void resetForBoardChange(bool cluesPositive);
    // Replays a "mark" or "hint" node with the given value; false for a node
    // of any other kind.
    bool replayFlagNode(QVGenModelCellHistoryNode* node, eng::Ref* value);
    // A value the board can hold: an integer object from -1 to valueLimit_ - 1.
    bool isCellValue(eng::Ref* value) const;
    // Builds the clues of one line; `cellAt(k)` is the board cell k of the
    // line, scanned from the last cell to the first.
    template <class CellAt>
    void deriveLineHints(int32_t line, bool isRow, int32_t size, CellAt cellAt);
    // The check-off of one line of the board (row or column `line`).
    void updateLineHints(bool isRow, int32_t line, bool checkOff, bool markBlanks, bool record);
    // The check-off algorithm on these clues of one line, in line order;
    // `indexes`, when given, holds each clue's index in the hints array.
    void runCheckOff(const std::vector<QVMosModelHintData*>& clues, const int32_t* indexes, bool checkOff,
                     bool markBlanks, bool record);
    // setHintPositive on the clue already found at `index` of the hints array.
    void setClueFlag(QVMosModelHintData* clue, bool positive, int32_t index, bool record);

    int32_t maxRowsHints_ = 0;
    int32_t maxColsHints_ = 0;
    int32_t maxHintsLength_ = 0;
    bool inAlgoUpdate_ = false;
    eng::RefPtr<eng::Array> markers_;
    eng::RefPtr<eng::Array> hints_;
    // Clues keyed by their position: the clues of row r are hints_[
    // rowHintFirst_[r] ... + rowHintCounts_[r] - 1], from the grid outward,
    // and likewise for columns.
    std::vector<int32_t> rowHintFirst_;
    std::vector<int32_t> rowHintCounts_;
    std::vector<int32_t> colHintFirst_;
    std::vector<int32_t> colHintCounts_;
    eng::RefPtr<QVGenModelIntSet> algoTouched_;
    eng::RefPtr<QVGenModelIntSet> autoCells_;
    int32_t reportedColour_ = 1;
    int32_t curColour_ = 1;
    // Cell values above this limit name no colour of the puzzle: the larger of
    // the palette size and the largest solution value + 1.
    int32_t valueLimit_ = 0;
};
