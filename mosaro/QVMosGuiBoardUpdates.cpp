// Cells, clues and completed-line markers as the model shows them.
#include "mosaro/QVMosGuiBoard.h"

// SEED: in progress.
void QVMosGuiBoard::updateCell(int32_t) {}
void QVMosGuiBoard::updateAll() {}
void QVMosGuiBoard::updateCompletedRow(int32_t) {}
void QVMosGuiBoard::updateCompletedCol(int32_t) {}
bool QVMosGuiBoard::isRowClear(int32_t) { return false; }
bool QVMosGuiBoard::isColClear(int32_t) { return false; }
bool QVMosGuiBoard::isRowComplete(int32_t) { return false; }
bool QVMosGuiBoard::isColComplete(int32_t) { return false; }
bool QVMosGuiBoard::isRowCorrect(int32_t) { return false; }
bool QVMosGuiBoard::isColCorrect(int32_t) { return false; }
int32_t QVMosGuiBoard::getCellCurrentColor(int32_t index) { return model_->getCellCurrent(index); }
int32_t QVMosGuiBoard::getCellRowGroupCount(int32_t) { return 0; }
int32_t QVMosGuiBoard::getCellColGroupCount(int32_t) { return 0; }
