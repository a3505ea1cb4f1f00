// One `row` of a grid: its number `y` and its cells, the element text split
// at spaces. Read from the puzzle's solution and the save's solution, written
// into the save.
#pragma once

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
    bool init();
    bool init(const eng::Array* cells);

    virtual int getY() const { return y_; }
    virtual void setY(int y) { y_ = y; }
    // When read: string objects, one per token. Never none after init.
    virtual eng::Array* getCells() const { return cells_; }
    // None is taken as no cells.
    virtual void setCells(eng::Array* cells);
    // y from the `y` attribute when present; the element text is required
    // ("text()") and may hold at most QVGenFormat::MAX_COLUMNS tokens.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);
    // Appends attribute `y`, then one text node with the cells joined by
    // single spaces (integers in decimal, strings as they are).
    virtual bool toXML(pugi::xml_node node);

private:
    int y_ = -1;
    eng::RefPtr<eng::Array> cells_;
};
