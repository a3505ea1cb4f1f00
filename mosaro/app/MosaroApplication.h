// The game's application: its family colours, its factory and its board
// scene (a backdrop colour and the game's board layer).
#pragma once

#include "generic/app/GenericApplication.h"

class MosaroApplication : public GenericApplication {
public:
    MosaroApplication();

    // The game's factory first, then the generic launch steps.
    bool applicationDidFinishLaunching() override;
    // The generic load, then a fresh board scene over the root scene: the
    // scene stack is the root scene with at most one board scene above it.
    bool loadPuzzle(const std::string& puzzleId) override;
};
