// `mosaro import`: reads puzzles of the formats players already have (the
// importer's readers, our own file through the game's), proves each one with
// the solver and installs the fair ones (PuzzleFiles.h, installPuzzle) with
// the difficulty of their grade (importedDifficulty).
#include <cstdio>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "generic/app/QVAppUtils.h"
#include "tools/mosaro/DriverHost.h"
#include "tools/mosaro/PuzzleFiles.h"
#include "tools/mosaro/SolveCommand.h"
#include "tools/mosaro/SolveOptions.h"

namespace mosaro_driver {

namespace {

// Returns 2 for a command line that is turned down, apart from the 1 of a run in which a puzzle
// could not be read or installed.
int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "mosaro import: %s\n", problem);
    std::fprintf(stderr,
                 "usage: mosaro import FILE... --data-root DIR [--family NAME] [--variant V] [--serial N]\n"
                 "                     [--allow-guessing] [--colors N] [--size W H] [--max-nodes N] [--max-seconds S]\n");
    return 2;
}

}  // namespace

int runImport(int argc, char** argv) {
    SolveOptions o;
    std::vector<std::string> files;
    std::string problem;
    if (!parseSolveOptions(argc, argv, o, files, problem, true)) return usage(problem.c_str());
    if (files.empty()) return usage("name at least one file");
    if (o.dataRoot.empty()) return usage("--data-root is required");
    // Tested joined, because the two stand side by side at the start of each id.
    if (!QVAppUtils::isPlainName(o.family + o.variant)) return usage("--family and --variant must be plain names");
    if (!eng::FileUtils::createDirectories(o.dataRoot)) return usage("cannot make the data root directory");
    eng::FileUtils::setWritablePath(o.dataRoot);
    DriverHost host(o.host, stdout);

    int status = 0;
    // The serial runs on through all the files; it does not start again with each one.
    PuzzleIdentity who{o.family, o.variant, o.serial, 0};
    for (const std::string& file : files) {
        for (const ImportedPuzzle& p : readPuzzles(file, o.import)) {
            const std::string id = puzzleIdOf(who, who.serial);
            // An unreadable puzzle still uses up its number, so later ones keep their place: with
            // serial 1 and the second puzzle unreadable, the third is tried at 3.
            if (!p.error.empty()) {
                std::printf("%s\n", verdictLine(id, p, nullptr).c_str());
                status = 1;
                ++who.serial;
                continue;
            }
            const mosaro_solver::SolveResult r = mosaro_solver::solvePuzzle(p.puzzle, o.limits);
            std::printf("%s\n", verdictLine(id, p, &r).c_str());
            std::fflush(stdout);
            const bool fair = r.verdict == mosaro_solver::Verdict::LineSolvable ||
                              (o.allowGuessing && r.verdict == mosaro_solver::Verdict::UniqueWithGuessing);
            // A puzzle that is not fair also uses up its number but leaves the status alone, as
            // its verdict line already tells the outcome.
            if (!fair) {
                ++who.serial;
                continue;
            }
            who.difficulty = importedDifficulty(p.puzzle);
            const InstallResult installed = installPuzzle(p, r.solutions[0], who);
            if (!installed.installed) {
                std::printf("not installed %s: %s\n", installed.id.c_str(), installed.error.c_str());
                status = 1;
            } else if (installed.skipped == 0) {
                std::printf("installed %s\n", installed.id.c_str());
            } else {
                // Names the end of the taken range: asked for 5 and installed at 8, three ids were
                // skipped and the last of them is 7.
                const std::string last = puzzleIdOf(who, installed.serial - 1);
                std::printf("installed %s (%s)\n", installed.id.c_str(),
                            (installed.skipped == 1 ? id + " is taken" : id + " to " + last + " are taken").c_str());
            }
            // Holds after a failure too, where the serial is the last one tried, so the next
            // puzzle does not go over the same ids again.
            who.serial = installed.serial + 1;
        }
        eng::AutoreleasePool::drain();  // what the format classes made for this file
    }
    std::fflush(stdout);
    return status;
}

}  // namespace mosaro_driver
