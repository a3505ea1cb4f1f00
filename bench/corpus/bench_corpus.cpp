// The solver on a corpus of real puzzles: every webpbn XML file of the
// corpus folder is solved with the default limits (or --max-seconds), its
// verdict compared with the one "expected.tsv" gives, each solution checked
// against the clues, and the times summed per size class ("index.tsv") next
// to the best time the table records for other solvers.
//
//   mosaro_bench_corpus [--corpus DIR] [--short] [--only TEXT] [--runs N] [--max-seconds S] [--verbose]
//
// The corpus folder: --corpus, else $MOSARO_CORPUS, else "../shared/corpus"
// (from the repository's root, where the tests run it).
// --short keeps the puzzles up to 25 x 25 that the table has a time for (the
// two searches it has none for take seconds) and the two biggest
// line-solvable ones, one run each: the form `make test` runs, sanitizers
// included. Exit status: 0 when every
// verdict agrees, 1 when one does not (a wrong verdict, a wrong solution or
// "undecided" where the table has a verdict), 2 on bad arguments, 77 when the
// corpus folder is absent (the test is then skipped).
//
// Only the solver's own interface is used (and pugixml for the files), so
// the same source builds against an older solver for a before/after run.
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "mosaro/solver/PuzzleSolver.h"

namespace {

using namespace mosaro_solver;

struct Expected {
    std::string verdict;   // line, unique, multiple
    double peerMs = -1;    // -1: not timed
    std::string sizeClass = "?";
    int width = 0, height = 0;
};

std::vector<std::vector<std::string>> readTable(const std::string& path) {
    std::vector<std::vector<std::string>> rows;
    std::ifstream in(path);
    std::string line;
    bool header = true;
    while (std::getline(in, line)) {
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, '\t')) cells.push_back(cell);
        if (!cells.empty()) rows.push_back(cells);
    }
    return rows;
}

// One puzzle of a webpbn file: colours by name (the background colour is
// id 0, the others count up in the order they are listed), clues per line.
bool readPuzzle(const std::string& path, Puzzle& p, std::string& error) {
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return error = "unreadable XML", false;
    const pugi::xml_node puzzle = doc.child("puzzleset").child("puzzle");
    if (!puzzle) return error = "no puzzle element", false;
    const std::string background = puzzle.attribute("backgroundcolor").as_string("white");
    const std::string fallback = puzzle.attribute("defaultcolor").as_string("black");
    std::map<std::string, int> ids{{background, 0}};
    for (pugi::xml_node c : puzzle.children("color")) {
        const std::string name = c.attribute("name").as_string();
        if (!ids.count(name)) {
            const int id = int(ids.size());
            ids[name] = id;
        }
    }
    if (!ids.count(fallback)) {
        const int id = int(ids.size());
        ids[fallback] = id;
    }
    p.colors = int(ids.size());
    for (pugi::xml_node clues : puzzle.children("clues")) {
        const std::string type = clues.attribute("type").as_string();
        std::vector<LineClues>& lines = type == "rows" ? p.rows : p.columns;
        for (pugi::xml_node line : clues.children("line")) {
            LineClues l;
            for (pugi::xml_node count : line.children("count")) {
                const std::string name = count.attribute("color").as_string(fallback.c_str());
                if (!ids.count(name)) return error = "unknown colour " + name, false;
                l.push_back({count.text().as_int(), ids[name]});
            }
            lines.push_back(l);
        }
    }
    p.width = int(p.columns.size());
    p.height = int(p.rows.size());
    error = checkPuzzle(p);
    return error.empty();
}

bool satisfies(const Puzzle& p, const std::vector<int>& g) {
    if (g.size() != size_t(p.width) * p.height) return false;
    for (int y = 0; y < p.height; ++y)
        if (!(cluesOf(&g[size_t(y) * p.width], p.width) == p.rows[size_t(y)])) return false;
    for (int x = 0; x < p.width; ++x)
        if (!(cluesOf(&g[size_t(x)], p.height, p.width) == p.columns[size_t(x)])) return false;
    return true;
}

const char* shortVerdict(Verdict v) {
    switch (v) {
        case Verdict::LineSolvable: return "line";
        case Verdict::UniqueWithGuessing: return "unique";
        case Verdict::MultipleSolutions: return "multiple";
        case Verdict::NoSolution: return "none";
        case Verdict::Undecided: return "undecided";
    }
    return "undecided";
}

struct Outcome {
    std::string id, sizeClass;
    double ms = 0, peerMs = -1;
    bool undecided = false;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

int usage(const char* problem) {
    std::fprintf(stderr, "mosaro_bench_corpus: %s\nusage: mosaro_bench_corpus [--corpus DIR] [--short] [--only TEXT] "
                         "[--runs N] [--max-seconds S] [--verbose]\n", problem);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = std::getenv("MOSARO_CORPUS") ? std::getenv("MOSARO_CORPUS") : "../shared/corpus", only;
    bool shortForm = false, verbose = false;
    int runs = 3;
    SolveLimits limits;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (a == "--corpus" && (v = next())) dir = v;
        else if (a == "--only" && (v = next())) only = v;
        else if (a == "--runs" && (v = next())) runs = std::max(1, std::atoi(v));
        else if (a == "--max-seconds" && (v = next())) limits.maxSeconds = std::atof(v);
        else if (a == "--short") shortForm = true;
        else if (a == "--verbose") verbose = true;
        else return usage(("bad argument " + a).c_str());
    }
    if (shortForm) runs = 1;
    std::error_code ec;
    if (!std::filesystem::exists(dir + "/expected.tsv", ec)) {
        std::printf("no corpus at %s (expected.tsv missing): skipped\n", dir.c_str());
        return 77;
    }

    std::map<std::string, Expected> expected;
    for (const auto& r : readTable(dir + "/expected.tsv")) {
        if (r.size() < 2) continue;
        Expected& e = expected[r[0]];
        e.verdict = r[1];
        if (r.size() > 2 && !r[2].empty()) e.peerMs = std::atof(r[2].c_str());
    }
    for (const auto& r : readTable(dir + "/index.tsv")) {
        if (r.size() < 5 || !expected.count(r[0])) continue;
        Expected& e = expected[r[0]];
        e.width = std::atoi(r[1].c_str());
        e.height = std::atoi(r[2].c_str());
        e.sizeClass = r[4];
    }

    std::vector<Outcome> outcomes;
    int failures = 0;
    for (const auto& [id, e] : expected) {
        if (!only.empty() && id.find(only) == std::string::npos) continue;
        const bool big = e.width * e.height >= 200 * 200;
        if (shortForm && !((std::max(e.width, e.height) <= 25 && e.peerMs >= 0) || (big && e.verdict == "line"))) continue;
        Puzzle p;
        std::string error;
        if (!readPuzzle(dir + "/" + id + ".xml", p, error)) {
            std::printf("FAIL %s: %s\n", id.c_str(), error.c_str());
            ++failures;
            continue;
        }
        SolveResult r;
        double best = 1e300;
        using Clock = std::chrono::steady_clock;
        for (int run = 0; run < runs; ++run) {
            const Clock::time_point t0 = Clock::now();
            r = solvePuzzle(p, limits);
            best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            if (best > 200) break;  // slow puzzles: one run tells enough
        }
        const std::string got = shortVerdict(r.verdict);
        std::string problem;
        if (got != e.verdict) problem = "verdict " + got + ", expected " + e.verdict;
        const size_t wanted = e.verdict == "multiple" ? 2 : 1;
        if (problem.empty() && r.solutions.size() != wanted)
            problem = std::to_string(r.solutions.size()) + " solutions for " + e.verdict;
        for (const std::vector<int>& s : r.solutions)
            if (problem.empty() && !satisfies(p, s)) problem = "a solution that breaks the clues";
        if (problem.empty() && wanted == 2 && r.solutions[0] == r.solutions[1]) problem = "the same solution twice";
        if (!problem.empty()) {
            std::printf("FAIL %s %dx%d: %s (%.1f ms)\n", id.c_str(), p.width, p.height, problem.c_str(), best);
            ++failures;
        } else if (verbose) {
            std::printf("ok   %s %dx%d %s %.2f ms (best peer %.2f ms)\n", id.c_str(), p.width, p.height, got.c_str(), best,
                        e.peerMs);
        }
        outcomes.push_back({id, e.sizeClass, best, e.peerMs, r.verdict == Verdict::Undecided});
    }

    // Per size class: puzzles, median and summed time, undecided, summed
    // time against the summed best peer time of the puzzles that have one.
    std::map<std::string, std::vector<const Outcome*>> classes;
    for (const Outcome& o : outcomes) {
        classes[o.sizeClass].push_back(&o);
        classes["all"].push_back(&o);
    }
    std::printf("%-7s %5s %10s %11s %9s %12s %12s %7s\n", "class", "count", "median ms", "summed ms", "undecided",
                "timed ms", "peer ms", "ratio");
    for (const char* c : {"<=10", "<=25", "<=50", "<=100", ">100", "?", "all"}) {
        if (!classes.count(c)) continue;
        std::vector<double> ms;
        double sum = 0, timed = 0, peer = 0;
        int undecided = 0;
        for (const Outcome* o : classes[c]) {
            ms.push_back(o->ms);
            sum += o->ms;
            undecided += o->undecided;
            if (o->peerMs >= 0) {
                timed += o->ms;
                peer += o->peerMs;
            }
        }
        std::printf("%-7s %5zu %10.3f %11.1f %9d %12.1f %12.1f %7.2f\n", c, ms.size(), median(ms), sum, undecided, timed,
                    peer, peer > 0 ? timed / peer : 0.0);
    }
    // The worst against the best peer, and those over 3 x its time + 5 ms.
    std::vector<const Outcome*> worst;
    for (const Outcome& o : outcomes)
        if (o.peerMs > 0) worst.push_back(&o);
    std::sort(worst.begin(), worst.end(), [](const Outcome* a, const Outcome* b) {
        return a->ms / a->peerMs > b->ms / b->peerMs;
    });
    int over = 0;
    for (const Outcome& o : outcomes)
        if (o.peerMs >= 0 && o.ms > 3 * o.peerMs + 5) {
            std::printf("over 3 x peer + 5 ms: %s %.1f ms (peer %.1f ms)\n", o.id.c_str(), o.ms, o.peerMs);
            ++over;
        }
    std::printf("worst ratios:");
    for (size_t i = 0; i < worst.size() && i < 8; ++i)
        std::printf(" %s %.1fx (%.2f/%.2f ms)", worst[i]->id.c_str(), worst[i]->ms / worst[i]->peerMs, worst[i]->ms,
                    worst[i]->peerMs);
    std::printf("\n%zu puzzles, %d failed, %d over 3 x peer + 5 ms\n", outcomes.size(), failures, over);
    return failures ? 1 : 0;
}
