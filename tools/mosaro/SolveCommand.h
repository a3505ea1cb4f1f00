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
// 1 to 7 from the solver's effort: the passes of line logic, then whether
// and how much it had to guess.
int difficultyOf(const mosaro_solver::SolveResult& result);

}  // namespace mosaro_driver
