// Options shared by `mosaro import` and `mosaro solve`.
#pragma once

#include <string>
#include <vector>

#include "mosaro/solver/PuzzleSolver.h"
#include "tools/mosaro/DriverHost.h"
#include "tools/mosaro/PuzzleFiles.h"

namespace mosaro_driver {

struct SolveOptions {
    std::string dataRoot;
    HostOptions host;  // the host's family names the data directory, as with `run`
    ImportOptions import;
    mosaro_solver::SolveLimits limits;
    // import only: the ids given to the puzzles, family + variant + serial
    // (four digits at least), the serial counting up from the first.
    std::string family = "MOS";
    std::string variant = "I";
    long serial = 1;
    bool allowGuessing = false;
    // solve only: print how the verdict came about (`--stats`).
    bool stats = false;
};

// Reads argv[0..argc): options into `o`, other words into `names`. False with
// `problem` set on a bad option; `forImport` allows the id and install options.
bool parseSolveOptions(int argc, char** argv, SolveOptions& o, std::vector<std::string>& names, std::string& problem,
                       bool forImport);

}  // namespace mosaro_driver
