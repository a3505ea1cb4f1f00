#include <gtest/gtest.h>

#include "generic/gui/QVGenGuiUtils.h"

namespace {

using eng::Point;
using eng::Rect;

TEST(GuiUtilsTest, ZoomFactorByWindowAndDeviceKind) {
    struct Case {
        float w, h;
        bool tablet;
        float zoom;
    } cases[] = {
        {640, 960, false, 2},     // phone: width / 320
        {720, 1280, false, 2.25f},
        {1280, 720, false, 4},    // a phone ignores the orientation
        {1536, 2048, true, 2},    // tablet, portrait: width / 768
        {2048, 1536, true, 2},    // tablet, landscape: width / 1024
        {1024, 1024, true, 1024 / 768.0f},  // square counts as portrait
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(QVGenGuiUtils::computeZoomFactor({c.w, c.h}, c.tablet), c.zoom) << c.w << "x" << c.h;
}

TEST(GuiUtilsTest, BoundPointClampsAndBorderCountsAsInside) {
    Rect r(0, 0, 10, 10);
    EXPECT_EQ(QVGenGuiUtils::boundPoint({-3, 20}, r), Point(0, 10));
    EXPECT_EQ(QVGenGuiUtils::boundPoint({4, 5}, r), Point(4, 5));
    EXPECT_TRUE(QVGenGuiUtils::isPointInRect({10, 5}, r));  // right edge
    EXPECT_TRUE(QVGenGuiUtils::isPointInRect({0, 0}, r));
    EXPECT_FALSE(QVGenGuiUtils::isPointInRect({10.001f, 5}, r));
    EXPECT_FALSE(QVGenGuiUtils::isPointInRect({5, -0.001f}, r));
}

TEST(GuiUtilsTest, ContrastMatchAndBetterCandidate) {
    struct Match {
        uint32_t c1, c2;
        int expected;
    } matches[] = {
        {0x000000, 0xFFFFFF, 1},
        {0xFFFFFF, 0xFFFFFF, -1},
        {0x000000, 0xFFFF00, 1},   // brightness 225, difference 510
        {0x000000, 0x808080, 0},   // bright enough (128) but difference only 384
        {0x000000, 0x0000FF, -1},  // brightness 29, difference 255
        // brightness 124.701 truncates to 124: below 125 (rounding would say 125)
        {0x000000, 0x7C7D7D, -1},
        {0x7D7D7D, 0x000000, 0},   // exactly 125 counts; order does not matter
    };
    for (const Match& m : matches)
        EXPECT_EQ(QVGenGuiUtils::getContrastMatchForColor(m.c1, m.c2, 125, 500), m.expected)
            << std::hex << m.c1 << " / " << m.c2;

    struct Better {
        uint32_t background, first, second, expected;
    } betters[] = {
        {0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF},
        {0xFFFFFF, 0xFFFFFF, 0x000000, 0x000000},
        {0x808080, 0x808080, 0x000000, 0x000000},  // neither reaches 1: -1 < 0 picks the second
        {0x808080, 0x000000, 0x808080, 0x000000},  // 0 > -1 keeps the first
        {0x808080, 0x808080, 0x808080, 0x808080},  // a tie keeps the first
    };
    for (const Better& b : betters)
        EXPECT_EQ(QVGenGuiUtils::getBetterContrastForColor(b.background, b.first, b.second), b.expected)
            << std::hex << b.background << ": " << b.first << " / " << b.second;
}

TEST(GuiUtilsTest, RectangleHelpers) {
    EXPECT_EQ(rectStandardize(Rect(10, 10, -4, -6)), Rect(6, 4, 4, 6));
    EXPECT_EQ(rectStandardize(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));

    EXPECT_EQ(rectInset(Rect(0, 0, 10, 10), 2, 1), Rect(2, 1, 6, 8));
    EXPECT_EQ(rectInset(Rect(0, 0, 10, 10), 6, 1), Rect(6, 1, -2, 8));  // more than half: negative width
    EXPECT_EQ(rectInset(Rect(0, 0, 10, 10), -1, -1), Rect(-1, -1, 12, 12));

    struct Case {
        Rect a, b, expected;
    } cases[] = {
        {Rect(0, 0, 10, 10), Rect(5, 2, 10, 4), Rect(5, 2, 5, 4)},
        {Rect(0, 0, 10, 10), Rect(10, 0, 5, 5), Rect(10, 0, 0, 5)},  // touching edges: width 0
        {Rect(0, 0, 10, 10), Rect(10, 10, 5, 5), Rect(10, 10, 0, 0)},  // touching corners
        {Rect(0, 0, 10, 10), Rect(11, 0, 5, 5), Rect()},              // apart
        {Rect(0, 0, 10, 10), Rect(2, 2, 3, 3), Rect(2, 2, 3, 3)},      // contained
        {Rect(10, 10, -10, -10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},  // negative sizes
    };
    for (const Case& c : cases) {
        Rect got = rectIntersection(c.a, c.b);
        EXPECT_EQ(got, c.expected) << got.origin.x << "," << got.origin.y << " " << got.size.width << "x"
                                   << got.size.height;
        EXPECT_EQ(rectIntersection(c.b, c.a), c.expected);
    }
}

}  // namespace
