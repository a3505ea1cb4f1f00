// One `row` of a grid: its number `y` and its cells, the element text split
// at spaces. Read from the puzzle's solution and the save's solution, written
// into the save.
//
// A row read from text whose tokens are all plain decimal numbers (no sign
// but '-', no leading zero, within 32 bits) keeps them as integers only, and
// so does a row made from integer values; the array of cell objects is made
// the first time a caller asks for it (getCells), and from then on it is the
// row's cells, so changes a caller makes through it are seen by every other
// operation. Rows of any other tokens hold the objects from the start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

class QVGenFormatRow : public eng::Ref {
public:
    // A row with y -1 and no cells.
    static QVGenFormatRow* create();
    // A row with y -1 whose cells are a new array holding the members of
    // `cells` (none gives no cells).
    static QVGenFormatRow* create(const eng::Array* cells);
    // A row with y -1 whose cells are these integers.
    static QVGenFormatRow* createWithValues(std::vector<int32_t> values);
    bool init();
    bool init(const eng::Array* cells);
    bool initWithValues(std::vector<int32_t> values);

    virtual int getY() const { return y_; }
    virtual void setY(int y) { y_ = y; }
    // When read: string objects, one per token. Never none after init.
    virtual eng::Array* getCells() const;
    // None is taken as no cells.
    virtual void setCells(eng::Array* cells);
    // y from the `y` attribute when present; the element text is required
    // ("text()") and may hold at most QVGenFormat::MAX_COLUMNS tokens.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);
    // The element the row was last read from had a `y` attribute.
    bool readY() const { return readY_; }
    // Appends attribute `y`, then one text node with the cells joined by
    // single spaces (integers in decimal, strings as they are).
    virtual bool toXML(pugi::xml_node node);

    // --- cell values without the object form ---------------------------------
    size_t getCellsCount() const { return cells_ ? cells_->count() : values_.size(); }
    // The integer value of cell k as the board reads it: an integer cell's
    // value, a string cell's leading decimal number (0 when it has none);
    // `fallback` past the end or for a cell of any other kind.
    int32_t cellValue(size_t k, int32_t fallback) const {
        if (!cells_) return k < values_.size() ? values_[k] : fallback;
        return objectCellValue(k, fallback);
    }
    // The same, but a string cell's number is read at full width (saturated
    // at the 64-bit bounds), so that bounds checks see a value that does not
    // fit 32 bits as the large number it is.
    int64_t cellWideValue(size_t k, int64_t fallback) const {
        if (!cells_) return k < values_.size() ? values_[k] : fallback;
        return objectCellWideValue(k, fallback);
    }
    // The largest cellWideValue of the row; `fallback` for a row without cells.
    int64_t largestCellValue(int64_t fallback) const;

private:
    // The integer cells joined by single spaces.
    std::string joinedValues() const;
    int32_t objectCellValue(size_t k, int32_t fallback) const;
    int64_t objectCellWideValue(size_t k, int64_t fallback) const;

    int y_ = -1;
    bool readY_ = false;
    // Exactly one of the two holds the cells: objects_ once it is set.
    mutable eng::RefPtr<eng::Array> cells_;
    mutable std::vector<int32_t> values_;
    int32_t largest_ = INT32_MIN;  // the largest of values_
};
