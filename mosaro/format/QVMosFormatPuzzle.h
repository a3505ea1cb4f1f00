// The game's puzzle file: the generic header plus the game's data section.
#pragma once

#include <pugixml.hpp>

#include "generic/format/QVGenFormatPuzzle.h"
#include "mosaro/format/QVMosFormatData.h"

class QVMosFormatPuzzle : public QVGenFormatPuzzle {
public:
    static QVMosFormatPuzzle* create();
    // Creates the header and a QVMosFormatData as the data.
    bool init();

    // Always the game's data.
    QVMosFormatData* getData() const override { return static_cast<QVMosFormatData*>(data_.get()); }
    QVGenFormatHeader* getHeader() const override { return QVGenFormatPuzzle::getHeader(); }
    // The header, then the required `data` child.
    bool fromXML(pugi::xml_node root, eng::String** error) override;
};
