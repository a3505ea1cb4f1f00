// Drawing and geometry helpers shared by the board layers.
//
// Geometry and drawing primitives live in QVGenGuiUtils.cpp; the texture
// builders of the board have their own section below and their own source.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class QVGenGuiUtils {
public:
    // ---- geometry -----------------------------------------------------------

    // The display zoom factor: window width / 320 on a phone; on a tablet
    // window width / 1024 when the window is wider than high, / 768 otherwise.
    // Computed on the first call and returned unchanged afterwards.
    static float getZoomFactor();
    // The zoom factor of a window of `winSize` (not cached).
    static float computeZoomFactor(const eng::Size& winSize, bool isTablet);
    // Forgets the cached zoom factor (tests, and a host that restarts the core).
    static void resetZoomFactor();

    // `point` clamped into `rect`.
    static eng::Point boundPoint(const eng::Point& point, const eng::Rect& rect);
    // True when `point` lies inside `rect` or on its border.
    static bool isPointInRect(const eng::Point& point, const eng::Rect& rect);

    // Of two 0xRRGGBB candidates, the one that reads better on `background`.
    static uint32_t getBetterContrastForColor(uint32_t background, uint32_t first, uint32_t second);
    // 1 when both the brightness difference and the colour difference of the
    // two 0xRRGGBB colours reach their thresholds, -1 when both stay below,
    // 0 otherwise.
    static int getContrastMatchForColor(uint32_t color1, uint32_t color2, uint32_t brightnessThreshold,
                                        uint32_t differenceThreshold);

    // True when `worldPos` lies in the node's box (0,0)-(content size) shrunk
    // by `margin` world units on every side (a negative margin enlarges it).
    static bool hitTestNodeWithWorldPos(const eng::Node* node, const eng::Point& worldPos, float margin);

    // ---- texture builders ---------------------------------------------------
};

// Rectangle arithmetic on the engine's rectangles.
// Origin at the smaller corner, width and height not negative.
eng::Rect rectStandardize(const eng::Rect& rect);
// Origin moved by (dx, dy), width reduced by 2 dx and height by 2 dy (may go
// negative).
eng::Rect rectInset(const eng::Rect& rect, float dx, float dy);
// The overlap of two rectangles; the zero rectangle when they do not
// intersect. Rectangles that only touch give a zero width or height.
eng::Rect rectIntersection(const eng::Rect& a, const eng::Rect& b);
