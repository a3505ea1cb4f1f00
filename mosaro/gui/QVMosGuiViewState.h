// The game's view values in "gui.xml", beside the generic ones: each is a
// child element of the "gui" element carrying its value in the attribute
// "value". Every value is optional; a missing one takes the board's default
// when applied. Plain XML work, no layer and no GL context.
#pragma once

#include <cstdint>
#include <optional>

#include "generic/gui/QVGenGuiViewState.h"

struct QVMosGuiViewState : QVGenGuiViewState {
    std::optional<bool> dragHorz;
    std::optional<float> topPaneUserScale;
    std::optional<float> leftPaneUserScale;
    std::optional<int32_t> cursorSnapPositionRow;
    std::optional<int32_t> cursorSnapPositionCol;
    std::optional<int32_t> rulersSnapPositionRow;
    std::optional<int32_t> rulersSnapPositionCol;
    // Older files name the rulers' cell so; read, never written.
    std::optional<int32_t> rulersCrossRow;
    std::optional<int32_t> rulersCrossCol;
    std::optional<int32_t> currentColor;
    std::optional<bool> panesFreeze;
    std::optional<int32_t> rulersState;
    // Written only when set (the board leaves them out while the model is cleared).
    std::optional<int32_t> bottomInset;
    std::optional<bool> alternateBarPinned;

    void read(pugi::xml_node node) override;
    // The generic elements, then the game's in a fixed order; a value that is
    // not set is left out.
    void write(pugi::xml_node node) const override;

    bool operator==(const QVMosGuiViewState& other) const;
};
