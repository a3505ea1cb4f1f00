// data/dimensions: `width` (columns) and `height` (rows), both required and
// both within 1..QVGenFormat::MAX_COLUMNS / MAX_ROWS.
#pragma once

#include <pugixml.hpp>

#include "engine/base/Value.h"

class QVGenFormatDimensions : public eng::Ref {
public:
    static QVGenFormatDimensions* create();
    bool init() { return true; }

    virtual int getHeight() const { return height_; }
    virtual int getWidth() const { return width_; }
    // Both values are stored only when both are present and in range.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);

private:
    int height_ = 0;
    int width_ = 0;
};
