/*
 * Draws simple shapes in software and hands them to the renderer as bitmaps of four bytes per
 * pixel, red, green, blue and alpha, with colour premultiplied. registerHostBitmaps ties each host
 * method to a lambda that unpacks the arguments, calls a draw function and passes the pixels to
 * deliver. The draw functions prepare geometry and colours once, then give paint a function that
 * turns a pixel centre into a signed distance and the distance into a blended colour. They keep no
 * state between calls.
 */
#include "tools/mosaro/host_bitmaps.h"

#include <algorithm>
#include <cmath>

#include "generic/gui/HostBitmapRenderer.h"

namespace mosaro_driver {

namespace {

constexpr const char* kBitmapClass = HostBitmapRenderer::HOST_CLASS;
// Bounds one bitmap at 4096 x 4096 x 4 bytes, which is 64 MiB.
constexpr int32_t kMaxSide = 4096;
constexpr double kPi = 3.14159265358979323846;

// Shapes are described by their signed distance (pixels, negative inside) at
// the centre of each pixel; the coverage of a pixel by the inside is taken
// from that distance over one pixel of width, which gives smooth edges.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

// The comparison order matters: NaN fails v > 0 and becomes 0, so the conversion to a byte in
// paint is given a defined number.
float clamp01(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN -> 0
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

struct Premul {
    float r = 0, g = 0, b = 0, a = 0;
};

// Clamps before multiplying, so no colour channel can exceed alpha. Half-transparent pure red
// becomes (0.5, 0, 0, 0.5).
Premul premul(HostColor c) {
    float a = clamp01(c.a);
    return {clamp01(c.r) * a, clamp01(c.g) * a, clamp01(c.b) * a, a};
}

// Blends premultiplied values, so a fully transparent end adds no colour of its own. Mixing from
// an empty Premul scales the other colour by t, which is how the shapes apply coverage. `t` is not
// clamped here; callers keep it in 0..1.
Premul mix(const Premul& p, const Premul& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

struct Vec {
    float x, y;
};

float length(float x, float y) { return std::sqrt(x * x + y * y); }

// Projects p onto the line and clamps to the segment, which makes the ends round once a width is
// subtracted. For a = (0,0), b = (10,0), p = (13,4), t is 1.3 clamped to 1 and the distance is 5.
// A segment of zero length is treated as a point.
float segmentDistance(Vec p, Vec a, Vec b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return length(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Signed distance to a closed polygon (even-odd inside test).
float polygonDistance(Vec p, const std::vector<Vec>& v) {
    float best = INFINITY;
    bool inside = false;
    // `j` trails `i` by one corner and starts at the last, so the closing edge is included.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        best = std::min(best, segmentDistance(p, v[j], v[i]));
        // Counts edges crossed by a ray going right from p. The first test takes an edge only when
        // its ends lie on different sides of p.y, which also rules out horizontal edges and so a
        // division by zero.
        if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -best : best;
}

bool sizeOk(int32_t w, int32_t h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }

// Paints every pixel with `shade(centre)` (a premultiplied colour).
template <class Shade>
std::vector<uint8_t> paint(int32_t w, int32_t h, Shade shade) {
    std::vector<uint8_t> out;
    // A bad size gives an empty vector, which deliver takes as nothing to draw.
    if (!sizeOk(w, h)) return out;
    out.resize(size_t(w) * size_t(h) * 4);
    uint8_t* px = out.data();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Coordinates are taken at the pixel's middle, so the first pixel is (0.5, 0.5). Rows
            // run from the top down.
            Premul c = shade(Vec{float(x) + 0.5f, float(y) + 0.5f});
            *px++ = uint8_t(std::lround(clamp01(c.r) * 255));
            *px++ = uint8_t(std::lround(clamp01(c.g) * 255));
            *px++ = uint8_t(std::lround(clamp01(c.b) * 255));
            *px++ = uint8_t(std::lround(clamp01(c.a) * 255));
        }
    return out;
}

// Fill inside, and a stroke of `strokeWidth` running along the inside of the
// outline, so that nothing is drawn beyond the shape. The two parts share the
// pixel where they meet by their coverages, so no seam shows between them.
Premul fillAndStroke(float distance, const Premul& fill, const Premul& stroke, float strokeWidth) {
    // `inner` is the coverage of the shape shrunk by the stroke width; the stroke gets what
    // remains of `outer`. With a width of 2 and a distance of -2, outer is 1 and inner 0.5, so
    // fill and stroke each give half and the pixel stays fully covered.
    float outer = coverage(distance);
    if (!(strokeWidth > 0)) return mix(Premul{}, fill, outer);
    float inner = coverage(distance + strokeWidth);
    float s = outer - inner;
    return {fill.r * inner + stroke.r * s, fill.g * inner + stroke.g * s, fill.b * inner + stroke.b * s,
            fill.a * inner + stroke.a * s};
}

// An index past the end reads as 0 here and in argI, so a short argument list does not read out of
// bounds.
float argF(const eng::HostArgs& a, size_t i) { return i < a.size() ? a[i].f : 0.0f; }
int32_t argI(const eng::HostArgs& a, size_t i) { return i < a.size() ? a[i].i : 0; }
HostColor argColor(const eng::HostArgs& a, size_t i) {
    return {argF(a, i), argF(a, i + 1), argF(a, i + 2), argF(a, i + 3)};
}

// The pointer goes into the caller's vector, which in the registered methods is a temporary that
// lives until this call has returned.
void deliver(int32_t w, int32_t h, const std::vector<uint8_t>& pixels) {
    if (pixels.empty()) return;  // nothing drawn: the core builds no texture
    HostBitmapRenderer::getInstance()->initHostBitmap(w, h, pixels.data(), pixels.size());
}

}  // namespace

std::vector<uint8_t> drawCircle(int32_t width, int32_t height, float radius, HostColor fill, HostColor stroke,
                                float strokeWidth, bool gradient) {
    // The circle is centred and its radius is not fitted to the bitmap, so a larger one is cut off
    // at the edges. Radii and widths that are not finite count as 0.
    float cx = width * 0.5f, cy = height * 0.5f;
    float r = std::max(0.0f, finiteOr(radius, 0));
    float sw = finiteOr(strokeWidth, 0);
    Premul f = premul(fill), s = premul(stroke);
    return paint(width, height, [&](Vec p) {
        float dist = length(p.x - cx, p.y - cy);
        // The gradient runs from the fill colour at the centre to the
        // stroke colour at the rim.
        Premul inside = gradient && r > 0 ? mix(f, s, std::min(dist / r, 1.0f)) : f;
        return fillAndStroke(dist - r, inside, s, sw);
    });
}

std::vector<uint8_t> drawRoundedRect(int32_t width, int32_t height, float cornerX, float cornerY, HostColor fill,
                                     HostColor stroke, float strokeWidth) {
    float hx = width * 0.5f, hy = height * 0.5f;
    // The two corner values are the radii of the elliptic corners.
    float rx = std::clamp(finiteOr(cornerX, 0), 0.0f, hx), ry = std::clamp(finiteOr(cornerY, 0), 0.0f, hy);
    float sw = finiteOr(strokeWidth, 0);
    Premul f = premul(fill), s = premul(stroke);
    return paint(width, height, [&](Vec p) {
        // Distances past the right or left and bottom or top edges, negative inside. In a bitmap
        // 20 wide, p.x = 1.5 gives |1.5 - 10| - 10 = -1.5.
        float qx = std::fabs(p.x - hx) - hx, qy = std::fabs(p.y - hy) - hy;
        float d;
        if (rx > 0 && ry > 0 && qx > -rx && qy > -ry) {
            // Within a corner's box the ellipse is scaled to a unit circle, and the result is
            // scaled back by the smaller radius. This is the exact distance when rx equals ry and
            // an approximation otherwise. If either radius is 0, the corners are square.
            float ex = (qx + rx) / rx, ey = (qy + ry) / ry;
            d = (length(ex, ey) - 1) * std::min(rx, ry);
        } else {
            d = length(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
        }
        return fillAndStroke(d, f, s, sw);
    });
}

std::vector<uint8_t> drawX(int32_t width, int32_t height, float size, HostColor color, float lineWidth) {
    float cx = width * 0.5f, cy = height * 0.5f;
    float half = std::max(0.0f, finiteOr(size, 0)) * 0.5f;
    float lw = std::max(0.0f, finiteOr(lineWidth, 0));
    Premul c = premul(color);
    Vec a{cx - half, cy - half}, b{cx + half, cy + half}, e{cx + half, cy - half}, g{cx - half, cy + half};
    return paint(width, height, [&](Vec p) {
        // Taking the nearer arm joins both into one shape before colouring, so a translucent X is
        // not darker where they cross. Half the line width is subtracted to give the arms
        // thickness. A size of 10 runs each arm 5 pixels either way from the centre on both axes.
        float d = std::min(segmentDistance(p, a, b), segmentDistance(p, e, g)) - lw * 0.5f;
        return mix(Premul{}, c, coverage(d));
    });
}

std::vector<uint8_t> drawStar(int32_t width, int32_t height, HostColor color) {
    // A regular five-pointed star, one point up, filling the smaller side.
    float cx = width * 0.5f, cy = height * 0.5f;
    float outer = std::min(width, height) * 0.5f, inner = outer * 0.381966f;
    std::vector<Vec> v;
    // Even corners are tips and odd ones the notches between them, 36 degrees apart. The start at
    // -90 degrees points up because y grows downwards. A 40 x 60 bitmap gives tips 20 pixels from
    // the centre.
    for (int i = 0; i < 10; ++i) {
        float angle = float(-kPi / 2 + i * kPi / 5);
        float r = i % 2 ? inner : outer;
        v.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
    }
    Premul c = premul(color);
    return paint(width, height, [&](Vec p) { return mix(Premul{}, c, coverage(polygonDistance(p, v))); });
}

std::vector<uint8_t> drawLine(int32_t width, int32_t height, float x1, float y1, float x2, float y2, float lineWidth,
                              HostColor color) {
    // Bitmap coordinates (origin at the top-left, y down), round ends.
    Vec a{finiteOr(x1, 0), finiteOr(y1, 0)}, b{finiteOr(x2, 0), finiteOr(y2, 0)};
    // When both ends coincide, the line becomes a dot of this diameter.
    float lw = std::max(0.0f, finiteOr(lineWidth, 0));
    Premul c = premul(color);
    return paint(width, height,
                 [&](Vec p) { return mix(Premul{}, c, coverage(segmentDistance(p, a, b) - lw * 0.5f)); });
}

void registerHostBitmaps(eng::InProcessHost& host) {
    using eng::HostArgs;
    using eng::HostValue;
    // The indexes in each lambda follow its signature string, and a colour takes four places. Here
    // the radius is 0, the size 1 and 2, the fill 3 to 6, the stroke 7 to 10 and its width 11.
    // Changing a signature means renumbering them. The methods return nothing; the picture reaches
    // the renderer through deliver.
    host.registerMethod(kBitmapClass, "createCircleBitmapFillStroke", "(FIIFFFFFFFFF)V", [](const HostArgs& a) {
        int32_t w = argI(a, 1), h = argI(a, 2);
        deliver(w, h, drawCircle(w, h, argF(a, 0), argColor(a, 3), argColor(a, 7), argF(a, 11), false));
        return HostValue::none();
    });
    host.registerMethod(kBitmapClass, "createCircleBitmapGradient", "(FIIFFFFFFFFF)V", [](const HostArgs& a) {
        int32_t w = argI(a, 1), h = argI(a, 2);
        deliver(w, h, drawCircle(w, h, argF(a, 0), argColor(a, 3), argColor(a, 7), argF(a, 11), true));
        return HostValue::none();
    });
    // Two corner radii come first, so the size and everything after it sit one place later than
    // for the circles.
    host.registerMethod(kBitmapClass, "createRoundedRectBitmapFillStroke", "(FFIIFFFFFFFFF)V", [](const HostArgs& a) {
        int32_t w = argI(a, 2), h = argI(a, 3);
        deliver(w, h, drawRoundedRect(w, h, argF(a, 0), argF(a, 1), argColor(a, 4), argColor(a, 8), argF(a, 12)));
        return HostValue::none();
    });
    host.registerMethod(kBitmapClass, "createXBitmapStroke", "(FIIFFFFF)V", [](const HostArgs& a) {
        int32_t w = argI(a, 1), h = argI(a, 2);
        deliver(w, h, drawX(w, h, argF(a, 0), argColor(a, 3), argF(a, 7)));
        return HostValue::none();
    });
    host.registerMethod(kBitmapClass, "createStarBitmapFillStroke", "(IIFFFF)V", [](const HostArgs& a) {
        int32_t w = argI(a, 0), h = argI(a, 1);
        deliver(w, h, drawStar(w, h, argColor(a, 2)));
        return HostValue::none();
    });
    // The size leads here, followed by the two end points at 2 to 5, the width at 6 and the colour
    // from 7.
    host.registerMethod(kBitmapClass, "createLineBitmapStroke", "(IIFFFFFFFFF)V", [](const HostArgs& a) {
        int32_t w = argI(a, 0), h = argI(a, 1);
        deliver(w, h, drawLine(w, h, argF(a, 2), argF(a, 3), argF(a, 4), argF(a, 5), argF(a, 6), argColor(a, 7)));
        return HostValue::none();
    });
}

}  // namespace mosaro_driver
