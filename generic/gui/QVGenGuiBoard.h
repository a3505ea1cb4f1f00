// The generic board layer: the layer that shows one puzzle's board.
//
// SEED: this is the first, minimal form of the generic board layer, enough for
// the application shell to place a board in its scene, rotate it and silence
// it when it is replaced. The full layer (zoom, pan, cursor, view state,
// lifecycle notifications) replaces it; keep these two operations virtual.
#pragma once

#include "engine/scene/Layer.h"

class QVGenGuiBoard : public eng::Layer {
public:
    ~QVGenGuiBoard() override;

    // Re-applies the layer's placement for the current window size. The seed
    // only takes the new window size as its own.
    virtual void rotateBoardToOrientation();
    // Removes every observer registration of the layer from the
    // notification centre, so that an outgoing board no longer hears the
    // model.
    virtual void removeAllObservers();
};
