// The colour symbols: a small glyph per palette colour, so that colours are
// told apart by shape as well as by hue. Glyph k (1 and up) is one of 16
// shapes (disc, square, triangle, diamond, plus, cross, star, ...), and from
// k = 17 on the shape is drawn smaller with a pattern of corner pips (15
// patterns), so that every colour id up to 255, the most the formats allow
// besides the background, has a shape of its own.
//
// The glyphs are rasterised here (anti-aliased by 4 x 4 samples per pixel)
// into one white texture with alpha, 16 glyphs to a row; a sprite of a glyph
// is tinted black or white, whichever contrasts better with its colour.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/render/Texture2D.h"

class QVMosColorSymbols {
public:
    static constexpr int kShapes = 16;
    static constexpr int kMaxSymbol = 255;
    static constexpr int kPerRow = 16;

    // Coverage 0..255 of glyph `id` (1..kMaxSymbol) in a square of `side`
    // pixels, row-major, first row at the top; all zero for another id.
    static std::vector<uint8_t> coverage(int id, int side);
    // Glyphs 1..count (at most kMaxSymbol), `side` pixels each, kPerRow to a
    // row, white with premultiplied alpha; the image stays registered for a
    // lost context. Autoreleased; none for a count below 1.
    static eng::Texture2D* textureForSymbols(int count, int side);
    // The texel rectangle of glyph `id` in that texture.
    static eng::Rect symbolRect(int id, int side);
};
