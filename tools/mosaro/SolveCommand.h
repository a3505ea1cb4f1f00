// The driver's puzzle-solving subcommands beside `run`:
//
//   mosaro import FILE... --data-root DIR [--family NAME] [--variant V] [--serial N]
//                 [--allow-guessing] [--colors N] [--size W H] [--max-nodes N] [--max-seconds S]
//   mosaro solve ID|FILE [--data-root DIR] [--colors N] [--size W H] [--max-nodes N] [--max-seconds S]
#pragma once

#include <string>

#include "mosaro/solver/PuzzleSolver.h"
#include "tools/mosaro/PuzzleFiles.h"

namespace mosaro_driver {

int runImport(int argc, char** argv);
int runSolve(int argc, char** argv);

// "ID W×H K colours: VERDICT", K the colours besides the background.
std::string verdictLine(const std::string& id, const ImportedPuzzle& puzzle, const mosaro_solver::SolveResult* result);
// The difficulty an imported puzzle is installed with (the header's
// "difficulty"): its grade's, as the bundled puzzles carry it
// (mosaro/solver/Grade.h). For a puzzle the solver has proved unique: one whose
// grading search stops short needs search, the hardest grade.
int importedDifficulty(const mosaro_solver::Puzzle& puzzle);

}  // namespace mosaro_driver
