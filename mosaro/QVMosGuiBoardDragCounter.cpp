// The bubble shown next to the finger while painting.
#include "mosaro/QVMosGuiBoard.h"

// SEED: in progress.
void QVMosGuiBoard::updateDragCounter() {}
void QVMosGuiBoard::refreshDragCounterLocation(const eng::Point&) {}
