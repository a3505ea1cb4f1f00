/*
 * Moves view values between XML and optional fields, so that "not set" stays distinct from zero or
 * false. Small typed helpers handle one value each; read and write run the generic part first and
 * then go through this struct's fields. A new value that is to be saved needs its line in read,
 * write and operator==.
 */
#include "mosaro/gui/QVMosGuiViewState.h"

#include <cmath>
#include <type_traits>

namespace {

// In pugixml a missing child yields a null node, and its attribute is null too, so one test in the
// callers covers both a missing element and a missing attribute.
pugi::xml_attribute valueOf(pugi::xml_node node, const char* name) { return node.child(name).attribute("value"); }

std::optional<bool> readBool(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = valueOf(node, name);
    if (!a) return std::nullopt;
    return a.as_bool(false);
}

std::optional<int32_t> readInt(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = valueOf(node, name);
    if (!a) return std::nullopt;
    // Text that is not a number gives 0, which counts as a set value; only a missing attribute
    // leaves the field unset.
    return static_cast<int32_t>(a.as_int(0));
}

// None when missing or not a finite number.
std::optional<float> readFloat(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = valueOf(node, name);
    if (!a) return std::nullopt;
    const float v = a.as_float(0);
    // Text such as "nan" can parse to a non-finite value, and a NaN would make a state unequal to
    // itself in operator==.
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

template <class T>
void writeValue(pugi::xml_node node, const char* name, const std::optional<T>& v) {
    if (!v) return;
    pugi::xml_attribute a = node.append_child(name).append_attribute("value");
    // Chosen at compile time for each T: floats are written through the view state's own
    // formatter, while bools and integers use pugixml's conversion.
    if constexpr (std::is_same_v<T, float>)
        a.set_value(qvFormatViewFloat(*v).c_str());
    else
        a.set_value(*v);
}

}  // namespace

void QVMosGuiViewState::read(pugi::xml_node node) {
    QVGenGuiViewState::read(node);
    // Each field of this struct is assigned, present or not, so nothing from an earlier read
    // survives here.
    dragHorz = readBool(node, "dragHorz");
    topPaneUserScale = readFloat(node, "topPaneUserScale");
    leftPaneUserScale = readFloat(node, "leftPaneUserScale");
    cursorSnapPositionRow = readInt(node, "cursorSnapPositionRow");
    cursorSnapPositionCol = readInt(node, "cursorSnapPositionCol");
    rulersSnapPositionRow = readInt(node, "rulersSnapPositionRow");
    rulersSnapPositionCol = readInt(node, "rulersSnapPositionCol");
    // Kept apart from the snap position: nothing here merges the two, so whoever applies the state
    // has to choose.
    rulersCrossRow = readInt(node, "rulersCrossRow");
    rulersCrossCol = readInt(node, "rulersCrossCol");
    currentColor = readInt(node, "currentColor");
    panesFreeze = readBool(node, "panesFreeze");
    rulersState = readInt(node, "rulersState");
    bottomInset = readInt(node, "bottomInset");
    alternateBarPinned = readBool(node, "alternateBarPinned");
}

void QVMosGuiViewState::write(pugi::xml_node node) const {
    QVGenGuiViewState::write(node);
    writeValue(node, "dragHorz", dragHorz);
    writeValue(node, "topPaneUserScale", topPaneUserScale);
    writeValue(node, "leftPaneUserScale", leftPaneUserScale);
    writeValue(node, "cursorSnapPositionRow", cursorSnapPositionRow);
    writeValue(node, "cursorSnapPositionCol", cursorSnapPositionCol);
    writeValue(node, "rulersSnapPositionRow", rulersSnapPositionRow);
    writeValue(node, "rulersSnapPositionCol", rulersSnapPositionCol);
    writeValue(node, "currentColor", currentColor);
    writeValue(node, "panesFreeze", panesFreeze);
    writeValue(node, "rulersState", rulersState);
    writeValue(node, "bottomInset", bottomInset);
    writeValue(node, "alternateBarPinned", alternateBarPinned);
}

bool QVMosGuiViewState::operator==(const QVMosGuiViewState& o) const {
    // Two unset values are equal, but an unset one differs from a set 0 or false. Floats are
    // compared exactly. The rulersCross values count here although write omits them, so a state
    // holding them differs from its own saved copy.
    return QVGenGuiViewState::operator==(o) && dragHorz == o.dragHorz && topPaneUserScale == o.topPaneUserScale &&
           leftPaneUserScale == o.leftPaneUserScale && cursorSnapPositionRow == o.cursorSnapPositionRow &&
           cursorSnapPositionCol == o.cursorSnapPositionCol && rulersSnapPositionRow == o.rulersSnapPositionRow &&
           rulersSnapPositionCol == o.rulersSnapPositionCol && rulersCrossRow == o.rulersCrossRow &&
           rulersCrossCol == o.rulersCrossCol && currentColor == o.currentColor && panesFreeze == o.panesFreeze &&
           rulersState == o.rulersState && bottomInset == o.bottomInset &&
           alternateBarPinned == o.alternateBarPinned;
}
