// What lies under a board point and where cells and clues lie.
//
// Board points are the layer's own coordinates. The panes are children of
// the layer; while panes are frozen they move and may be compressed, so a
// point is looked up in a pane's own coordinates ("seen through" the pane).
// Rows count down from the grid's top edge, columns right from its left
// edge; clues have negative indexes (-1 nearest the grid), and the 10-unit
// gap between the grid and a clue area belongs to clue -1.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

// floor(v) as an index; values beyond any board (or not a number) become
// a far-away index, so a stray point never overflows an integer.
int32_t floorIndex(float v) {
    // Only NaN differs from itself. Half the minimum leaves callers room to add or subtract
    // without overflow.
    if (!(v == v)) return std::numeric_limits<int32_t>::min() / 2;
    double f = std::floor(static_cast<double>(v));
    // Clamped before the cast, because converting a double outside the int32_t range is undefined;
    // infinities end at the limits too.
    return static_cast<int32_t>(std::max(-1e9, std::min(1e9, f)));
}

// A board point in a pane's own coordinates, and back.
eng::Point intoPane(const eng::Node* pane, const eng::Point& p) {
    return pane ? pane->getParentToNodeTransform().apply(p) : p;
}
eng::Point outOfPane(const eng::Node* pane, const eng::Point& p) {
    return pane ? pane->getNodeToParentTransform().apply(p) : p;
}

// Rounds toward zero, not down: -3.7 becomes -3.
eng::Point truncated(const eng::Point& p) { return eng::Point(std::trunc(p.x), std::trunc(p.y)); }


}  // namespace

// --- cells -------------------------------------------------------------------

int32_t QVMosGuiBoard::getCellIndexAt(const eng::Point& point) {
    const float c = static_cast<float>(getCellSize());
    const eng::Point& o = getCellsOrigin();
    eng::Point q = intoPane(gridPane_.get(), point);
    // With the origin at (100, 300) and cells of 20, the pane point (145, 255) is row 2, column 2.
    // A point on the line between two rows belongs to the lower one.
    return model_->getCellIndex(floorIndex((o.y - q.y) / c), floorIndex((q.x - o.x) / c));
}

QVGenModelPosition* QVMosGuiBoard::getCellPositionAt(const eng::Point& point) {
    return model_->getCellPosition(getCellIndexAt(point));
}

// Returns the lower-left corner of the cell or clue slot around p, in whole units. It works on the
// board point directly and does not look through a pane.
eng::Point QVMosGuiBoard::getCellAnchorAt(const eng::Point& p) {
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const eng::Point& o = getCellsOrigin();
    const eng::Point& off = getCellsOffset();
    eng::Point a;
    // Left of the gap, columns snap to a raster shifted by c / 2 + 1: for c = 20, x = 57 gives 2 *
    // 20 + 11 = 51. Inside the gap the result is the left edge of clue column -1.
    if (p.x < o.x - gap) a.x = floorIndex((p.x - c / 2 - 1) / c) * c + c / 2 + 1;
    else if (p.x < o.x) a.x = o.x - gap - c;
    else a.x = floorIndex((p.x - off.x) / c) * c + off.x;
    if (p.y < o.y) {
        a.y = floorIndex((p.y - off.y) / c) * c + off.y;
    } else {
        // In the gap this is the lower edge of clue row -1; higher points add whole cells.
        a.y = o.y + gap;
        if (p.y >= o.y + gap) a.y += floorIndex((p.y - o.y - gap) / c) * c;
    }
    return truncated(a);
}

eng::Point QVMosGuiBoard::getCellCenterAt(const eng::Point& point) {
    const float c = static_cast<float>(getCellSize());
    // The half cell is scaled like the grid pane, so the centre fits the cell as shown; a missing
    // pane counts as scale 1.
    float sx = gridPane_ ? gridPane_->getScaleX() : 1, sy = gridPane_ ? gridPane_->getScaleY() : 1;
    return getCellAnchorAt(point) + eng::Point(c * sx / 2, c * sy / 2);
}

eng::Point QVMosGuiBoard::getCellAnchorByPosition(const QVGenModelPosition* position) {
    // A null position yields the grid's top-left corner, which callers can't tell from a real
    // result.
    if (!position) return getCellsOrigin();
    const float c = static_cast<float>(getCellSize());
    const eng::Point& o = getCellsOrigin();
    // The + 1 passes the cell's lower edge: for row 0, with the origin at y = 300 and cells of 20,
    // that is 280. The upper edge, 300, would take the clue branch of getCellAnchorAt.
    return getCellAnchorAt(eng::Point(o.x + c * static_cast<float>(position->getCol()),
                                      o.y - c * (static_cast<float>(position->getRow()) + 1)));
}

eng::Point QVMosGuiBoard::getCellCenterByPosition(const QVGenModelPosition* position) {
    const float c = static_cast<float>(getCellSize());
    float sx = gridPane_ ? gridPane_->getScaleX() : 1, sy = gridPane_ ? gridPane_->getScaleY() : 1;
    return getCellAnchorByPosition(position) + eng::Point(c * sx / 2, c * sy / 2);
}

eng::Point QVMosGuiBoard::getCellCenterByIndex(int32_t index) {
    const float c = static_cast<float>(getCellSize());
    float sx = gridPane_ ? gridPane_->getScaleX() : 1, sy = gridPane_ ? gridPane_->getScaleY() : 1;
    return getCellAnchorByIndex(index) + eng::Point(c * sx / 2, c * sy / 2);
}

// --- clues -------------------------------------------------------------------

int32_t QVMosGuiBoard::getHintIndexAt(const eng::Point& p) {
    QVMosModelBoard* m = mosBoard();
    if (!m) return -1;
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const eng::Point& o = getCellsOrigin();
    eng::Point q = p;
    // Frozen panes may have moved or shrunk, so the point is looked up in the pane that shows it.
    // The top pane is asked first.
    if (panesFreeze_) {
        if (isPointOnTopPane(p)) q = intoPane(topPane_.get(), p);
        else if (isPointOnLeftPane(p)) q = intoPane(leftPane_.get(), p);
    }
    float dx = q.x - o.x;
    // Takes the gap out before counting. With o.x = 100, gap = 10 and c = 20, x = 85 gives dx =
    // -5, column -1, and x = 65 gives -25, column -2. A point inside the gap, x = 95, needs no
    // shift to give -1.
    if (q.x <= o.x - gap) dx += gap;
    // The same for rows: with o.y = 300, y = 335 is measured from 310 and gives -25 / 20, row -2.
    float top = q.y >= o.y + gap ? o.y + gap : o.y;
    return m->hintIndex(floorIndex((top - q.y) / c), floorIndex(dx / c));
}

QVGenModelPosition* QVMosGuiBoard::getHintPositionAt(const eng::Point& point) {
    QVMosModelBoard* m = mosBoard();
    return m ? m->hintPosition(getHintIndexAt(point)) : nullptr;
}

eng::Point QVMosGuiBoard::getHintAnchorAt(const eng::Point& p) {
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const eng::Point& o = getCellsOrigin();
    eng::Node* pane = nullptr;
    if (isPointOnTopPane(p)) pane = topPane_.get();
    else if (isPointOnLeftPane(p)) pane = leftPane_.get();
    // Snapping happens in the pane's coordinates and the corner is mapped back at the end, so it
    // lands on the clue as a compressed pane shows it. Unlike getHintIndexAt, this does not depend
    // on panesFreeze_.
    eng::Point q = intoPane(pane, p);
    eng::Point a;
    if (q.x < o.x - gap) a.x = floorIndex((q.x - c / 2 - 1) / c) * c + c / 2 + 1;
    else if (q.x < o.x) a.x = o.x - gap - c;
    else a.x = o.x + floorIndex((q.x - o.x) / c) * c;
    // Rows below the grid's top edge snap to a raster that starts at rowBase: with rowBase = 8 and
    // c = 20, y = 75 gives 3 * 20 + 8 = 68.
    const float rowBase = static_cast<float>(counterGap_) + 3;
    if (q.y < o.y) {
        a.y = floorIndex((q.y - rowBase) / c) * c + rowBase;
    } else {
        a.y = o.y + gap;
        if (q.y >= o.y + gap) a.y += floorIndex((q.y - o.y - gap) / c) * c;
    }
    return outOfPane(pane, truncated(a));
}

eng::Point QVMosGuiBoard::getHintCenterAt(const eng::Point& p) {
    const float c = static_cast<float>(getCellSize());
    eng::Node* pane = nullptr;
    if (isPointOnTopPane(p)) pane = topPane_.get();
    else if (isPointOnLeftPane(p)) pane = leftPane_.get();
    eng::Point a = getHintAnchorAt(p);
    // Outside both clue panes the anchor comes back as it is, without the half-cell shift.
    if (!pane) return a;
    return a + eng::Point(c * pane->getScaleX() / 2, c * pane->getScaleY() / 2);
}

eng::Point QVMosGuiBoard::getHintAnchorByPosition(const QVGenModelPosition* position) {
    eng::Point a = getCellAnchorByPosition(position);
    if (!position) return a;
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const eng::Point& o = getCellsOrigin();
    if (position->getCol() < 0) {
        // Replaces the x that getCellAnchorByPosition snapped: column -1 starts one cell left of
        // the gap, at 70 for o.x = 100, gap = 10, c = 20. The pane transform must follow, since
        // this is a coordinate inside the pane.
        a.x = o.x - gap + static_cast<float>(position->getCol()) * c;
        a = outOfPane(leftPane_.get(), a);
    }
    if (position->getRow() < 0) {
        // The + 1 picks the lower edge: with o.y = 300, row -1 lies at 310 and row -2 at 330.
        a.y = o.y + gap - (static_cast<float>(position->getRow()) + 1) * c;
        a = outOfPane(topPane_.get(), a);
    }
    return a;
}

eng::Point QVMosGuiBoard::getHintCenterByPosition(const QVGenModelPosition* position) {
    eng::Point a = getCellCenterByPosition(position);
    if (!position) return a;
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const eng::Point& o = getCellsOrigin();
    if (position->getCol() < 0) {
        // The half cell is added before the pane transform, which then scales it along with the
        // rest; column -1 has its centre at 80 when o.x = 100, gap = 10 and c = 20.
        a.x = o.x - gap + (static_cast<float>(position->getCol()) + 0.5f) * c;
        a = outOfPane(leftPane_.get(), a);
    }
    if (position->getRow() < 0) {
        a.y = o.y + gap - (static_cast<float>(position->getRow()) + 0.5f) * c;
        a = outOfPane(topPane_.get(), a);
    }
    return a;
}

eng::Point QVMosGuiBoard::getHintAnchorByIndex(int32_t index) {
    QVMosModelBoard* m = mosBoard();
    return getHintAnchorByPosition(m ? m->hintPosition(index) : nullptr);
}

eng::Point QVMosGuiBoard::getHintCenterByIndex(int32_t index) {
    QVMosModelBoard* m = mosBoard();
    // Without a board model the null position gives the centre of the grid's first slot above the
    // origin, not an error.
    return getHintCenterByPosition(m ? m->hintPosition(index) : nullptr);
}

// --- cursor positions ---------------------------------------------------------

QVGenModelPosition* QVMosGuiBoard::getCursorPositionAt(const eng::Point& point, eng::Node* pane) {
    int32_t row, col;
    cursorCellAt(point, pane, row, col);
    return QVGenModelPosition::create(row, col);
}

// Writes row and column without checking them against the board's size, so callers must be ready
// for indexes outside it.
void QVMosGuiBoard::cursorCellAt(const eng::Point& point, eng::Node* pane, int32_t& row, int32_t& col) {
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const eng::Point& o = getCellsOrigin();
    eng::Point q = intoPane(pane, point);
    // The cap at -1 keeps the gap with the clues: for o.x = 100, gap = 10 and c = 20, x = 95 gives
    // floor(0.25) = 0 and would otherwise pass as the first grid column.
    col = q.x >= o.x ? floorIndex((q.x - o.x) / c) : std::min(floorIndex((q.x - o.x + gap) / c), -1);
    row = q.y <= o.y ? floorIndex((o.y - q.y) / c) : std::min(floorIndex((o.y - q.y + gap) / c), -1);
}

QVGenModelPosition* QVMosGuiBoard::getCursorPositionAt(const eng::Point& point) {
    // The clue panes are asked before the grid because, when frozen, they can lie over grid cells.
    if (panesFreeze_ && isPointOnTopPane(point)) return getCursorPositionAt(point, topPane_.get());
    if (panesFreeze_ && isPointOnLeftPane(point)) return getCursorPositionAt(point, leftPane_.get());
    return getCursorPositionAt(point, gridPane_.get());
}

// --- areas --------------------------------------------------------------------

bool QVMosGuiBoard::isPointOnMainBoard(const eng::Point& point) {
    return getCellIndexAt(point) != model_->nullIndex();
}

bool QVMosGuiBoard::isPointOnMainBoardOnly(const eng::Point& point) {
    // A grid cell can exist under a frozen pane or a cover strip; this holds only where none of
    // them is in the way.
    return isPointOnMainBoard(point) && !isPointOnMaskPane(point) && !isPointOnTopPane(point) &&
           !isPointOnLeftPane(point);
}

bool QVMosGuiBoard::isPointOnLeftPane(const eng::Point& point) {
    QVMosModelBoard* m = mosBoard();
    if (!m) return false;
    const float c = static_cast<float>(getCellSize());
    const eng::Point& o = getCellsOrigin();
    eng::Point q = intoPane(leftPane_.get(), point);
    int32_t col = floorIndex((q.x - o.x) / c), row = floorIndex((o.y - q.y) / c);
    // The gap is not taken out here, so a point in it has column -1 and counts as on the pane. The
    // row limits leave out the corner above the left clues.
    return col >= -m->getMaxRowsHints() && col <= -1 && row >= 0 && row < m->getRowsCount();
}

bool QVMosGuiBoard::isPointOnTopPane(const eng::Point& point) {
    QVMosModelBoard* m = mosBoard();
    if (!m) return false;
    const float c = static_cast<float>(getCellSize());
    const eng::Point& o = getCellsOrigin();
    eng::Point q = intoPane(topPane_.get(), point);
    int32_t row = floorIndex((o.y - q.y) / c), col = floorIndex((q.x - o.x) / c);
    return row >= -m->getMaxColsHints() && row <= -1 && col >= 0 && col < m->getColsCount();
}

// --- visible bounds -------------------------------------------------------------

namespace {

// The window in board coordinates; its lower edge is raised by `bottom`
// window points (a host bar over the window's bottom).
eng::Rect windowInBoard(QVMosGuiBoard* board, float bottom) {
    eng::Size win = board->getWinSize();
    float x0 = board->convertToNodeSpace(eng::Point(0, 0)).x;
    float x1 = board->convertToNodeSpace(eng::Point(win.width, 0)).x;
    float y0 = board->convertToNodeSpace(eng::Point(0, bottom)).y;
    float y1 = board->convertToNodeSpace(eng::Point(0, win.height)).y;
    return eng::Rect(x0, y0, x1 - x0, y1 - y0);
}

// A visible cover strip of the frozen panes, in board coordinates; false
// when it is missing or hidden.
bool visibleStrip(eng::Node* cover, int tag, eng::Rect& out) {
    eng::Node* strip = cover && cover->isVisible() ? cover->getChildByTag(tag) : nullptr;
    if (!strip || !strip->isVisible()) return false;
    // The strip's box is in the cover's coordinates and this transform takes it to the cover's
    // parent, so the cover has to be a direct child of the board.
    out = cover->getNodeToParentTransform().applyToRect(strip->boundingBox());
    out = out.standardized();
    return true;
}

}  // namespace

// Cuts the grid, or the grid with its clues, down to the window, then to what frozen panes and
// cover strips leave free. Without a board model the result is an empty rectangle.
eng::Rect QVMosGuiBoard::visibleBounds(bool wholeBoard) {
    QVMosModelBoard* m = mosBoard();
    if (!m) return eng::Rect();
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const eng::Point& o = getCellsOrigin();
    const float gridW = m->getColsCount() * c, gridH = m->getRowsCount() * c;
    const float leftW = m->getMaxRowsHints() * c, topH = m->getMaxColsHints() * c;
    // The height is negative because the rectangle starts at the top edge and runs down; it must
    // be standardized before the intersection.
    eng::Rect area = wholeBoard ? eng::Rect(o.x - (leftW + gap), o.y + (topH + gap), gridW + leftW + gap,
                                            -gridH - (topH + gap))
                                : eng::Rect(o.x, o.y, gridW, -gridH);
    // The bottom inset counts only from a palette size of 3 up, and a negative one is ignored.
    float bottom = getPaletteSize() >= 3 ? static_cast<float>(std::max(0, getBottomInset())) : 0;
    eng::Rect visible = rectIntersection(rectStandardize(area), rectStandardize(windowInBoard(this, bottom)));
    if (panesFreeze_) {
        // The whole board starts at the left pane's outer edge, the grid alone where that pane
        // ends. With o.x = 100, a pane at x = 0 scaled to 0.5 ends at 50.
        float x0 = wholeBoard ? outOfPane(leftPane_.get(), eng::Point(o.x - (leftW + gap), 0)).x
                              : outOfPane(leftPane_.get(), o).x;
        float y1 = wholeBoard ? outOfPane(topPane_.get(), eng::Point(0, o.y + topH + gap)).y
                              : outOfPane(topPane_.get(), o).y;
        // Edge by edge, so that a missing limit costs no precision.
        float left = std::max(visible.getMinX(), x0), right = visible.getMaxX();
        float bottomEdge = visible.getMinY(), topEdge = std::min(visible.getMaxY(), y1);
        eng::Rect strip;
        if (visibleStrip(frozenCoverNode_.get(), kMosTagRightStrip, strip)) right = std::min(right, strip.getMinX());
        if (visibleStrip(frozenCoverNode_.get(), kMosTagBottomStrip, strip))
            bottomEdge = std::max(bottomEdge, strip.getMaxY());
        visible = eng::Rect(left, bottomEdge, right - left, topEdge - bottomEdge);
    }
    // When the covers meet or overlap, the difference is negative: left 320 and right 300 give
    // -20, which becomes an empty width.
    visible.size.width = std::max(0.0f, visible.size.width);
    visible.size.height = std::max(0.0f, visible.size.height);
    return visible;
}

// Paint presses and drags are held to these bounds; taps use the whole board's, since clues take
// taps too.
eng::Rect QVMosGuiBoard::getGridVisibleBounds() { return visibleBounds(false); }

eng::Rect QVMosGuiBoard::getBoardVisibleBounds() { return visibleBounds(true); }
