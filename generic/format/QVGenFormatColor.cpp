/*
 * Turns a palette entry's attributes into a number pair. fromXML checks that both exist, has
 * parseRgb convert the colour into a local, and assigns the fields last, so a refused entry leaves
 * them as they were.
 */
#include "generic/format/QVGenFormatColor.h"

#include "generic/format/QVGenFormat.h"

QVGenFormatColor* QVGenFormatColor::create() { return eng::createWith<QVGenFormatColor>(); }

bool QVGenFormatColor::parseRgb(const char* text, uint32_t* rgb) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) p += 2;
    uint32_t value = 0;
    for (;; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        // Before this step value is at most 0xFFFFFF, so the result is at most 0xFFFFFFF and
        // cannot wrap in 32 bits. "1FF8000" is refused at its seventh digit, while "00FF8000"
        // gives 0xFF8000.
        value = value * 16 + static_cast<uint32_t>(digit);
        if (value > 0xFFFFFFu) return false;
    }
    *rgb = value;
    return true;
}

bool QVGenFormatColor::fromXML(pugi::xml_node node, eng::String** error) {
    pugi::xml_attribute id = node.attribute("id");
    if (!id) return QVGenFormat::missing(error, __FILE__, "id");
    pugi::xml_attribute rgb = node.attribute("rgb");
    if (!rgb) return QVGenFormat::missing(error, __FILE__, "rgb");
    uint32_t value = 0;
    if (!parseRgb(rgb.as_string(), &value)) return QVGenFormat::outOfRange(error, __FILE__, "rgb");
    id_ = id.as_int();
    rgb_ = value;
    return true;
}
