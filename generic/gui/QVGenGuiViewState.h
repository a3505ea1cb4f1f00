// The generic view values of a board as "gui.xml" stores them: zoom, board
// position and the cursor's cell. Reading and writing them is plain XML work,
// with no layer and no GL context, so the file can be checked on its own; the
// board layer applies the values it reads (clamping them to the window) and
// captures them again before writing.
//
// Each value is optional: a value missing from the file (or not a finite
// number) leaves the layer's default in place when the values are applied.
//
// A game that stores more view values keeps them in a struct of its own that
// holds this one (or derives from it) and reads and writes its own elements
// beside the generic ones in the same "gui" element; its board layer's
// loadGuiData / saveGuiData call the generic ones and then apply its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <pugixml.hpp>

struct QVGenGuiViewState {
    std::optional<float> scale;       // <Scale value="..."/>
    std::optional<float> positionX;   // <Position x="..." y="..."/>
    std::optional<float> positionY;
    std::optional<int32_t> cursorRow;  // <Cursor row="..." col="..."/>
    std::optional<int32_t> cursorCol;

    virtual ~QVGenGuiViewState() = default;

    // Reads the generic elements of `node` (the "gui" element); anything else
    // in it is left for the game. Values already held are replaced or cleared.
    virtual void read(pugi::xml_node node);
    // Appends the generic elements to `node`. "Scale" and "Position" are
    // always written (0 for a missing value), "Cursor" always, with its
    // attributes only when both the row and the column are known.
    virtual void write(pugi::xml_node node) const;

    bool operator==(const QVGenGuiViewState& other) const;
    bool operator!=(const QVGenGuiViewState& other) const { return !(*this == other); }
};

// The text a view value is stored as: decimal, the fewest digits (six or
// more) that read back as the same float.
std::string qvFormatViewFloat(float v);
