// The game's puzzle data: dimensions, palette and solution grid. Each token
// of the solution is the colour id of its cell.
#pragma once

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "generic/format/QVGenFormatData.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatPalette.h"

class QVMosFormatData : public QVGenFormatData {
public:
    static QVMosFormatData* create();
    // Creates the dimensions, the solution and the palette.
    bool init();

    QVGenFormatDimensions* getDimensions() const override { return QVGenFormatData::getDimensions(); }
    // The dimensions, then `palette`, then `solution` (each required). A
    // solution cell whose number is not below the palette's size (so, also,
    // not below 256) is refused as "text() out of range".
    bool fromXML(pugi::xml_node node, eng::String** error) override;
    virtual QVGenFormatGrid* getSolution() const { return solution_; }
    virtual QVGenFormatPalette* getPalette() const { return palette_; }

private:
    bool checkSolutionValues(eng::String** error) const;

    eng::RefPtr<QVGenFormatGrid> solution_;
    eng::RefPtr<QVGenFormatPalette> palette_;
};
