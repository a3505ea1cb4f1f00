// Touches and gestures: taps, long presses, paint drags, pans and pinches.
//
// SEED: the painting input comes with the input work; until then touches go
// to the gestures manager and gestures only reach the dispatch below.
#include <algorithm>

#include "engine/scene/Actions.h"
#include "mosaro/QVMosGuiBoard.h"
#include "mosaro/QVMosModelBoard.h"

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

bool QVMosGuiBoard::onTouchBegan(eng::Touch* touch) {
    return gesturesManager_ ? gesturesManager_->touchBegan(touch) : false;
}
void QVMosGuiBoard::onTouchMoved(eng::Touch* touch) {
    if (gesturesManager_) gesturesManager_->touchMoved(touch);
}
void QVMosGuiBoard::onTouchEnded(eng::Touch* touch) {
    if (gesturesManager_) gesturesManager_->touchEnded(touch);
}
void QVMosGuiBoard::onTouchCancelled(eng::Touch* touch) {
    if (gesturesManager_) gesturesManager_->touchCancelled(touch);
}

void QVMosGuiBoard::onTouchGesture(const QVGenGuiGesture& g) {
    switch (g.type) {
        case QVGenGuiGestureTypeTap: onTapGesture(g.state, g.location); break;
        case QVGenGuiGestureTypeLongPress: onLongPressGesture(g.state, g.location); break;
        case QVGenGuiGestureTypeDrag: onDragGesture(g.state, g.location, g.translation); break;
        case QVGenGuiGestureTypePan: onPanGesture(g.state, g.location, g.translation); break;
        case QVGenGuiGestureTypePinch: onPinchGesture(g.state, g.location, g.scale); break;
    }
}

void QVMosGuiBoard::onTapGesture(QVGenGuiGestureState, const eng::Point&) {}
void QVMosGuiBoard::onLongPressGesture(QVGenGuiGestureState, const eng::Point&) {}
void QVMosGuiBoard::onDragGesture(QVGenGuiGestureState, const eng::Point&, const eng::Point&) {}
void QVMosGuiBoard::onPanGesture(QVGenGuiGestureState, const eng::Point&, const eng::Point&) {}
void QVMosGuiBoard::onPinchGesture(QVGenGuiGestureState, const eng::Point&, float) {}

bool QVMosGuiBoard::updateTapGesture(const eng::Point&) { return false; }
void QVMosGuiBoard::completeGesture(const eng::Point&) {}
bool QVMosGuiBoard::initPressGesture(const eng::Point&) { return false; }
void QVMosGuiBoard::updateCellDrag(int32_t) {}
bool QVMosGuiBoard::updateDragGesture(const eng::Point&) { return true; }
void QVMosGuiBoard::updateChangedCells(eng::Ref*) {}
bool QVMosGuiBoard::isPointOnLeftPaneEdge(const eng::Point&) { return false; }
bool QVMosGuiBoard::isPointOnTopPaneEdge(const eng::Point&) { return false; }
bool QVMosGuiBoard::isPointOnMaskPane(const eng::Point&) { return false; }

// The cycle is colour, blank (0), empty (-1) and colour again. A cell holding another colour goes
// straight to the current one: with colour 2 selected, 3 becomes 2. Without a mosaic model the
// colour is 1.
int32_t QVMosGuiBoard::getCellNextColor(int32_t index) {
    int32_t v = model_->getCellCurrent(index);
    int32_t k = mosBoard() ? mosBoard()->getCurColor() : 1;
    if (v == 0) return -1;
    return v == k ? 0 : k;
}

// After this the next tap no longer undoes the one before it. Pans, pinches, paint drags and
// presses on another cell call it.
void QVMosGuiBoard::resetTapCycle() {
    tapRepeatCount_ = 0;
    tapRepeatActive_ = false;
}

// Position clamp of the game's board: the margins keep their fractions, and
// the bottom inset raises the lowest position of a board shorter than the
// window. SEED: the limit that keeps a compressed frozen pane from opening a
// gap comes with the input work.
void QVMosGuiBoard::pan(const eng::Point& target, eng::Array* actions, float scale, const eng::Size& win) {
    eng::Size s = getBoardSize() * scale;
    float m = getBoardMargin();
    float a = std::max(m, (win.width - s.width) / 2);
    float b = std::min(a, std::max(m, (win.height - s.height) / 2));
    float top = b;
    if (b >= 0 && b < static_cast<float>(bottomInset_)) top = b + static_cast<float>(bottomInset_);
    eng::Point p(std::max(win.width - s.width - a, std::min(a, target.x)),
                 std::max(win.height - s.height - b, std::min(top, target.y)));
    if (actions) {
        actions->addObject(eng::MoveTo::create(model_->getIsSolved() ? 0.5f : 0.2f, p));
    } else {
        setPosition(p);
    }
    repositionPanes();
}
