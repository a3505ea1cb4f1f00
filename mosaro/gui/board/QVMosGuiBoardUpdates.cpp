// Cells as the model shows them, and the refresh of the whole board.
//
// A cell change re-tints the cell's one sprite and shows or hides its dot:
// the batches upload that one quad on the next frame and are never rebuilt.
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

const eng::Color3B kWhite(255, 255, 255);

}  // namespace

void QVMosGuiBoard::updateCell(int32_t index) {
    if (!displayArraysAllocated_ || !model_) return;
    const int32_t v = model_->getCellCurrent(index);
    if (eng::Sprite* fill = getCellSprite(index)) fill->setColor(v < 0 ? kWhite : paletteColor(v));
    if (eng::Sprite* dot = getBlankSprite(index)) dot->setVisible(v == 0);
}

void QVMosGuiBoard::updateAll() {
    if (!model_) return;
    const int32_t cells = model_->getCellsCount();
    for (int32_t i = 0; i < cells; ++i) updateCell(i);
    if (!model_->getIsSolved()) {
        if (QVMosModelBoard* m = mosBoard())
            for (int32_t i = 0, n = m->getHintsCount(); i < n; ++i) updateHintCell(i);
        for (int32_t r = 0, n = model_->getRowsCount(); r < n; ++r) updateCompletedRow(r);
        for (int32_t q = 0, n = model_->getColsCount(); q < n; ++q) updateCompletedCol(q);
        updateRulersDisplay();
    }
    updateLayersDisplay();
}
