// Cells, clues and completed-line markers as the model shows them.
#include "mosaro/QVMosGuiBoard.h"

// SEED: in progress.
void QVMosGuiBoard::updateCell(int32_t) {}
void QVMosGuiBoard::updateAll() {}
