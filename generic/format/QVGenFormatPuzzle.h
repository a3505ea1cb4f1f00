// The puzzle file ("caf.xml") as a whole: its header and its data section.
// The generic class reads the header only; the game's subclass makes and
// reads the data (QVMosFormatPuzzle).
#pragma once

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/format/QVGenFormatData.h"
#include "generic/format/QVGenFormatHeader.h"

class QVGenFormatPuzzle : public eng::Ref {
public:
    static QVGenFormatPuzzle* create();
    // Creates the header; the data stays none.
    bool init();

    virtual QVGenFormatData* getData() const { return data_; }
    virtual QVGenFormatHeader* getHeader() const { return header_; }
    // root: the document's first element. Requires its `header` child and
    // reads it.
    virtual bool fromXML(pugi::xml_node root, eng::String** error);

protected:
    eng::RefPtr<QVGenFormatData> data_;
    eng::RefPtr<QVGenFormatHeader> header_;
};
