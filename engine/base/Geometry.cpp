/*
 * Normalises and intersects rectangles, and composes, applies and inverts 2-D transforms. The
 * rectangle queries first pass their operands through standardized(), so a negative width or
 * height is accepted; applyToRect takes the edges as they stand and gets a non-negative size from
 * the extremes of the corners. Operands are left unchanged and results come back by value.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

float Point::length() const { return std::sqrt(x * x + y * y); }

Rect Rect::standardized() const {
    Rect r = *this;
    // The origin moves while the width is still negative: x 10, width -4 becomes x 6, width 4.
    // Flipping the sign first would move it the wrong way.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

bool Rect::containsPoint(const Point& p) const {
    Rect r = standardized();
    return p.x >= r.getMinX() && p.x <= r.getMaxX() && p.y >= r.getMinY() && p.y <= r.getMaxY();
}

Rect Rect::intersection(const Rect& other) const {
    Rect r = standardized(), o = other.standardized();
    float x0 = std::max(r.getMinX(), o.getMinX());
    float y0 = std::max(r.getMinY(), o.getMinY());
    float x1 = std::min(r.getMaxX(), o.getMaxX());
    float y1 = std::min(r.getMaxY(), o.getMaxY());
    // The strict test keeps touching rectangles: x ranges 0..2 and 2..5 give x 2, width 0, not
    // Rect().
    if (x1 < x0 || y1 < y0) return Rect();
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

AffineTransform AffineTransform::make(float a, float b, float c, float d, float tx, float ty) {
    AffineTransform t;
    t.a = a;
    t.b = b;
    t.c = c;
    t.d = d;
    t.tx = tx;
    t.ty = ty;
    return t;
}

Rect AffineTransform::applyToRect(const Rect& r) const {
    Point p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                  apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    // Seeded from a corner, not from zero, so a box away from the origin does not stretch to
    // include it. All four corners count because rotation can make any of them an extreme.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Point& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// This translation passes through t's matrix before t's own is added, so order matters:
// translation(1, 0) then scaling(2, 2) gives tx 2, the reverse gives tx 1.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return make(a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d,
                tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty);
}

// The rotation acts before this transform, which is why tx and ty stay as they are.
AffineTransform AffineTransform::rotate(float radians) const {
    float s = std::sin(radians), co = std::cos(radians);
    return make(a * co + c * s, b * co + d * s, c * co - a * s, d * co - b * s, tx, ty);
}

AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    // A transform that flattens the plane, such as scaling(0, 1), has no inverse and comes back
    // unchanged.
    if (det == 0) return *this;
    float inv = 1.0f / det;
    return make(inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty));
}

}  // namespace eng
