#include <gtest/gtest.h>

#include "generic/gui/QVGenGuiUtils.h"
#include "tests/engine/render_support.h"

namespace {

using eng::Color4B;
using eng::Color4F;
using eng::Point;

class DrawLinesTest : public rendertest::GLTest {
protected:
    DrawLinesTest() : GLTest(32, 32) {}
};

TEST_F(DrawLinesTest, PairsOfPointsBecomeSegmentsInOneCall) {
    beginFrame(Color4F(0, 0, 0, 1));
    r().setModelTransform(eng::AffineTransform::identity());
    // Two vertical segments and an odd point that is left out.
    Point points[] = {{4.5f, 2}, {4.5f, 30}, {20.5f, 2}, {20.5f, 30}, {12.5f, 16}};
    drawLines(&r(), points, 5, Color4F(1, 0, 0, 1));
    drawLines(&r(), points, 1, Color4F(1, 1, 1, 1));  // nothing to draw
    drawLines(&r(), nullptr, 4, Color4F(1, 1, 1, 1));
    drawLines(nullptr, points, 4, Color4F(1, 1, 1, 1));
    eng::RefPtr<eng::Image> img = endFrame();
    EXPECT_EQ(r().lastFrameStats().drawCalls, 1u);
    Color4B red(255, 0, 0, 255), black(0, 0, 0, 255);
    EXPECT_EQ(img->pixelAt(4, 16), red);
    EXPECT_EQ(img->pixelAt(20, 16), red);
    EXPECT_EQ(img->pixelAt(12, 16), black);  // between the segments: no line joins them
    EXPECT_EQ(img->pixelAt(8, 16), black);

    // The form without a renderer draws on the current one.
    beginFrame(Color4F(0, 0, 0, 1));
    ASSERT_EQ(eng::Renderer::current(), &r());
    drawLines(points, 2, Color4F(0, 1, 0, 1));
    img = endFrame();
    EXPECT_EQ(r().lastFrameStats().drawCalls, 1u);
    EXPECT_EQ(img->pixelAt(4, 16), Color4B(0, 255, 0, 255));
}

}  // namespace
