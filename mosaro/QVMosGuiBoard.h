// The game's board layer.
//
// SEED: a thin subclass of the generic board layer so that the application
// shell can build the game's board scene; the board composition, display and
// input work replaces it.
#pragma once

#include "generic/gui/QVGenGuiBoard.h"

class QVMosGuiBoard : public QVGenGuiBoard {
public:
    static QVMosGuiBoard* create();
};
