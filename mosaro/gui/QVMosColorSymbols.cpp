/*
 * Computes symbols from geometry instead of loading images. inSymbol decides whether a point is
 * inside a symbol, coverage samples that over a square of pixels, and textureForSymbols copies the
 * squares into one sheet. symbolRect gives the place of each square both for the copying and for
 * callers, so the two agree on the layout. Nothing is cached, so each call rasterises again.
 */
#include "mosaro/gui/QVMosColorSymbols.h"

#include <algorithm>
#include <cmath>

#include "engine/base/RefPtr.h"
#include "engine/render/Image.h"

namespace {

struct P {
    float x, y;
};

// Even-odd rule, so that the star (not convex) needs no special case.
bool inPolygon(const P* p, int n, float x, float y) {
    bool in = false;
    // j trails i and starts at the last vertex, so the closing edge is tested too. Only an edge
    // that straddles y reaches the division, so its divisor is never zero. For (0, 0) in the
    // upward triangle, two edges straddle y, at x = -0.49 and x = 0.49; only the second lies to
    // the right, so one toggle gives inside.
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((p[i].y > y) != (p[j].y > y) && x < (p[j].x - p[i].x) * (y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

// Shape `s` at (x, y) of the square [-1, 1]^2, y up.
bool inShape(int s, float x, float y) {
    // Folding x and y to their absolute values lets one test cover all the mirrored parts of a
    // symmetric shape.
    const float ax = std::fabs(x), ay = std::fabs(y), r = std::sqrt(x * x + y * y);
    switch (s) {
        case 0: return r <= 0.8f;                                   // disc
        case 1: return std::max(ax, ay) <= 0.7f;                    // square
        case 2: {                                                   // triangle up
            static const P t[] = {{-0.9f, -0.75f}, {0.9f, -0.75f}, {0, 0.9f}};
            return inPolygon(t, 3, x, y);
        }
        case 3: return ax + ay <= 0.9f;                             // diamond
        case 4: return (ax <= 0.25f && ay <= 0.9f) || (ay <= 0.25f && ax <= 0.9f);  // plus
        case 5:                                                     // cross
            return std::max(ax, ay) <= 0.85f && (std::fabs(x - y) <= 0.32f || std::fabs(x + y) <= 0.32f);
        case 6: {                                                   // star
            P star[10];
            for (int i = 0; i < 10; ++i) {
                // Starts at the top and turns 36 degrees per vertex, alternating outer and inner
                // radius. Lowering by 0.05 centres the star better: its height runs from about
                // -0.82 to 0.9 instead of -0.77 to 0.95.
                const float a = 1.5707963f + float(i) * 0.62831853f, rr = i % 2 ? 0.4f : 0.95f;
                star[i] = {rr * std::cos(a), rr * std::sin(a) - 0.05f};
            }
            return inPolygon(star, 10, x, y);
        }
        case 7: {                                                   // triangle down
            static const P t[] = {{-0.9f, 0.75f}, {0.9f, 0.75f}, {0, -0.9f}};
            return inPolygon(t, 3, x, y);
        }
        case 8: {                                                   // triangle right
            static const P t[] = {{-0.75f, 0.9f}, {-0.75f, -0.9f}, {0.9f, 0}};
            return inPolygon(t, 3, x, y);
        }
        case 9: return r <= 0.85f && r >= 0.48f;                    // ring
        case 10: return std::max(ax, ay) <= 0.8f && std::max(ax, ay) >= 0.45f;  // frame
        case 11: return ay <= 0.3f && ax <= 0.9f;                   // bar
        case 12: return ax <= 0.3f && ay <= 0.9f;                   // upright bar
        // ax folds the left half onto the right, so this one disc gives a dot on each side.
        case 13: return std::hypot(ax - 0.48f, y) <= 0.38f;         // two dots
        case 14: return r <= 0.88f && y >= -0.2f;                   // half disc
        case 15: {                                                  // hourglass
            static const P a[] = {{-0.8f, 0.85f}, {0.8f, 0.85f}, {0, 0}};
            static const P b[] = {{-0.8f, -0.85f}, {0.8f, -0.85f}, {0, 0}};
            return inPolygon(a, 3, x, y) || inPolygon(b, 3, x, y);
        }
    }
    return false;
}

bool inSymbol(int id, float x, float y) {
    // Needs id >= 1, which coverage checks. Id 16 is shape 15 without pips, id 17 is shape 0 with
    // pattern 1, and id 255 is shape 14 with pattern 15, all four corners.
    const int shape = (id - 1) % QVMosColorSymbols::kShapes;
    const int pips = (id - 1) / QVMosColorSymbols::kShapes;  // 0: none, else a 4-bit corner pattern
    if (pips == 0) return inShape(shape, x, y);
    // Bits 0 to 3 are top left, top right, bottom left and bottom right. Id 40 has pattern 2, so
    // its only pip is at the top right.
    const P corners[4] = {{-0.78f, 0.78f}, {0.78f, 0.78f}, {-0.78f, -0.78f}, {0.78f, -0.78f}};
    for (int k = 0; k < 4; ++k)
        if ((pips >> k) & 1 && std::hypot(x - corners[k].x, y - corners[k].y) <= 0.2f) return true;
    // Dividing the coordinates shrinks the shape to 62 percent, leaving the corners to the pips:
    // the disc's radius of 0.8 becomes about 0.5.
    return inShape(shape, x / 0.62f, y / 0.62f);
}

}  // namespace

std::vector<uint8_t> QVMosColorSymbols::coverage(int id, int side) {
    // A negative side must be raised to 0 before the cast, or it would become a huge size.
    std::vector<uint8_t> out(static_cast<size_t>(std::max(side, 0)) * std::max(side, 0), 0);
    if (id < 1 || id > kMaxSymbol || side <= 0) return out;
    const int n = 4;  // samples per pixel and axis
    for (int py = 0; py < side; ++py)
        for (int px = 0; px < side; ++px) {
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const float x = ((px + (sx + 0.5f) / n) / side) * 2 - 1;
                    // Rows run downwards but the shapes are defined with y up, hence the flip. The
                    // 0.5 puts samples at the centres of their sub-squares.
                    const float y = 1 - ((py + (sy + 0.5f) / n) / side) * 2;
                    hits += inSymbol(id, x, y) ? 1 : 0;
                }
            // Adding half the divisor rounds to nearest: 8 of 16 hits give 128, and 16 hits give
            // 255.
            out[static_cast<size_t>(py) * side + px] = static_cast<uint8_t>((hits * 255 + n * n / 2) / (n * n));
        }
    return out;
}

eng::Rect QVMosColorSymbols::symbolRect(int id, int side) {
    // Ids below 1 share the first cell. With side 32, id 18 has k = 17 and lands at (32, 32).
    const int k = std::max(id, 1) - 1;
    return eng::Rect(float((k % kPerRow) * side), float((k / kPerRow) * side), float(side), float(side));
}

eng::Texture2D* QVMosColorSymbols::textureForSymbols(int count, int side) {
    count = std::min(count, kMaxSymbol);
    if (count < 1 || side <= 0) return nullptr;
    // A sheet of fewer than 16 symbols is only as wide as it needs to be, while rows round up: 20
    // symbols take 16 columns and 2 rows.
    const int columns = std::min(count, kPerRow), rows = (count + kPerRow - 1) / kPerRow;
    const int width = columns * side, height = rows * side;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    for (int id = 1; id <= count; ++id) {
        const std::vector<uint8_t> a = coverage(id, side);
        const eng::Rect r = symbolRect(id, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const uint8_t v = a[static_cast<size_t>(y) * side + x];
                uint8_t* p = &rgba[(static_cast<size_t>(r.origin.y + y) * width + size_t(r.origin.x) + x) * 4];
                // White multiplied by its alpha equals the alpha, so all four bytes are the same.
                p[0] = p[1] = p[2] = p[3] = v;  // white, premultiplied
            }
    }
    eng::RefPtr<eng::Image> image(eng::Image::createWithRawData(rgba.data(), width, height, true));
    if (!image) return nullptr;
    return eng::Texture2D::createWithImage(image.get());
}
