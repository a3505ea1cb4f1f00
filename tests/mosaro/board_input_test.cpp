// The game board's input side on a real board: what lies under a point
// (through moved panes too), the pane-edge resizing floor, the direction
// lock of a paint line, the cursor's corner limit and the rulers' nodes.
#include <gtest/gtest.h>

#include "mosaro/gui/QVMosRulerNode.h"
#include "tests/mosaro/input_fixture.h"

namespace {

using eng::Point;
using inputtest::InputBoard;

TEST_F(InputBoard, PointsInTheGapBelongToTheNearestClue) {
    QVMosGuiBoard* b = open(6, 5);
    ASSERT_TRUE(b);
    const Point o = b->getCellsOrigin();
    // Three clues per row: the cells origin is 3 clue cells, the gap and the
    // counter room right of the board's left edge.
    EXPECT_EQ(o, Point(3 * 32 + 27, 6 * 32 + 40));
    const Point gap(o.x - 4, o.y - 32 * 2 - 10);  // row 2, in the 10-unit gap
    eng::RefPtr<QVGenModelPosition> cursor = b->getCursorPositionAt(gap);
    EXPECT_EQ(cursor->getRow(), 2);
    EXPECT_EQ(cursor->getCol(), -1);
    EXPECT_EQ(b->getHintIndexAt(gap), b->mosBoard()->hintIndex(2, -1));
    EXPECT_TRUE(b->isPointOnLeftPane(gap));
    EXPECT_LT(b->getCellIndexAt(gap), 0);
    EXPECT_EQ(b->getCellAnchorAt(gap).x, o.x - 10 - 32);
    // A clue's centre leads back to it, and a cell's centre to the cell.
    for (int k = 1; k <= 3; ++k) {
        int h = b->mosBoard()->hintIndex(4, -k);
        EXPECT_EQ(b->getHintIndexAt(b->getHintCenterByIndex(h)), h) << k;
    }
    int column = b->mosBoard()->hintIndex(-1, 2);
    EXPECT_EQ(b->getHintIndexAt(b->getHintCenterByIndex(column)), column);
    EXPECT_EQ(b->getCellIndexAt(b->getCellCenterByIndex(17)), 17);
}

TEST_F(InputBoard, VisibleBoundsFollowTheWindowAndTheBottomBar) {
    struct Case {
        int colours;
        bool reduced;
    } cases[] = {{2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        QVMosGuiBoard* b = open(30, 30, c.colours);
        ASSERT_TRUE(b);
        b->zoom(b->getMaxZoom(), Point());
        eng::Rect before = b->getGridVisibleBounds();
        qvhost::nativeSetBottomInset(200);
        eng::Rect after = b->getGridVisibleBounds();
        EXPECT_EQ(after.getMinY() > before.getMinY() + 1, c.reduced);
        // Scrolled so that the grid is wholly out of the window: nothing shows.
        b->setPosition(Point(-100000, -100000));
        EXPECT_EQ(b->getGridVisibleBounds().size, eng::Size(0, 0));
        EXPECT_EQ(b->getBoardVisibleBounds().size, eng::Size(0, 0));
        QVRenderer::shutdown();
    }
}

// Dragging the inner edge of the frozen left pane to the left compresses it
// down to 0.3 of its width, never less; the lookups then see through it.
TEST_F(InputBoard, LeftPaneEdgeCompressesToThreeTenthsAndLookupsFollow) {
    QVMosGuiBoard* b = open(30, 30);
    ASSERT_TRUE(b);
    b->zoom(b->getMaxZoom(), Point());
    qvhost::nativeSetPanesFreeze(true);
    const Point o = b->getCellsOrigin();
    const Point edge(o.x - 5, o.y - 32 * 3 - 16);  // row 3, by the grid
    ASSERT_TRUE(b->isPointOnLeftPaneEdge(edge));
    b->onPanGesture(QVGenGuiGestureStateBegan, window(b, edge), Point());
    for (int i = 0; i < 10; ++i) b->onPanGesture(QVGenGuiGestureStateChanged, window(b, edge), Point(-300, 0));
    b->onPanGesture(QVGenGuiGestureStateEnded, window(b, edge), Point());
    EXPECT_FLOAT_EQ(b->getLeftPaneUserScale(), 0.3f);
    EXPECT_NEAR(b->getLeftPane()->getScaleX(), 0.3f, 1e-4);
    // The innermost clue of a row, where the compressed pane now draws it.
    int clue = b->mosBoard()->hintIndex(3, -1);
    Point centre = b->getHintCenterByIndex(clue);
    EXPECT_EQ(b->getHintIndexAt(centre), clue);
    eng::RefPtr<QVGenModelPosition> p = b->getCursorPositionAt(centre);
    EXPECT_EQ(p->getRow(), 3);
    EXPECT_EQ(p->getCol(), -1);
}

// A paint line keeps to the start row once it has left the start cell
// along it, however the finger wanders afterwards.
TEST_F(InputBoard, PaintLineStaysOnTheStartRow) {
    QVMosGuiBoard* b = open(10, 10);
    ASSERT_TRUE(b);
    Point p = b->getCellCenterByPosition(at(2, 2));
    finger(0, b, p);
    frame(0.4);  // the long press fires
    for (int i = 0; i < 3; ++i) finger(1, b, p = p + Point(32, 0));   // three cells right
    for (int i = 0; i < 4; ++i) finger(1, b, p = p + Point(0, -32));  // then down
    finger(2, b, p);
    for (int c = 0; c < 10; ++c) {
        int32_t value = b->getModelBoard()->getCellCurrent(b->getModelBoard()->getCellIndex(2, c));
        EXPECT_EQ(value, c >= 2 && c <= 5 ? 1 : -1) << c;
    }
    for (int r = 3; r < 10; ++r) EXPECT_EQ(b->getModelBoard()->getCellCurrent(b->getModelBoard()->getCellIndex(r, 2)), -1);
}

// In precision mode the cursor moves over cells and clues but never into
// the corner where the two clue areas meet.
TEST_F(InputBoard, PrecisionCursorNeverReachesTheClueCorner) {
    eng::UserDefault::getInstance()->setBoolForKey("Settings-PrecisionCursor", true);
    QVMosGuiBoard* b = open(10, 10);
    ASSERT_TRUE(b);
    b->refreshCursorLocation(Point(-2000, 2000));
    QVGenModelPosition* p = b->getCursorSnapPosition();
    ASSERT_TRUE(p);
    EXPECT_FALSE(p->getRow() < 0 && p->getCol() < 0) << p->getRow() << "," << p->getCol();
    // Up across the top clues is allowed: the cursor lands on a column clue.
    b->refreshCursorLocation(b->getCursorDelta(b->getCellCenterByPosition(at(4, 4))));
    b->refreshCursorLocation(Point(0, 2000));
    EXPECT_LT(b->getCursorSnapPosition()->getRow(), 0);
    EXPECT_EQ(b->getCursorSnapPosition()->getCol(), 4);
    EXPECT_EQ(b->getCursor(), b->getTopCursor());
}

// The ruler's touch area is widened across the ruler to the hit-area
// expansion; the number square counts only while its number shows.
TEST_F(InputBoard, RulerHitAreaWidensAcrossTheLine) {
    ASSERT_TRUE(open(5, 5));  // a surface for the number's texture
    eng::RefPtr<QVMosRulerNode> ruler = QVMosRulerNode::create(eng::Rect(0, -16, 200, 32), eng::Color3B(255, 0, 255),
                                                               eng::Rect(), eng::Rect(), eng::Rect(200, -16, 5, 32),
                                                               eng::Rect(207, -16, 32, 32));
    ASSERT_TRUE(ruler);
    ruler->setHitAreaExpansion(30);
    EXPECT_TRUE(ruler->hitTestWithWorldPos(Point(100, 29)));   // 16 + (30 - 16)
    EXPECT_FALSE(ruler->hitTestWithWorldPos(Point(100, 31)));
    EXPECT_FALSE(ruler->hitTestWithWorldPos(Point(-1, 0)));    // not along it
    EXPECT_FALSE(ruler->hitTestWithWorldPos(Point(220, 0)));   // the number square, hidden
    ruler->setNumber(4, 1, eng::Color3B(255, 255, 255), true);
    EXPECT_TRUE(ruler->hitTestWithWorldPos(Point(220, 0)));
    // On a light cell the number is black; on the grey of a blank, white.
    EXPECT_EQ(ruler->getNumberLabel()->getColor(), eng::Color3B(0, 0, 0));
    ruler->setNumber(4, 1, eng::Color3B(166, 166, 166), true);
    EXPECT_EQ(ruler->getNumberLabel()->getColor(), eng::Color3B(255, 255, 255));
}

// With rulers following the cursor, a drag that starts on their crossing
// moves both: the crossing ends under the finger's cell, and nothing is
// painted.
TEST_F(InputBoard, DragFromTheRulersCrossingMovesBothRulers) {
    QVMosGuiBoard* b = open(10, 10);
    ASSERT_TRUE(b);
    qvhost::nativeSetRulersState(1);
    b->refreshCursorLocation(b->getCursorDelta(b->getCellCenterByPosition(at(4, 4))));
    Point p = b->getRulersCrossPoint();
    finger(0, b, p);
    for (int i = 0; i < 4; ++i) finger(1, b, p = p + Point(16, -8));  // two cells right, one down
    finger(2, b, p);
    eng::RefPtr<QVGenModelPosition> cross = b->getCursorPositionAt(b->getRulersCrossPoint(), b->getGridPane());
    EXPECT_EQ(cross->getRow(), 5);
    EXPECT_EQ(cross->getCol(), 6);
    EXPECT_EQ(b->getCursorSnapPosition()->getRow(), 5);
    EXPECT_EQ(b->getCursorSnapPosition()->getCol(), 6);
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) EXPECT_EQ(value(r, c), -1) << r << "," << c;
}

}  // namespace
