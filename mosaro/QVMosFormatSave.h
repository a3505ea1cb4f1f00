// The game's save file: the generic header, then under `data` the current
// value of every cell (`solution`, one row per board row), the checked-off
// clues (`hints`) and the blank markers (`marks`), the last two as flat lists
// of (row, column) pairs.
#pragma once

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatSave.h"

class QVMosFormatSave : public QVGenFormatSave {
public:
    static QVMosFormatSave* create();
    // Creates an empty solution grid and empty hints and marks lists.
    bool init();

    // Never none after init: setting none gives an empty grid.
    virtual QVGenFormatGrid* getSolution() const { return solution_; }
    virtual void setSolution(QVGenFormatGrid* solution);
    // Integer objects when filled by the board model, string objects when
    // read.
    virtual eng::Array* getHints() const { return hints_; }
    virtual eng::Array* getMarks() const { return marks_; }

    // The generic read, then `data` and `data/solution` (required), then the
    // optional `hints` and `marks` lists (at most QVGenFormat::MAX_HINT_TOKENS
    // and MAX_MARK_TOKENS numbers).
    bool fromXML(pugi::xml_node root, eng::String** error) override;
    // The generic write, then `solution`, and `hints` and `marks` when they
    // are not empty, into the `data` element.
    bool toXML(pugi::xml_node root) override;

private:
    eng::RefPtr<QVGenFormatGrid> solution_;
    eng::RefPtr<eng::Array> hints_;
    eng::RefPtr<eng::Array> marks_;
};
