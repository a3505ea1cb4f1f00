#include "generic/gui/QVGenGuiViewState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A float attribute; none when it is missing or not a finite number.
std::optional<float> readFloat(pugi::xml_attribute attr) {
    if (!attr) return std::nullopt;
    float v = attr.as_float(0);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

// An integer attribute; none when it is missing (pugixml saturates values
// beyond the 32-bit range and reads text that is no number as 0).
std::optional<int32_t> readInt(pugi::xml_attribute attr) {
    if (!attr) return std::nullopt;
    return static_cast<int32_t>(attr.as_int(0));
}

}  // namespace

// The shortest decimal text that reads back as the same float: six digits
// lose the last bits of a zoom, and the pan clamp of the reopened view then
// lands a little elsewhere.
std::string qvFormatViewFloat(float v) {
    char buf[48];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
}

void QVGenGuiViewState::read(pugi::xml_node node) {
    scale = readFloat(node.child("Scale").attribute("value"));
    pugi::xml_node position = node.child("Position");
    positionX = readFloat(position.attribute("x"));
    positionY = readFloat(position.attribute("y"));
    pugi::xml_node cursor = node.child("Cursor");
    cursorRow = readInt(cursor.attribute("row"));
    cursorCol = readInt(cursor.attribute("col"));
}

void QVGenGuiViewState::write(pugi::xml_node node) const {
    node.append_child("Scale").append_attribute("value").set_value(qvFormatViewFloat(scale.value_or(0)).c_str());
    pugi::xml_node position = node.append_child("Position");
    position.append_attribute("x").set_value(qvFormatViewFloat(positionX.value_or(0)).c_str());
    position.append_attribute("y").set_value(qvFormatViewFloat(positionY.value_or(0)).c_str());
    pugi::xml_node cursor = node.append_child("Cursor");
    if (cursorRow && cursorCol) {
        cursor.append_attribute("row").set_value(*cursorRow);
        cursor.append_attribute("col").set_value(*cursorCol);
    }
}

bool QVGenGuiViewState::operator==(const QVGenGuiViewState& other) const {
    return scale == other.scale && positionX == other.positionX && positionY == other.positionY &&
           cursorRow == other.cursorRow && cursorCol == other.cursorCol;
}
