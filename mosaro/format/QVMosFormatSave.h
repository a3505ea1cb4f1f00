// The game's save file: the generic header, then under `data` the current
// value of every cell (`solution`, one row per board row), the checked-off
// clues (`hints`) and the blank markers (`marks`), the last two as flat lists
// of (row, column) pairs.
#pragma once

#include <cstddef>
#include <string>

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
    // read. A read keeps the text of each list until its array is first
    // asked for (then the array is the list); written before that, a list
    // writes its tokens as splitting and joining them would.
    virtual eng::Array* getHints() const;
    virtual eng::Array* getMarks() const;

    // The generic read, then `data` and `data/solution` (required), then the
    // optional `hints` and `marks` lists (at most QVGenFormat::MAX_HINT_TOKENS
    // and MAX_MARK_TOKENS numbers).
    bool fromXML(pugi::xml_node root, eng::String** error) override;
    // The generic write, then `solution`, and `hints` and `marks` when they
    // are not empty, into the `data` element.
    bool toXML(pugi::xml_node root) override;

private:
    eng::RefPtr<QVGenFormatGrid> solution_;
    // A list is its text while its array is none.
    struct List {
        mutable eng::RefPtr<eng::Array> array;
        mutable std::string text;
        eng::Array* get(size_t limit) const;
    };
    // Appends element `name` holding the list's tokens joined by single
    // spaces, unless the list is empty.
    static bool writeList(pugi::xml_node data, const char* name, const List& list);
    List hints_;
    List marks_;
};
