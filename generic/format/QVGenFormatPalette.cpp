/*
 * Reads the palette in document order into an array that init() must have made. A failure partway
 * leaves the new size and the colours placed so far, so callers should use the palette only after
 * fromXML() returns true.
 */
#include "generic/format/QVGenFormatPalette.h"

#include "generic/format/QVGenFormat.h"

QVGenFormatPalette* QVGenFormatPalette::create() { return eng::createWith<QVGenFormatPalette>(); }

bool QVGenFormatPalette::init() {
    colors_ = eng::adoptRef(new eng::Array());
    return true;
}

bool QVGenFormatPalette::fromXML(pugi::xml_node node, eng::String** error) {
    pugi::xml_attribute size = node.attribute("size");
    if (!size) return QVGenFormat::missing(error, __FILE__, "size");
    int declared = size.as_int();
    if (declared < 0 || declared > QVGenFormat::MAX_COLORS) return QVGenFormat::outOfRange(error, __FILE__, "size");
    size_ = declared;
    colors_->removeAllObjects();
    for (pugi::xml_node child : node.children("color")) {
        // Tested before each insertion, so the array stays bounded whatever `size` declares.
        if (colors_->count() >= static_cast<size_t>(QVGenFormat::MAX_COLORS))
            return QVGenFormat::outOfRange(error, __FILE__, "color");
        auto color = eng::adoptRef(new QVGenFormatColor());
        if (!color->fromXML(child, error)) return false;
        int id = color->getId();
        // With two colours placed, ids 0 to 2 pass and 3 is refused, so the insertion position is
        // never past the end.
        if (id < 0 || static_cast<size_t>(id) > colors_->count()) return QVGenFormat::outOfRange(error, __FILE__, "id");
        colors_->insertObject(color, static_cast<size_t>(id));
    }
    return colors_->count() == static_cast<size_t>(size_);
}
