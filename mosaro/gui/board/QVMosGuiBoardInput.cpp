// Touches and gestures: taps, long presses, paint drags, pans and pinches.
//
// Every touch goes to the gestures manager, which reports gestures back to
// onTouchGesture. A tap cycles a cell through colour, blank and empty (two
// or three quick taps on one cell stay one undo step) or checks a clue off;
// a long press followed by a drag paints a straight line of cells with one
// value, previewed on the sprites and written to the model once, at the end,
// as one undo step; a one-finger drag elsewhere pans the board or resizes a
// frozen pane; two fingers pan and pinch-zoom. Check-off and automatic blanks
// for the changed cells follow 0.75 s later and join the gesture's undo step.
#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Value.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Actions.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "generic/model/QVGenEnvironment.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {
const float kChangedCellsDelay = 0.75f;
// A drag that starts this soon after a tap on the same cell paints the
// value the tap produced.
const double kTapThenDragWindow = 0.32;
const float kMinPaneScale = 0.3f;
const float kScaleTolerance = 0.005f;

double now() { return eng::clock().now().toSeconds(); }
}  // namespace

// The default touch path's hooks: the gestures manager replaces them.
bool QVMosGuiBoard::handleBeginGesture(const eng::Point&) { return true; }
bool QVMosGuiBoard::handleDragGesture(const eng::Point&) { return true; }
bool QVMosGuiBoard::handlePressGesture(const eng::Point&) { return true; }
bool QVMosGuiBoard::handleTapGesture(const eng::Point&) { return true; }
bool QVMosGuiBoard::handleEndGesture(const eng::Point&) { return true; }
bool QVMosGuiBoard::handleMultiBeginGesture(const eng::Point&) { return true; }
bool QVMosGuiBoard::handleZoomGesture(const eng::Point&, float) { return true; }
bool QVMosGuiBoard::handlePanGesture(const eng::Point&, const eng::Point&) { return true; }
bool QVMosGuiBoard::handleMultiEndGesture(const eng::Point&) { return true; }

// --- touch phases --------------------------------------------------------------------

bool QVMosGuiBoard::onTouchBegan(eng::Touch* touch) {
    if (strokeActive_) return false;  // a mouse line is being painted
    QVGenEnvironment::get().requestDisplayResume();
    hideAssistant();
    if (!touchBeginPoint_)
        touchBeginPoint_ = precisionCursorMode_ ? getCursorBoardPoint() : convertToNodeSpace(touch->getLocation());
    return gesturesManager_ ? gesturesManager_->touchBegan(touch) : false;
}

void QVMosGuiBoard::onTouchMoved(eng::Touch* touch) {
    if (gesturesManager_) gesturesManager_->touchMoved(touch);
    if (pressActive_ && !gestureActive_ && !precisionCursorMode_)
        refreshDragCounterLocation(convertToNodeSpace(touch->getLocation()));
}

void QVMosGuiBoard::onTouchEnded(eng::Touch* touch) {
    QVGenEnvironment::get().requestDisplayPause();
    if (gesturesManager_) gesturesManager_->touchEnded(touch);
    if (gesturesManager_ && gesturesManager_->getFirstTouch()) return;
    touchBeginPoint_.reset();
}

// A cancelled sequence ends like an ended one: a begin point left behind
// would make the next touch sequence act where this one began.
void QVMosGuiBoard::onTouchCancelled(eng::Touch* touch) {
    if (gesturesManager_) gesturesManager_->touchCancelled(touch);
    if (gesturesManager_ && gesturesManager_->getFirstTouch()) return;
    touchBeginPoint_.reset();
}

// The touch dispatcher forgets a layer's touches when it leaves, so the
// gestures manager must too; a timer or delayed call left armed would reach a
// board that no longer shows, whose last owner may be that very call.
void QVMosGuiBoard::onExit() {
    eng::RefPtr<eng::Ref> keep(this);
    if (gesturesManager_) gesturesManager_->abandonTouches();
    touchBeginPoint_.reset();
    QVGenEnvironment::get().cancelAllDelayed(this);
    QVGenGuiBoard::onExit();
}

void QVMosGuiBoard::onTouchGesture(const QVGenGuiGesture& g) {
    // A handler may cancel the delayed call that holds the board.
    eng::RefPtr<eng::Ref> keep(this);
    switch (g.type) {
        case QVGenGuiGestureTypeTap: onTapGesture(g.state, g.location); break;
        case QVGenGuiGestureTypeLongPress: onLongPressGesture(g.state, g.location); break;
        case QVGenGuiGestureTypeDrag: onDragGesture(g.state, g.location, g.translation); break;
        case QVGenGuiGestureTypePan: onPanGesture(g.state, g.location, g.translation); break;
        case QVGenGuiGestureTypePinch: onPinchGesture(g.state, g.location, g.scale); break;
    }
}

// --- tap ---------------------------------------------------------------------------

void QVMosGuiBoard::onTapGesture(QVGenGuiGestureState, const eng::Point& location) {
    if (model_->getIsSolved()) return;
    eng::Point p = convertToNodeSpace(location);
    if (checkAlertCursorTip(p)) return;
    eng::Point cursorPoint = getCursorBoardPoint();
    eng::Point t = touchBeginPoint_ ? *touchBeginPoint_ : p;
    eng::Point tapPoint = precisionCursorMode_ ? cursorPoint : t;
    eng::RefPtr<QVGenModelPosition> position =
        precisionCursorMode_ ? cursorSnapPosition_.get() : getCursorPositionAt(t);
    if (!position) return;
    if (!getBoardVisibleBounds().containsPoint(tapPoint)) return;
    if (isPointOnMaskPane(tapPoint)) return;
    const bool onClue = getHintIndexAt(tapPoint) >= 0;
    if (getCellIndexAt(tapPoint) < 0 && !onClue) return;
    if ((position->getRow() < 0 || position->getCol() < 0) && !onClue) return;
    QVGenModelPosition* snap = cursorSnapPosition_.get();
    if (precisionCursorMode_ && snap) {
        if (snap->getCol() >= 0 && isPointOnLeftPane(cursorPoint)) return;
        if (snap->getRow() >= 0 && isPointOnTopPane(cursorPoint)) return;
    }
    if (!precisionCursorMode_ && rulersState_ == kMosRulersLocked && snap) {
        // Locked rulers: only the cells and clues on their lines take taps.
        bool onRow = position->getRow() == snap->getRow() && position->getRow() >= 0;
        bool onCol = position->getCol() == snap->getCol() && position->getCol() >= 0;
        if (!onRow && !onCol) return;
    }
    flushChangedCells();
    if (!precisionCursorMode_) {
        if (isPointOnTopPane(tapPoint) || isPointOnLeftPane(tapPoint) || rulersState_ == kMosRulersLocked)
            model_->setSelectedCell(position.get());
        else
            refreshCursorLocation(getCursorCenterAt(t) - cursorPoint);
    }
    updateTapGesture(tapPoint);
    completeGesture(tapPoint);
    lastTapTime_ = now();
}

bool QVMosGuiBoard::updateTapGesture(const eng::Point& point) {
    QVGenGuiCursor* cursor = getCursor();
    if (precisionCursorMode_ && cursor && cursor->isVisible() && !cursor->testCurrentPosition()) {
        snapCursor();
        return false;
    }
    QVMosModelBoard* m = mosBoard();
    int32_t hint = getHintIndexAt(point);
    if (m && hint >= 0) {
        m->setHintPositive(!m->hintPositive(hint), hint, true);
    } else {
        int32_t cell = getCellIndexAt(point);
        if (cell >= 0) {
            int32_t row, col;
            model_->cellRowCol(cell, row, col);
            model_->setSelectedCell(row, col);
            paintValue_ = getCellNextColor(cell);
            // Two or three quick taps on a cell make one undo step: each
            // later tap replaces the step of the one before.
            if (tapRepeatCount_ > 0) model_->undo(true);
            model_->startHistoryGroup();
            model_->setCellCurrent(cell, paintValue_, true, nullptr);
            model_->endHistoryGroup();
            tapRepeatCount_ = (tapRepeatCount_ + 1) % 3;
            tapRepeatActive_ = tapRepeatCount_ != 0;
        }
    }
    updateRulersDisplay();
    return true;
}

int32_t QVMosGuiBoard::getCellNextColor(int32_t index) {
    int32_t v = model_->getCellCurrent(index);
    int32_t k = paintTool_ >= 0 ? paintTool_ : mosBoard() ? mosBoard()->getCurColor() : 1;
    if (v == 0) return -1;
    return v == k ? 0 : k;
}

void QVMosGuiBoard::resetTapCycle() {
    tapRepeatCount_ = 0;
    tapRepeatActive_ = false;
}

// --- long press and paint drag --------------------------------------------------------

void QVMosGuiBoard::onLongPressGesture(QVGenGuiGestureState state, const eng::Point& location) {
    if (model_->getIsSolved()) return;
    eng::Point p = convertToNodeSpace(location);
    if (checkAlertCursorTip(p)) {
        if (state != QVGenGuiGestureStateCancelled && gesturesManager_)
            gesturesManager_->cancelGesture(QVGenGuiGestureTypeLongPress);
        return;
    }
    eng::Point pressPoint = touchBeginPoint_ ? *touchBeginPoint_ : (precisionCursorMode_ ? getCursorBoardPoint() : p);
    if (state == QVGenGuiGestureStateChanged) {
        flushChangedCells();
        if (!initPressGesture(pressPoint)) return;
        if (!precisionCursorMode_) refreshCursorLocation(getCursorDelta(getCursorCenterAt(pressPoint)));
        pressActive_ = true;
        touchBeginPoint_ = pressPoint;
        refreshDragCounterLocation(precisionCursorMode_ ? getCursorBoardPoint() : p);
    } else if (state == QVGenGuiGestureStateEnded || state == QVGenGuiGestureStateCancelled) {
        completeGesture(pressPoint);
    }
}

bool QVMosGuiBoard::initPressGesture(const eng::Point& point) {
    if (getHintIndexAt(point) >= 0) return false;
    int32_t cell = getCellIndexAt(point);
    if (cell < 0 || !getGridVisibleBounds().containsPoint(point)) return false;
    eng::RefPtr<QVGenModelPosition> position = getCursorPositionAt(point);
    QVGenModelPosition* snap = cursorSnapPosition_.get();
    if (!precisionCursorMode_ && rulersState_ == kMosRulersLocked && snap && position->getRow() != snap->getRow() &&
        position->getCol() != snap->getCol())
        return false;
    if (!isRowRulerLocked() && !isColRulerLocked()) {
        snapCursorToRulers();
        rulersOffset_ = eng::Point();
    }
    QVGenModelPosition* cellPosition = model_->getCellPosition(cell);
    dragStartPosition_ = QVGenModelPosition::create(cellPosition->getRow(), cellPosition->getCol());
    dragEndPosition_ = QVGenModelPosition::create(cellPosition->getRow(), cellPosition->getCol());
    if (cell != model_->getSelectedCellIndex()) resetTapCycle();
    paintValue_ = getCellNextColor(cell);
    updateCellDrag(cell);
    const bool wasActive = gestureActive_;
    gestureActive_ = true;
    updateRulersDisplay();
    gestureActive_ = wasActive;
    return true;
}

void QVMosGuiBoard::hideErrorMarkers() {
    if (!errorsShown_) return;
    if (gridPane_)
        if (eng::Node* errors = gridPane_->getChildByTag(kMosTagErrors)) errors->setVisible(false);
    errorsShown_ = false;
}

void QVMosGuiBoard::updateCellDrag(int32_t index) {
    eng::Sprite* fill = getCellSprite(index);
    if (!fill) return;
    int32_t v = model_->getCellCurrent(index);
    int32_t start = dragStartPosition_ ? model_->getCellIndex(dragStartPosition_.get()) : model_->nullIndex();
    if (v == -1 || paintValue_ == -1 || v == dragSourceValue_ || index == start) {
        fill->setColor(paletteColor(paintValue_));
        if (eng::Sprite* dot = getBlankSprite(index)) dot->setVisible(paintValue_ == 0);
    }
    hideErrorMarkers();
}

std::vector<int32_t> QVMosGuiBoard::paintLineCells() {
    std::vector<int32_t> cells;
    if (!dragStartPosition_ || !dragEndPosition_) return cells;
    const int32_t r0 = dragStartPosition_->getRow(), c0 = dragStartPosition_->getCol();
    const int32_t r1 = dragEndPosition_->getRow(), c1 = dragEndPosition_->getCol();
    if (r0 == r1) {
        for (int32_t c = std::min(c0, c1); c <= std::max(c0, c1); ++c) {
            int32_t i = model_->getCellIndex(r0, c);
            if (i >= 0) cells.push_back(i);
        }
    } else {
        for (int32_t r = std::min(r0, r1); r <= std::max(r0, r1); ++r) {
            int32_t i = model_->getCellIndex(r, c0);
            if (i >= 0) cells.push_back(i);
        }
    }
    return cells;
}

void QVMosGuiBoard::onDragGesture(QVGenGuiGestureState state, const eng::Point& location,
                                  const eng::Point& translation) {
    if (model_->getIsSolved()) return;
    if (boardPanActive_ || leftPaneEdgeDrag_ || topPaneEdgeDrag_) {
        onPanGesture(state, location, translation);
        return;
    }
    eng::Point p = convertToNodeSpace(location);
    if (checkAlertCursorTip(p)) {
        if (state != QVGenGuiGestureStateCancelled && gesturesManager_)
            gesturesManager_->cancelGesture(QVGenGuiGestureTypeDrag);
        return;
    }
    eng::Point h;
    if (state == QVGenGuiGestureStateBegan)
        h = touchBeginPoint_ ? *touchBeginPoint_ : (precisionCursorMode_ ? getCursorBoardPoint() : p);
    else
        h = getCursorBoardPoint();
    const float scale = getScale() != 0 ? getScale() : 1;

    if (state == QVGenGuiGestureStateBegan) {
        if (pressActive_) {
            if (getCellIndexAt(h) < 0) {
                if (gesturesManager_) gesturesManager_->cancelGesture(QVGenGuiGestureTypeDrag);
                rulerDragX_ = rulerDragY_ = false;
                return;
            }
            gestureActive_ = true;
            rulerDragX_ = rulerDragY_ = topPaneEdgeDrag_ = leftPaneEdgeDrag_ = false;
            if (tapRepeatActive_ && tapRepeatCount_ > 0) {
                model_->undo(true);
                updateCellDrag(model_->getSelectedCellIndex());
            }
            // Left open for the whole drag; completeGesture closes it.
            model_->startHistoryGroup();
        } else if (!precisionCursorMode_ && !leftPaneEdgeDrag_ && !topPaneEdgeDrag_ && tapRepeatActive_ &&
                   getCellIndexAt(h) >= 0 && getCellIndexAt(h) == model_->getSelectedCellIndex() &&
                   now() - lastTapTime_ < kTapThenDragWindow) {
            // Tap then drag: the line takes the value the tap produced.
            int32_t cell = getCellIndexAt(h);
            int32_t v = model_->getCellCurrent(cell);
            if (initPressGesture(h)) {
                paintValue_ = v;
                updateCellDrag(cell);
                gestureActive_ = true;
            }
        } else if ((precisionCursorMode_ && rulersState_ == kMosRulersLocked) ||
                   (!precisionCursorMode_ && rulersState_ != kMosRulersOff)) {
            decideRulerDrag(p);
        }
        if (gestureActive_) {
            refreshCursorLocation(getCursorDelta(precisionCursorMode_ ? h : p));
            setCursorBounds(rectIntersection(getGridVisibleBounds(), getDefaultCursorBounds()));
        } else if (rulerDragX_ || rulerDragY_) {
            startRulerDrag(p);
        } else if (precisionCursorMode_) {
            setCursorBounds(rectIntersection(precisionDragBounds(), getDefaultCursorBounds()));
        } else {
            onPanGesture(QVGenGuiGestureStateBegan, location, translation);
        }
    } else if (state == QVGenGuiGestureStateChanged) {
        if (gestureActive_) {
            refreshCursorLocation(translation * (1 / scale));
            updateDragGesture(getCursorBoardPoint());
            updateRulersDisplay();
        } else if (rulerDragX_ || rulerDragY_) {
            moveRulerDrag(p, translation * (1 / scale));
        } else if (precisionCursorMode_) {
            // The cursor follows the finger's movement, not the finger.
            refreshCursorLocation(translation * (1 / scale));
        }
    } else if (state == QVGenGuiGestureStateEnded || state == QVGenGuiGestureStateCancelled) {
        completeGesture(h);
    }
    refreshDragCounterLocation(precisionCursorMode_ ? getCursorBoardPoint() : p);
}

bool QVMosGuiBoard::updateDragGesture(const eng::Point& point) {
    int32_t cell = getCellIndexAt(point);
    if (cell < 0 || !dragEndPosition_) return true;
    if (model_->getCellIndex(dragEndPosition_.get()) == model_->getSelectedCellIndex()) return true;
    for (int32_t i : paintLineCells()) updateCell(i);
    QVGenModelPosition* end = model_->getCellPosition(cell);
    dragEndPosition_ = QVGenModelPosition::create(end->getRow(), end->getCol());
    for (int32_t i : paintLineCells()) updateCellDrag(i);
    return true;
}

void QVMosGuiBoard::completeGesture(const eng::Point& point) {
    if (pressActive_) {
        // A long press released without dragging acts as a tap.
        if (gestureActive_) resetTapCycle();
        else updateTapGesture(point);
        if (!precisionCursorMode_ && rulersState_ == kMosRulersLocked) snapCursorToRulers();
    }
    if (gestureActive_) {
        // Commit the line. A cell that holds another value than empty and the
        // start cell's old value keeps it, unless the line erases.
        const bool opened = !model_->getIsInGroupUpdate();
        if (opened) model_->openHistoryGroup();
        int32_t start = dragStartPosition_ ? model_->getCellIndex(dragStartPosition_.get()) : model_->nullIndex();
        for (int32_t i : paintLineCells()) {
            int32_t v = model_->getCellCurrent(i);
            if (v == -1 || paintValue_ == -1 || v == dragSourceValue_ || i == start)
                model_->setCellCurrent(i, paintValue_, true, nullptr);
        }
        if (model_->getIsInGroupUpdate()) model_->endHistoryGroup();
        int32_t at = getCellIndexAt(point);
        if (at >= 0) dragSourceValue_ = model_->getCellCurrent(at);
    }
    while (model_->getIsInGroupUpdate()) model_->endHistoryGroup();
    if (changedCells_ && changedCells_->count() > 0) {
        QVGenEnvironment::get().cancelDelayed(this, kMosCallChangedCells);
        QVGenEnvironment::get().performDelayed(
            this, [this] { updateChangedCells(eng::Bool::create(true)); }, kChangedCellsDelay, kMosCallChangedCells);
    }
    snapCursor();
    pressActive_ = gestureActive_ = rulerDragX_ = rulerDragY_ = false;
    setCursorBounds(getDefaultCursorBounds());
    dragStartPosition_.reset();
    dragEndPosition_.reset();
    if (dragCounterNode_) dragCounterNode_->setVisible(false);
}

// A gesture that begins while the previous one's check-off is still waiting
// runs it first, so that it joins the previous gesture's undo step and not
// the step the new gesture is about to make; going to the background runs it
// too, so that the save holds it.
void QVMosGuiBoard::flushChangedCells() {
    if (gestureActive_ || !QVGenEnvironment::get().hasPendingDelayed(this, kMosCallChangedCells)) return;
    updateChangedCells(eng::Bool::create(true));
}

void QVMosGuiBoard::updateChangedCells(eng::Ref* recordObject) {
    QVGenEnvironment::get().cancelDelayed(this, kMosCallChangedCells);
    if (gestureActive_ || !changedCells_) return;
    auto* flag = dynamic_cast<eng::Bool*>(recordObject);
    const bool record = flag && flag->getValue();
    QVMosModelBoard* m = mosBoard();
    if (record) model_->openHistoryGroup();
    std::set<int32_t> rows, cols;
    while (changedCells_->count() > 0) {
        eng::RefPtr<eng::Array> batch = eng::Array::create();
        for (size_t k = 0; k < changedCells_->count(); ++k) batch->addObject(changedCells_->objectAtIndex(k));
        changedCells_->removeAllObjects();
        for (size_t k = 0; k < batch->count(); ++k) {
            auto* position = dynamic_cast<QVGenModelPosition*>(batch->objectAtIndex(k));
            if (!position) continue;
            if (m && (checkOffHints_ || markBlankCells_)) {
                m->updateRowHintsAndBlanks(position->getRow(), checkOffHints_, markBlankCells_, record);
                m->updateColHintsAndBlanks(position->getCol(), checkOffHints_, markBlankCells_, record);
            }
            rows.insert(position->getRow());
            cols.insert(position->getCol());
        }
    }
    if (record) model_->endHistoryGroup();
    if (showErrorsSetting_) {
        for (int32_t r : rows) updateCompletedRow(r);
        for (int32_t c : cols) updateCompletedCol(c);
    }
}

// --- pan, pane edges, pinch -------------------------------------------------------

bool QVMosGuiBoard::isPointOnLeftPaneEdge(const eng::Point& point) {
    if (!leftPane_ || !isPointOnLeftPane(point)) return false;
    eng::Point q = leftPane_->getParentToNodeTransform().apply(point);
    float d = std::floor(getCellsOrigin().x - q.x);
    float s = getScale() * leftPane_->getScaleX();
    return s > 0 && d >= 0 && d <= 100 / s;
}

bool QVMosGuiBoard::isPointOnTopPaneEdge(const eng::Point& point) {
    if (!topPane_ || !isPointOnTopPane(point)) return false;
    eng::Point q = topPane_->getParentToNodeTransform().apply(point);
    float d = std::floor(q.y - getCellsOrigin().y);
    float s = getScale() * topPane_->getScaleY();
    return s > 0 && d >= 0 && d <= 100 / s;
}

bool QVMosGuiBoard::isPointOnMaskPane(const eng::Point& point) {
    if (!frozenCoverNode_ || !frozenCoverNode_->isVisible()) return false;
    eng::Point w = convertToWorldSpace(point);
    for (int tag : {kMosTagRightStrip, kMosTagBottomStrip, kMosTagCornerCover}) {
        eng::Node* cover = frozenCoverNode_->getChildByTag(tag);
        if (cover && cover->isVisible() && QVGenGuiUtils::hitTestNodeWithWorldPos(cover, w, 0)) return true;
    }
    return false;
}

void QVMosGuiBoard::onPanGesture(QVGenGuiGestureState state, const eng::Point& location,
                                 const eng::Point& translation) {
    if (state == QVGenGuiGestureStateBegan) {
        resetTapCycle();
        if (panesFreeze_) {
            eng::Point p = convertToNodeSpace(location);
            if (isPointOnMaskPane(p)) return;
            if (isPointOnLeftPaneEdge(p)) leftPaneEdgeDrag_ = true;
            else if (isPointOnTopPaneEdge(p)) topPaneEdgeDrag_ = true;
            else if (isPointOnMainBoardOnly(p)) boardPanActive_ = true;
        } else {
            boardPanActive_ = true;
        }
    } else if (state == QVGenGuiGestureStateChanged) {
        if (rulerDragX_ || rulerDragY_) return;
        const eng::Point& o = getCellsOrigin();
        const float s = getScale();
        if (leftPaneEdgeDrag_ && leftPane_ && s > 0 && o.x > 0) {
            const float k = o.x;
            float w = k * s * leftPane_->getScaleX() + translation.x;
            leftPaneUserScale_ = std::max(kMinPaneScale, std::min(1.0f, w / (k * s)));
            if (boardPanActive_ || leftPane_->getPositionX() + k * leftPaneUserScale_ < o.x + kScaleTolerance) {
                boardPanActive_ = true;
                if (leftPane_->getScaleX() >= kMinPaneScale + kScaleTolerance)
                    pan(getPosition() + eng::Point(translation.x, 0), nullptr);
            }
            repositionPanes();
        } else if (topPaneEdgeDrag_ && topPane_ && s > 0) {
            const float k = getBoardSize().height - o.y;
            if (k > 0) {
                float w = k * s * topPane_->getScaleY() - translation.y;
                topPaneUserScale_ = std::max(kMinPaneScale, std::min(1.0f, w / (k * s)));
                if (boardPanActive_ || topPane_->getPositionY() - k * topPaneUserScale_ > o.y - kScaleTolerance) {
                    boardPanActive_ = true;
                    if (topPane_->getScaleY() >= kMinPaneScale + kScaleTolerance)
                        pan(getPosition() + eng::Point(0, translation.y), nullptr);
                }
            }
            repositionPanes();
        } else if (boardPanActive_) {
            pan(getPosition() + translation, nullptr);
        }
        updateRulersDisplay();
    } else if (state == QVGenGuiGestureStateEnded || state == QVGenGuiGestureStateCancelled) {
        boardPanActive_ = leftPaneEdgeDrag_ = topPaneEdgeDrag_ = false;
    }
}

void QVMosGuiBoard::onPinchGesture(QVGenGuiGestureState state, const eng::Point& location, float scale) {
    if ((model_->getIsSolved() || rulerDragX_ || rulerDragY_ || leftPaneEdgeDrag_ || topPaneEdgeDrag_) &&
        state != QVGenGuiGestureStateCancelled) {
        if (gesturesManager_) gesturesManager_->cancelGesture(QVGenGuiGestureTypePinch);
        return;
    }
    if (state == QVGenGuiGestureStateBegan) {
        layoutPass_ = true;
        resetTapCycle();
    } else if (state == QVGenGuiGestureStateChanged) {
        // A pinch never zooms below the initial zoom.
        float z = std::max(scale * getScale(), getInitialZoom());
        zoom(z, convertToNodeSpace(location));
        updateRulersDisplay();
    } else if (state == QVGenGuiGestureStateEnded || state == QVGenGuiGestureStateCancelled) {
        layoutPass_ = false;
    }
}

// Position clamp of the game's board: the margins keep their fractions, and
// the bottom inset raises the lowest position of a board shorter than the
// window. With frozen panes, a compressed pane must not open a gap between
// itself and the window's edge.
void QVMosGuiBoard::pan(const eng::Point& target, eng::Array* actions, float scale, const eng::Size& win) {
    eng::Size s = getBoardSize() * scale;
    float m = getBoardMargin();
    float a = std::max(m, (win.width - s.width) / 2);
    float b = std::min(a, std::max(m, (win.height - s.height) / 2));
    float top = b;
    // The inset raises the board by half the window at most, whatever the
    // host or a file said, so that the board can never be pushed out of it.
    const float inset = std::min(static_cast<float>(bottomInset_), std::max(win.height / 2, 0.0f));
    if (b >= 0 && b < inset) top = b + inset;
    // A target that is not a number keeps the current coordinate.
    const float tx = std::isfinite(target.x) ? target.x : getPosition().x;
    const float ty = std::isfinite(target.y) ? target.y : getPosition().y;
    eng::Point p(std::max(win.width - s.width - a, std::min(a, tx)), std::max(win.height - s.height - b, std::min(top, ty)));
    if (actions) actions->addObject(eng::MoveTo::create(model_->getIsSolved() ? 0.5f : 0.2f, p));
    else setPosition(p);
    if (model_->getIsSolved() || !panesFreeze_ || leftPaneEdgeDrag_ || topPaneEdgeDrag_ || layoutPass_) {
        repositionPanes();
        return;
    }
    const eng::Point& o = getCellsOrigin();
    eng::Point limited = getPosition();
    if (leftPane_ && leftPane_->getScaleX() < 1 - kScaleTolerance)
        limited.x = std::min(limited.x, m + (o.x * leftPane_->getScaleX() - o.x) * scale);
    if (topPane_ && topPane_->getScaleY() < 1 - kScaleTolerance) {
        float boardH = getBoardSize().height;
        limited.y = std::max(limited.y, (win.height - m) - ((boardH - o.y) * topPane_->getScaleY() + o.y) * scale);
    }
    setPosition(limited);
    repositionPanes();
}
