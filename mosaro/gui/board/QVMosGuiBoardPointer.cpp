// Mouse and keyboard: zoom about a point or the cursor, fit, cursor moves
// by cells, taps at the cursor, paint lines held at a pointer, and the hover
// bands over the row and column under the pointer.
//
// These do not go through the gestures manager: a wheel notch, a right
// button or a key is told to the board for what it is, so it cannot be
// taken for a tap or a press somewhere else. They reuse the touch path's
// steps (initPressGesture, updateDragGesture, completeGesture,
// updateTapGesture), so a line or a tap made here is the same undo step,
// check-off and preview as one made with a finger.
#include <algorithm>
#include <cmath>

#include "engine/platform/Clock.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Director.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

// The hover bands: the bar's accent colour, light enough that the cells,
// blanks and clue digits under it keep their contrast.
const eng::Color4B kHoverColour(46, 111, 142, 56);

eng::Point windowToGL(const eng::Point& window) { return eng::Director::getInstance()->convertToGL(window); }

bool usableFactor(float f) { return std::isfinite(f) && f > 0; }

}  // namespace

// --- zoom ------------------------------------------------------------------------------

namespace {
float zoomAbout(QVMosGuiBoard* board, float factor, const eng::Point& focus, bool& layoutPass) {
    // As a pinch: the panes are laid out afresh while the zoom changes.
    layoutPass = true;
    float z = std::max(factor * board->getScale(), board->getInitialZoom());
    float result = board->zoom(z, focus);
    board->updateRulersDisplay();
    layoutPass = false;
    return result;
}
}  // namespace

float QVMosGuiBoard::zoomAtWindowPoint(float factor, const eng::Point& window) {
    if (!model_ || model_->getIsSolved() || !usableFactor(factor) || gestureActive_) return getScale();
    resetTapCycle();
    return zoomAbout(this, factor, convertToNodeSpace(windowToGL(window)), layoutPass_);
}

float QVMosGuiBoard::zoomAtCursor(float factor) {
    if (!model_ || model_->getIsSolved() || !usableFactor(factor) || gestureActive_ || !getCursor()) return getScale();
    resetTapCycle();
    return zoomAbout(this, factor, getCursorBoardPoint(), layoutPass_);
}

void QVMosGuiBoard::zoomToFit() {
    if (!model_ || gestureActive_) return;
    layoutPass_ = true;
    zoom(getResetZoom(), eng::Point());
    layoutPass_ = false;
    repositionPanes();
    snapCursor();
    updateRulersDisplay();
}

// --- keyboard cursor -------------------------------------------------------------------

// The current colour (-1), the blank (0) or a colour of the palette: a
// host's other numbers would write a value the puzzle does not have.
bool QVMosGuiBoard::isPaintTool(int32_t tool) { return tool == -1 || (tool >= 0 && tool < getPaletteSize()); }

bool QVMosGuiBoard::moveCursorBy(int32_t rows, int32_t cols) {
    if (!model_ || model_->getIsSolved() || gestureActive_ || !getCursor() || !cursorSnapPosition_) return false;
    const int32_t r0 = std::max(0, cursorSnapPosition_->getRow()), c0 = std::max(0, cursorSnapPosition_->getCol());
    const int64_t wantRow = int64_t(r0) + rows, wantCol = int64_t(c0) + cols;
    const int32_t r = static_cast<int32_t>(std::clamp<int64_t>(wantRow, 0, model_->getRowsCount() - 1));
    const int32_t c = static_cast<int32_t>(std::clamp<int64_t>(wantCol, 0, model_->getColsCount() - 1));
    if (r < 0 || c < 0) return false;
    eng::RefPtr<QVGenModelPosition> to = QVGenModelPosition::create(r, c);
    const eng::Point target = getCellCenterByPosition(to.get());
    // Bring the board along so that the cell shows inside the visible grid,
    // with a cell to spare where the grid goes on.
    const float cell = static_cast<float>(getCellSize());
    const eng::Rect v = getGridVisibleBounds();
    eng::Point shift;
    if (v.size.width > 0 && v.size.height > 0) {
        const float margin = std::min(cell * 1.5f, std::min(v.size.width, v.size.height) / 2);
        if (target.x < v.getMinX() + margin) shift.x = v.getMinX() + margin - target.x;
        else if (target.x > v.getMaxX() - margin) shift.x = v.getMaxX() - margin - target.x;
        if (target.y < v.getMinY() + margin) shift.y = v.getMinY() + margin - target.y;
        else if (target.y > v.getMaxY() - margin) shift.y = v.getMaxY() - margin - target.y;
    }
    if (shift != eng::Point()) pan(getPosition() + shift * getScale(), nullptr);
    refreshCursorLocation(target - getCursorBoardPoint());
    snapCursor();
    updateRulersDisplay();
    return cursorSnapPosition_ && (cursorSnapPosition_->getRow() != r0 || cursorSnapPosition_->getCol() != c0);
}

bool QVMosGuiBoard::tapAtCursor(int32_t tool) {
    if (!model_ || model_->getIsSolved() || gestureActive_ || strokeActive_ || !getCursor()) return false;
    if (!isPaintTool(tool)) return false;
    const eng::Point point = getCursorBoardPoint();
    if (!getBoardVisibleBounds().containsPoint(point) || isPointOnMaskPane(point)) return false;
    if (getCellIndexAt(point) < 0 && getHintIndexAt(point) < 0) return false;
    flushChangedCells();
    paintTool_ = tool;
    const bool applied = updateTapGesture(point);
    paintTool_ = -1;
    completeGesture(point);
    lastTapTime_ = eng::clock().now().toSeconds();
    return applied;
}

// --- paint lines held at a pointer -----------------------------------------------------

bool QVMosGuiBoard::beginStroke(const eng::Point& window, int32_t tool) {
    if (!model_ || model_->getIsSolved() || gestureActive_ || pressActive_ || strokeActive_) return false;
    if (!isPaintTool(tool)) return false;
    if (gesturesManager_ && gesturesManager_->getFirstTouch()) return false;  // a finger is down
    const eng::Point p = convertToNodeSpace(windowToGL(window));
    if (getCellIndexAt(p) < 0 || getHintIndexAt(p) >= 0 || !getGridVisibleBounds().containsPoint(p)) return false;
    flushChangedCells();
    setHover(false, window);
    // The cursor goes to the cell, so that the line follows it as a finger's does.
    refreshCursorLocation(getCursorDelta(getCursorCenterAt(p)));
    paintTool_ = tool;
    const bool started = initPressGesture(p);
    paintTool_ = -1;
    if (!started) return false;
    strokeActive_ = true;
    gestureActive_ = true;
    model_->startHistoryGroup();  // closed by completeGesture
    setCursorBounds(rectIntersection(getGridVisibleBounds(), getDefaultCursorBounds()));
    updateRulersDisplay();
    return true;
}

void QVMosGuiBoard::moveStroke(const eng::Point& window) {
    if (!strokeActive_ || !gestureActive_) return;
    const eng::Point p = convertToNodeSpace(windowToGL(window));
    refreshCursorLocation(p - getCursorBoardPoint());
    updateDragGesture(getCursorBoardPoint());
    updateRulersDisplay();
}

void QVMosGuiBoard::endStroke() {
    if (!strokeActive_) return;
    strokeActive_ = false;
    completeGesture(getCursorBoardPoint());
}

// --- hover -------------------------------------------------------------------------------

void QVMosGuiBoard::setHover(bool on, const eng::Point& window) {
    QVMosModelBoard* m = mosBoard();
    int32_t row = -1, col = -1;
    if (on && m && !model_->getIsSolved() && !gestureActive_ && gridPane_ && leftPane_ && topPane_) {
        const eng::Point p = convertToNodeSpace(windowToGL(window));
        const float c = static_cast<float>(getCellSize());
        const eng::Point& o = getCellsOrigin();
        const eng::Size board = getBoardSize();
        // Over the board only (grid or clues); the row from y, the column from x.
        if (c > 0 && p.x >= 0 && p.y >= 0 && p.x < board.width && p.y < board.height) {
            const int32_t r = static_cast<int32_t>(std::floor((o.y - p.y) / c));
            const int32_t k = static_cast<int32_t>(std::floor((p.x - o.x) / c));
            if (p.y <= o.y && r >= 0 && r < m->getRowsCount()) row = r;
            if (p.x >= o.x && k >= 0 && k < m->getColsCount()) col = k;
        }
    }
    if (row == hoverRow_ && col == hoverCol_) return;
    hoverRow_ = row;
    hoverCol_ = col;
    eng::Node* parents[4] = {gridPane_.get(), leftPane_.get(), gridPane_.get(), topPane_.get()};
    for (int i = 0; i < 4; ++i) {
        eng::RefPtr<eng::Node>& band = hoverBands_[i];
        const bool wanted = i < 2 ? row >= 0 : col >= 0;
        if (!wanted || !parents[i] || !m) {
            if (band) band->setVisible(false);
            continue;
        }
        if (!band || band->getParent() != parents[i]) {
            if (band) band->removeFromParent();
            band = eng::LayerColor::create(kHoverColour, 1, 1);
            if (!band) continue;
            band->setAnchorPoint(eng::Point(0, 0));
            // Over the cells and the clue backgrounds, under the clue digits.
            parents[i]->addChild(band, i == 0 || i == 2 ? kMosZBlankBatch : kMosZClueBackBatch);
        }
        const float c = static_cast<float>(getCellSize());
        const eng::Point& o = getCellsOrigin();
        const float gridW = c * static_cast<float>(m->getColsCount());
        const float gridH = c * static_cast<float>(m->getRowsCount());
        const float rowY = o.y - c * static_cast<float>(row + 1), colX = o.x + c * static_cast<float>(col);
        eng::Rect r;
        switch (i) {
            case 0: r = eng::Rect(o.x, rowY, gridW, c); break;
            case 1: r = eng::Rect(0, rowY, o.x, c); break;
            case 2: r = eng::Rect(colX, o.y - gridH, c, gridH); break;
            default: r = eng::Rect(colX, o.y, c, getBoardSize().height - o.y); break;
        }
        band->setPosition(r.origin);
        band->setContentSize(r.size);
        band->setVisible(true);
    }
}
