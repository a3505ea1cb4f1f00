// The game board's composition: the node tree the input side finds nodes in
// by tag, the grid-line lists, the board size and zoom limits, the clue and
// numbering sprites, and the panes' placement while frozen. Expected values
// are worked out from the board's geometry here: 32-unit cells, a 10-unit gap
// between the grid and the clues, the cells origin at (Hr*32 + 27, R*32 + 40).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/LayerColor.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteBatchNode.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "tests/mosaro/BoardFixture.h"

namespace {

using mostest::BoardFixture;
using mostest::PuzzleSpec;
using mostest::solutionWith;
using LineList = QVMosGuiBoard::LineList;

constexpr float kCell = 32;

// A rows x cols puzzle with colour 1 on a diagonal, so that every row and
// column carries one clue.
PuzzleSpec diagonal(int rows, int cols, int colours = 2) {
    std::vector<std::pair<int, int>> ones;
    for (int r = 0; r < rows; ++r) ones.push_back({r, r % cols});
    return {rows, cols, solutionWith(rows, cols, ones), colours};
}

QVMosModelBoard* model(QVMosGuiBoard* b) { return b ? b->mosBoard() : nullptr; }

struct BoardLayoutTest : BoardFixture {};

TEST_F(BoardLayoutTest, NodeTreeHasEveryTagZOrderAndParent) {
    // 3 x 4, two colours: rows "1 1 0 2", "0 2 2 0", "1 0 1 0".
    PuzzleSpec p{3, 4, {1, 1, 0, 2, 0, 2, 2, 0, 1, 0, 1, 0}, 3};
    QVMosGuiBoard* b = openBoard(p);
    ASSERT_TRUE(b);
    eng::Node* grid = b->getGridPane();
    eng::Node* left = b->getLeftPane();
    eng::Node* top = b->getTopPane();
    eng::Node* rulers = b->getRulersNode();
    eng::Node* covers = b->getFrozenCoverNode();
    ASSERT_TRUE(grid && left && top && rulers && covers);

    struct Row {
        const char* what;
        eng::Node* parent;
        int tag, z;
    } rows[] = {
        {"grid pane", b, 100, 111},
        // the clue panes sit in their natural place, under the grid pane
        {"top pane", b, 200, 110},
        {"left pane", b, 300, 110},
        {"numbering", b, 400, 155},
        {"covers", b, 500, 444},
        {"rulers", b, 600, 116},
        {"drag counter", b, 30, 555},
        {"grid crop holder", grid, 27, 100},
        {"left crop holder", left, 27, 100},
        {"top crop holder", top, 27, 100},
        {"left background", left, 17, -11},
        {"top background", top, 17, -11},
        {"left clue area", left, 7, -10},
        {"top clue area", top, 7, -10},
        {"cell batch", grid, 2, -8},
        {"blank dots", grid, 6, -7},
        {"left clue backgrounds", left, 3, -6},
        {"top clue backgrounds", top, 3, -6},
        {"left clue labels", left, 5, -5},
        {"top clue labels", top, 5, -5},
        {"left mask", left, 14, -4},
        {"top mask", top, 14, -3},
        {"errors", grid, 13, -1},
        {"completed rows", left, 11, 7},
        {"completed columns", top, 12, 8},
        {"left pane ruler", left, 9, 6},
        {"top pane ruler", top, 10, 6},
        {"row ruler", rulers, 9, 116},
        {"column ruler", rulers, 10, 2},
        {"row ruler crop", rulers, 28, -100},
        {"column ruler crop", rulers, 29, -100},
        {"corner cover", covers, 20, 10},
        {"right strip", covers, 21, 5},
        {"bottom strip", covers, 22, 5},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        eng::Node* n = r.parent->getChildByTag(r.tag);
        ASSERT_TRUE(n);
        EXPECT_EQ(r.z, n->getZOrder());
    }

    // Kinds that later code relies on.
    EXPECT_TRUE(dynamic_cast<QVMosCropNode*>(b->getChildByTag(400)));
    EXPECT_TRUE(dynamic_cast<eng::LayerColor*>(left->getChildByTag(17)));
    EXPECT_TRUE(dynamic_cast<QVMosMaskHintsNode*>(top->getChildByTag(14)));
    for (int tag : {20, 21, 22}) EXPECT_TRUE(dynamic_cast<eng::LayerColor*>(covers->getChildByTag(tag)));
    EXPECT_EQ(b->getRowRuler(), rulers->getChildByTag(9));
    EXPECT_EQ(b->getColRuler(), rulers->getChildByTag(10));
    EXPECT_EQ(rulers->getChildByTag(28), b->getRowRuler()->getCropNode());
    EXPECT_EQ(rulers->getChildByTag(29), b->getColRuler()->getCropNode());
    // Panes clip to their holders; the numbering clips to the grid's.
    EXPECT_EQ(grid->getChildByTag(27), b->getGridPane()->getCropNode());
    EXPECT_EQ(grid->getChildByTag(27), b->getCoordinatesNode()->getCropNode());
    EXPECT_TRUE(b->getCoordinatesNode()->getCropEnabled());
    for (QVMosGuiBoardDrawNode* pane : {b->getGridPane(), b->getLeftPane(), b->getTopPane()}) {
        EXPECT_EQ(pane->getChildByTag(27), pane->getCropNode());
        EXPECT_TRUE(pane->getCropEnabled());
        EXPECT_EQ(b, dynamic_cast<QVMosGuiBoard*>(pane->getWeakDelegate()));
    }
    for (auto [cursor, pane] : {std::pair<eng::Node*, eng::Node*>{b->getGridCursor(), grid},
                                {b->getLeftCursor(), left},
                                {b->getTopCursor(), top}}) {
        ASSERT_TRUE(cursor);
        EXPECT_EQ(pane, cursor->getParent());
        EXPECT_EQ(400, cursor->getZOrder());
        EXPECT_EQ(eng::Node::kTagNone, cursor->getTag());
    }
    EXPECT_FALSE(b->getDragCounterNode()->isVisible());

    // One quad per cell; one clue background per clue in the pane of its line.
    auto* cells = dynamic_cast<eng::SpriteBatchNode*>(grid->getChildByTag(2));
    auto* leftBacks = dynamic_cast<eng::SpriteBatchNode*>(left->getChildByTag(3));
    auto* topBacks = dynamic_cast<eng::SpriteBatchNode*>(top->getChildByTag(3));
    ASSERT_TRUE(cells && leftBacks && topBacks);
    EXPECT_EQ(12u, cells->getQuadCount());
    // Row clues: 2 + 1 + 2; column clues (runs of different colours count
    // apart): 2 + 2 + 2 + 1.
    EXPECT_EQ(5u, leftBacks->getQuadCount());
    EXPECT_EQ(7u, topBacks->getQuadCount());
    EXPECT_EQ(5u, dynamic_cast<eng::SpriteBatchNode*>(left->getChildByTag(5))->getQuadCount());
}

TEST_F(BoardLayoutTest, GridLineListsHoldEveryInnerLineByWeightAndFourClosedFrames) {
    struct Case {
        int rows, cols;
    } cases[] = {{5, 5}, {10, 10}, {23, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        QVMosGuiBoard* b = openBoard(diagonal(c.rows, c.cols));
        ASSERT_TRUE(b);
        // Every fifth inner line is thick: 4 / 5 = 0 of them on a 5 x 5 board.
        const size_t thickRows = 2 * ((c.rows - 1) / 5), thickCols = 2 * ((c.cols - 1) / 5);
        const size_t thinRows = 2 * (c.rows - 1) - thickRows, thinCols = 2 * (c.cols - 1) - thickCols;
        EXPECT_EQ(thinRows + thinCols, b->getLinePoints(LineList::GridThin).size());
        EXPECT_EQ(thickRows + thickCols, b->getLinePoints(LineList::GridThick).size());
        EXPECT_EQ(thinRows, b->getLinePoints(LineList::LeftThin).size());
        EXPECT_EQ(thickRows, b->getLinePoints(LineList::LeftThick).size());
        EXPECT_EQ(thinCols, b->getLinePoints(LineList::TopThin).size());
        EXPECT_EQ(thickCols, b->getLinePoints(LineList::TopThick).size());

        // Four rectangles of four segments each, every one closed.
        const std::vector<eng::Point>& frames = b->getLinePoints(LineList::Frames);
        ASSERT_EQ(32u, frames.size());
        for (size_t r = 0; r < 4; ++r) {
            for (size_t s = 0; s < 3; ++s) EXPECT_EQ(frames[8 * r + 2 * s + 1], frames[8 * r + 2 * s + 2]);
            EXPECT_EQ(frames[8 * r + 7], frames[8 * r]);
        }
        const eng::Point o = b->getCellsOrigin();
        const float hr = float(model(b)->getMaxRowsHints());
        EXPECT_EQ(eng::Point(hr * kCell + 27, c.rows * kCell + 40), o);
        EXPECT_EQ(o, frames[0]);
        EXPECT_EQ(o + eng::Point(c.cols * kCell, -c.rows * kCell), frames[4]);
        EXPECT_EQ(eng::Point(0, o.y), frames[24]);  // the grid alone, at x = 0 once solved
        QVRenderer::shutdown();
    }
}

TEST_F(BoardLayoutTest, TheThickLinesOfATenByTenBoardFollowTheFifthRowAndColumn) {
    QVMosGuiBoard* b = openBoard(diagonal(10, 10));
    ASSERT_TRUE(b);
    const eng::Point o = b->getCellsOrigin();
    const float gap = 10, grid = 10 * kCell, topH = model(b)->getMaxColsHints() * kCell;
    const std::vector<eng::Point> expected{
        {o.x + 5 * kCell, o.y}, {o.x + 5 * kCell, o.y - grid},  // column line after the fifth column
        {o.x, o.y - 5 * kCell}, {o.x + grid, o.y - 5 * kCell},  // row line under the fifth row
    };
    EXPECT_EQ(expected, b->getLinePoints(LineList::GridThick));
    EXPECT_EQ((std::vector<eng::Point>{{o.x + 5 * kCell, o.y + gap}, {o.x + 5 * kCell, o.y + gap + topH}}),
              b->getLinePoints(LineList::TopThick));
}

TEST_F(BoardLayoutTest, BoardSizeAddsClueAreasAndSixtySevenUnitsUntilSolved) {
    // All background: no clue anywhere, so the clue areas are empty, but the
    // gap and the margins still count (a painted cell keeps it unsolved).
    PuzzleSpec empty{4, 6, std::vector<int>(24, 0), 2};
    QVMosGuiBoard* b = openBoard(empty);
    ASSERT_TRUE(b);
    model(b)->setCellCurrent(0, 1, true, nullptr);
    ASSERT_FALSE(model(b)->getIsSolved());
    EXPECT_EQ(0, model(b)->getMaxRowsHints());
    EXPECT_EQ(0, model(b)->getMaxColsHints());
    EXPECT_EQ(eng::Size(6 * kCell + 67, 4 * kCell + 67), b->getBoardSize());
    QVRenderer::shutdown();

    b = openBoard(diagonal(7, 5));
    ASSERT_TRUE(b);
    const float hr = float(model(b)->getMaxRowsHints()), hc = float(model(b)->getMaxColsHints());
    EXPECT_EQ(eng::Size(5 * kCell + hr * kCell + 67, 7 * kCell + hc * kCell + 67), b->getBoardSize());
    model(b)->solve();
    EXPECT_EQ(eng::Size(5 * kCell, 7 * kCell), b->getBoardSize());
}

TEST_F(BoardLayoutTest, SolvedDisplayKeepsOnlyThePictureAtXZero) {
    QVMosGuiBoard* b = openBoard(diagonal(6, 6));
    ASSERT_TRUE(b);
    const eng::Point o = b->getCellsOrigin();
    eng::Node* cells = b->getGridPane()->getChildByTag(2);
    EXPECT_EQ(o, cells->getPosition());
    b->mosBoard()->solve();
    b->updateLayersDisplay();
    EXPECT_TRUE(cells->isVisible());
    EXPECT_EQ(eng::Point(0, o.y), cells->getPosition());
    for (auto [pane, done] : {std::pair<eng::Node*, int>{b->getLeftPane(), 11}, {b->getTopPane(), 12}})
        for (int tag : {3, 5, 7, done, 14, 17}) {
            eng::Node* n = pane->getChildByTag(tag);
            ASSERT_TRUE(n);
            EXPECT_FALSE(n->isVisible()) << "tag " << tag;
        }
    EXPECT_FALSE(b->getGridPane()->getChildByTag(6)->isVisible());
    EXPECT_FALSE(b->getGridPane()->getChildByTag(13)->isVisible());
    EXPECT_FALSE(b->getCoordinatesNode()->isVisible());
    for (QVMosGuiBoardDrawNode* pane : {b->getGridPane(), b->getLeftPane(), b->getTopPane()})
        EXPECT_FALSE(pane->getCropEnabled());
}

TEST_F(BoardLayoutTest, ZoomLimitsOnPhoneAndTablet) {
    // 10 x 10; one row with five clues, so the left pane is wide
    // (Ox = 5 * 32 + 27 = 187).
    std::vector<std::pair<int, int>> ones{{0, 0}, {0, 2}, {0, 4}, {0, 6}, {0, 8}};
    for (int r = 1; r < 10; ++r) ones.push_back({r, r});
    struct Case {
        const char* what;
        bool tablet;
        int colours;
        int inset;  // set by the host after the open; 0 leaves it unset
    } cases[] = {
        {"phone, two colours: no reserve", false, 2, 0},
        {"phone, three colours: 144 reserved while no inset is set", false, 3, 0},
        {"phone, three colours: the host's inset reserved", false, 3, 300},
        {"tablet, three colours: no reserve", true, 3, 0},
    };
    const float winW = 720, winH = 1280;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tablet = c.tablet;
        QVAppUtils::resetCachedFacts();
        QVGenGuiUtils::resetZoomFactor();
        QVMosGuiBoard* b = openBoard({10, 10, solutionWith(10, 10, ones), c.colours});
        ASSERT_TRUE(b);
        const eng::Size board = b->getBoardSize();
        // Zoom factor: width / 320 on a phone, / 768 for a portrait tablet;
        // the margin is 2 (phone) or 3 (tablet) times it, rounded.
        const float factor = c.tablet ? winW / 768 : winW / 320;
        const float margin = std::round(factor * (c.tablet ? 3 : 2));
        EXPECT_FLOAT_EQ(margin, b->getBoardMargin());
        auto initialFor = [&](float reserve) {
            return std::min((winW - 2 * margin) / board.width, (winH - reserve - 2 * margin) / board.height);
        };
        const bool reserves = c.colours >= 3 && !c.tablet;
        // The maximum follows the initial zoom at creation (no inset yet).
        const float atCreation = initialFor(reserves ? 144 : 0);
        const float limit = c.tablet ? std::min(2 * atCreation, 1.1f) : std::min(3 * atCreation, 1.35f);
        const float ox = b->getCellsOrigin().x;
        EXPECT_FLOAT_EQ(187, ox);
        if (c.inset) b->setBottomInset(c.inset);
        EXPECT_FLOAT_EQ(initialFor(reserves ? (c.inset ? float(c.inset) : 144) : 0), b->getInitialZoom());
        EXPECT_FLOAT_EQ(std::min(limit * factor, 0.75f * winW / ox), b->getMaxZoom());
        QVRenderer::shutdown();
    }
}

TEST_F(BoardLayoutTest, NumberingLabelsEveryFifthLineAtTheGridsRightAndBottomEdges) {
    struct Case {
        int rows, cols;
        int rowLabels, colLabels;
    } cases[] = {{20, 20, 3, 3}, {12, 7, 2, 1}, {5, 5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        QVMosGuiBoard* b = openBoard(diagonal(c.rows, c.cols));
        ASSERT_TRUE(b);
        const auto& labels = b->getNumberingSprites();
        ASSERT_EQ(size_t(c.rowLabels + c.colLabels), labels.size());
        const float s = b->getNumberingScale();
        const float w = s * kCell * 0.5f;
        const float shown = std::min(1.5f, std::max(1.2f, 1 / b->getScale()));
        for (int k = 1; k <= c.rowLabels; ++k) {
            eng::Sprite* l = labels[size_t(k - 1)];
            // value 5k, its bottom-right corner 2 inside the right edge, 3
            // above the line under row 5k
            EXPECT_EQ(eng::Point(-2, (c.rows - 5 * k) * kCell + 3), l->getPosition());
            EXPECT_FLOAT_EQ((k - 1) * std::ceil(w), l->getTextureRect().origin.x);
            EXPECT_FLOAT_EQ(shown / s, l->getScaleX());
            EXPECT_EQ(eng::Point(1, 0), l->getAnchorPoint());
        }
        for (int k = 1; k <= c.colLabels; ++k) {
            eng::Sprite* l = labels[size_t(c.rowLabels + k - 1)];
            EXPECT_EQ(eng::Point(-(c.cols - 5 * k) * kCell - 2, 3), l->getPosition());
            EXPECT_FLOAT_EQ((k - 1) * std::ceil(w), l->getTextureRect().origin.x);
        }
        // The numbering sits at the grid's bottom-right corner.
        const eng::Point o = b->getCellsOrigin();
        EXPECT_EQ(eng::Point(o.x + c.cols * kCell, o.y - c.rows * kCell), b->getCoordinatesNode()->getPosition());
        QVRenderer::shutdown();
    }
}

TEST_F(BoardLayoutTest, ClueCellsTakeTheirColourAndTurnWhiteWhenCheckedOff) {
    // Palette entries are 0x010101 * id: colour 1 is near black, so its
    // unchecked numbers are white; a checked-off clue shows its colour on white.
    QVMosGuiBoard* b = openBoard(diagonal(4, 4));
    ASSERT_TRUE(b);
    QVMosModelBoard* m = model(b);
    const int32_t i = 0;
    m->setHintPositive(false, i, false);
    b->updateHintCell(i);
    EXPECT_EQ(eng::Color3B(1, 1, 1), b->getHintBackSprite(i)->getColor());
    EXPECT_EQ(eng::Color3B(255, 255, 255), b->getHintLabelSprite(i)->getColor());
    m->setHintPositive(true, i, false);  // the notification recolours it
    EXPECT_EQ(eng::Color3B(255, 255, 255), b->getHintBackSprite(i)->getColor());
    EXPECT_EQ(eng::Color3B(1, 1, 1), b->getHintLabelSprite(i)->getColor());
    // The number of the clue is its glyph in the strip: box ceil(s * 32 * 1.1) wide.
    const float s = b->getHintScale();
    EXPECT_FLOAT_EQ(std::ceil(s * kCell * 1.1f) * m->hintValue(i), b->getHintLabelSprite(i)->getTextureRect().origin.x);
    EXPECT_FLOAT_EQ(1 / s, b->getHintLabelSprite(i)->getScaleX());
}

TEST_F(BoardLayoutTest, ACellChangeThroughTheModelRetintsItsSpriteAndDot) {
    QVMosGuiBoard* b = openBoard(diagonal(4, 4, 3));
    ASSERT_TRUE(b);
    QVMosModelBoard* m = model(b);
    EXPECT_EQ(eng::Color3B(255, 255, 255), b->getCellSprite(5)->getColor());
    EXPECT_FALSE(b->getBlankSprite(5)->isVisible());
    m->setCellCurrent(5, 2, true, nullptr);
    EXPECT_EQ(eng::Color3B(2, 2, 2), b->getCellSprite(5)->getColor());
    m->setCellCurrent(5, 0, true, nullptr);
    EXPECT_EQ(eng::Color3B(0, 0, 0), b->getCellSprite(5)->getColor());
    EXPECT_TRUE(b->getBlankSprite(5)->isVisible());
    m->undo(false);
    EXPECT_EQ(eng::Color3B(2, 2, 2), b->getCellSprite(5)->getColor());
    EXPECT_FALSE(b->getBlankSprite(5)->isVisible());
}

// One cell's worth goes up after a cell change: its quad on a small board,
// its texel in the cell colours where the cells draw as a lattice.
TEST_F(BoardLayoutTest, AFrameAfterOneCellChangeUploadsOneCellMoreThanAnUnchangedFrame) {
    const struct {
        int side;
        size_t bytes;
    } cases[] = {{10, sizeof(eng::Quad)}, {40, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.side);
        QVMosGuiBoard* b = openBoard(diagonal(c.side, c.side, 3));
        ASSERT_TRUE(b);
        QVRenderer::drawFrame();
        QVRenderer::drawFrame();
        eng::Renderer* r = eng::Renderer::current();
        ASSERT_TRUE(r);
        const eng::RenderStats unchanged = r->lastFrameStats();
        model(b)->setCellCurrent(42, 2, true, nullptr);
        QVRenderer::drawFrame();
        const eng::RenderStats changed = r->lastFrameStats();
        EXPECT_EQ(unchanged.bytesUploaded + c.bytes, changed.bytesUploaded);
        EXPECT_EQ(unchanged.drawCalls, changed.drawCalls);
        EXPECT_LE(changed.drawCalls, std::ceil(double(changed.quads) / eng::Renderer::kMaxQuadsPerCall) + 20);
    }
}

TEST_F(BoardLayoutTest, ABoardOutOfItsSceneIgnoresTheNextPuzzleAndGoesWhenItsDelayedCallDoes) {
    QVMosGuiBoard* b = openBoard(diagonal(4, 4));
    ASSERT_TRUE(b);
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    // A selection schedules a delayed call that holds the board; then the
    // board leaves its scene (as when the host opens another puzzle).
    b->mosBoard()->setSelectedCell(1, 1);
    const size_t withBoard = nc->observerCount();
    b->removeFromParent();
    eng::AutoreleasePool::drain();
    // The next puzzle's model announces its selection: the old board is not
    // its observer's business, and nothing of it may run on the new model.
    testenv::writeFile(QVAppUtils::getDataDir("TV9999") + "/caf.xml",
                       apptest::gamePuzzleXml("9999", 3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 2));
    ASSERT_TRUE(QVPuzzleSession::loadPuzzleWithId("TV9999"));
    QVRenderer::drawFrame();  // runs the delayed call, which lets the old board go
    eng::AutoreleasePool::drain();
    EXPECT_LT(nc->observerCount(), withBoard);
}

// A view-state file with frozen panes (a fresh board keeps only the game's
// elements of it: its zoom and position are reset).
std::string frozenView(float leftScale) {
    return "<?xml version=\"1.0\"?>\n<gui>\n<panesFreeze value=\"true\"/>\n<rulersState value=\"0\"/>\n"
           "<leftPaneUserScale value=\"" + std::to_string(leftScale) + "\"/>\n</gui>\n";
}

// Zooms the board in and moves it as a player's pinch and pan would.
void zoomAndPan(QVMosGuiBoard* b, float scale, float x, float y) {
    b->zoom(scale, eng::Point(0, 0));
    b->pan(eng::Point(x, y), nullptr);
}

TEST_F(BoardLayoutTest, FrozenLeftPaneKeepsToTheMarginAndGoesAboveTheGridOnlyOnceMoved) {
    const float scale = 2;
    struct Case {
        const char* what;
        float x;  // the board's window x
        int z;
    } cases[] = {
        {"scrolled far left: the pane's left edge stays at the margin", -900, 222},
        {"moved 3 window units from its place: above the grid", 2, 222},
        {"moved 1 window unit: still under the grid", 4, 110},
        {"back at the margin: the pane returns to x = 0", 5, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVMosGuiBoard* b = openBoard(diagonal(30, 30));
        ASSERT_TRUE(b);
        zoomAndPan(b, scale, c.x, -1000);
        b->setPanesFreeze(true);
        ASSERT_FLOAT_EQ(scale, b->getScale());
        ASSERT_FLOAT_EQ(c.x, b->getPositionX());
        const float m = b->getBoardMargin();
        eng::Node* left = b->getLeftPane();
        EXPECT_FLOAT_EQ(std::max(0.0f, (m - c.x) / scale), left->getPositionX());
        EXPECT_FLOAT_EQ(std::max(m, c.x), b->convertToWorldSpace(left->getPosition()).x);
        EXPECT_EQ(c.z, left->getZOrder());
        // Unfrozen, the pane goes back to its place.
        b->setPanesFreeze(false);
        EXPECT_FLOAT_EQ(0, left->getPositionX());
        EXPECT_EQ(110, left->getZOrder());
        QVRenderer::shutdown();
    }
}

TEST_F(BoardLayoutTest, AFrozenPaneCompressedToTheFloorShowsNumbersAtThreeEighths) {
    QVMosGuiBoard* b = openBoard(diagonal(30, 30), 720, 1280, frozenView(0.1f));
    ASSERT_TRUE(b);
    ASSERT_TRUE(b->getPanesFreeze());
    EXPECT_FLOAT_EQ(0.3f, b->getLeftPaneUserScale());  // a stored scale below the floor is raised to it
    zoomAndPan(b, 2, -2000, -1000);
    b->rotateBoardToOrientation();  // a layout pass fits the pane's compression again
    EXPECT_FLOAT_EQ(0.3f, b->getLeftPane()->getScaleX());
    QVMosModelBoard* m = model(b);
    const float hs = b->getHintScale();
    int rowClues = 0;
    for (int32_t i = 0; i < m->getHintsCount(); ++i) {
        eng::Sprite* label = b->getHintLabelSprite(i);
        if (!label || m->hintPosition(i)->getCol() >= 0) continue;
        ++rowClues;
        // On screen: label scale x pane scale = 1.25 / hs x 0.3 = 0.375 / hs.
        EXPECT_FLOAT_EQ(1.25f / hs, label->getScaleX());
        EXPECT_FLOAT_EQ(1 / hs, label->getScaleY());
    }
    EXPECT_EQ(30, rowClues);
}

TEST_F(BoardLayoutTest, GridScrolledOutOfViewLeavesTheGridAndRulerHoldersEmpty) {
    QVMosGuiBoard* b = openBoard(diagonal(30, 30), 720, 1280, frozenView(1));
    ASSERT_TRUE(b);
    b->setPosition(eng::Point(5000, 5000));  // nothing of the grid in the window
    b->repositionPanes();
    for (eng::Node* holder : {b->getGridPane()->getChildByTag(27), b->getRulersNode()->getChildByTag(28),
                              b->getRulersNode()->getChildByTag(29)})
        EXPECT_EQ(eng::Size(0, 0), holder->getContentSize());
    EXPECT_FLOAT_EQ(0, b->getTopPane()->getChildByTag(27)->getContentSize().width);
}

}  // namespace
