// What lies under a board point and where cells and clues lie.
//
// SEED: the lookups that see through moved or compressed panes and the clue
// lookups come with the input work; until then cells are looked up on the
// unmoved grid by the generic layer and clues are never hit. The visible
// bounds below are complete.
#include <algorithm>

#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/QVMosGuiBoard.h"
#include "mosaro/QVMosModelBoard.h"

QVGenModelPosition* QVMosGuiBoard::getCellPositionAt(const eng::Point& point) {
    return QVGenGuiBoard::getCellPositionAt(point);
}
QVGenModelPosition* QVMosGuiBoard::getCursorPositionAt(const eng::Point& point) {
    return QVGenGuiBoard::getCursorPositionAt(point);
}
// The node is ignored, so both overloads give the same answer for a point.
QVGenModelPosition* QVMosGuiBoard::getCursorPositionAt(const eng::Point& point, eng::Node*) {
    return QVGenGuiBoard::getCursorPositionAt(point);
}
int32_t QVMosGuiBoard::getCellIndexAt(const eng::Point& point) { return QVGenGuiBoard::getCellIndexAt(point); }
eng::Point QVMosGuiBoard::getCellAnchorAt(const eng::Point& point) { return QVGenGuiBoard::getCellAnchorAt(point); }
eng::Point QVMosGuiBoard::getCellCenterAt(const eng::Point& point) { return QVGenGuiBoard::getCellCenterAt(point); }
eng::Point QVMosGuiBoard::getCellAnchorByPosition(const QVGenModelPosition* position) {
    return QVGenGuiBoard::getCellAnchorByPosition(position);
}
eng::Point QVMosGuiBoard::getCellCenterByPosition(const QVGenModelPosition* position) {
    return QVGenGuiBoard::getCellCenterByPosition(position);
}
eng::Point QVMosGuiBoard::getCellCenterByIndex(int32_t index) { return QVGenGuiBoard::getCellCenterByIndex(index); }

int32_t QVMosGuiBoard::getHintIndexAt(const eng::Point&) { return -1; }
QVGenModelPosition* QVMosGuiBoard::getHintPositionAt(const eng::Point&) { return nullptr; }
eng::Point QVMosGuiBoard::getHintAnchorAt(const eng::Point& point) { return point; }
eng::Point QVMosGuiBoard::getHintCenterAt(const eng::Point& point) { return point; }
eng::Point QVMosGuiBoard::getHintAnchorByPosition(const QVGenModelPosition* position) {
    return getCellAnchorByPosition(position);
}
eng::Point QVMosGuiBoard::getHintCenterByPosition(const QVGenModelPosition* position) {
    return getCellCenterByPosition(position);
}
eng::Point QVMosGuiBoard::getHintAnchorByIndex(int32_t) { return eng::Point(); }
eng::Point QVMosGuiBoard::getHintCenterByIndex(int32_t) { return eng::Point(); }

// Rests on the generic lookup answering the model's null index for a point outside the cells. The
// model must be set before this is called.
bool QVMosGuiBoard::isPointOnMainBoard(const eng::Point& point) {
    return getCellIndexAt(point) != model_->nullIndex();
}
bool QVMosGuiBoard::isPointOnMainBoardOnly(const eng::Point& point) { return isPointOnMainBoard(point); }
bool QVMosGuiBoard::isPointOnLeftPane(const eng::Point&) { return false; }
bool QVMosGuiBoard::isPointOnTopPane(const eng::Point&) { return false; }

namespace {

// The window, in board coordinates, less the bottom inset for palettes of
// three or more colours.
eng::Rect windowInBoard(QVMosGuiBoard* board, float bottom) {
    eng::Size win = board->getWinSize();
    // The inset is applied in window coordinates before the conversion, so it covers the same
    // height on screen at any zoom. For an 800 by 600 window and an inset of 50, the corners
    // converted are (0, 50) and (800, 600).
    eng::Point a = board->convertToNodeSpace(eng::Point(0, bottom));
    eng::Point b = board->convertToNodeSpace(eng::Point(win.width, win.height));
    return rectStandardize(eng::Rect(a.x, a.y, b.x - a.x, b.y - a.y));
}

}  // namespace

namespace {

// With frozen panes the visible part ends at the panes' inner edges and at
// the shown strips: `leftEdge` and `topEdge` are board points seen through
// the left and the top pane.
eng::Rect narrowAtFrozenPanes(QVMosGuiBoard* board, const eng::Rect& r, const eng::Point& leftEdge,
                              const eng::Point& topEdge) {
    eng::Node* left = board->getLeftPane();
    eng::Node* top = board->getTopPane();
    // Without frozen panes, or with either pane missing, the rectangle passes through unchanged.
    if (!board->getPanesFreeze() || !left || !top) return r;
    float x0 = r.getMinX(), x1 = r.getMaxX(), y0 = r.getMinY(), y1 = r.getMaxY();
    // Each edge goes from its pane's own space to the world and back into the board, which gives
    // its present place even when the pane has moved against the board. Taking the maximum can
    // only narrow: if x0 is 0 and the edge lands at 96, the visible part starts at 96.
    x0 = std::max(x0, board->convertToNodeSpace(left->convertToWorldSpace(leftEdge)).x);
    // Board y grows upwards, so the top pane lowers the upper limit.
    y1 = std::min(y1, board->convertToNodeSpace(top->convertToWorldSpace(topEdge)).y);
    eng::Node* covers = board->getFrozenCoverNode();
    eng::Node* right = covers ? covers->getChildByTag(kMosTagRightStrip) : nullptr;
    eng::Node* bottom = covers ? covers->getChildByTag(kMosTagBottomStrip) : nullptr;
    // Strip positions are compared without conversion, so the cover node's space must coincide
    // with the board's. The right strip limits x at its position, the bottom strip limits y at its
    // upper edge: at y -200 with height 32 it raises y0 to at least -168.
    if (right && right->isVisible()) x1 = std::min(x1, right->getPositionX());
    if (bottom && bottom->isVisible()) y0 = std::max(y0, bottom->getPositionY() + bottom->getContentSize().height);
    // Crossed edges must collapse to zero size here. With x0 at 300 and x1 at 250 the width would
    // be -50, and the callers' rectStandardize would turn that into a visible area of 50.
    return eng::Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

}  // namespace

eng::Rect QVMosGuiBoard::getGridVisibleBounds() {
    const float c = static_cast<float>(getCellSize());
    const eng::Point o = getCellsOrigin();
    // Rows run downwards from the origin, hence the negative height. Ten columns and five rows of
    // 32 units span 320 to the right and 160 below the origin before the rectangle is
    // standardized.
    eng::Rect grid = rectStandardize(eng::Rect(o.x, o.y, model_->getColsCount() * c, -model_->getRowsCount() * c));
    // A negative inset counts as 0, so it cannot stretch the window downwards.
    float bottom = getPaletteSize() >= 3 ? static_cast<float>(std::max(0, getBottomInset())) : 0;
    eng::Rect r = rectIntersection(grid, windowInBoard(this, bottom));
    // The origin is the grid's top left corner, so it serves as both edges: its x is used through
    // the left pane and its y through the top pane.
    return rectStandardize(narrowAtFrozenPanes(this, r, o, o));
}

eng::Rect QVMosGuiBoard::getBoardVisibleBounds() {
    const float c = static_cast<float>(getCellSize());
    const eng::Point o = getCellsOrigin();
    QVMosModelBoard* m = mosBoard();
    // The clue bands are as wide and as high as the longest row and column clues, one cell per
    // number; without a game model only the gap remains.
    float leftW = m ? m->getMaxRowsHints() * c : 0, topH = m ? m->getMaxColsHints() * c : 0;
    // The origin moves out by band and gap, and the size grows by the same amount, so the right
    // and bottom edges stay on the grid's. With three row clues, 32-unit cells and a gap of 4, the
    // left edge moves by 100 and the width gains 100.
    eng::Rect board = rectStandardize(eng::Rect(o.x - (leftW + paneGap_), o.y + (topH + paneGap_),
                                                model_->getColsCount() * c + leftW + paneGap_,
                                                -model_->getRowsCount() * c - (topH + paneGap_)));
    float bottom = getPaletteSize() >= 3 ? static_cast<float>(std::max(0, getBottomInset())) : 0;
    eng::Rect r = rectIntersection(board, windowInBoard(this, bottom));
    // These are the outer edges of the clue bands, so the frozen clues stay inside the result,
    // unlike in getGridVisibleBounds. Only x of the first point and y of the second are used; the
    // zeros are fillers.
    return rectStandardize(narrowAtFrozenPanes(this, r, eng::Point(o.x - (leftW + paneGap_), 0),
                                               eng::Point(0, o.y + topH + paneGap_)));
}
