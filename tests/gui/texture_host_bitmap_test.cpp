// The bridge to the host's bitmap drawing: what the core sends to each host
// drawing method, how delivered pixels are kept, and the driver's own drawing
// of the six shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/HostBridge.h"
#include "engine/platform/Log.h"
#include "generic/gui/HostBitmapRenderer.h"
#include "tools/mosaro/host_bitmaps.h"

namespace {

// Exercises the renderer from both ends. The fixture installs an in-process host under the core;
// tests register methods on it that either record their arguments as text or deliver pixels
// through initHostBitmap while the drawing call is still running. Delivered bytes sit in the
// shared renderer until takePixelData or clear, which is why the fixture clears it around each
// test. Further tests call the driver's drawing functions directly, and the last one registers
// those functions on the host and runs the whole path from request to stored pixels.
constexpr const char* kClass = HostBitmapRenderer::HOST_CLASS;

class HostBitmapTest : public ::testing::Test {
protected:
    // The renderer is a singleton that outlives each test, so pixels kept by an earlier test are
    // dropped before this one starts.
    void SetUp() override {
        eng::setHostBridge(&host_);
        renderer()->clear();
    }
    // The bridge holds a pointer to host_, which dies with the fixture, so it is reset here before
    // that pointer would dangle.
    void TearDown() override {
        renderer()->clear();
        eng::setHostBridge(nullptr);
    }
    static HostBitmapRenderer* renderer() { return HostBitmapRenderer::getInstance(); }

    // Registers `name` / `sig` to record its arguments as text.
    void record(const std::string& name, const std::string& sig) {
        // The handler captures this, so calls_ collects one entry per host call, in call order. It
        // returns none because the signatures recorded here are void.
        host_.registerMethod(kClass, name, sig, [this](const eng::HostArgs& args) {
            std::string s;
            for (const auto& a : args) {
                if (!s.empty()) s += ",";
                char buf[32];
                if (a.kind == eng::HostValue::Kind::Int)
                    std::snprintf(buf, sizeof buf, "%d", a.i);
                else
                    std::snprintf(buf, sizeof buf, "%g", double(a.f));
                s += buf;
            }
            calls_.push_back(s);
            return eng::HostValue::none();
        });
    }

    eng::InProcessHost host_;
    std::vector<std::string> calls_;
};

// The rotation is by eight bits to the left: 0x11223344 loses its top byte 0x11, which comes back
// at the bottom as 0x22334411. In the byte test the ninth value, 99, is not part of a whole
// four-byte word and must stay as it is.
TEST(HostBitmapWords, SwapAlphaRotatesTheTopByteToTheBottom) {
    EXPECT_EQ(0x22334411u, HostBitmapRenderer::swapAlpha(0x11223344u));
    EXPECT_EQ(0x000000FFu, HostBitmapRenderer::swapAlpha(0xFF000000u));
    EXPECT_EQ(0xFFFFFF00u, HostBitmapRenderer::swapAlpha(0x00FFFFFFu));
    // Red, green, blue, alpha in memory become alpha, red, green, blue.
    std::vector<uint8_t> bytes{1, 2, 3, 4, 10, 20, 30, 40, 99};
    HostBitmapRenderer::rotatePixelWords(bytes.data(), bytes.size());
    EXPECT_EQ((std::vector<uint8_t>{4, 1, 2, 3, 40, 10, 20, 30, 99}), bytes);
}

// Fractions are dropped, so 20.9 gives 20 and 0.99 gives 0; negative sides and NaN also give 0.
// Sides above 8192 all become 8193, one past the largest side kept, so an oversized request stays
// distinct from a valid one. Bounding has to come before the integer conversion, since converting
// NaN or infinity to an integer is undefined in C++.
TEST(HostBitmapWords, SidesAreCutTowardZeroAndBounded) {
    struct Case {
        float in;
        int32_t out;
    } cases[] = {{20.9f, 20}, {1.0f, 1}, {0.99f, 0}, {-3.5f, 0}, {NAN, 0}, {8192.0f, 8192}, {1e9f, 8193}, {INFINITY, 8193}};
    for (const auto& c : cases) EXPECT_EQ(c.out, hostBitmapSide(c.in)) << c.in;
}

TEST_F(HostBitmapTest, EachShapeCallsItsHostMethodWithArgumentsInOrder) {
    record("createCircleBitmapFillStroke", "(FIIFFFFFFFFF)V");
    record("createCircleBitmapGradient", "(FIIFFFFFFFFF)V");
    record("createRoundedRectBitmapFillStroke", "(FFIIFFFFFFFFF)V");
    record("createXBitmapStroke", "(FIIFFFFF)V");
    record("createStarBitmapFillStroke", "(IIFFFF)V");
    record("createLineBitmapStroke", "(IIFFFFFFFFF)V");
    // Color4F lists alpha last while the host takes it first, so fill arrives as 1,0.25,0.5,0.75.
    // The components of each colour differ enough to expose a swapped channel, and all are exact
    // binary fractions that %g prints in full.
    eng::Color4F fill(0.25f, 0.5f, 0.75f, 1.0f), stroke(0.125f, 0.0625f, 0.5f, 0.5f);
    auto* r = renderer();
    EXPECT_TRUE(r->getBitmapFromJavaCircle(7.5f, 16, 18, fill, stroke, 2));
    EXPECT_TRUE(r->getBitmapFromJavaCircleGradient(7.5f, 16, 18, fill, stroke, 2));
    EXPECT_TRUE(r->getBitmapFromJavaRoundedRect(3, 4, 30, 20, fill, stroke, 1.5f));
    EXPECT_TRUE(r->getBitmapFromJavaX(10, 12, 14, fill, 3));
    EXPECT_TRUE(r->getBitmapFromJavaStar(24, 25, stroke));
    EXPECT_TRUE(r->getBitmapFromJavaLine(40, 8, eng::Point(1, 2), eng::Point(30, 6), 2.5f, fill));
    std::vector<std::string> expected{
        "7.5,16,18,1,0.25,0.5,0.75,0.5,0.125,0.0625,0.5,2",
        "7.5,16,18,1,0.25,0.5,0.75,0.5,0.125,0.0625,0.5,2",
        "3,4,30,20,1,0.25,0.5,0.75,0.5,0.125,0.0625,0.5,1.5",
        "10,12,14,1,0.25,0.5,0.75,3",
        "24,25,0.5,0.125,0.0625,0.5",
        "40,8,1,2,30,6,2.5,1,0.25,0.5,0.75",
    };
    EXPECT_EQ(expected, calls_);
    EXPECT_FALSE(r->hasPixelData());  // found and called, but nothing delivered
}

// Covers three ways a call can fail to find its target: a method registered with one F too few, a
// method not registered at all, and no bridge installed. The name alone must not be enough for a
// match.
TEST_F(HostBitmapTest, MissingHostMethodGivesFalseAndHoldsNothing) {
    host_.registerMethod(kClass, "createCircleBitmapFillStroke", "(FIIFFFFFFFF)V",  // wrong signature
                         [](const eng::HostArgs&) { return eng::HostValue::none(); });
    eng::Color4F c(1, 1, 1, 1);
    EXPECT_FALSE(renderer()->getBitmapFromJavaCircle(4, 8, 8, c, c, 1));
    EXPECT_FALSE(renderer()->getBitmapFromJavaStar(8, 8, c));
    eng::setHostBridge(nullptr);
    EXPECT_FALSE(renderer()->getBitmapFromJavaLine(8, 8, {}, {}, 1, c));
    EXPECT_FALSE(renderer()->hasPixelData());
}

TEST_F(HostBitmapTest, DeliveryIsKeptRotatedAndHandedOverOnce) {
    host_.registerMethod(kClass, "createStarBitmapFillStroke", "(IIFFFF)V", [](const eng::HostArgs& a) {
        // This buffer is gone once the handler returns, so the check on takePixelData below holds
        // only if the renderer keeps its own copy.
        std::vector<uint8_t> px(size_t(a[0].i) * size_t(a[1].i) * 4);
        for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i);
        HostBitmapRenderer::getInstance()->initHostBitmap(a[0].i, a[1].i, px.data(), px.size());
        return eng::HostValue::none();
    });
    ASSERT_TRUE(renderer()->getBitmapFromJavaStar(2, 1, eng::Color4F(1, 0, 0, 1)));
    ASSERT_TRUE(renderer()->hasPixelData());
    EXPECT_EQ(2, renderer()->getWidth());
    EXPECT_EQ(1, renderer()->getHeight());
    // The bytes were numbered 0 to 7, so the words {0,1,2,3} and {4,5,6,7} come out with their
    // last byte moved to the front.
    EXPECT_EQ((std::vector<uint8_t>{3, 0, 1, 2, 7, 4, 5, 6}), renderer()->takePixelData());
    EXPECT_FALSE(renderer()->hasPixelData());
    EXPECT_TRUE(renderer()->takePixelData().empty());
}

TEST_F(HostBitmapTest, MalformedDeliveriesAreRefusedWithAnError) {
    std::vector<uint8_t> px(4 * 4 * 4, 0x80);
    // A 4x4 bitmap needs exactly 64 bytes, so 63 and 65 both fail. The other cases need checks on
    // the sides themselves: 0x4 agrees with its length of 0, and -4 times -4 times 4 is again 64.
    struct Case {
        int32_t w, h;
        size_t length;
    } cases[] = {{4, 4, 63}, {4, 4, 65}, {0, 4, 0}, {-4, -4, 64}, {4, 8193, 64}};
    for (const auto& c : cases) {
        eng::LogCapture log;
        // A good delivery comes first so that the refused one must also discard what was held. The
        // good one must log no such error, or the count below would exceed one.
        renderer()->initHostBitmap(4, 4, px.data(), px.size());  // something held before
        renderer()->initHostBitmap(c.w, c.h, px.data(), c.length);
        EXPECT_FALSE(renderer()->hasPixelData()) << c.w << "x" << c.h << " " << c.length;
        size_t refused = 0;
        for (const auto& e : log.entries())
            refused += e.priority == eng::LogPriority::Error && e.message.find("initHostBitmap") != std::string::npos;
        EXPECT_EQ(1u, refused);
    }
    eng::LogCapture log;
    renderer()->initHostBitmap(1, 1, nullptr, 4);
    EXPECT_FALSE(renderer()->hasPixelData());
    EXPECT_TRUE(log.contains("initHostBitmap"));
}

// The star method here is found but delivers nothing, so the call returns true: the result reports
// that the host method was reached, not that pixels arrived. Old pixels must be dropped before the
// host is called, because a delivery happens during that call.
TEST_F(HostBitmapTest, AStaleDeliveryNeverReachesTheNextDrawing) {
    uint8_t px[4] = {1, 2, 3, 4};
    host_.registerMethod(kClass, "createStarBitmapFillStroke", "(IIFFFF)V",
                         [](const eng::HostArgs&) { return eng::HostValue::none(); });
    renderer()->initHostBitmap(1, 1, px, 4);  // outside any drawing call
    EXPECT_TRUE(renderer()->getBitmapFromJavaStar(1, 1, eng::Color4F(1, 1, 1, 1)));
    EXPECT_FALSE(renderer()->hasPixelData());
}

// --- the driver's drawing ------------------------------------------------------

struct Pixel {
    int r, g, b, a;
};
// Reads one pixel of the driver's output, four bytes each in red, green, blue, alpha order, before
// any rotation. Nothing checks x and y, so they must lie inside the bitmap; at width 40, pixel
// (20, 6) starts at byte (6 * 40 + 20) * 4 = 1040.
Pixel at(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(size_t(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(HostDrawing, CircleHasFillStrokeAndSmoothEdge) {
    using mosaro_driver::HostColor;
    // Fill opaque red, stroke half-transparent blue (premultiplied: 0,0,128,128).
    auto px = mosaro_driver::drawCircle(40, 40, 16, HostColor{1, 1, 0, 0}, HostColor{0.5f, 0, 0, 1}, 4, false);
    ASSERT_EQ(40u * 40 * 4, px.size());
    // Pixel (20, 6) lies about 13.5 from the centre, inside the radius of 16 and within the
    // stroke's width of the edge. Its red of 0 shows that no fill shines through the
    // half-transparent stroke.
    Pixel centre = at(px, 40, 20, 20), band = at(px, 40, 20, 6), corner = at(px, 40, 0, 0);
    EXPECT_EQ(255, centre.r);
    EXPECT_EQ(255, centre.a);
    EXPECT_EQ(0, band.r);
    EXPECT_EQ(128, band.b);
    EXPECT_EQ(128, band.a);
    EXPECT_EQ(0, corner.a);
    // Along a row through the centre the edge fades over about one pixel.
    int partial = 0;
    for (int x = 0; x < 40; ++x) {
        // The full stroke has alpha 128, so the upper bound leaves out the band and its change to
        // the opaque fill. What remains is the outer edge, which the row crosses twice.
        int a = at(px, 40, x, 20).a;
        if (a > 0 && a < 128) ++partial;
    }
    EXPECT_EQ(2, partial);
}

TEST(HostDrawing, EveryShapeIsPremultipliedAndBadSizesDrawNothing) {
    using mosaro_driver::HostColor;
    // HostColor puts alpha first, so c has alpha 0.75 and green 0.9. Premultiplied green is about
    // 172, below the alpha of about 191; without premultiplying it would be about 230 and break
    // the check below.
    HostColor c{0.75f, 0.2f, 0.9f, 0.4f}, s{1, 1, 1, 1};
    std::vector<std::vector<uint8_t>> shapes{
        mosaro_driver::drawCircle(33, 21, 9.5f, c, s, 2, false),
        mosaro_driver::drawCircle(33, 21, 9.5f, c, s, 2, true),
        mosaro_driver::drawRoundedRect(33, 21, 6, 4, c, s, 1.5f),
        mosaro_driver::drawX(33, 21, 16, c, 3),
        mosaro_driver::drawStar(33, 21, c),
        mosaro_driver::drawLine(33, 21, 2, 3, 30, 18, 2.5f, c),
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        const auto& px = shapes[i];
        ASSERT_EQ(33u * 21 * 4, px.size()) << i;
        int opaque = 0, clear = 0;
        for (size_t p = 0; p < px.size(); p += 4) {
            EXPECT_LE(std::max({px[p], px[p + 1], px[p + 2]}), px[p + 3]) << "shape " << i << " byte " << p;
            // Counts pixels with any coverage, not just full alpha. Together the two counts rule
            // out a blank bitmap and a completely filled one.
            opaque += px[p + 3] > 0;
            clear += px[p + 3] == 0;
        }
        EXPECT_GT(opaque, 20) << i;
        EXPECT_GT(clear, 4) << i;
    }
    // Zero, negative and oversized sides give an empty vector. The driver already refuses 5000,
    // although hostBitmapSide lets sides up to 8192 through.
    EXPECT_TRUE(mosaro_driver::drawCircle(0, 10, 4, c, s, 1, false).empty());
    EXPECT_TRUE(mosaro_driver::drawStar(10, -1, c).empty());
    EXPECT_TRUE(mosaro_driver::drawLine(5000, 10, 0, 0, 1, 1, 1, c).empty());
    EXPECT_EQ(4u, mosaro_driver::drawX(1, 1, NAN, c, NAN).size());  // nonsense geometry, still a bitmap
}

TEST_F(HostBitmapTest, RegisteredDrawingDeliversThroughTheRenderer) {
    mosaro_driver::registerHostBitmaps(host_);
    eng::Color4F red(1, 0, 0, 1), none(0, 0, 0, 0);
    auto* r = renderer();
    // Most sizes are not square, so exchanged width and height would show.
    struct Case {
        const char* name;
        std::function<bool()> call;
        int w, h;
    } cases[] = {
        {"circle", [&] { return r->getBitmapFromJavaCircle(10, 24, 22, red, none, 0); }, 24, 22},
        {"gradient", [&] { return r->getBitmapFromJavaCircleGradient(10, 24, 22, red, none, 1); }, 24, 22},
        {"rounded", [&] { return r->getBitmapFromJavaRoundedRect(4, 4, 30, 20, red, none, 1); }, 30, 20},
        {"x", [&] { return r->getBitmapFromJavaX(12, 16, 16, red, 2); }, 16, 16},
        {"star", [&] { return r->getBitmapFromJavaStar(20, 20, red); }, 20, 20},
        {"line", [&] { return r->getBitmapFromJavaLine(20, 10, {1, 1}, {19, 9}, 2, red); }, 20, 10},
    };
    for (auto& c : cases) {
        ASSERT_TRUE(c.call()) << c.name;
        ASSERT_TRUE(r->hasPixelData()) << c.name;
        EXPECT_EQ(c.w, r->getWidth()) << c.name;
        EXPECT_EQ(c.h, r->getHeight()) << c.name;
        // Cleared after each shape, so that the next hasPixelData can be true only through its own
        // delivery.
        r->clear();
    }
    // The circle's centre pixel arrives as a rotated word: alpha first.
    ASSERT_TRUE(r->getBitmapFromJavaCircle(10, 24, 24, red, none, 0));
    std::vector<uint8_t> px = r->takePixelData();
    const uint8_t* centre = &px[(12 * 24 + 12) * 4];
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 0, 0}), std::vector<uint8_t>(centre, centre + 4));
    // A size the host refuses delivers nothing.
    EXPECT_TRUE(r->getBitmapFromJavaStar(0, 20, red));
    EXPECT_FALSE(r->hasPixelData());
}

}  // namespace
