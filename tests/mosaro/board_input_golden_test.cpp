// What painting, the rulers, a check and a solved puzzle look like, on the
// 10 x 10 sample puzzle in a 480 x 800 window, compared with the golden
// images of tests/golden/ (MOSARO_REFRESH_GOLDEN=1 rewrites them; look at
// them before committing).
#include <gtest/gtest.h>


#include "engine/render/Image.h"
#include "tests/engine/render_support.h"
#include "tests/mosaro/input_fixture.h"

namespace {

using eng::Point;
using inputtest::InputBoard;

struct InputGolden : InputBoard {
    QVMosGuiBoard* b = nullptr;
    void SetUp() override {
        InputBoard::SetUp();
        b = openSample("MOSA0002");
        ASSERT_TRUE(b);
        QVMosModelBoard* m = b->mosBoard();
        m->setCellCurrent(m->getCellIndex(0, 2), 1, true, nullptr);
        m->setCellCurrent(m->getCellIndex(0, 3), 1, true, nullptr);
        m->setCellCurrent(m->getCellIndex(2, 3), 2, true, nullptr);
        m->setCellCurrent(m->getCellIndex(2, 4), 2, true, nullptr);
        m->setCellCurrent(m->getCellIndex(4, 4), 3, true, nullptr);
        frame(1);
    }
    ::testing::AssertionResult shot(const std::string& golden) {
        QVRenderer::drawFrame();
        eng::RefPtr<eng::Image> image = QVRenderer::newFrameImage();
        return rendertest::matchesGolden(image.get(), golden);
    }
    Point centre(int row, int col) { return b->getCellCenterByPosition(QVGenModelPosition::create(row, col)); }
};

// Mid-drag: the line along row 2 shows the painted colour on empty cells
// and on the start value's cells, not on the cell of another colour.
TEST_F(InputGolden, PaintDragPreview) {
    qvhost::nativeSetCurColor(1);
    Point p = centre(2, 1);
    finger(0, b, p);
    frame(0.4);
    for (int c = 2; c <= 6; ++c) finger(1, b, centre(2, c));
    EXPECT_TRUE(shot("input_drag_preview"));
    EXPECT_EQ(value(2, 2), -1);  // nothing in the model yet
    finger(2, b, centre(2, 6));
}

// Rulers following the cursor: the row and column outlines with their
// stubs and the run lengths under the cursor (2 across, 1 down).
TEST_F(InputGolden, RulersWithRunNumbers) {
    qvhost::nativeSetRulersState(1);
    b->refreshCursorLocation(b->getCursorDelta(centre(2, 4)));
    EXPECT_EQ(b->getRowRuler()->getNumber(), 2);
    EXPECT_EQ(b->getColRuler()->getNumber(), 1);
    EXPECT_TRUE(shot("input_rulers_numbers"));
}

// A check with the show-errors setting on: crosses on the wrong cells, and
// the completed row's marker red.
TEST_F(InputGolden, ErrorMarkers) {
    eng::UserDefault::getInstance()->setBoolForKey("Settings-ShowErrors", true);
    qvhost::nativeSettingsChanged();
    QVMosModelBoard* m = b->mosBoard();
    for (int c = 0; c < 10; ++c)
        if (m->getCellCurrent(m->getCellIndex(9, c)) < 0) m->setCellCurrent(m->getCellIndex(9, c), 1, true, nullptr);
    qvhost::nativeShowErrors();
    EXPECT_TRUE(b->getErrorsShown());
    EXPECT_TRUE(shot("input_error_markers"));
}

// The end of the solved animation: the picture alone, centred, clues gone.
TEST_F(InputGolden, EndOfSolvedAnimation) {
    qvhost::nativeSolve();
    for (int i = 0; i < 40; ++i) frame(0.025);
    EXPECT_EQ(b->getGridPane()->getChildByTag(kMosTagCellBatch)->getPosition(), Point(0, b->getCellsOrigin().y));
    EXPECT_TRUE(shot("input_solved_end"));
}

}  // namespace
