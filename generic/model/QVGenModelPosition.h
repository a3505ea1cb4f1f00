// A (row, col) pair on the board. Clue positions use the same type with one
// negative coordinate: a row clue is (row, -k), a column clue (-k, col), k = 1
// being the clue next to the grid. One shared null position names no cell.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

class QVGenModelPosition : public eng::Ref {
public:
    static constexpr int32_t kNullCoordinate = INT32_MIN;

    // A new position (-1, -1), autoreleased.
    static QVGenModelPosition* create();
    static QVGenModelPosition* create(int32_t row, int32_t col);
    // The shared null position (INT32_MIN, INT32_MIN): the same object every
    // time, made on first use and never released. Not autoreleased.
    static QVGenModelPosition* nullPosition();
    // "%d,%d" of the two numbers, autoreleased.
    static eng::String* mapKey(int32_t row, int32_t col);

    bool init() { return true; }
    bool init(int32_t row, int32_t col) {
        row_ = row;
        col_ = col;
        return true;
    }

    // The setters and add() leave the shared null position unchanged: every
    // caller that is handed it must keep seeing (INT32_MIN, INT32_MIN).
    virtual int32_t getRow() const { return row_; }
    virtual void setRow(int32_t row) {
        if (!isShared()) row_ = row;
    }
    virtual int32_t getCol() const { return col_; }
    virtual void setCol(int32_t col) {
        if (!isShared()) col_ = col;
    }
    // "%d,%d" of row and col, autoreleased.
    virtual eng::String* mapKey() const;

    bool isEqualToPosition(const QVGenModelPosition* other) const {
        return other && other->row_ == row_ && other->col_ == col_;
    }
    bool isEqualToPosition(int32_t row, int32_t col) const { return row == row_ && col == col_; }
    bool isNull() const { return row_ == kNullCoordinate && col_ == kNullCoordinate; }

    // A new position moved by the deltas (autoreleased); this one is unchanged.
    // Both move with 32-bit wrap-around, so the null position can be offset.
    QVGenModelPosition* offset(int32_t dRow, int32_t dCol) const;
    // Moves this position by the deltas.
    void add(int32_t dRow, int32_t dCol);

    bool isEqual(const eng::Ref* other) const override;
    eng::Ref* copy() const override;

private:
    bool isShared() const { return this == nullPosition(); }

    int32_t row_ = -1;
    int32_t col_ = -1;
};
