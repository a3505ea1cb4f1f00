// The puzzle-facing steps of the application shell, shared by the shell and
// the `mosaro` driver: opening the puzzle of an id (load parameters from the
// puzzle's data directory, then QVGenPuzzle::loadPuzzle), and what happens
// to the open puzzle when the application goes to the background and comes
// back.
#pragma once

#include <string>

#include "engine/base/Dictionary.h"

class QVGenPuzzle;

namespace QVPuzzleSession {

// The load parameters of `puzzleId` (autoreleased): "caf" the id, "cafXml"
// and "gameXml" the puzzle file and the save file in its data directory.
// Null, with the refusal logged, when the id (or the family name) cannot
// name a directory.
eng::Dictionary* createLoadParameters(const std::string& puzzleId);

// Loads the puzzle of `puzzleId` as the new main puzzle. An id that names no
// directory opens nothing and leaves the open puzzle as it is (null result).
QVGenPuzzle* loadPuzzleWithId(const std::string& puzzleId);

// Entered background: stops the main puzzle's clock, then posts
// "systemAppClosing" (a model notification of that name sent by `sender`),
// on which the puzzle, the history and the board layer write their files.
void enterBackground(eng::Ref* sender);
// Will enter foreground: the clock runs again unless the puzzle is solved.
void enterForeground();

}  // namespace QVPuzzleSession
