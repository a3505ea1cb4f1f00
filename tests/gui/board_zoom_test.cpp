// Zoom limits, zoom, pan clamping and rotation of the generic board layer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/platform/FileUtils.h"
#include "engine/scene/Actions.h"
#include "tests/gui/board_fixture.h"

namespace {

using boardtest::BoardFixture;
using boardtest::TestBoard;
using eng::Point;
using eng::Size;

struct BoardZoom : BoardFixture {};

TEST_F(BoardZoom, LimitsForPhoneAndTabletWindows) {
    struct Case {
        bool tablet, solved;
        float w, h;
        int rows, cols;
        float factor, initial, minZoom, maxZoom;
    } cases[] = {
        // 320 x 320 board: fills 600 of the 640 width; cells at 1.875 are above
        // the 17-point minimum (2 x 17 / 32), so the minimum is below the fit.
        {false, false, 640, 960, 10, 10, 2, 1.875f, 1.0625f, 4.8f},
        // 1280 x 1280 board: the fit itself is below the cell minimum.
        {false, false, 640, 960, 40, 40, 2, 0.46875f, 0.46875f, 4.8f},
        // A phone ignores the orientation: 960 / 320.
        {false, false, 960, 640, 10, 10, 3, 1.875f, 1.59375f, 7.2f},
        // Tablet, portrait 1536 / 768 and landscape 2048 / 1024: 23-point cells, 3.0.
        {true, false, 1536, 2048, 10, 10, 2, 4.675f, 1.4375f, 6},
        {true, false, 2048, 1536, 10, 10, 2, 4.675f, 1.4375f, 6},
        // Solved: three quarters of the fit, or 12-point cells when smaller.
        {false, true, 640, 960, 10, 10, 2, 1.875f, 0.75f, 4.8f},
        {false, true, 640, 960, 40, 40, 2, 0.46875f, 0.3515625f, 4.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.tablet ? "tablet " : "phone ") << c.w << "x" << c.h << " " << c.rows
                                        << "x" << c.cols << (c.solved ? " solved" : ""));
        tablet = c.tablet;
        QVAppUtils::resetCachedFacts();
        openPuzzle(c.rows, c.cols, c.w, c.h);
        eng::FileUtils::removeFile(guiPath());  // the previous case's view
        if (c.solved) board()->solve();
        TestBoard* b = makeBoard();
        ASSERT_TRUE(b);
        EXPECT_FLOAT_EQ(b->getZoomFactorForWinSize(Size(c.w, c.h)), c.factor);
        EXPECT_FLOAT_EQ(b->getInitialZoom(), c.initial);
        EXPECT_FLOAT_EQ(b->getMinZoom(), c.minZoom);
        EXPECT_FLOAT_EQ(b->getMaxZoom(), c.maxZoom);
        // A fresh view opens at the reset zoom: the fit, or the minimum once solved.
        EXPECT_FLOAT_EQ(b->getScale(), c.solved ? c.minZoom : c.initial);
        EXPECT_TRUE(b->getZoomFitted());
    }
}

TEST_F(BoardZoom, RequestsAreClampedAndTheFocusStaysPut) {
    openPuzzle(40, 40, 640, 960);  // 1280 x 1280: room to move at any zoom
    TestBoard* b = makeBoard();
    EXPECT_FLOAT_EQ(b->zoom(100, Point(0, 0)), 4.8f);
    EXPECT_FLOAT_EQ(b->zoom(0.01f, Point(0, 0)), b->getMinZoom());
    EXPECT_TRUE(b->getZoomFitted());  // the minimum is the fit for this board

    b->zoom(2, Point(0, 0));
    b->pan(Point(-700, -800), nullptr);
    ASSERT_EQ(b->getPosition(), Point(-700, -800));
    const Point focus(640, 640);  // board centre, shown at (580, 480)
    const Point before = b->getPosition() + focus * b->getScale();
    EXPECT_FLOAT_EQ(b->zoom(3, focus), 3);
    const Point after = b->getPosition() + focus * b->getScale();
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_FLOAT_EQ(after.y, before.y);
    EXPECT_FALSE(b->getZoomFitted());
    // The current scale away from the fit changes nothing.
    const Point at = b->getPosition();
    EXPECT_FLOAT_EQ(b->zoom(3, Point(0, 0)), 3);
    EXPECT_EQ(b->getPosition(), at);
    // Not a number: the reset zoom.
    EXPECT_FLOAT_EQ(b->zoom(std::nanf(""), Point(0, 0)), b->getInitialZoom());

    // The default path's pinch and pan: about zoomFocus, without animation.
    b->zoom(2, Point(0, 0));
    b->pan(Point(-700, -800), nullptr);
    b->setZoomFocus(focus);
    EXPECT_TRUE(b->handleZoomGesture(Point(0, 0), 1.5f));
    EXPECT_FLOAT_EQ(b->getScale(), 3);
    EXPECT_EQ(b->getPosition() + focus * 3, Point(-700, -800) + focus * 2);
    EXPECT_TRUE(b->handlePanGesture(Point(0, 0), Point(10, -20)));
    EXPECT_EQ(b->getPosition(), Point(-700 - 640 + 10, -800 - 640 - 20));
    EXPECT_EQ(b->getBoardFrame(), eng::Rect(-1330, -1460, 3839, 3839));
}

TEST_F(BoardZoom, PanClampsIntoTheWindow) {
    struct Case {
        int rows, cols;
        float scale;
        Point target, expected;
    } cases[] = {
        // 5 x 5 at 1.5 = 240 points in a 640 x 960 window: a = 200, b = min(200, 360).
        // Centred across, 200 below the top (960 - 240 - 200 = 520), from anywhere.
        {5, 5, 1.5f, {-1000, -1000}, {200, 520}},
        {5, 5, 1.5f, {1000, 1000}, {200, 520}},
        {5, 5, 1.5f, {0, 0}, {200, 520}},
        // 40 x 40 at 2 = 2560 points: a = b = the 20-point margin.
        {40, 40, 2, {100, 100}, {20, 20}},
        {40, 40, 2, {-5000, -5000}, {640 - 2560 - 20, 960 - 2560 - 20}},
        {40, 40, 2, {-300, -400}, {-300, -400}},
        // 5 rows x 40 columns at 1: 1280 x 160, wider than the window but
        // low: x within the margin, y 20 below the top (b never exceeds a).
        {5, 40, 1, {50, 0}, {20, 960 - 160 - 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.cols << " at " << c.scale << " to " << c.target.x << ","
                                        << c.target.y);
        openPuzzle(c.rows, c.cols, 640, 960);
        TestBoard* b = makeBoard();
        b->zoom(c.scale, Point(0, 0));
        ASSERT_FLOAT_EQ(b->getScale(), c.scale);
        b->pan(c.target, nullptr);
        EXPECT_FLOAT_EQ(b->getPositionX(), c.expected.x);
        EXPECT_FLOAT_EQ(b->getPositionY(), c.expected.y);
    }
}

TEST_F(BoardZoom, RotationRefitsAFittedBoardAndClampsAZoomedOne) {
    openPuzzle(10, 20, 640, 960);  // 640 x 320 board
    TestBoard* b = makeBoard();
    EXPECT_FLOAT_EQ(b->getScale(), 600.0f / 640);
    EXPECT_EQ(b->getPosition(), Point(20, 960 - 300 - 20));

    resize(960, 640);
    b->rotateBoardToOrientation();
    // min(920 / 640, 600 / 320): 920 x 460 points, 20 from the left and the top.
    EXPECT_FLOAT_EQ(b->getScale(), 1.4375f);
    EXPECT_EQ(b->getPosition(), Point(20, 640 - 460 - 20));
    EXPECT_TRUE(b->getZoomFitted());

    // Zoomed away from the fit: the scale stays, the position is clamped.
    b->zoom(2, Point(0, 0));
    b->pan(Point(-300, -50), nullptr);
    resize(640, 960);
    b->rotateBoardToOrientation();
    EXPECT_FLOAT_EQ(b->getScale(), 2);
    // 1280 x 640 points in 640 x 960: x stays, y goes 20 below the top.
    EXPECT_EQ(b->getPosition(), Point(-300, 960 - 640 - 20));
    EXPECT_FALSE(b->getZoomFitted());
}

TEST_F(BoardZoom, AFitBeyondTheMaximumKeepsASmallBoardFitted) {
    openPuzzle(3, 3, 640, 960);  // 96 x 96: the fit (6.25) is past the maximum (4.8)
    TestBoard* b = makeBoard();
    EXPECT_FLOAT_EQ(b->getScale(), 4.8f);
    EXPECT_TRUE(b->getZoomFitted());
    // Zoomed out by hand it still counts as fitted, so a rotation brings it
    // back to the largest zoom, centred.
    b->zoom(2, Point(0, 0));
    EXPECT_TRUE(b->getZoomFitted());
    b->rotateBoardToOrientation();
    EXPECT_FLOAT_EQ(b->getScale(), 4.8f);
    // 460.8 points wide: a = 89 whole points, so x lands on 640 - 460.8 - 89.
    EXPECT_FLOAT_EQ(b->getPositionX(), 640 - 96 * 4.8f - 89);
}

TEST_F(BoardZoom, AnimatedZoomRunsAsActionsAndLandsOnTheTarget) {
    openPuzzle(40, 40, 640, 960);
    TestBoard* b = makeBoard();
    eng::Array* actions = eng::Array::create();
    const float start = b->getScale();
    EXPECT_FLOAT_EQ(b->zoom(2, Point(0, 0), actions), 2);
    ASSERT_EQ(actions->count(), 2u);  // scale, then move
    EXPECT_FLOAT_EQ(b->getScale(), start);  // nothing applied yet
    EXPECT_FLOAT_EQ(static_cast<eng::FiniteTimeAction*>(actions->objectAtIndex(0))->getDuration(), 0.2f);

    // The tap zoom runs such a list with a start and an end call.
    EXPECT_TRUE(b->handleTapZoomGesture(Point(0, 0), 3));
    EXPECT_EQ(b->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(b->handleTapZoomGesture(Point(0, 0), 4));  // refused while one runs
    for (int i = 0; i < 12; ++i) frame(0.025);
    EXPECT_FLOAT_EQ(b->getScale(), 3);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
}

}  // namespace
