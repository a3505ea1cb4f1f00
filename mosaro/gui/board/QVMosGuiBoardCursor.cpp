// The precision cursor and the rulers.
//
// One square cursor lives in each pane (grid, left clues, top clues); the
// generic layer's cursor is the active one. The rulers are a horizontal line
// through the cursor's row (rowRuler, extended through the left pane by
// leftPaneRuler) and a vertical one through its column (colRuler, extended
// by topPaneRuler). The rulers state (QVMosGuiRulersState): off (shown
// anyway in precision mode), following the cursor, or locked where they are,
// confining taps and paint lines to their lines. While painting, the cursor is kept on the
// start cell's row or column (dragHorz); which one follows the dominant
// direction of the finger's movement since the press.
#include <algorithm>
#include <cmath>

#include "engine/platform/UserDefault.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "generic/model/QVGenEnvironment.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {
// Slack, in board units, for comparing coordinates. Points pass through world space and back on
// their way between panes, so values meant to be equal can differ by a rounding error.
const float kTol = 0.005f;
const eng::Color3B kRulerColor(255, 0, 255);

// A node's position in board coordinates (its parent is the board or a
// child of the board).
eng::Point boardPointOf(const eng::Node* board, const eng::Node* node) {
    // A missing or parentless node gives (0, 0), so a caller with no cursor gets the board's zero
    // point and no error.
    if (!node || !node->getParent()) return eng::Point();
    // The way through world space includes the scale and offset of a pane between the node and the
    // board, so points of nodes in different panes can be compared.
    return board->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
}
// A board point in a node's coordinates.
eng::Point boardToNode(const eng::Node* board, const eng::Node* node, const eng::Point& p) {
    return node ? node->convertToNodeSpace(board->convertToWorldSpace(p)) : p;
}

// 1: x dominates, -1: y dominates, 0: neither.
int dominantAxis(const eng::Point& v) {
    // For (3, 2) the result is 1 and for (2, 3) it is -1. A tie such as (2, 2) gives 0, which
    // refreshCursorLocation takes as no reason to turn the line.
    if (std::fabs(v.x) > std::fabs(v.y) + kTol) return 1;
    if (std::fabs(v.y) > std::fabs(v.x) + kTol) return -1;
    return 0;
}

// Moves a node into another parent, keeping its z-order and tag.
void reparent(eng::Node* node, eng::Node* parent) {
    if (!node || !parent || node->getParent() == parent) return;
    // This reference keeps the node alive between leaving the old parent and joining the new one.
    // The position is not converted: a caller must read the board point beforehand and set the
    // position again afterwards, as updateRulers does.
    eng::RefPtr<eng::Node> keep = node;
    int z = node->getZOrder(), tag = node->getTag();
    node->removeFromParentAndCleanup(false);
    parent->addChild(node, z, tag);
}

// A missing position equals nothing, not even another missing one, so a line cannot turn while no
// start cell is known.
bool samePosition(const QVGenModelPosition* a, const QVGenModelPosition* b) {
    return a && b && a->getRow() == b->getRow() && a->getCol() == b->getCol();
}
}  // namespace

// --- small operations ------------------------------------------------------------------

eng::Point QVMosGuiBoard::getCursorBoardPoint() { return boardPointOf(this, getCursor()); }

// Gives the delta that refreshCursorLocation needs to bring the cursor to the point.
eng::Point QVMosGuiBoard::getCursorDelta(const eng::Point& point) { return point - getCursorBoardPoint(); }

eng::Point QVMosGuiBoard::getCursorCenterAt(const eng::Point& point) {
    // The grid cursor takes a cell centre even where the point lies under a clue pane; a clue
    // cursor takes one just where the point is on the grid alone, and a clue centre elsewhere.
    if (getCursor() == gridCursor_.get() || isPointOnMainBoardOnly(point)) return getCellCenterAt(point);
    return getHintCenterAt(point);
}

eng::Point QVMosGuiBoard::getCursorCenterByPosition(const QVGenModelPosition* position) {
    // A negative row or column marks a clue cell, so such positions, and null, go to the clue
    // version.
    if (position && position->getRow() >= 0 && position->getCol() >= 0) return getCellCenterByPosition(position);
    return getHintCenterByPosition(position);
}

// Dragging one ruler alone holds the other in place whatever the rulers state. With rulerDragX_
// alone the row ruler is locked and the column ruler is free; with both flags set neither is
// locked.
bool QVMosGuiBoard::isRowRulerLocked() { return (rulersState_ == kMosRulersLocked || rulerDragX_) && !rulerDragY_; }
bool QVMosGuiBoard::isColRulerLocked() { return (rulersState_ == kMosRulersLocked || rulerDragY_) && !rulerDragX_; }

eng::Point QVMosGuiBoard::getRulersCrossPoint() {
    // Each ruler gives just the coordinate it stands for; its other coordinate plays no part.
    return eng::Point(boardPointOf(this, colRuler_.get()).x, boardPointOf(this, rowRuler_.get()).y);
}

bool QVMosGuiBoard::isRowRulerVisible() {
    eng::Rect v = getGridVisibleBounds();
    float y = getRulersCrossPoint().y;
    // Clamping leaves y unchanged if it is in the visible range. With a range of 0 to 100, y = 120
    // clamps to 100 and the gap of 20 makes the result false. The ruler node's own visible flag is
    // not asked.
    return std::fabs(std::max(v.getMinY(), std::min(v.getMaxY(), y)) - y) <= kTol;
}

bool QVMosGuiBoard::isColRulerVisible() {
    eng::Rect v = getGridVisibleBounds();
    float x = getRulersCrossPoint().x;
    return std::fabs(std::max(v.getMinX(), std::min(v.getMaxX(), x)) - x) <= kTol;
}

eng::Rect QVMosGuiBoard::getDefaultCursorBounds() {
    QVMosModelBoard* m = mosBoard();
    if (!m) return eng::Rect();
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const eng::Point& o = getCellsOrigin();
    // The bounds run between cell centres, so they are one cell shorter than the grid: 10 columns
    // of 20 give a width of 180.
    const float w = (m->getColsCount() - 1) * c, h = (m->getRowsCount() - 1) * c;
    // The gesture is tested before precision mode, so a paint drag is confined to the grid in that
    // mode too. The height is negative because rows run down from the origin; rectStandardize
    // turns the rectangle upright.
    if (gestureActive_) return rectStandardize(eng::Rect(o.x + c / 2, o.y - c / 2, w, -h));
    if (precisionCursorMode_) {
        // The bounds grow to the centre of the outermost clue cell. With cells of 20, a gap of 5
        // and 3 row clues, leftW is 65 and the left bound is o.x + 10 - 65 = o.x - 55.
        const float leftW = m->getMaxRowsHints() * c + gap, topH = m->getMaxColsHints() * c + gap;
        return rectStandardize(eng::Rect(o.x + c / 2 - leftW, o.y - c / 2 + topH, w + leftW, -h - topH));
    }
    // An empty rectangle stands for no bounds: refreshCursorLocation skips its clamp when width
    // and height are both 0.
    return eng::Rect();
}

eng::Rect QVMosGuiBoard::precisionDragBounds() {
    eng::Rect b = getBoardVisibleBounds();
    if (panesFreeze_ && leftPane_ && topPane_) {
        // Frozen panes stay in view, so the cursor's centre is kept half a clue cell, at the
        // pane's own scale, inside the left and top edges. Cutting the height without moving the
        // origin lowers the top edge.
        const float half = static_cast<float>(getCellSize()) / 2;
        b.origin.x += half * leftPane_->getScaleX();
        b.size.width -= half * leftPane_->getScaleX();
        b.size.height -= half * topPane_->getScaleY();
    }
    // A view smaller than the half cell taken off would leave a negative size.
    b.size.width = std::max(0.0f, b.size.width);
    b.size.height = std::max(0.0f, b.size.height);
    return b;
}

bool QVMosGuiBoard::checkAlertCursorTip(const eng::Point& point) {
    if (!getCursorTipPending() || model_->getIsSolved() || !getCursor()) return false;
    const float scale = getScale() > 0 ? getScale() : 1;
    // The fixed part is divided by the scale so that it covers the same distance on screen at each
    // zoom. With cells of 30 and a scale of 2 the reach is 20 + 5 = 25 board units each way.
    const float r = static_cast<float>(getCellSize()) / 1.5f + 10 / scale;
    eng::Point centre = getCursorBoardPoint();
    if (std::fabs(point.x - centre.x) > r || std::fabs(point.y - centre.y) > r) return false;
    alertCursorTip();
    // Clearing the flag stops the tip for now, and the stored setting stops setPrecisionCursorMode
    // from making it pending again later.
    setCursorTipPending(false);
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setBoolForKey(SETTING_CURSOR_TIP_WAS_SHOWN, true);
    settings->flush();
    return true;
}

// --- modes -----------------------------------------------------------------------------

void QVMosGuiBoard::setPrecisionCursorMode(bool on) {
    // The mode must be stored first, since getDefaultCursorBounds and updateRulers below read it.
    precisionCursorMode_ = on;
    QVGenGuiCursor* cursor = getCursor();
    if (!on) {
        setCursorTipPending(false);
        if (cursor) cursor->setVisible(false);
        // In precision mode the cursor may have moved along a locked ruler, away from the cross;
        // without the mode it belongs back on the cross.
        if (rulersState_ == kMosRulersLocked) snapCursorToRulers();
    } else {
        setCursorTipPending(!eng::UserDefault::getInstance()->getBoolForKey(SETTING_CURSOR_TIP_WAS_SHOWN, false));
        if (cursor && !model_->getIsSolved()) cursor->setVisible(true);
    }
    setCursorBounds(getDefaultCursorBounds());
    updateRulers();
}

void QVMosGuiBoard::setRulersState(int state) {
    if (state == rulersState_) return;
    const int previous = rulersState_;
    // The new state is stored before the moves below because the lock tests read it. Without a
    // cursor, storing it is all that happens.
    rulersState_ = state;
    if (!getCursor()) return;
    const float c = static_cast<float>(getCellSize());
    // Half a cell is taken off each side, so a cursor centred inside this rectangle has its whole
    // cell in view.
    eng::Rect r = rectInset(getGridVisibleBounds(), c / 2, c / 2);
    eng::Point q = getCursorBoardPoint();
    bool outsideX = q.x < r.getMinX() || q.x > r.getMaxX();
    bool outsideY = q.y < r.getMinY() || q.y > r.getMaxY();
    // Both axes must be outside: if one is inside, at least one ruler already shows, and the
    // rulers stay where they are.
    if (previous == kMosRulersOff && !precisionCursorMode_ && outsideX && outsideY) {
        // The rulers come up where the player can see them.
        refreshCursorLocation(getCursorDelta(getCellCenterAt(eng::Point(r.getMidX(), r.getMidY()))));
    } else {
        snapCursorToRulers();
        // A zero delta moves nothing but still works out the cell, the pane's cursor, the
        // selection and the rulers again.
        refreshCursorLocation(eng::Point());
    }
    repositionPanes();
}

// --- rulers --------------------------------------------------------------------------------

void QVMosGuiBoard::updateRulersFrames() {
    QVMosModelBoard* m = mosBoard();
    if (!m || !rulersNode_) return;
    const float c = static_cast<float>(getCellSize());
    const float gap = static_cast<float>(paneGap_);
    const float gridW = m->getColsCount() * c, gridH = m->getRowsCount() * c;
    const float leftW = m->getMaxRowsHints() * c, topH = m->getMaxColsHints() * c;
    const eng::Rect zero;
    if (!leftPaneRuler_ && leftPane_) {
        leftPaneRuler_ = QVMosRulerNode::create(zero, kRulerColor, zero, zero, zero, zero);
        if (leftPaneRuler_) leftPane_->addChild(leftPaneRuler_.get(), kMosZPaneRuler, kMosTagRowRuler);
    }
    if (!topPaneRuler_ && topPane_) {
        topPaneRuler_ = QVMosRulerNode::create(zero, kRulerColor, zero, zero, zero, zero);
        if (topPaneRuler_) topPane_->addChild(topPaneRuler_.get(), kMosZPaneRuler, kMosTagColRuler);
    }
    auto holder = [this](int tag) {
        // Looking the crop holder up by tag lets repeated calls reuse it and not stack up new
        // nodes.
        eng::Node* node = rulersNode_->getChildByTag(tag);
        if (!node) {
            node = eng::Node::create();
            if (node) rulersNode_->addChild(node, kMosZRulerCrop, tag);
        }
        return node;
    };
    // The touch margin grows with the density, for example to 60 at a density of 2, so a thin
    // ruler stays easy to grab.
    const float expansion = QVGenEnvironment::get().getDeviceDensity() * 30;
    for (QVMosRulerNode* ruler : {rowRuler_.get(), leftPaneRuler_.get(), colRuler_.get(), topPaneRuler_.get()})
        if (ruler) ruler->setColor(kRulerColor);
    if (rowRuler_) {
        // The frame begins at the grid's left edge and is centred on the row. For 10 columns of 20
        // it runs from 0 to 204, and the last rectangle from 207 to 227.
        rowRuler_->setFrame(eng::Rect(0, -c / 2, gridW + 4, c), zero, zero, eng::Rect(gridW, -c / 2, 5, c),
                            eng::Rect(gridW + 7, -c / 2, c, c));
        rowRuler_->setCropNode(holder(kMosTagRowRulerCrop));
        rowRuler_->setCropEnabled(true);
        rowRuler_->setHitAreaExpansion(expansion);
    }
    if (leftPaneRuler_) {
        // Ends at 0, where rowRuler_ begins, so the two read as one line. With 3 clues of 20 and a
        // gap of 5 it starts at -75, half a cell beyond the outermost clue.
        leftPaneRuler_->setFrame(eng::Rect(-leftW - gap - c / 2, -c / 2, leftW + gap + c / 2, c),
                                 eng::Rect(-leftW - gap - c / 2, -c / 2, c / 2, c), zero,
                                 eng::Rect(-gap, -c / 2, gap, c), zero);
        leftPaneRuler_->setHitAreaExpansion(expansion);
    }
    if (colRuler_) {
        // The same layout turned by a quarter: the heights are negative because the column runs
        // down from its origin.
        colRuler_->setFrame(eng::Rect(-c / 2, 0, c, -(gridH + 4)), zero, zero, eng::Rect(-c / 2, -gridH, c, -5),
                            eng::Rect(-c / 2, -gridH - c - 7, c, c));
        colRuler_->setCropNode(holder(kMosTagColRulerCrop));
        colRuler_->setCropEnabled(true);
        colRuler_->setHitAreaExpansion(expansion);
    }
    if (topPaneRuler_) {
        topPaneRuler_->setFrame(eng::Rect(-c / 2, topH + gap + c / 2, c, -(topH + gap + c / 2)),
                                eng::Rect(-c / 2, topH + gap + c / 2, c, -c / 2), zero,
                                eng::Rect(-c / 2, gap, c, -gap), zero);
        topPaneRuler_->setHitAreaExpansion(expansion);
    }
}

void QVMosGuiBoard::updateRulers() {
    if (!rowRuler_ || !leftPaneRuler_ || !colRuler_ || !topPaneRuler_ || !rulersNode_) return;
    const eng::Point& o = getCellsOrigin();
    eng::Point q = getCursorBoardPoint();
    eng::Node* cursorPane = getCursor() ? getCursor()->getParent() : nullptr;

    // The board point is read before the ruler can change parent, because reparent keeps the old
    // local coordinates, which mean another place in the new parent.
    eng::Point p = boardPointOf(this, rowRuler_.get());
    // A ruler locked by the state stays in the pane it was locked in. In other cases it follows
    // the cursor's pane, and its parent then tells snapCursorToRulers which pane holds the cross.
    if (!(rulersState_ == kMosRulersLocked && isRowRulerLocked()))
        reparent(rowRuler_.get(), cursorPane == topPane_.get() ? static_cast<eng::Node*>(topPane_.get())
                                                               : rulersNode_.get());
    // A locked ruler keeps its own line; a free one takes the cursor's.
    if (!isRowRulerLocked()) p.y = q.y;
    rowRuler_->setPosition(boardToNode(this, rowRuler_->getParent(), p));
    // The pane ruler is fixed to the pane's inner edge and shares just the height with the row
    // ruler, converted because the pane may be shifted or scaled.
    leftPaneRuler_->setPosition(eng::Point(o.x, boardToNode(this, leftPane_.get(), p).y));
    // The masks draw from their own state: a change must be noted for the
    // next frame to be drawn.
    if (leftMaskNode_ && leftMaskNode_->getCenter() != p.y - o.y) {
        leftMaskNode_->setCenter(p.y - o.y);
        eng::Node::noteSceneChange();
    }

    p = boardPointOf(this, colRuler_.get());
    if (!(rulersState_ == kMosRulersLocked && isColRulerLocked()))
        reparent(colRuler_.get(), cursorPane == leftPane_.get() ? static_cast<eng::Node*>(leftPane_.get())
                                                                : rulersNode_.get());
    if (!isColRulerLocked()) p.x = q.x;
    colRuler_->setPosition(boardToNode(this, colRuler_->getParent(), p));
    topPaneRuler_->setPosition(eng::Point(boardToNode(this, topPane_.get(), p).x, o.y));
    if (topMaskNode_ && topMaskNode_->getCenter() != p.x - o.x) {
        topMaskNode_->setCenter(p.x - o.x);
        eng::Node::noteSceneChange();
    }

    // The drag has moved one or both rulers, so the cursor goes to their new cross.
    // snapCursorToRulers refreshes the display but does not call updateRulers, so there is no
    // loop.
    if (rulerDragX_ || rulerDragY_) snapCursorToRulers();
    updateRulersDisplay();
}

void QVMosGuiBoard::updateRulersDisplay() {
    if (!rowRuler_ || !colRuler_) return;
    const float c = static_cast<float>(getCellSize());
    const bool solved = model_->getIsSolved();
    const bool shown = rulersState_ != kMosRulersOff || precisionCursorMode_;
    eng::Rect v = getGridVisibleBounds();
    eng::Point x = getRulersCrossPoint();

    // One axis: its grid ruler (in range while the cross is on the visible
    // grid and the ruler is not held by the other pane), its pane ruler and
    // the clue mask that opens a cell's width around it.
    auto showAxis = [&](QVMosRulerNode* ruler, const eng::Node* otherPane, float at, float lo, float hi,
                        QVMosRulerNode* paneRuler, QVMosMaskHintsNode* mask) {
        const bool inRange = ruler->getParent() != otherPane && at >= lo - kTol && at <= hi + kTol;
        const bool visible = inRange && !solved && shown;
        ruler->setVisible(visible);
        ruler->setCropEnabled(inRange);
        // With the rulers off they can still show in precision mode, but then without the frame.
        ruler->setDrawFrame(rulersState_ != kMosRulersOff);
        if (paneRuler) paneRuler->setVisible(visible);
        if (mask) {
            // The comparison has to come before the new margin is set, and a new frame is asked
            // for just when the margin changes.
            if (mask->getMargin() != (visible ? c / 2 : 0)) eng::Node::noteSceneChange();
            mask->setMargin(visible ? c / 2 : 0);
            mask->setVisible(rulersState_ == kMosRulersLocked && !solved);
        }
        return visible;
    };
    const bool rowVisible = showAxis(rowRuler_.get(), topPane_.get(), x.y, v.getMinY(), v.getMaxY(),
                                     leftPaneRuler_.get(), leftMaskNode_.get());
    const bool colVisible = showAxis(colRuler_.get(), leftPane_.get(), x.x, v.getMinX(), v.getMaxX(),
                                     topPaneRuler_.get(), topMaskNode_.get());

    // The run numbers: the length of the run of equal cells under the cross
    // (under the cursor in precision mode), across and along.
    int32_t posRow, posCol, crossRow, crossCol;
    // In precision mode the cursor can stand away from the cross along a ruler, and the numbers
    // then belong to the cursor's cell.
    cursorCellAt(precisionCursorMode_ ? getCursorBoardPoint() : x, gridPane_.get(), posRow, posCol);
    cursorCellAt(x, gridPane_.get(), crossRow, crossCol);
    int32_t i = model_->getCellIndex(posRow, posCol);
    int32_t value = getCellCurrentColor(i);
    eng::Color3B colour = paletteColor(value);
    const bool both = rowVisible && colVisible;
    QVGenModelPosition* snap = cursorSnapPosition_.get();
    int32_t down = getCellRowGroupCount(i), across = getCellColGroupCount(i);
    // The column ruler's number is hidden when the cursor is on a column clue, or when the ruler
    // is locked and the cursor stands in another column, since the run would not lie on that
    // ruler. The row number follows the same rule.
    bool showDown = both && down >= 1 && snap && snap->getRow() >= 0 && (!isColRulerLocked() || posCol == crossCol);
    bool showAcross = both && across >= 1 && snap && snap->getCol() >= 0 && (!isRowRulerLocked() || posRow == crossRow);
    colRuler_->setNumber(down, 1, colour, showDown);
    rowRuler_->setNumber(across, 1, colour, showAcross);

    // The square cursors: only the active one, in precision mode, while its
    // point is on the visible grid along the axes that matter for its pane.
    QVMosSquareCursor* cursors[3] = {gridCursor_.get(), leftCursor_.get(), topCursor_.get()};
    // All three are hidden first so that the cursor of a pane just left does not stay on screen.
    for (QVMosSquareCursor* cursor : cursors)
        if (cursor) cursor->setVisible(false);
    QVGenGuiCursor* active = getCursor();
    if (active && precisionCursorMode_ && !solved) {
        eng::Point q = getCursorBoardPoint();
        bool inX = q.x >= v.getMinX() - kTol && q.x <= v.getMaxX() + kTol;
        bool inY = q.y >= v.getMinY() - kTol && q.y <= v.getMaxY() + kTol;
        // A clue cursor lies outside the grid across its pane, so for the left one the height
        // alone is tested and for the top one the x alone.
        bool show = active == gridCursor_.get() ? inX && inY : active == leftCursor_.get() ? inY : inX;
        active->setVisible(show);
    }
}

void QVMosGuiBoard::snapCursorToRulers() {
    if (!rowRuler_ || !leftPaneRuler_ || !colRuler_) return;
    eng::Point x = getRulersCrossPoint();
    eng::Node* pane = gridPane_.get();
    QVMosSquareCursor* cursor = gridCursor_.get();
    // Where the rulers hang shows where the cross is: a row ruler in the top pane puts it among
    // the column clues, a column ruler in the left pane among the row clues.
    if (rowRuler_->getParent() == topPane_.get()) {
        pane = topPane_.get();
        cursor = topCursor_.get();
    } else if (colRuler_->getParent() == leftPane_.get()) {
        pane = leftPane_.get();
        cursor = leftCursor_.get();
    }
    if (!cursor) return;
    setCursor(cursor);
    cursorSnapPosition_ = getCursorPositionAt(x, pane);
    // The cursor takes the exact cross point, which may lie between cell centres during a drag;
    // snapCursor does the centring.
    cursor->setPosition(boardToNode(this, cursor->getParent(), x));
    updateRulersDisplay();
    model_->setSelectedCell(cursorSnapPosition_.get());
}

// --- moving the cursor -------------------------------------------------------------------

void QVMosGuiBoard::limitAtFrozenPanes(eng::Point& q) {
    const eng::Point& o = getCellsOrigin();
    if (panesFreeze_ && getCursor() == gridCursor_.get() && leftPane_ && topPane_) {
        // The clue border carried through the pane's transform is the pane's edge as it now lies
        // on the board. It differs from the origin once the pane has slid over the grid.
        const float ex = leftPane_->getNodeToParentTransform().apply(o).x;
        const float ey = topPane_->getNodeToParentTransform().apply(o).y;
        // Keep the cursor on the cells the panes leave in view: a column or
        // row that shows less than half of itself at the pane's edge is
        // covered, the cursor would not show on it and taps there would do
        // nothing. A dragged ruler may still reach the clue border.
        const float c = static_cast<float>(getCellSize());
        if (ex > o.x + kTol) {
            // With cells of 20 from x = 0 and an edge at 47, the cell centre is 50 and stays. With
            // the edge at 53 that centre is covered, so the limit moves on to 70.
            float vx = getCellCenterAt(eng::Point(ex + kTol, q.y)).x;
            if (vx < ex - kTol) vx += c;
            q.x = rulerDragX_ ? std::max(q.x, o.x) : std::max(q.x, vx);
        }
        if (ey < o.y - kTol) {
            // The same downwards: with the origin at 0 and an edge at -53, the centre -50 is
            // covered and the limit becomes -70.
            float vy = getCellCenterAt(eng::Point(q.x, ey - kTol)).y;
            if (vy > ey + kTol) vy -= c;
            q.y = rulerDragY_ ? std::min(q.y, o.y) : std::min(q.y, vy);
        }
    }
    if (rulersState_ == kMosRulersLocked) {
        eng::Point x = getRulersCrossPoint();
        // A point on either ruler is left alone, so the cursor can travel along one. A point off
        // both is pulled onto the locked ones, which with two locks is the cross.
        if (q.x != x.x && q.y != x.y) {
            if (isRowRulerLocked()) q.y = x.y;
            if (isColRulerLocked()) q.x = x.x;
        }
    }
}

// Moves the cursor by delta within the locks, the drawing direction and the bounds, then passes
// the cell under it to the model and the rulers. The cursor is left between cell centres;
// snapCursor puts it on one.
void QVMosGuiBoard::refreshCursorLocation(const eng::Point& delta) {
    if (!rowRuler_ || !leftPaneRuler_ || !getCursor()) return;
    const float c = static_cast<float>(getCellSize());
    const eng::Point& o = getCellsOrigin();
    eng::Node* activePane = getCursor()->getParent();
    const eng::Point before = getCursorBoardPoint();
    eng::Point q = before;
    const eng::Point x = getRulersCrossPoint();
    // This is the cell under the rulers' cross, which differs from the cursor's cell when the
    // cursor has moved along a locked ruler.
    eng::RefPtr<QVGenModelPosition> cell = getCursorPositionAt(x, activePane);
    QVGenModelPosition* snap = cursorSnapPosition_.get();

    // 1. The point the cursor's line runs through.
    eng::Point b;
    if (precisionCursorMode_ || rulerDragX_ || rulerDragY_ || rulersState_ == kMosRulersLocked || !touchBeginPoint_)
        b = getCursorCenterAt(q);
    else
        b = getCursorCenterAt(*touchBeginPoint_);

    // 2. The lock cases.
    const bool rl = isRowRulerLocked(), cl = isColRulerLocked();
    const bool rv = isRowRulerVisible(), cv = isColRulerVisible();
    bool moves = true, flip = false;
    auto differs = [this](const eng::Point& v) {
        int axis = dominantAxis(v);
        // True when the movement clearly points across the present line: (2, 5) while dragHorz_ is
        // set. A tie is false and keeps the direction.
        return axis != 0 && (axis == 1) != dragHorz_;
    };
    QVGenModelPosition* selected = model_->getSelectedCell();
    // With both locked rulers out of sight the precision cursor has no visible line to follow, so
    // it stays put.
    if (precisionCursorMode_ && rl && cl && !rv && !cv) {
        moves = false;
    } else if (rl && cl && rv && cv) {
        // Crossed locked rulers.
        if (gestureActive_) {
            // The small steps of a gesture are added up, so a slow movement across the line can
            // still turn it. Outside a gesture the latest delta stands alone.
            rulersOffset_ = rulersOffset_ + delta;
            flip = differs(rulersOffset_) && samePosition(cell.get(), dragStartPosition_.get());
        } else {
            rulersOffset_ = delta;
            flip = differs((x - q) + rulersOffset_) && samePosition(cell.get(), selected);
        }
    } else if (rl && (rv || !cl)) {
        if (precisionCursorMode_) {
            // A precision cursor moves along the locked row just while its cell is on that row;
            // elsewhere it is held still.
            if (snap && cell->getRow() == snap->getRow()) {
                dragHorz_ = true;
                rulersOffset_ = q - b;
            } else {
                moves = false;
            }
        } else {
            dragHorz_ = true;
            rulersOffset_ = eng::Point();
        }
    } else if (!cl || (!cv && rl)) {
        // Since the cases above are used up, this one is reached with neither ruler locked, or
        // outside precision mode with both locked and out of view. The second kind has no turn and
        // clears the offset.
        if (gestureActive_ && (precisionCursorMode_ || (!rl && !cl))) {
            // The line may turn only while the cursor is still on its start
            // cell: once it has left it along a row it stays on that row.
            rulersOffset_ = rulersOffset_ + delta;
            flip = differs(rulersOffset_) && samePosition(cell.get(), dragStartPosition_.get());
        } else {
            rulersOffset_ = eng::Point();
        }
    } else {
        // The column ruler is the one to follow here: locked alone, or locked with the row ruler
        // out of view. It mirrors the row case.
        if (precisionCursorMode_) {
            if (snap && cell->getCol() == snap->getCol()) {
                dragHorz_ = false;
                rulersOffset_ = q - b;
            } else {
                moves = false;
            }
        } else {
            dragHorz_ = false;
            rulersOffset_ = eng::Point();
        }
    }
    if (flip) dragHorz_ = !dragHorz_;

    // 3. The move.
    const bool moved = moves && (delta.x != 0 || delta.y != 0);
    if (moved) {
        if (flip) {
            // A turn starts again from the start cell and uses the whole movement so far, along
            // the new axis alone. From (50, -30) with an offset of (2, -9), a turn to vertical
            // gives (50, -39).
            q = dragStartPosition_ ? getCellCenterByPosition(dragStartPosition_.get()) : b;
            if (dragHorz_) q.x += rulersOffset_.x;
            else q.y += rulersOffset_.y;
        } else {
            q = q + delta;
            // The direction lock of a paint drag and of a locked ruler.
            if (gestureActive_ || rl || cl) {
                if (dragHorz_) q.y = b.y;
                else q.x = b.x;
            }
        }
        const eng::Rect& bounds = getCursorBounds();
        // Testing both sizes matters: a grid of one row gives bounds of height 0 that still have
        // to limit x.
        if (bounds.size.width != 0 || bounds.size.height != 0) q = QVGenGuiUtils::boundPoint(q, bounds);

        // The corner where the two clue areas meet is out of reach.
        eng::Point limit(o.x + c / 2, o.y - c / 2);
        eng::RefPtr<QVGenModelPosition> crossCell = getCursorPositionAt(x, gridPane_.get());
        if (panesFreeze_ && leftPane_ && topPane_ && snap &&
            ((rv && crossCell->getRow() == snap->getRow()) || (cv && crossCell->getCol() == snap->getCol()))) {
            const float ex = leftPane_->getNodeToParentTransform().apply(o).x;
            const float ey = topPane_->getNodeToParentTransform().apply(o).y;
            // With frozen panes and the cursor on a visible ruler's line, the corner moves with
            // the panes, so its limit is taken from their present edges.
            limit.x = std::max(ex, getCellCenterAt(eng::Point(ex, q.y)).x);
            limit.y = std::min(ey, getCellCenterAt(eng::Point(q.x, ey - 1)).y);
        }
        bool yCorrection;
        if (rulerDragY_ && !rulerDragX_) yCorrection = true;
        else if (rulerDragX_ && !rulerDragY_) yCorrection = false;
        else yCorrection = std::fabs(q.y - limit.y) < std::fabs(q.x - limit.x);
        if (yCorrection) {
            if (q.x < limit.x - kTol) q.y = std::min(q.y, limit.y);
        } else if (q.y > limit.y + kTol) {
            q.x = std::max(q.x, limit.x);
        }
        // This runs last so that the frozen edges and the locked lines have the final say over the
        // clamps above.
        limitAtFrozenPanes(q);
    }

    // 4. The cell under the cursor, and the pane whose cursor shows it.
    eng::RefPtr<QVGenModelPosition> next;
    if (!moved) {
        // Without a move the cursor keeps its pane, even where another pane overlaps the point.
        next = getCursorPositionAt(q, activePane);
    } else if (getCursor() == gridCursor_.get() && isPointOnMainBoard(q) &&
               (isPointOnLeftPane(q) || isPointOnTopPane(q))) {
        // A frozen pane can cover grid cells; the grid cursor goes on reading the cell beneath and
        // does not jump to the clue on top.
        next = getCursorPositionAt(q, gridPane_.get());
    } else if (getCursor() == leftCursor_.get() && isPointOnLeftPane(before) && isPointOnLeftPane(q)) {
        next = getCursorPositionAt(q, leftPane_.get());
    } else {
        // In the other cases the point itself decides, which is how the cursor passes from one
        // pane to another.
        next = getCursorPositionAt(q);
    }
    cursorSnapPosition_ = next;
    QVMosSquareCursor* cursor = next->getRow() < 0 ? topCursor_.get()
                                : next->getCol() < 0 ? leftCursor_.get()
                                                     : gridCursor_.get();
    if (cursor) {
        setCursor(cursor);
        cursor->setPosition(boardToNode(this, cursor->getParent(), q));
    }

    // 5.
    model_->setSelectedCell(cursorSnapPosition_.get());
    // This comes last because during a ruler drag updateRulers may send the cursor to the cross
    // and select that cell in place of the one above.
    updateRulers();
}

// Settles the cursor on the centre of its cell once movement has left it somewhere inside, and
// works out the cell again at the end because the limits may have shifted it.
void QVMosGuiBoard::snapCursor() {
    if (!rowRuler_ || !leftPaneRuler_ || !getCursor() || !cursorSnapPosition_) return;
    eng::RefPtr<QVGenModelPosition> snap = cursorSnapPosition_.get();
    eng::Point p = getCursorCenterByPosition(snap.get());
    const eng::Point before = getCursorBoardPoint();
    // A cursor that is out of view skips this clamp and goes to its own cell's centre, so it is
    // not drawn into the visible area.
    if (getBoardVisibleBounds().containsPoint(before)) {
        // Keep the cursor on a cell that shows: along the cross point's column
        // between the lowest and highest visible cells of that column (its clue
        // cells above the grid when the cursor is on a column clue), along its
        // row likewise.
        eng::Rect g = getGridVisibleBounds();
        const eng::Rect b = getBoardVisibleBounds();
        eng::RefPtr<QVGenModelPosition> cross = getCursorPositionAt(getRulersCrossPoint(), gridPane_.get());
        QVMosModelBoard* m = mosBoard();
        const float c = static_cast<float>(getCellSize());
        const float gap = static_cast<float>(paneGap_);
        const eng::Point& o = getCellsOrigin();
        const bool gridShows = g.size.width > 0 && g.size.height > 0;
        if (snap->getCol() == cross->getCol()) {
            float from = g.getMinY(), to = g.getMaxY();
            if (snap->getRow() < 0) {  // the column's clues: from the gap up
                // With a gap of 5 and 3 clues of 20, the column's clues reach from o.y + 5 to o.y
                // + 65, cut to what the board shows.
                from = std::max(b.getMinY(), o.y + gap);
                to = std::min(b.getMaxY(), o.y + gap + c * static_cast<float>(m ? m->getMaxColsHints() : 0));
            }
            // The range must be longer than 1 because half a unit is taken off each end below; a
            // shorter one would put the low end above the high end.
            if (snap->getRow() < 0 ? to - from > 1 : gridShows) {
                // The half unit keeps the probe inside the visible cell when the edge falls on a
                // cell border: with the origin at 0, cells of 20 and an edge at -200, -199.5 gives
                // the centre -190.
                float lo = getCellCenterAt(eng::Point(p.x, from + 0.5f)).y;
                float hi = getCellCenterAt(eng::Point(p.x, to - 0.5f)).y;
                p.y = std::max(lo, std::min(hi, p.y));
            }
        }
        if (snap->getRow() == cross->getRow()) {
            float from = g.getMinX(), to = g.getMaxX();
            if (snap->getCol() < 0) {  // the row's clues: left of the gap
                from = std::max(b.getMinX(), o.x - gap - c * static_cast<float>(m ? m->getMaxRowsHints() : 0));
                to = std::min(b.getMaxX(), o.x - gap);
            }
            if (snap->getCol() < 0 ? to - from > 1 : gridShows) {
                float lo = getCellCenterAt(eng::Point(from + 0.5f, p.y)).x;
                float hi = getCellCenterAt(eng::Point(to - 0.5f, p.y)).x;
                p.x = std::max(lo, std::min(hi, p.x));
            }
        }
    }
    limitAtFrozenPanes(p);
    // With panes that scroll along, a clue cursor that ends up on the grid hands over to the grid
    // cursor. This has to precede the conversion below, which uses the active cursor's parent.
    if (!panesFreeze_ && getCursor() != gridCursor_.get() && gridCursor_ && isPointOnMainBoardOnly(p))
        setCursor(gridCursor_.get());
    QVGenGuiCursor* cursor = getCursor();
    cursor->setPosition(boardToNode(this, cursor->getParent(), p));
    cursorSnapPosition_ = getCursorPositionAt(p, cursor->getParent());
    updateRulers();
}

// --- ruler drags ----------------------------------------------------------------------------

void QVMosGuiBoard::decideRulerDrag(const eng::Point& point) {
    if (!rowRuler_ || !colRuler_) return;
    eng::Point move;
    if (gesturesManager_ && gesturesManager_->getFirstTouch()) {
        eng::Touch* t = gesturesManager_->getFirstTouch();
        // Measured from the start of the touch. Without a touch the movement is zero, so neither
        // direction holds and a drag needs a hit on both rulers.
        move = t->getLocation() - t->getStartLocation();
    }
    const bool horizontal = std::fabs(move.x) > std::fabs(move.y);
    const bool vertical = std::fabs(move.x) < std::fabs(move.y);
    const eng::Point w = convertToWorldSpace(point);
    // A press on a frozen pane's edge does not start a ruler drag across that edge.
    const bool leftEdge = panesFreeze_ && isPointOnLeftPaneEdge(point);
    const bool topEdge = panesFreeze_ && isPointOnTopPaneEdge(point);
    const bool hitCol = (colRuler_->isVisible() && colRuler_->hitTestWithWorldPos(w)) ||
                        (topPaneRuler_ && topPaneRuler_->isVisible() && topPaneRuler_->hitTestWithWorldPos(w));
    const bool hitRow = (rowRuler_->isVisible() && rowRuler_->hitTestWithWorldPos(w)) ||
                        (leftPaneRuler_ && leftPaneRuler_->isVisible() && leftPaneRuler_->hitTestWithWorldPos(w));
    // A movement of (12, 3) on the column ruler alone drags it sideways. Near the cross both
    // rulers are hit, and both come along whatever the direction. While the column ruler is in the
    // left pane, a sideways movement anywhere on that pane drags it.
    rulerDragX_ = (hitCol && !leftEdge && (horizontal || hitRow)) ||
                  (colRuler_->getParent() == leftPane_.get() && isPointOnLeftPane(point) && !leftEdge && horizontal);
    rulerDragY_ = (hitRow && !topEdge && (vertical || hitCol)) ||
                  (rowRuler_->getParent() == topPane_.get() && isPointOnTopPane(point) && !topEdge && vertical);
}

// Expects rulerDragX_ and rulerDragY_ to be set by decideRulerDrag, since the bounds depend on
// them. The cursor first goes to the cross, so that moveRulerDrag measures from the rulers.
void QVMosGuiBoard::startRulerDrag(const eng::Point& point) {
    snapCursorToRulers();
    const float c = static_cast<float>(getCellSize());
    const eng::Point& o = getCellsOrigin();
    if (precisionCursorMode_ && gridCursor_ && (isPointOnLeftPane(point) || isPointOnTopPane(point))) {
        // From a clue pane the cursor steps onto the grid's first column or row.
        eng::Point q = getCursorBoardPoint();
        // The pane's present edge plus half a cell is the target, so with a pane that has slid
        // over the grid the cursor lands beside it and not beneath it.
        if (isPointOnLeftPane(point) && leftPane_) q.x = leftPane_->getNodeToParentTransform().apply(o).x + c / 2;
        else if (topPane_) q.y = topPane_->getNodeToParentTransform().apply(o).y - c / 2;
        setCursor(gridCursor_.get());
        gridCursor_->setPosition(boardToNode(this, gridCursor_->getParent(), q));
        cursorSnapPosition_ = getCursorPositionAt(q, gridPane_.get());
        model_->setSelectedCell(cursorSnapPosition_.get());
    }
    eng::Rect def = getDefaultCursorBounds();
    eng::Rect bounds = rectIntersection(precisionDragBounds(), def);
    // The other axis keeps the visible bounds, and so do both axes when the two rulers are dragged
    // together.
    if (rulersState_ == kMosRulersLocked && rulerDragX_ != rulerDragY_) {
        // The dragged ruler may go anywhere along its axis.
        if (rulerDragX_) {
            bounds.origin.x = def.origin.x;
            bounds.size.width = def.size.width;
        } else {
            bounds.origin.y = def.origin.y;
            bounds.size.height = def.size.height;
        }
    }
    setCursorBounds(bounds);
}

void QVMosGuiBoard::moveRulerDrag(const eng::Point& point, const eng::Point& translation) {
    eng::Point cursor = getCursorBoardPoint();
    eng::Point delta = translation;
    if (rulerDragX_) {
        // The step is the distance from cursor to finger, not the finger's own step, so the ruler
        // ends under the finger.
        delta.x = point.x - cursor.x;
        // If the ruler would have to move against the finger, it waits. With the cursor at 50, the
        // finger at 40 and a step of +3, the delta of -10 becomes 0 until the finger has passed
        // the ruler.
        if (delta.x * translation.x < 0) delta.x = 0;
    }
    if (rulerDragY_) {
        delta.y = point.y - cursor.y;
        if (delta.y * translation.y < 0) delta.y = 0;
    }
    // With a single ruler dragged, the other axis still carries the finger's step;
    // refreshCursorLocation drops it because the other ruler counts as locked.
    refreshCursorLocation(delta);
}
