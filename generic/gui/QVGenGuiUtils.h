// Drawing and geometry helpers shared by the board layers.
//
// Geometry and drawing primitives live in QVGenGuiUtils.cpp; the texture
// builders of the board have their own section below and their own source.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Export.h"
#include "engine/base/Geometry.h"

namespace eng {
class Array;
class Node;
class String;
class Texture2D;
struct FontDefinition;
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
    // The contrast ratio of two 0xRRGGBB colours, 1 (the same) to 21 (black
    // on white): the ratio of their relative luminances, each plus 0.05, the
    // lighter over the darker.
    static double contrastRatio(uint32_t a, uint32_t b);
    // `colour` itself when it reaches `minRatio` against `background`; else
    // the colour of the same hue moved toward black (on a light background)
    // or white (on a dark one) just far enough to reach it.
    static uint32_t readableOn(uint32_t colour, uint32_t background, double minRatio);
    // 1 when both the brightness difference and the colour difference of the
    // two 0xRRGGBB colours reach their thresholds, -1 when both stay below,
    // 0 otherwise.
    static int getContrastMatchForColor(uint32_t color1, uint32_t color2, uint32_t brightnessThreshold,
                                        uint32_t differenceThreshold);

    // True when `worldPos` lies in the node's box (0,0)-(content size) shrunk
    // by `margin` world units on every side (a negative margin enlarges it).
    static bool hitTestNodeWithWorldPos(const eng::Node* node, const eng::Point& worldPos, float margin);

    // ---- texture builders ---------------------------------------------------
    // (QVGenGuiUtilsTextures.cpp)

    // A strip of rendered values side by side, one per cell, left to right:
    // string objects as they are, integer objects in decimal; any other
    // object leaves its cell empty. Cells are ceil(cell width) pixels wide,
    // the strip ceil(cell height) high. The text style is `definition`'s
    // alignment, colour, stroke and shadow with `fontName` and `fontSize` (cut
    // to whole points) in a box of the cell size; without a definition the
    // text is centred both ways and white. The texture is premultiplied,
    // linearly filtered and keeps its pixels registered for rebuilding after
    // a context loss. It lives as long as the render texture it was drawn
    // into (autoreleased), so a caller that keeps it retains it. Null when no
    // strip can be made (no value, a size that is not positive and finite,
    // no current renderer).
    static eng::Texture2D* textureForValues(eng::Array* values, const eng::Size& cellSize, eng::String* fontName,
                                            float fontSize, const eng::FontDefinition* definition = nullptr);
    // The same for the integers first, first + 1, ..., first + count - 1.
    static eng::Texture2D* textureForValuesRange(int32_t first, int32_t count, const eng::Size& cellSize,
                                                 eng::String* fontName, float fontSize,
                                                 const eng::FontDefinition* definition = nullptr);

    // Shapes drawn by the host (HostBitmapRenderer): a new autoreleased
    // texture of the host's bitmap, its image registered for rebuilding; null
    // when the host did not draw. Sizes are cut to whole pixels.
    ENG_EXPORT static eng::Texture2D* textureCircleInRect(float width, float height, float radius, const eng::Color4F& fill,
                                               const eng::Color4F& stroke, float strokeWidth);
    ENG_EXPORT static eng::Texture2D* textureCircleGradientInRect(float width, float height, float radius,
                                                       const eng::Color4F& fill, const eng::Color4F& stroke,
                                                       float strokeWidth);
    ENG_EXPORT static eng::Texture2D* textureRoundedRect(float width, float height, float cornerX, float cornerY,
                                              const eng::Color4F& fill, const eng::Color4F& stroke,
                                              float strokeWidth);
    ENG_EXPORT static eng::Texture2D* textureXInRect(float width, float height, float size, const eng::Color4F& color,
                                          float lineWidth);
    ENG_EXPORT static eng::Texture2D* textureStarInRect(float width, float height, const eng::Color4F& color);
    // `size` is the bitmap's; the points are in bitmap pixels (origin at the
    // top-left, y down).
    ENG_EXPORT static eng::Texture2D* textureLineInRect(const eng::Size& size, const eng::Point& from, const eng::Point& to,
                                             float lineWidth, const eng::Color4F& color);
};

// Rectangle arithmetic on the engine's rectangles (the engine's own
// standardized() and intersection() under the names the board code uses).
// Origin at the smaller corner, width and height not negative.
eng::Rect rectStandardize(const eng::Rect& rect);
// Origin moved by (dx, dy), width reduced by 2 dx and height by 2 dy (may go
// negative).
eng::Rect rectInset(const eng::Rect& rect, float dx, float dy);
// The overlap of two rectangles; the zero rectangle when they do not
// intersect. Rectangles that only touch give a zero width or height.
eng::Rect rectIntersection(const eng::Rect& a, const eng::Rect& b);

namespace eng {
class Renderer;
}

// Draws `points` as separate segments (each consecutive pair one segment, an
// odd last point is left out) in one draw call, with the renderer's model
// transform, blend function and line width, in one uniform colour. Fewer
// than two points, or no renderer, draw nothing.
void drawLines(eng::Renderer* renderer, const eng::Point* points, unsigned count, const eng::Color4F& color);
// The same on the engine's current renderer.
void drawLines(const eng::Point* points, unsigned count, const eng::Color4F& color);
