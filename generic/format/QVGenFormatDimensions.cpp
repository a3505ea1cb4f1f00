/*
 * Reads a puzzle's width and height from attributes, checking both before storing either, so a
 * failed read leaves the earlier pair in place.
 */
#include "generic/format/QVGenFormatDimensions.h"

#include "generic/format/QVGenFormat.h"

QVGenFormatDimensions* QVGenFormatDimensions::create() { return eng::createWith<QVGenFormatDimensions>(); }

bool QVGenFormatDimensions::fromXML(pugi::xml_node node, eng::String** error) {
    pugi::xml_attribute width = node.attribute("width");
    if (!width) return QVGenFormat::missing(error, __FILE__, "width");
    pugi::xml_attribute height = node.attribute("height");
    if (!height) return QVGenFormat::missing(error, __FILE__, "height");
    // Text without a leading number converts to 0, so a width of "abc" is refused below as out of
    // range, not as missing.
    int w = width.as_int();
    int h = height.as_int();
    if (w < 1 || w > QVGenFormat::MAX_COLUMNS) return QVGenFormat::outOfRange(error, __FILE__, "width");
    if (h < 1 || h > QVGenFormat::MAX_ROWS) return QVGenFormat::outOfRange(error, __FILE__, "height");
    width_ = w;
    height_ = h;
    return true;
}
