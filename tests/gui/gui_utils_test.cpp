/*
 * Checks the GUI helpers that need no drawing: zoom factor, point and rectangle arithmetic, colour
 * contrast and node hit testing. The first group passes plain values to stateless functions and
 * compares results from case tables. The second group needs a fake host and the shared director,
 * because the zoom getter asks for the device kind and window size and then keeps its answer. Its
 * fixture therefore clears the cached values around each test.
 */
#include <gtest/gtest.h>

#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "generic/app/QVAppUtils.h"
#include "generic/gui/QVGenGuiUtils.h"

using eng::Point;
using eng::Rect;

namespace {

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

// The score is 1 when brightness and difference both reach their limits (125 and 500 here) and -1
// when neither does. Brightness weighs red, green and blue by 0.299, 0.587 and 0.114, so yellow
// gives 255 * 0.886 = 225.93, cut to 225. Difference is the sum over the channels: 3 * 128 = 384
// for mid grey.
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

    // The second candidate wins only with a strictly higher score. On grey 0x808080, black scores
    // 0 (brightness 128 passes, difference 384 does not) and grey itself scores -1.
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
    // A negative size means the origin is the far corner: 10 - 4 = 6 and 10 - 6 = 4 become the new
    // origin, and the size turns positive.
    EXPECT_EQ(rectStandardize(Rect(10, 10, -4, -6)), Rect(6, 4, 4, 6));
    EXPECT_EQ(rectStandardize(Rect(1, 2, 3, 4)), Rect(1, 2, 3, 4));

    // The inset is taken from both sides, so the width is 10 - 2 * 2 = 6 and the height 10 - 2 * 1
    // = 8. The result is not clamped at zero.
    EXPECT_EQ(rectInset(Rect(0, 0, 10, 10), 2, 1), Rect(2, 1, 6, 8));
    EXPECT_EQ(rectInset(Rect(0, 0, 10, 10), 6, 1), Rect(6, 1, -2, 8));  // more than half: negative width
    EXPECT_EQ(rectInset(Rect(0, 0, 10, 10), -1, -1), Rect(-1, -1, 12, 12));

    // Touching rectangles keep the position of the shared edge with a zero size, while separate
    // ones give the default rectangle. In the last row the first operand is standardized to (0, 0,
    // 10, 10) before the overlap is taken.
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

namespace {

struct GuiUtilsDirectorTest : ::testing::Test {
    eng::InProcessHost host;
    bool tablet = false;
    void SetUp() override {
        eng::setHostBridge(&host);
        QVAppUtils::resetCachedFacts();
        QVGenGuiUtils::resetZoomFactor();
        host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                            [](const eng::HostArgs&) { return eng::HostValue::ofString("test"); });
        // The lambda reads the flag when it is called, so a test can switch the device kind
        // without registering the method again.
        host.registerMethod(QVAppUtils::HOST_CLASS, "isDeviceTablet", "()Z",
                            [this](const eng::HostArgs&) { return eng::HostValue::ofBool(tablet); });
    }
    // The bridge was given the address of a fixture member, so it is detached before that member
    // is destroyed. Clearing the caches keeps this test's device from reaching later tests.
    void TearDown() override {
        QVGenGuiUtils::resetZoomFactor();
        eng::setHostBridge(nullptr);
        QVAppUtils::resetCachedFacts();
        eng::Director::getInstance()->reset();
        eng::AutoreleasePool::drain();
    }
    // Both caches have to go: the zoom factor is derived from the tablet fact, and a stale value
    // of either would hide the new device.
    void device(bool isTablet, float w, float h) {
        QVAppUtils::resetCachedFacts();
        QVGenGuiUtils::resetZoomFactor();
        tablet = isTablet;
        eng::Director::getInstance()->setFrameSize({w, h});
    }
};

TEST_F(GuiUtilsDirectorTest, ZoomFactorIsComputedOnceFromTheWindow) {
    device(false, 640, 960);
    EXPECT_EQ(QVGenGuiUtils::getZoomFactor(), 2);
    // Computing again would give 1280 / 320 = 4, so the unchanged 2 shows that a new frame size
    // alone does not refresh the factor.
    eng::Director::getInstance()->setFrameSize({1280, 720});
    EXPECT_EQ(QVGenGuiUtils::getZoomFactor(), 2);  // cached
    device(true, 1536, 2048);
    EXPECT_EQ(QVGenGuiUtils::getZoomFactor(), 2);
    device(true, 2048, 1536);
    EXPECT_EQ(QVGenGuiUtils::getZoomFactor(), 2);
}

TEST_F(GuiUtilsDirectorTest, HitTestUsesTheMarginInWorldUnits) {
    eng::Node* root = eng::Node::create();
    root->setScale(2);
    eng::Node* node = eng::Node::create();
    node->setPosition(10, 10);
    node->setScale(0.25f);
    node->setContentSize({100, 50});
    root->addChild(node);
    // A margin of 5 world units is 5 / 2 / 0.25 = 10 node units.
    struct Case {
        Point inNode;
        float margin;
        bool hit;
    } cases[] = {
        {{10, 10}, 5, true},      {{90, 40}, 5, true},   {{9.9f, 25}, 5, false},
        {{90.1f, 25}, 5, false},  {{50, 40.1f}, 5, false}, {{0, 0}, 0, true},
        {{100, 50}, 0, true},     {{-0.1f, 0}, 0, false}, {{-10, -10}, -5, true},
        {{-10.1f, 0}, -5, false}, {{110, 60}, -5, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QVGenGuiUtils::hitTestNodeWithWorldPos(node, node->convertToWorldSpace(c.inNode), c.margin), c.hit)
            << c.inNode.x << "," << c.inNode.y << " margin " << c.margin;
    EXPECT_FALSE(QVGenGuiUtils::hitTestNodeWithWorldPos(nullptr, {0, 0}, 0));
    // With a zero x scale, world positions cannot be mapped back into the node, so even its own
    // position must miss.
    node->setScaleX(0);
    EXPECT_FALSE(QVGenGuiUtils::hitTestNodeWithWorldPos(node, root->convertToWorldSpace({10, 10}), 0));
}

}  // namespace
