// A grid of rows: the puzzle's solution and the save's current cell values.
#pragma once

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/format/QVGenFormatRow.h"

class QVGenFormatGrid : public eng::Ref {
public:
    static QVGenFormatGrid* create();
    bool init();

    // QVGenFormatRow objects, row number i at position i.
    virtual eng::Array* getRows() const { return rows_; }
    // Replaces the rows with the `row` children, each placed at its `y`. A
    // row without `y` goes after those already placed; a `y` that is negative
    // or beyond the rows already placed is refused (rows are listed from 0
    // without gaps), and so is a row past QVGenFormat::MAX_ROWS. A grid
    // without rows reads successfully. The rows keep their texts until they
    // are asked for their cells (QVGenFormatRow).
    virtual bool fromXML(pugi::xml_node node, eng::String** error);
    // The same, with each row's text split as it is read when `split` (for a
    // reader that looks at every cell at once).
    bool fromXML(pugi::xml_node node, eng::String** error, bool split);
    // Renumbers the rows 0, 1, 2, ... in array order and appends one `row`
    // element for each.
    virtual bool toXML(pugi::xml_node node);

private:
    eng::RefPtr<eng::Array> rows_;
};
