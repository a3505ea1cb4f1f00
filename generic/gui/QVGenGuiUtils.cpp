// Geometry and drawing primitives of QVGenGuiUtils.
#include "generic/gui/QVGenGuiUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "generic/model/QVGenEnvironment.h"

namespace {

// 0 until the first getZoomFactor call computes it.
float gZoomFactor = 0;

struct RGB {
    uint32_t r, g, b;
};

// The masks drop whatever lies above the low 24 bits, so each channel stays within 0..255 even if
// the value carries a fourth byte.
RGB components(uint32_t rgb) { return {(rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff}; }

// Perceived brightness, 0..255 (integer arithmetic, the division truncates).
uint32_t brightness(const RGB& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

// Subtracts the smaller from the larger, because a plain unsigned a - b would wrap to a huge
// number when b is the larger.
uint32_t absDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

// A 1536 x 2048 tablet window gives 1536 / 768 = 2, and the same window turned gives 2048 / 1024 =
// 2. A square window takes the 768 branch.
float QVGenGuiUtils::computeZoomFactor(const eng::Size& winSize, bool isTablet) {
    if (!isTablet) return winSize.width / 320.0f;
    return winSize.width / (winSize.width > winSize.height ? 1024.0f : 768.0f);
}

float QVGenGuiUtils::getZoomFactor() {
    // A window that has no size yet gives 0, which is computed again on the
    // next call.
    if (gZoomFactor == 0)
        gZoomFactor = computeZoomFactor(eng::Director::getInstance()->getWinSize(), QVGenEnvironment::get().isDeviceTablet());
    return gZoomFactor;
}

// 0 doubles as the "not computed" mark, so the next getZoomFactor call reads the window size
// again.
void QVGenGuiUtils::resetZoomFactor() { gZoomFactor = 0; }

eng::Point QVGenGuiUtils::boundPoint(const eng::Point& point, const eng::Rect& rect) {
    return {std::max(rect.getMinX(), std::min(point.x, rect.getMaxX())),
            std::max(rect.getMinY(), std::min(point.y, rect.getMaxY()))};
}

// Clamping leaves a point within the bounds unchanged, so equality with the clamped point is the
// whole test.
bool QVGenGuiUtils::isPointInRect(const eng::Point& point, const eng::Rect& rect) {
    return boundPoint(point, rect) == point;
}

int QVGenGuiUtils::getContrastMatchForColor(uint32_t color1, uint32_t color2, uint32_t brightnessThreshold,
                                            uint32_t differenceThreshold) {
    RGB c1 = components(color1), c2 = components(color2);
    uint32_t brightnessDiff = absDiff(brightness(c1), brightness(c2));
    uint32_t colorDiff = absDiff(c1.r, c2.r) + absDiff(c1.g, c2.g) + absDiff(c1.b, c2.b);
    // With thresholds 125 and 500, black against white (differences 255 and 765) gives 1, black
    // against 0x808080 (128 and 384) gives 0, and black against 0xFF0000 (76 and 255) gives -1.
    bool brightEnough = brightnessDiff >= brightnessThreshold;
    bool differentEnough = colorDiff >= differenceThreshold;
    if (brightEnough && differentEnough) return 1;
    if (!brightEnough && !differentEnough) return -1;
    return 0;
}

uint32_t QVGenGuiUtils::getBetterContrastForColor(uint32_t background, uint32_t first, uint32_t second) {
    const uint32_t kBrightness = 125, kDifference = 500;
    int m1 = getContrastMatchForColor(background, first, kBrightness, kDifference);
    if (m1 == 1) return first;
    int m2 = getContrastMatchForColor(background, second, kBrightness, kDifference);
    // The second wins only with a full match or a strictly better result; on a tie the first is
    // kept.
    if (m2 == 1 || m1 < m2) return second;
    return first;
}

namespace {
double channelLuminance(uint32_t v) {
    const double c = v / 255.0;
    // The sRGB curve is linear near black and a power above it: 10 / 255 takes the first branch,
    // 11 / 255 the second.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(uint32_t rgb) {
    return 0.2126 * channelLuminance((rgb >> 16) & 0xFF) + 0.7152 * channelLuminance((rgb >> 8) & 0xFF) +
           0.0722 * channelLuminance(rgb & 0xFF);
}
// Each channel moved the fraction t of the way to `to` (0 or 255).
uint32_t mixToward(uint32_t rgb, double t, uint32_t to) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const double v = (rgb >> shift) & 0xFF;
        // `to - v` is computed in double, so moving toward 0 gives a negative step, not an
        // unsigned wrap. Rounding keeps the result within 0..255, so no channel spills into its
        // neighbour.
        out |= static_cast<uint32_t>(std::lround(v + (to - v) * t)) << shift;
    }
    return out;
}
}  // namespace

double QVGenGuiUtils::contrastRatio(uint32_t a, uint32_t b) {
    const double la = luminance(a & 0xFFFFFF), lb = luminance(b & 0xFFFFFF);
    // The 0.05 also keeps the divisor above zero for black: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t QVGenGuiUtils::readableOn(uint32_t colour, uint32_t background, double minRatio) {
    colour &= 0xFFFFFF;
    if (contrastRatio(colour, background) >= minRatio) return colour;
    // Toward whichever of black and white stands further from the background.
    const uint32_t to = contrastRatio(0x000000, background) >= contrastRatio(0xFFFFFF, background) ? 0 : 255;
    // The ratio grows with t; the smallest step that reaches it, found by halving.
    double lo = 0, hi = 1;
    // hi is either 1 or a step that was tested and reached the ratio. A colour that starts on the
    // far side of the background first loses contrast, but it began below minRatio, so there is
    // still a single crossing to find.
    for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2;
        (contrastRatio(mixToward(colour, mid, to), background) >= minRatio ? hi : lo) = mid;
    }
    // Uses hi, not lo, since lo still falls short. If even the extreme misses minRatio, hi stays 1
    // and the result is plain black or white.
    return mixToward(colour, hi, to);
}

bool QVGenGuiUtils::hitTestNodeWithWorldPos(const eng::Node* node, const eng::Point& worldPos, float margin) {
    if (!node) return false;
    // The margin is given in world units: undo the scale of the node and of
    // every ancestor. A node collapsed to zero scale covers nothing.
    float marginX = margin, marginY = margin;
    for (const eng::Node* n = node; n; n = n->getParent()) {
        if (n->getScaleX() == 0 || n->getScaleY() == 0) return false;
        // A margin of 10 on a node scaled 2 under a parent scaled 2 becomes 2.5 node units. The
        // zero test has to come first, as it guards these divisions.
        marginX /= n->getScaleX();
        marginY /= n->getScaleY();
    }
    eng::Point p = node->convertToNodeSpace(worldPos);
    const eng::Size& size = node->getContentSize();
    // Points on the shrunk border count as hits. A margin above half the size leaves nothing to
    // hit: width 40 with margin 25 would need 25 <= x <= 15.
    return marginX <= p.x && p.x <= size.width - marginX && marginY <= p.y && p.y <= size.height - marginY;
}

eng::Rect rectStandardize(const eng::Rect& rect) { return rect.standardized(); }

// Negative dx or dy enlarge the rectangle. The result is not standardized: width 10 with dx 6
// gives -2.
eng::Rect rectInset(const eng::Rect& rect, float dx, float dy) {
    return eng::Rect(rect.origin.x + dx, rect.origin.y + dy, rect.size.width - 2 * dx, rect.size.height - 2 * dy);
}

eng::Rect rectIntersection(const eng::Rect& a, const eng::Rect& b) { return a.intersection(b); }

void drawLines(eng::Renderer* renderer, const eng::Point* points, unsigned count, const eng::Color4F& color) {
    if (!renderer || !points || count < 2) return;
    renderer->drawLines(points, count, color);
}

void drawLines(const eng::Point* points, unsigned count, const eng::Color4F& color) {
    drawLines(eng::Renderer::current(), points, count, color);
}
