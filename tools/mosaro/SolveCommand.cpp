/*
 * Solves the puzzles of one file and prints for each a verdict, the solver's statistics and its
 * pictures as text. runSolve turns its single argument into a path, directly or by looking an id
 * up in the data root, has readPuzzles load it and passes each readable puzzle to solvePuzzle. The
 * result reaches stdout through verdictLine and the print helpers, while usage errors go to
 * stderr. importedDifficulty stands apart from that path and grades a puzzle for installation.
 */
#include "tools/mosaro/SolveCommand.h"

#include <cstdio>
#include <filesystem>

#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "generic/app/QVAppUtils.h"
#include "mosaro/solver/Grade.h"
#include "tools/mosaro/DriverHost.h"
#include "tools/mosaro/SolveOptions.h"

namespace mosaro_driver {

using mosaro_solver::SolveResult;
using mosaro_solver::Verdict;

std::string verdictLine(const std::string& id, const ImportedPuzzle& p, const SolveResult* r) {
    // The background is one of the palette's entries, so a palette of 4 gives 3 colours. An empty
    // palette is caught first because size() - 1 on an unsigned zero would wrap to a huge number.
    std::string line = id + " " + std::to_string(p.puzzle.width) + "\u00d7" + std::to_string(p.puzzle.height) + " " +
                       std::to_string(p.palette.empty() ? 0 : p.palette.size() - 1) + " colours: ";
    // r is read only below this return, so a caller may pass null for a puzzle that has an error.
    if (!p.error.empty() || !r) return line + "unreadable: " + p.error;
    line += mosaro_solver::verdictName(r->verdict);
    if (r->verdict == Verdict::LineSolvable) line += " (" + std::to_string(r->stats.passes) + " passes)";
    if (r->verdict == Verdict::Undecided) line += " (search limit reached)";
    return line;
}

int importedDifficulty(const mosaro_solver::Puzzle& puzzle) {
    // A grade of zero or below is replaced by kGradeCount, so difficultyOfGrade is handed the
    // hardest grade instead.
    const int grade = mosaro_solver::gradePuzzle(puzzle).grade;
    return mosaro_solver::difficultyOfGrade(grade > 0 ? grade : mosaro_solver::kGradeCount);
}

namespace {

// A cell not settled on one colour gives ? and the background a dot; after the digits come
// letters, so colour 9 prints as 9 and colour 12 as c.
char cellChar(mosaro_solver::ColorSet s) {
    const int c = mosaro_solver::fixedColor(s);
    if (c < 0) return '?';
    if (c == 0) return '.';
    if (c < 10) return char('0' + c);
    return char('a' + c - 10);
}

void printGrid(const std::vector<mosaro_solver::ColorSet>& cells, int width) {
    std::string row;
    for (size_t i = 0; i < cells.size(); ++i) {
        row += cellChar(cells[i]);
        // With one character per cell the row's length is its column count: 6 cells at width 3
        // print as two lines. A line is written only when full, so cells has to hold whole rows.
        if (int(row.size()) == width) {
            std::printf("%s\n", row.c_str());
            row.clear();
        }
    }
}

void printSolution(const std::vector<int>& grid, int width) {
    std::vector<mosaro_solver::ColorSet> cells;
    for (int c : grid) cells.push_back(mosaro_solver::colorBit(c));
    printGrid(cells, width);
}

void printStats(const mosaro_solver::SolveStats& s) {
    std::printf("search: %ld probes, %ld contradictions, %ld learned cells, %ld nodes, depth %d, %ld backtracks\n",
                s.probes, s.contradictions, s.learnedCells, s.nodes, s.maxDepth, s.backtracks);
    std::printf("lines: %ld solved, %ld answered from the cache\n", s.lineSolves, s.lineCacheHits);
    std::printf("time: line logic %.2f ms, probing %.2f ms, search %.2f ms\n", s.lineLogicSeconds * 1000,
                s.probeSeconds * 1000, s.searchSeconds * 1000);
}

int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "mosaro solve: %s\n", problem);
    std::fprintf(stderr, "usage: mosaro solve ID|FILE [--data-root DIR] [--colors N] [--size W H] [--max-nodes N]\n"
                         "                    [--max-seconds S] [--stats]\n");
    return 2;
}

}  // namespace

int runSolve(int argc, char** argv) {
    SolveOptions o;
    std::vector<std::string> names;
    std::string problem;
    if (!parseSolveOptions(argc, argv, o, names, problem, false)) return usage(problem.c_str());
    if (names.size() != 1) return usage("name one puzzle id or file");
    const std::string& what = names[0];

    std::string path = what;
    std::string id = std::filesystem::path(what).stem().string();
    std::error_code ec;
    // An existing path wins over an id of the same name. The error_code overload reports a failed
    // lookup as false instead of throwing.
    if (!std::filesystem::exists(what, ec)) {
        // An id needs a data root to be searched in, and is checked to be a plain name before it
        // becomes part of a directory path.
        if (o.dataRoot.empty() || !QVAppUtils::isPlainName(what)) return usage(("no such file: " + what).c_str());
        eng::FileUtils::setWritablePath(o.dataRoot);
        DriverHost host(o.host, stdout);
        const std::string dir = QVAppUtils::getDataDir(what);
        if (dir.empty()) return usage(("no data directory for " + what).c_str());
        path = dir + "/caf.xml";
        id = what;
    }
    int status = 0;
    const std::vector<ImportedPuzzle> puzzles = readPuzzles(path, o.import);
    for (size_t i = 0; i < puzzles.size(); ++i) {
        const ImportedPuzzle& p = puzzles[i];
        const std::string name = puzzles.size() > 1 ? id + "#" + std::to_string(i + 1) : id;
        if (!p.error.empty()) {
            std::printf("%s\n", verdictLine(name, p, nullptr).c_str());
            // One unreadable puzzle makes the exit status 1, but the rest are still solved. An
            // undecided or unsolvable puzzle leaves the status as it is.
            status = 1;
            continue;
        }
        const SolveResult r = mosaro_solver::solvePuzzle(p.puzzle, o.limits);
        std::printf("%s\n", verdictLine(name, p, &r).c_str());
        std::string perPass;
        for (int n : r.stats.cellsFixedPerPass) perPass += (perPass.empty() ? "" : " ") + std::to_string(n);
        std::printf("statistics: %ld line solves, %d passes, cells fixed per pass [%s], %ld probes, %.1f ms\n",
                    r.stats.lineSolves, r.stats.passes, perPass.c_str(), r.stats.probes, r.stats.seconds * 1000);
        if (o.stats) printStats(r.stats);
        for (size_t s = 0; s < r.solutions.size(); ++s) {
            std::printf("%s:\n", r.solutions.size() > 1 ? ("solution " + std::to_string(s + 1)).c_str() : "solution");
            printSolution(r.solutions[s], p.puzzle.width);
        }
        // Shows how far line logic alone got, with ? for the cells it left open.
        if (r.verdict == Verdict::Undecided || (r.verdict == Verdict::NoSolution && !r.lineLogic.empty())) {
            std::printf("line logic:\n");
            printGrid(r.lineLogic, p.puzzle.width);
        }
    }
    std::fflush(stdout);
    return status;
}

}  // namespace mosaro_driver
