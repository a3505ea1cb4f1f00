// palette/color: `id` (the colour's position in the palette) and `rgb`
// (hexadecimal RRGGBB, "0x" prefix and either case accepted).
#pragma once

#include <cstdint>

#include <pugixml.hpp>

#include "engine/base/Value.h"

class QVGenFormatColor : public eng::Ref {
public:
    static QVGenFormatColor* create();
    bool init() { return true; }

    // -1 until read.
    virtual int getId() const { return id_; }
    // 0xRRGGBB; 0 until read.
    virtual uint32_t getRgb() const { return rgb_; }
    // Requires `id`, then `rgb`. The rgb text is read as a base-16 number up
    // to the first character that is not a hexadecimal digit; a number above
    // 0xFFFFFF is not a colour and is refused as out of range.
    virtual bool fromXML(pugi::xml_node node, eng::String** error);

    // Leading hexadecimal number of `text` (after blanks and an optional
    // "0x"/"0X"); false when it does not fit in 24 bits.
    static bool parseRgb(const char* text, uint32_t* rgb);

private:
    int id_ = -1;
    uint32_t rgb_ = 0;
};
