// The puzzle file's `data` section, generic part: the dimensions. The game's
// subclass adds the palette and the solution (QVMosFormatData).
#pragma once

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/format/QVGenFormatDimensions.h"

class QVGenFormatData : public eng::Ref {
public:
    static QVGenFormatData* create();
    // Creates the dimensions.
    bool init();

    virtual QVGenFormatDimensions* getDimensions() const { return dimensions_; }
    // Requires `dimensions` and reads it.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);

private:
    eng::RefPtr<QVGenFormatDimensions> dimensions_;
};
