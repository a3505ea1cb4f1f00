// data/palette: the declared `size` and the `color` children, placed in the
// colour array at the position of their id. Colour 0 is the background.
#pragma once

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/format/QVGenFormatColor.h"

class QVGenFormatPalette : public eng::Ref {
public:
    static QVGenFormatPalette* create();
    bool init();

    // The declared number of colours; 0 until read.
    virtual int getSize() const { return size_; }
    // QVGenFormatColor objects, the colour with id i at position i.
    virtual eng::Array* getColors() const { return colors_; }
    // Requires `size` (0..QVGenFormat::MAX_COLORS), empties the colours and
    // reads every `color` child. An id that is negative or beyond the colours
    // already placed is refused (colours are listed from 0 without gaps).
    // True only when the number of colours equals `size`; a differing count
    // fails without an error text.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);

private:
    int size_ = 0;
    eng::RefPtr<eng::Array> colors_;
};
