/*
 * Checks how a cursor node limits its position to the window, less a bounding offset. The fixture
 * creates a cursor without a parent, and tests attach it themselves, because the limits apply only
 * under a parent and while bounding is on. Setting a position clamps it, whereas the test methods
 * only report whether one is inside. Positions are in the parent's space but the limits are in
 * window space, so a moved or scaled parent changes the result.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiCursor.h"

namespace {

using eng::Point;

// A 320 x 480 window and a root node standing for the scene.
struct CursorTest : ::testing::Test {
    eng::RefPtr<eng::Node> root;
    eng::RefPtr<QVGenGuiCursor> cursor;
    void SetUp() override {
        eng::Director::getInstance()->setFrameSize({320, 480});
        root = eng::Node::create();
        cursor = QVGenGuiCursor::create();
    }
    void TearDown() override {
        cursor.reset();
        root.reset();
        eng::Director::getInstance()->reset();
    }
};

TEST_F(CursorTest, WithoutParentOrUnboundedAnyPositionIsTaken) {
    EXPECT_TRUE(cursor->getIsBounded());
    EXPECT_EQ(cursor->getBoundingOffset(), 0);
    cursor->setPosition(Point(-50, 5000));
    EXPECT_EQ(cursor->getPosition(), Point(-50, 5000));
    EXPECT_TRUE(cursor->testCurrentPosition());

    root->addChild(cursor);
    cursor->setIsBounded(false);
    cursor->setPosition(-50, 5000);
    EXPECT_EQ(cursor->getPosition(), Point(-50, 5000));
    cursor->setIsBounded(true);
    // Switching the bounds on again does not move the cursor: it stays outside until a position is
    // next set.
    EXPECT_FALSE(cursor->testCurrentPosition());
}

TEST_F(CursorTest, BoundedCursorStaysInsideTheWindowLessTheOffset) {
    root->addChild(cursor);
    cursor->setBoundingOffset(10);
    EXPECT_FALSE(cursor->testPosition(Point(3, 100)));
    cursor->setPosition(Point(3, 100));
    EXPECT_EQ(cursor->getPosition(), Point(10, 100));
    EXPECT_TRUE(cursor->testCurrentPosition());
    cursor->setPosition(Point(400, -7));
    // Each axis is clamped separately: 320 - 10 = 310 across and 0 + 10 = 10 up.
    EXPECT_EQ(cursor->getPosition(), Point(310, 10));
    cursor->setPosition(Point(10, 470));  // on the border is inside
    EXPECT_EQ(cursor->getPosition(), Point(10, 470));

    // Through a moved and scaled parent: window x = 100 + 2 x.
    eng::Node* board = eng::Node::create();
    board->setPosition(100, 0);
    board->setScale(2);
    root->addChild(board);
    cursor->removeFromParent();
    board->addChild(cursor);
    cursor->setBoundingOffset(0);
    cursor->setPosition(Point(-60, 10));  // window x -20
    // Window x is clamped from -20 to 0 and converted back: (0 - 100) / 2 = -50.
    EXPECT_EQ(cursor->getPosition(), Point(-50, 10));
}

TEST_F(CursorTest, PositionInsideTheWindowIsKeptExactly) {
    // A parent whose transform does not survive a round trip exactly.
    eng::Node* board = eng::Node::create();
    board->setPosition(0.1f, 0.7f);
    board->setScale(0.3f);
    root->addChild(board);
    board->addChild(cursor);
    Point p(123.456f, 77.77f);
    // The exact comparison below means something only if converting there and back really changes
    // this point.
    ASSERT_NE(board->convertToNodeSpace(board->convertToWorldSpace(p)), p);
    cursor->setPosition(p);
    EXPECT_EQ(cursor->getPosition(), p);
    EXPECT_TRUE(cursor->testPosition(p));
}

}  // namespace
