// One clue of the board: the length and palette colour of its run, its
// checked-off flag, its position and the range of its line in which the run
// can lie (scratch values of the check-off algorithm).
//
// Position: a row clue has row >= 0 and col -1 for the clue next to the grid
// (the rightmost run), -2 for the next one out, and so on; a column clue has
// col >= 0 and row -1 (bottom run), -2, ...
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

class QVMosModelHintData : public eng::Ref {
public:
    // start INT32_MIN, end INT32_MAX; autoreleased.
    static QVMosModelHintData* create(int32_t length, int32_t colour, bool positive, int32_t row, int32_t col);

    bool init(int32_t length, int32_t colour, bool positive, int32_t row, int32_t col) {
        length_ = length;
        colour_ = colour;
        positive_ = positive;
        row_ = row;
        col_ = col;
        return true;
    }

    int32_t getLength() const { return length_; }
    void setLength(int32_t length) { length_ = length; }
    int32_t getColor() const { return colour_; }
    void setColor(int32_t colour) { colour_ = colour; }
    bool getPositive() const { return positive_; }
    void setPositive(bool positive) { positive_ = positive; }
    int32_t getRow() const { return row_; }
    int32_t getCol() const { return col_; }
    // True for a row clue (its row is a board row).
    bool isRowHint() const { return row_ >= 0; }
    // First cell of the range of the line that can hold the run.
    int32_t getStart() const { return start_; }
    void setStart(int32_t start) { start_ = start; }
    // One past the last cell of that range.
    int32_t getEnd() const { return end_; }
    void setEnd(int32_t end) { end_ = end; }

private:
    int32_t length_ = 0;
    int32_t colour_ = 0;
    bool positive_ = false;
    int32_t row_ = 0;
    int32_t col_ = 0;
    int32_t start_ = INT32_MIN;
    int32_t end_ = INT32_MAX;
};
