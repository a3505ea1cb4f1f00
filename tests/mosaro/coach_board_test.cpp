// The coach on the board layer: the hint overlay shows and paints nothing,
// the next touch, a change or the timeout clears it; fix errors through the
// host's entry; the colour symbols follow the cells and the setting.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Touch.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "tests/mosaro/BoardFixture.h"

namespace {

// Board fixture that records the text of each toast the board layer sends to the host, so the
// tests can compare the exact wording and drive the board through the host's own entry points.
struct CoachBoard : mostest::BoardFixture {
    std::vector<std::string> toasts;

    void SetUp() override {
        BoardFixture::SetUp();
        // The handler captures this fixture and appends in call order, so toasts.back() is the
        // latest message.
        host.registerMethod(QVAppUtils::HOST_CLASS, "toastMessage", "(Ljava/lang/String;)V",
                            [this](const eng::HostArgs& a) {
                                toasts.push_back(a.at(0).s);
                                return eng::HostValue::none();
                            });
    }

    // Rows: red 3 in 5 (an overlap), a full red row, an empty row.
    QVMosGuiBoard* open() {
        // Cells are listed row by row, so index = row * 5 + column: 0 to 4 are the first row, with
        // red at 1 to 3, and 10 to 14 are the empty third row.
        return openBoard({3, 5, {0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, 2});
    }
    static QVMosModelBoard* model(QVMosGuiBoard* b) { return b->mosBoard(); }
    // Both halves must be gone: the hint held by the board and what the grid's hint node would
    // draw.
    static bool cleared(QVMosGuiBoard* b) { return !b->getAssistantHint() && b->getGridHintNode()->isEmpty(); }
    // Phase 0 begins a touch and any other value ends it. The id is fixed at 1, so a begin and the
    // following end belong to the same finger. The dispatcher takes UI coordinates, hence the
    // conversion from board to world to UI.
    static void touch(int phase, QVMosGuiBoard* b, const eng::Point& boardPoint) {
        int id = 1;
        eng::Point px = eng::Director::getInstance()->convertToUI(b->convertToWorldSpace(boardPoint));
        float x = px.x, y = px.y;
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        if (phase == 0) touches->handleTouchesBegin(1, &id, &x, &y);
        else touches->handleTouchesEnd(1, &id, &x, &y);
    }
};

TEST_F(CoachBoard, HintShowsItsLineAndCellsPaintsNothingAndTheNextTouchClearsIt) {
    QVMosGuiBoard* b = open();
    ASSERT_NE(b, nullptr);
    qvhost::nativeShowAssistant();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "Row 3 has no clues, so all its 5 empty cells are blank.");
    ASSERT_TRUE(b->getAssistantHint());
    QVMosHintNode* grid = b->getGridHintNode();
    ASSERT_NE(grid, nullptr);
    // The origin is the line's lower edge and y falls going down, so the third row starts at -3 *
    // 32 = -96.
    EXPECT_EQ(grid->getLine().origin.y, -3 * 32.0f);  // row 3, in the grid's own units
    EXPECT_EQ(grid->getLine().size.width, 5 * 32.0f);
    ASSERT_EQ(grid->getMarks().size(), 5u);
    EXPECT_TRUE(grid->getMarks()[0].blank);
    // -1 is an untouched cell, distinct from 0, which is a cell marked blank.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(model(b)->getCellCurrent(i), -1);  // nothing painted
    EXPECT_FALSE(model(b)->hasUndo());

    touch(0, b, b->getCellCenterByIndex(0));
    EXPECT_TRUE(cleared(b));
    // Lifts the finger, so the touch does not stay open.
    touch(2, b, b->getCellCenterByIndex(0));
}

TEST_F(CoachBoard, AChangeOrTheTimeoutClearsTheHint) {
    QVMosGuiBoard* b = open();
    ASSERT_NE(b, nullptr);
    qvhost::nativeShowAssistant();
    ASSERT_FALSE(cleared(b));
    // Cell 10 = 2 * 5 + 0 is in the hinted row; marking it blank leaves 4 of its 5 cells empty.
    model(b)->setCellCurrent(10, 0, true, nullptr);
    EXPECT_TRUE(cleared(b));

    qvhost::nativeShowAssistant();  // the same line, one cell fewer
    EXPECT_EQ(toasts.back(), "Row 3 has no clues, so its 4 empty cells are blank.");
    ASSERT_FALSE(cleared(b));
    QVRenderer::drawFrame();  // the delayed call's first tick
    clock->advance(5);
    QVRenderer::drawFrame();
    EXPECT_FALSE(cleared(b));
    // 5 + 8 = 13 on the clock since the first tick; the hint outlived 5, so the timeout lies
    // between the two.
    clock->advance(8);
    QVRenderer::drawFrame();
    EXPECT_TRUE(cleared(b));
}

TEST_F(CoachBoard, FixErrorsThroughTheHostIsOneUndoStep) {
    QVMosGuiBoard* b = open();
    ASSERT_NE(b, nullptr);
    // Untouched cells do not count as mistakes, so a fresh board has none.
    qvhost::nativeFixErrors();
    EXPECT_EQ(toasts.back(), "No mistakes");
    model(b)->setCellCurrent(0, 1, true, nullptr);  // colour on the background
    model(b)->setCellCurrent(1, 0, true, nullptr);  // blank where the picture is red
    model(b)->setCellCurrent(2, 1, true, nullptr);  // right
    qvhost::nativeFixErrors();
    EXPECT_EQ(toasts.back(), "2 mistakes taken back");
    EXPECT_EQ(model(b)->getCellCurrent(0), -1);
    EXPECT_EQ(model(b)->getCellCurrent(1), -1);
    EXPECT_EQ(model(b)->getCellCurrent(2), 1);
    // A single undo brings both wrong values back.
    qvhost::nativeUndo();
    EXPECT_EQ(model(b)->getCellCurrent(0), 1);
    EXPECT_EQ(model(b)->getCellCurrent(1), 0);
}

TEST_F(CoachBoard, ColourSymbolsFollowTheCellsAndTheSetting) {
    // Set before the board opens, so it starts with symbols on.
    eng::UserDefault::getInstance()->setBoolForKey("Settings-ColorSymbols", true);
    QVMosGuiBoard* b = open();
    ASSERT_NE(b, nullptr);
    ASSERT_TRUE(b->getColorSymbols());
    ASSERT_NE(b->getCellSymbolSprite(1), nullptr);
    // The sprite exists for an untouched cell but stays hidden until the cell gets a colour.
    EXPECT_FALSE(b->getCellSymbolSprite(1)->isVisible());
    model(b)->setCellCurrent(1, 1, true, nullptr);
    EXPECT_TRUE(b->getCellSymbolSprite(1)->isVisible());
    model(b)->setCellCurrent(1, 0, true, nullptr);  // blank: the dot, no symbol
    EXPECT_FALSE(b->getCellSymbolSprite(1)->isVisible());
    ASSERT_NE(b->getHintSymbolSprite(0), nullptr);
    EXPECT_TRUE(b->getHintSymbolSprite(0)->isVisible());

    eng::UserDefault::getInstance()->setBoolForKey("Settings-ColorSymbols", false);
    qvhost::nativeSettingsChanged();
    EXPECT_FALSE(b->getColorSymbols());
    // Turning the setting off drops the sprites altogether, so the getters return null and callers
    // must check.
    EXPECT_EQ(b->getCellSymbolSprite(1), nullptr);
    EXPECT_EQ(b->getHintSymbolSprite(0), nullptr);
}

}  // namespace
