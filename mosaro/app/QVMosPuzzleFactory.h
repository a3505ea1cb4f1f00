// The game's factory: makes the game's board model, puzzle-file object and
// save-file object for the generic layers.
#pragma once

#include "generic/app/QVGenPuzzleFactory.h"

class QVMosPuzzleFactory : public QVGenPuzzleFactory {
public:
    // Makes the game's factory and installs it as the shared factory, which
    // then holds the only reference to it.
    static void initSharedFactory();
    static QVMosPuzzleFactory* create();
    bool init() { return true; }

    QVGenModelBoard* createModelBoard() override;
    QVGenFormatPuzzle* createFormatPuzzle() override;
    QVGenFormatSave* createFormatSave() override;
};
