// The shared factory through which the generic layers obtain the game's board
// model, puzzle-file object and save-file object without naming them. The
// game installs its factory once at start; it lives for the process.
#pragma once

#include "engine/base/Ref.h"

class QVGenModelBoard;
class QVGenFormatPuzzle;
class QVGenFormatSave;

class QVGenPuzzleFactory : public eng::Ref {
public:
    // Releases the current shared factory, keeps `factory` (retained); null
    // leaves none. Installing the one already held changes nothing.
    static void setSharedFactory(QVGenPuzzleFactory* factory);
    static QVGenPuzzleFactory* getSharedFactory();

    // Each returns a new object, autoreleased: a board model constructed but
    // not initialised, an empty puzzle-file object, an empty save object.
    virtual QVGenModelBoard* createModelBoard() = 0;
    virtual QVGenFormatPuzzle* createFormatPuzzle() = 0;
    virtual QVGenFormatSave* createFormatSave() = 0;
};
