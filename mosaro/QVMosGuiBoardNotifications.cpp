// Model and action notifications, the error check and the solved animation.
//
// SEED: the handlers' full behaviour (whole-line check-off, delayed calls,
// tap cycle, solved animation, error markers) comes with the input work;
// until then a change through the model only refreshes what it shows.
#include "generic/model/QVGenModelUpdateNotification.h"
#include "mosaro/QVMosGuiBoard.h"
#include "mosaro/QVMosModelBoard.h"

void QVMosGuiBoard::onDataUpdated(eng::Ref*) { updateAll(); }

void QVMosGuiBoard::onCellChanged(eng::Ref* payload) {
    auto* n = dynamic_cast<QVGenModelUpdateNotification*>(payload);
    if (!n) return;
    int32_t i = n->getCellIndex();
    QVGenModelPosition* p = model_->getCellPosition(i);
    updateCell(i);
    if (p) {
        updateCompletedRow(p->getRow());
        updateCompletedCol(p->getCol());
    }
}

void QVMosGuiBoard::onHintChanged(eng::Ref* payload) {
    if (auto* n = dynamic_cast<QVGenModelUpdateNotification*>(payload)) updateHintCell(n->getCellIndex());
}

void QVMosGuiBoard::onSelectedCellChanged(eng::Ref*) {}
void QVMosGuiBoard::onActionUndo(eng::Ref*) {
    resetTapCycle();
    model_->undo(false);
}
void QVMosGuiBoard::onActionRedo(eng::Ref*) {
    resetTapCycle();
    model_->redo();
}
void QVMosGuiBoard::onActionRestart(eng::Ref*) {
    resetTapCycle();
    model_->clear();
}
void QVMosGuiBoard::onActionShowSolution(eng::Ref*) {
    resetTapCycle();
    model_->solve();
}
void QVMosGuiBoard::onActionCheckPuzzle(eng::Ref*) { checkPuzzle(); }
void QVMosGuiBoard::onActionColorChange(eng::Ref*) {
    dragSourceValue_ = -1;
    resetTapCycle();
}
void QVMosGuiBoard::onActionPanesState(eng::Ref*) {}
void QVMosGuiBoard::onActionRulersState(eng::Ref*) {}
void QVMosGuiBoard::updateData() {}
void QVMosGuiBoard::showErrors() {}
void QVMosGuiBoard::checkPuzzle() {}
void QVMosGuiBoard::onSolvedAnimationEnded() {}
