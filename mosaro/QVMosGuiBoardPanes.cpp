// Pane placement and frozen panes.
#include "mosaro/QVMosGuiBoard.h"

// SEED: in progress.
void QVMosGuiBoard::repositionPanes() {}
