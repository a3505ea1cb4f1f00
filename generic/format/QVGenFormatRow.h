// One `row` of a grid: its number `y` and its cells, the element text split
// at spaces. Read from the puzzle's solution and the save's solution, written
// into the save.
//
// A row read into a block (as a grid reads the save's rows) keeps its text
// as it was read until anything asks for its cells (a count, a value, the
// objects), and reading only checks that the text is there and not too long:
// a save whose cells are not looked at (it is solved, or only its header is
// wanted) is never split. Written before it is split, a row writes its tokens
// as splitting and joining them would.
//
// Text whose tokens are all plain decimal numbers (no sign but '-', no
// leading zero, within 32 bits) is split into integers only, and a row made
// from integer values keeps just those; the array of cell objects is made the
// first time a caller asks for it (getCells), and from then on it is the
// row's cells, so changes a caller makes through it are seen by every other
// operation. Text of any other tokens is split into the objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

class QVGenFormatRow : public eng::Ref {
public:
    // What the rows read from one grid share: their texts, one after the
    // other, each ended by a NUL, until they are split; or their integers
    // when they were split as they were read.
    struct Block : eng::Ref {
        // Rows are added while they fit in the capacity reserved at the
        // start, so the text never moves.
        std::string text;
        // Room for `room` integers, of which the first `used` are rows' cells.
        std::unique_ptr<int32_t[]> values;
        size_t room = 0;
        size_t used = 0;
    };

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
    // ("text()") and may hold at most QVGenFormat::MAX_COLUMNS tokens. The
    // text is split at once.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);
    // The same, but the text (or, when `split`, the integers it is split
    // into) is kept in `block`, which is replaced by a new one (of up to
    // some pages) when it is none or has no room left; the rows read into a block
    // share it. A block is given either texts or integers. Not virtual: a
    // grid reads its rows with it.
    bool fromXML(pugi::xml_node node, eng::String** error, eng::RefPtr<Block>& block, bool split);
    // The element the row was last read from had a `y` attribute.
    bool readY() const { return readY_; }
    // Appends attribute `y`, then one text node with the cells joined by
    // single spaces (integers in decimal, strings as they are).
    virtual bool toXML(pugi::xml_node node);

    // --- cell values without the object form ---------------------------------
    size_t getCellsCount() const {
        split();
        return cells_ ? cells_->count() : count_;
    }
    // The integer value of cell k as the board reads it: an integer cell's
    // value, a string cell's leading decimal number (0 when it has none);
    // `fallback` past the end or for a cell of any other kind.
    int32_t cellValue(size_t k, int32_t fallback) const {
        split();
        if (!cells_) return k < count_ ? values_[k] : fallback;
        return objectCellValue(k, fallback);
    }
    // The same, but a string cell's number is read at full width (saturated
    // at the 64-bit bounds), so that bounds checks see a value that does not
    // fit 32 bits as the large number it is.
    int64_t cellWideValue(size_t k, int64_t fallback) const {
        split();
        if (!cells_) return k < count_ ? values_[k] : fallback;
        return objectCellWideValue(k, fallback);
    }
    // The largest cellWideValue of the row; `fallback` for a row without cells.
    int64_t largestCellValue(int64_t fallback) const;

private:
    // fromXML; block null for a row of its own.
    bool read(pugi::xml_node node, eng::String** error, eng::RefPtr<Block>* block, bool split);
    // Sets the cells to those of `text` (`length` bytes, then a NUL), which
    // holds at most MAX_COLUMNS tokens: integers (in *block when there is
    // one), or else the objects.
    void takeCells(const char* text, size_t length, eng::RefPtr<Block>* block) const;
    // Splits the text kept by a read, if any, into the cells.
    void split() const {
        if (unsplit_) splitText();
    }
    void splitText() const;
    // Drops the integers and the row's hold on its block.
    void dropValues() const;
    // The integer cells joined by single spaces.
    std::string joinedValues() const;
    int32_t objectCellValue(size_t k, int32_t fallback) const;
    int64_t objectCellWideValue(size_t k, int64_t fallback) const;

    int y_ = -1;
    bool readY_ = false;
    // Exactly one of the three holds the cells: the text while unsplit_ (at
    // textAt_ in the block, textLength_ bytes), else the objects once cells_
    // is set, else the count_ integers at values_ (in ownValues_ or in the
    // block).
    mutable bool unsplit_ = false;
    mutable int32_t largest_ = INT32_MIN;  // the largest of the integers
    mutable eng::RefPtr<Block> block_;
    mutable size_t textAt_ = 0;
    mutable size_t textLength_ = 0;
    mutable eng::RefPtr<eng::Array> cells_;
    mutable const int32_t* values_ = nullptr;
    mutable size_t count_ = 0;
    mutable std::vector<int32_t> ownValues_;
};
