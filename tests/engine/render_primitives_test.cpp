// Lines, polygons, blending, the scissor test, and a frame drawn again after
// a context loss.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/render_support.h"

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Image;
using eng::Point;
using eng::RefPtr;

// Each test draws one or more frames on a 128 by 96 offscreen surface between beginFrame and
// endFrame, then checks the image read back against a golden picture, exact pixels or both. Model
// transform, blend function and line width are renderer state that carries over from call to call,
// so the tests set what they rely on before drawing. Drawing coordinates have y going up while
// image rows count from the top, so a point at height y is read at row 95 - y.
class PrimitivesTest : public rendertest::GLTest {
protected:
    PrimitivesTest() : GLTest(128, 96) {}
};

TEST_F(PrimitivesTest, GoldenLineListsOfWidthOneAndThree) {
    beginFrame(Color4F(1, 1, 1, 1));
    std::vector<Point> thin, thick;
    for (int i = 1; i < 8; ++i) {
        // x runs 22, 36, up to 106, and only i = 5 meets the condition, so the single thick
        // vertical stands at x = 78.
        float x = 8 + float(i) * 14;
        (i % 5 == 0 ? thick : thin).insert((i % 5 == 0 ? thick : thin).end(), {Point(x, 8), Point(x, 88)});
    }
    for (int j = 0; j < 6; ++j) {
        float y = 8 + float(j) * 16;
        thin.insert(thin.end(), {Point(8, y), Point(120, y)});
    }
    // Every two points form one segment, so these four add two slanted lines, and the counts
    // passed to drawLines are points, not segments.
    thick.insert(thick.end(), {Point(10, 10), Point(118, 86), Point(10, 86), Point(60, 40)});
    r().setModelTransform(eng::AffineTransform::identity());
    r().drawLines(thin.data(), thin.size(), Color4F(0.5f, 0.5f, 0.5f, 1), 1);
    r().drawLines(thick.data(), thick.size(), Color4F(0.5f, 0.5f, 0.5f, 1), 3);
    // Line width state and a node transform: a red frame, shifted and scaled.
    r().setLineWidth(3);
    // Halves the frame and moves it, so corner (80, 60) lands on (110, 80) and the origin on (70,
    // 50).
    r().setModelTransform(eng::AffineTransform::make(0.5f, 0, 0, 0.5f, 70, 50));
    Point frame[] = {{0, 0}, {80, 0}, {80, 60}, {0, 60}};
    r().drawPoly(frame, 4, true, Color4F(1, 0, 0, 1));
    RefPtr<Image> img = endFrame();
    // The 12 thin segments go out in one draw call, the 3 thick ones in a second and the red frame
    // in a third.
    EXPECT_EQ(r().lastFrameStats().drawCalls, 3u);
    EXPECT_TRUE(rendertest::matchesGolden(img.get(), "lines"));
    // A width-3 vertical line covers three columns; width 1 one.
    Color4B grey(128, 128, 128, 255);
    int thickX = 8 + 5 * 14;
    // Row 50 is height 45, between the horizontals at 40 and 56 and below the red frame, so only
    // the verticals colour it here. The thick line at 78 fills columns 76 to 78, with 75 and 79
    // left white.
    EXPECT_EQ(img->pixelAt(thickX - 2, 50), grey);
    EXPECT_EQ(img->pixelAt(thickX, 50), grey);
    EXPECT_EQ(img->pixelAt(thickX + 1, 50), Color4B(255, 255, 255, 255));
    EXPECT_EQ(img->pixelAt(thickX - 3, 50), Color4B(255, 255, 255, 255));
    int thinX = 8 + 14;
    EXPECT_EQ(img->pixelAt(thinX - 1, 50), grey);
    EXPECT_EQ(img->pixelAt(thinX - 2, 50), Color4B(255, 255, 255, 255));
    EXPECT_EQ(img->pixelAt(thinX, 50), Color4B(255, 255, 255, 255));
}

TEST_F(PrimitivesTest, GoldenFilledPolygonsWithAlpha) {
    beginFrame(Color4F(0.1f, 0.2f, 0.6f, 1));
    r().setModelTransform(eng::AffineTransform::identity());
    r().setBlendFunc(eng::BlendFunc::straight());
    Point tri[] = {{10, 10}, {70, 10}, {40, 80}};
    r().drawSolidPoly(tri, 3, Color4F(1, 1, 1, 0.8f));
    Point hex[6];
    for (int i = 0; i < 6; ++i) {
        double a = double(i) * M_PI / 3;
        // Corners lie 60 degrees apart on a circle of radius 30 round (80, 50). The leftmost, at x
        // = 50, reaches just over the triangle's right side, which is near x = 53 at that height,
        // so the golden image also covers blending over a shape.
        hex[i] = Point(80 + 30 * float(std::cos(a)), 50 + 30 * float(std::sin(a)));
    }
    r().drawPolygon(hex, 6, Color4F(1, 0.5f, 0, 0.5f), 2, Color4F(0, 0, 0, 1));
    r().setBlendFunc(eng::BlendFunc::premultiplied());
    RefPtr<Image> img = endFrame();
    EXPECT_TRUE(rendertest::matchesGolden(img.get(), "polygons"));
    // 80 % white over the background.
    Color4B c = img->pixelAt(40, 96 - 30);
    // Red is 204 + 5.1, about 209, and blue 204 + 30.6, about 235. The probe sits inside the
    // triangle and clear of the hexagon.
    EXPECT_NEAR(c.r, 0.8 * 255 + 0.2 * 0.1 * 255, 2);
    EXPECT_NEAR(c.b, 0.8 * 255 + 0.2 * 0.6 * 255, 2);
}

TEST_F(PrimitivesTest, ScissorClipsAndNestsAndWorldRectsBecomePixelBoxes) {
    beginFrame();
    r().setModelTransform(eng::AffineTransform::identity());
    // With blending off a later fill replaces the earlier one, so each pixel shows which scissor
    // box let it through.
    r().setBlendFunc(eng::BlendFunc::disabled());
    Point all[] = {{0, 0}, {128, 0}, {128, 96}, {0, 96}};
    r().pushScissor(eng::Rect(10, 10, 50, 50));
    EXPECT_TRUE(r().isScissorEnabled());
    r().drawSolidPoly(all, 4, Color4F(0, 0, 1, 1));
    r().pushScissor(eng::Rect(30, 0, 100, 40));  // cut to (30, 10, 30, 30)
    EXPECT_EQ(r().getScissorBox(), eng::Rect(30, 10, 30, 30));
    r().drawSolidPoly(all, 4, Color4F(1, 0, 0, 1));
    r().popScissor();
    // Popping brings back the outer box; only the last pop turns the test off.
    EXPECT_EQ(r().getScissorBox(), eng::Rect(10, 10, 50, 50));
    r().popScissor();
    EXPECT_FALSE(r().isScissorEnabled());
    // The 10 by 10 node rectangle moves to (100, 80). Design size equals frame size here, so units
    // map one to one to pixels.
    r().enableScissor(r().nodeRectToPixels(eng::Rect(0, 0, 10, 10), eng::AffineTransform::translation(100, 80)));
    r().drawSolidPoly(all, 4, Color4F(0, 1, 0, 1));
    r().disableScissor();
    r().setBlendFunc(eng::BlendFunc::premultiplied());
    RefPtr<Image> img = endFrame();
    auto at = [&](int x, int y) { return img->pixelAt(x, 95 - y); };  // y up
    EXPECT_EQ(at(40, 20), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(15, 50), Color4B(0, 0, 255, 255));
    // The box starts at 10 and is 50 wide, so 59 is its last pixel and 60 the first one outside.
    EXPECT_EQ(at(59, 59), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(60, 60), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(5, 5), Color4B(0, 0, 0, 255));
    // x = 65 lies within the second rectangle as pushed, but outside the first, so nothing may be
    // drawn there.
    EXPECT_EQ(at(65, 20), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(105, 85), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(95, 85), Color4B(0, 0, 0, 255));
}

TEST_F(PrimitivesTest, GoldenFrameAfterContextLossIsIdentical) {
    RefPtr<Image> src = Image::createWithSize(4, 4);
    // Red rises and green falls by 16 per texel, so all 16 differ and a swapped or missing texel
    // would show.
    for (int i = 0; i < 16; ++i) src->setPixel(i % 4, i / 4, Color4B(uint8_t(i * 16), uint8_t(255 - i * 16), 90, 255));
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithImage(src, eng::TextureFilter::Nearest);
    // The texture is made once, outside this lambda, so the second run relies on the restore to
    // bring back its pixels as well as the renderer's own GL objects.
    auto draw = [&] {
        beginFrame(Color4F(0.3f, 0.3f, 0.3f, 1));
        r().drawQuad(tex, rendertest::texturedQuad(eng::Rect(4, 4, 60, 60), tex, Color4B(255, 255, 255, 255)),
                     tex->defaultBlendFunc());
        r().setModelTransform(eng::AffineTransform::identity());
        Point seg[] = {{70, 10}, {120, 80}};
        r().drawLines(seg, 2, Color4F(1, 1, 0, 1), 3);
        Point quad[] = {{70, 60}, {120, 60}, {120, 90}, {70, 90}};
        r().setBlendFunc(eng::BlendFunc::straight());
        r().drawSolidPoly(quad, 4, Color4F(0, 1, 1, 0.5f));
        r().setBlendFunc(eng::BlendFunc::premultiplied());
        const Color4F corners[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
        r().drawColorRect(eng::Rect(70, 20, 40, 30), corners, eng::BlendFunc::disabled(),
                          eng::AffineTransform::identity());
        return endFrame();
    };
    RefPtr<Image> before = draw();
    loseContext();
    RefPtr<Image> after = draw();
    // The two frames must match exactly, whereas the golden comparison below allows a difference
    // of 3 per channel. Differing sizes would give -1 and fail too.
    EXPECT_EQ(rendertest::maxChannelDiff(*before, *after), 0);
    EXPECT_TRUE(rendertest::matchesGolden(after.get(), "context_loss_primitives"));
}

}  // namespace
