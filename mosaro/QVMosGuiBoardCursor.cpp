// The precision cursor and the rulers.
//
// SEED: cursor movement, ruler placement and display come with the input
// work; until then the cursor stays hidden and the rulers stay where they are.
#include "mosaro/QVMosGuiBoard.h"

void QVMosGuiBoard::setPrecisionCursorMode(bool on) { precisionCursorMode_ = on; }
void QVMosGuiBoard::setRulersState(int state) {
    if (state == rulersState_) return;
    rulersState_ = state;
    repositionPanes();
}
bool QVMosGuiBoard::isRowRulerLocked() { return (rulersState_ == 2 || rulerDragX_) && !rulerDragY_; }
bool QVMosGuiBoard::isColRulerLocked() { return (rulersState_ == 2 || rulerDragY_) && !rulerDragX_; }
bool QVMosGuiBoard::isRowRulerVisible() { return false; }
bool QVMosGuiBoard::isColRulerVisible() { return false; }
eng::Point QVMosGuiBoard::getRulersCrossPoint() { return eng::Point(); }
void QVMosGuiBoard::updateRulers() { updateRulersDisplay(); }
// SEED: only the masks' part of the display: they show while the rulers are locked.
void QVMosGuiBoard::updateRulersDisplay() {
    const bool show = rulersState_ == 2 && model_ && !model_->getIsSolved();
    if (leftMaskNode_) leftMaskNode_->setVisible(show);
    if (topMaskNode_) topMaskNode_->setVisible(show);
}
void QVMosGuiBoard::updateRulersFrames() {}
void QVMosGuiBoard::snapCursorToRulers() {}
void QVMosGuiBoard::snapCursor() {}
void QVMosGuiBoard::refreshCursorLocation(const eng::Point&) {}
eng::Point QVMosGuiBoard::getCursorBoardPoint() {
    eng::Node* cursor = getCursor();
    if (!cursor || !cursor->getParent()) return eng::Point();
    return convertToNodeSpace(cursor->getParent()->convertToWorldSpace(cursor->getPosition()));
}
eng::Point QVMosGuiBoard::getCursorDelta(const eng::Point& point) { return point - getCursorBoardPoint(); }
eng::Point QVMosGuiBoard::getCursorCenterAt(const eng::Point& point) { return getCellCenterAt(point); }
eng::Point QVMosGuiBoard::getCursorCenterByPosition(const QVGenModelPosition* position) {
    return getCellCenterByPosition(position);
}
eng::Rect QVMosGuiBoard::getDefaultCursorBounds() { return eng::Rect(); }
bool QVMosGuiBoard::checkAlertCursorTip(const eng::Point&) { return false; }
