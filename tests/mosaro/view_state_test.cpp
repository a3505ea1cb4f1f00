// The game's part of "gui.xml" and of the preferences: the elements read and
// written (plain XML, no board), the defaults a board takes from a file
// without them, what a cleared board leaves out, and the check-off
// preferences applied to the whole board in one undo step.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "mosaro/gui/QVMosGuiViewState.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "tests/mosaro/BoardFixture.h"

namespace {

std::vector<std::string> childNames(pugi::xml_node node) {
    std::vector<std::string> names;
    for (pugi::xml_node child : node.children()) names.push_back(child.name());
    return names;
}

TEST(MosGuiViewState, WritesTheGameElementsAfterTheGenericOnesAndReadsThemBack) {
    QVMosGuiViewState state;
    state.scale = 1.5f;
    state.positionX = -10;
    state.positionY = 20;
    state.cursorRow = 3;
    state.cursorCol = 4;
    state.dragHorz = true;
    state.topPaneUserScale = 0.5f;
    state.leftPaneUserScale = 0.75f;
    state.cursorSnapPositionRow = -1;
    state.cursorSnapPositionCol = 2;
    state.rulersSnapPositionRow = 5;
    state.rulersSnapPositionCol = -2;
    state.currentColor = 3;
    state.panesFreeze = true;
    state.rulersState = 2;
    state.bottomInset = 120;
    state.alternateBarPinned = false;
    pugi::xml_document doc;
    state.write(doc.append_child("gui"));
    EXPECT_EQ((std::vector<std::string>{"Scale", "Position", "Cursor", "dragHorz", "topPaneUserScale",
                                        "leftPaneUserScale", "cursorSnapPositionRow", "cursorSnapPositionCol",
                                        "rulersSnapPositionRow", "rulersSnapPositionCol", "currentColor",
                                        "panesFreeze", "rulersState", "bottomInset", "alternateBarPinned"}),
              childNames(doc.child("gui")));
    EXPECT_STREQ("true", doc.child("gui").child("panesFreeze").attribute("value").value());
    EXPECT_STREQ("0.75", doc.child("gui").child("leftPaneUserScale").attribute("value").value());
    QVMosGuiViewState back;
    back.read(doc.child("gui"));
    EXPECT_TRUE(back == state);

    // A cleared board leaves the inset and the bar out.
    state.bottomInset.reset();
    state.alternateBarPinned.reset();
    pugi::xml_document cleared;
    state.write(cleared.append_child("gui"));
    EXPECT_FALSE(cleared.child("gui").child("bottomInset"));
    EXPECT_FALSE(cleared.child("gui").child("alternateBarPinned"));
}

TEST(MosGuiViewState, MissingAndUnreadableValuesStayUnset) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<gui><topPaneUserScale value=\"nan\"/><leftPaneUserScale/>"
                                "<rulersCrossRow value=\"4\"/><rulersCrossCol value=\"-1\"/></gui>"));
    QVMosGuiViewState state;
    state.read(doc.child("gui"));
    EXPECT_FALSE(state.topPaneUserScale);
    EXPECT_FALSE(state.leftPaneUserScale);
    EXPECT_FALSE(state.panesFreeze);
    EXPECT_FALSE(state.rulersSnapPositionRow);
    EXPECT_EQ(4, state.rulersCrossRow.value_or(0));
    EXPECT_EQ(-1, state.rulersCrossCol.value_or(0));
    // The older names are read, never written.
    pugi::xml_document out;
    state.write(out.append_child("gui"));
    EXPECT_FALSE(out.child("gui").child("rulersCrossRow"));
}

struct BoardViewStateTest : mostest::BoardFixture {
    // 9 rows x 15 columns, a diagonal of colour 1.
    static mostest::PuzzleSpec puzzle() {
        std::vector<std::pair<int, int>> ones;
        for (int r = 0; r < 9; ++r) ones.push_back({r, r});
        return {9, 15, mostest::solutionWith(9, 15, ones), 2};
    }
};

TEST_F(BoardViewStateTest, AFileWithoutTheGameElementsLoadsTheDefaults) {
    QVMosGuiBoard* b = openBoard(puzzle(), 720, 1280, "<?xml version=\"1.0\"?>\n<gui/>\n");
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->getPanesFreeze());
    EXPECT_EQ(1, b->getRulersState());
    EXPECT_FLOAT_EQ(1, b->getTopPaneUserScale());
    EXPECT_FLOAT_EQ(1, b->getLeftPaneUserScale());
    EXPECT_EQ(-1, b->getBottomInset());
    EXPECT_TRUE(b->getAlternateBarPinned());
    EXPECT_FALSE(b->getDragHorz());
    ASSERT_TRUE(b->getCursorSnapPosition());
    // The cursor's cell comes from the generic element's defaults: row
    // (9 - 1) / 2, column 15 / 2 - 1.
    EXPECT_EQ(4, b->getCursorSnapPosition()->getRow());
    EXPECT_EQ(6, b->getCursorSnapPosition()->getCol());
}

// Where the cursor comes from: the game's own cell when its row is there
// (a missing column takes (C - 1) / 2), else the generic "Cursor" element
// (a missing column there takes C / 2 - 1). 9 x 15 board.
TEST_F(BoardViewStateTest, TheCursorCellFallsBackOnTheGenericCursorElement) {
    struct Case {
        const char* name;
        const char* gui;
        int row, col;
    } cases[] = {
        {"only an empty Cursor", "<gui><Cursor/></gui>", 4, 6},
        {"only the Cursor row", "<gui><Cursor row='2'/></gui>", 2, 6},
        {"a whole Cursor", "<gui><Cursor row='1' col='11'/></gui>", 1, 11},
        {"the game's row without its column", "<gui><cursorSnapPositionRow value='3'/></gui>", 3, 7},
        {"the game's cell over the Cursor",
         "<gui><Cursor row='1' col='11'/><cursorSnapPositionRow value='5'/><cursorSnapPositionCol value='2'/></gui>", 5,
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVMosGuiBoard* b = openBoard(puzzle(), 720, 1280, c.gui);
        ASSERT_TRUE(b);
        ASSERT_TRUE(b->getCursorSnapPosition());
        EXPECT_EQ(c.row, b->getCursorSnapPosition()->getRow());
        EXPECT_EQ(c.col, b->getCursorSnapPosition()->getCol());
        // Saved back as the game's own cell.
        pugi::xml_document doc;
        b->saveGuiData(doc.append_child("gui"));
        EXPECT_EQ(c.row, doc.child("gui").child("cursorSnapPositionRow").attribute("value").as_int(-99));
        EXPECT_EQ(c.col, doc.child("gui").child("cursorSnapPositionCol").attribute("value").as_int(-99));
    }
}

TEST_F(BoardViewStateTest, OutOfRangeStatesAndCellsAreBroughtBackIntoTheBoard) {
    // A damaged file: a rulers state past the last one, a cursor cell far
    // outside the board.
    QVMosGuiBoard* b = openBoard(puzzle(), 720, 1280,
                                 "<gui><rulersState value=\"7\"/><cursorSnapPositionRow value=\"-2147483648\"/>"
                                 "<cursorSnapPositionCol value=\"99999\"/><rulersSnapPositionRow value=\"99999\"/>"
                                 "<topPaneUserScale value=\"-4\"/><panesFreeze value=\"true\"/></gui>");
    ASSERT_TRUE(b);
    EXPECT_EQ(2, b->getRulersState());
    EXPECT_FLOAT_EQ(0.3f, b->getTopPaneUserScale());
    QVGenModelPosition* cursor = b->getCursorSnapPosition();
    ASSERT_TRUE(cursor);
    EXPECT_GE(cursor->getRow(), -b->mosBoard()->getMaxColsHints());
    EXPECT_LE(cursor->getRow(), 8);
    EXPECT_GE(cursor->getCol(), -b->mosBoard()->getMaxRowsHints());
    EXPECT_LE(cursor->getCol(), 14);
}

TEST_F(BoardViewStateTest, AFreshBoardStartsFromTheResetAndSavesWithoutInsetWhileCleared) {
    QVMosGuiBoard* b = openBoard(puzzle());
    ASSERT_TRUE(b);
    EXPECT_EQ(0, b->getRulersState());  // no file: the reset view
    EXPECT_EQ(-1, b->getBottomInset());
    ASSERT_TRUE(b->mosBoard()->getIsCleared());
    pugi::xml_document doc;
    b->saveGuiData(doc.append_child("gui"));
    EXPECT_FALSE(doc.child("gui").child("bottomInset"));
    EXPECT_FALSE(doc.child("gui").child("alternateBarPinned"));
    EXPECT_EQ(1, doc.child("gui").child("currentColor").attribute("value").as_int());

    b->mosBoard()->setCellCurrent(0, 1, true, nullptr);
    b->setBottomInset(90);
    b->setAlternateBarPinned(false);
    pugi::xml_document played;
    b->saveGuiData(played.append_child("gui"));
    EXPECT_EQ(90, played.child("gui").child("bottomInset").attribute("value").as_int());
    EXPECT_FALSE(played.child("gui").child("alternateBarPinned").attribute("value").as_bool(true));
}

TEST_F(BoardViewStateTest, AnInsetTallerThanTheWindowLeavesTheFitWithoutReserve) {
    QVMosGuiBoard* b = openBoard({9, 15, mostest::solutionWith(9, 15, {{0, 0}, {1, 1}}), 3}, 720, 1280);
    ASSERT_TRUE(b);
    b->setBottomInset(2000000000);  // a confused host
    const eng::Size board = b->getBoardSize();
    const float m = b->getBoardMargin();
    EXPECT_FLOAT_EQ(std::min((720 - 2 * m) / board.width, (1280 - 2 * m) / board.height), b->getInitialZoom());
    EXPECT_GT(b->getScale(), 0);
}

// A hostile view-state file on a board with progress (so that the stored
// view is restored): the inset is held to the lower half of the window, the
// position to what the pan clamp allows, and the frame draws (the crop
// nodes' scissor boxes stay within GL's integers).
TEST_F(BoardViewStateTest, AHostileFileKeepsTheInsetAndTheBoardInsideTheWindow) {
    struct Case {
        const char* what;
        const char* gui;
        int inset;
    } cases[] = {
        {"far above, an inset of 2^31 - 1",
         "<gui><Position x=\"20\" y=\"3.4e38\"/><bottomInset value=\"2147483647\"/></gui>", 640},
        {"far below and left", "<gui><Position x=\"-3.4e38\" y=\"-3.4e38\"/><bottomInset value=\"-7\"/></gui>", -1},
        {"far right, huge zoom", "<gui><Scale value=\"3e38\"/><Position x=\"3e38\" y=\"0\"/></gui>", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVMosGuiBoard* b = openBoard({9, 15, mostest::solutionWith(9, 15, {{0, 0}, {1, 1}}), 3}, 720, 1280);
        ASSERT_TRUE(b);
        b->mosBoard()->setCellCurrent(0, 1, true, nullptr);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.gui));
        b->loadGuiData(doc.document_element());
        EXPECT_EQ(c.inset, b->getBottomInset());
        // The board's frame overlaps the window.
        const eng::Rect frame = b->getBoardFrame();
        EXPECT_LT(frame.getMinX(), 720);
        EXPECT_GT(frame.getMaxX(), 0);
        EXPECT_LT(frame.getMinY(), 1280);
        EXPECT_GT(frame.getMaxY(), 0);
        QVRenderer::drawFrame();
    }
}

// Memory running out while "gui.xml" is built: the file on disk stays the
// last whole one.
TEST_F(BoardViewStateTest, AFileBuiltWhileMemoryRanOutNeverReplacesTheLastOne) {
    QVMosGuiBoard* b = openBoard(puzzle());
    ASSERT_TRUE(b);
    b->mosBoard()->setCellCurrent(0, 1, true, nullptr);
    ASSERT_TRUE(b->saveGuiDataToXML());
    int inset = 0;
    size_t failing = testenv::expectFileWholeOrUntouchedWhenXmlMemoryRunsOut(b->getGuiXmlPath(), [&] {
        b->setBottomInset(++inset);
        const bool saved = b->saveGuiDataToXML();
        const std::string text = testenv::readFile(b->getGuiXmlPath());
        EXPECT_EQ(saved, text.find("<bottomInset value=\"" + std::to_string(inset) + "\"") != std::string::npos);
    });
    EXPECT_GT(failing, 0u);
}

// The margins come from the window the board opened in; a surface shrunk
// below them afterwards must still fit the board upright.
TEST_F(BoardViewStateTest, AWindowShrunkBelowTheMarginsKeepsTheBoardUpright) {
    for (float side : {10.0f, 8.0f, 1.0f}) {
        SCOPED_TRACE(side);
        QVMosGuiBoard* b = openBoard(puzzle());
        ASSERT_TRUE(b);
        QVRenderer::surfaceChanged(static_cast<int32_t>(side), static_cast<int32_t>(side));
        QVRenderer::drawFrame();
        const eng::Size board = b->getBoardSize();
        EXPECT_GT(b->getInitialZoom(), 0);
        EXPECT_LE(b->getInitialZoom(), std::min(side / board.width, side / board.height) + 1e-6f);
        EXPECT_GT(b->getScale(), 0);
        QVRenderer::shutdown();
    }
}

TEST_F(BoardViewStateTest, FreezingToTheCurrentStateNeitherPansNorMovesAnything) {
    QVMosGuiBoard* b = openBoard(puzzle());
    ASSERT_TRUE(b);
    b->setPosition(eng::Point(-5000, 7000));  // far outside what a pan allows
    b->setPanesFreeze(false);
    EXPECT_EQ(eng::Point(-5000, 7000), b->getPosition());
    b->setPanesFreeze(true);
    EXPECT_NE(eng::Point(-5000, 7000), b->getPosition());  // a real change pans (and clamps)
    EXPECT_TRUE(b->getPanesFreeze());
}

TEST_F(BoardViewStateTest, SwitchingCheckOffBackOnRechecksTheWholeBoardInOneUndoStep) {
    QVMosGuiBoard* b = openBoard(puzzle());
    ASSERT_TRUE(b);
    QVMosModelBoard* m = b->mosBoard();
    EXPECT_FALSE(m->hasUndo());  // opening adds no step
    // Row 0 painted as its solution, with the board's automatic check-off off.
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setBoolForKey("Settings-CheckOffHints", false);
    b->updatePreferences();
    m->setCellCurrent(m->getCellIndex(0, 0), 1, false, nullptr);
    const int32_t clue = m->hintIndex(0, -1);
    ASSERT_GE(clue, 0);
    EXPECT_FALSE(m->hintPositive(clue));

    settings->setBoolForKey("Settings-CheckOffHints", true);
    b->updatePreferences();
    EXPECT_TRUE(m->hintPositive(clue));
    ASSERT_TRUE(m->hasUndo());
    m->undo(false);
    EXPECT_FALSE(m->hintPositive(clue));
    EXPECT_FALSE(m->hasUndo());  // it was one step

    // Both off: existing marks stay as they are.
    m->setHintPositive(true, clue, false);
    settings->setBoolForKey("Settings-CheckOffHints", false);
    settings->setBoolForKey("Settings-MarkBlankCells", false);
    b->updatePreferences();
    EXPECT_TRUE(m->hintPositive(clue));
    EXPECT_FALSE(m->hasUndo());
}

}  // namespace
