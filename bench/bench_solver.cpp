// The multi-colour solver.
//
// BM_LineSolve/N/K: one line of N cells from empty (every cell unknown) with
// the clues of a random picture line in K colours (background included),
// about 80 % painted. Reported: ns_per_line and ns_per_cell_clue (time over
// N x clues), which should stay flat as N grows: the line solver is
// O(cells x clues).
//
// BM_SolvePuzzle/K: a 200 x 200 line-solvable puzzle solved from the empty
// grid by line logic with the queue of changed lines. K = 2 is a random
// black-and-white picture at 80 % fill; K = 10 paints its cells in
// diagonal bands of nine colours. Reported: line_solves, passes and
// us_per_line_solve (line solver, copying lines in and out, the queue).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "mosaro/solver/PuzzleSolver.h"

namespace {

using namespace mosaro_solver;

std::vector<int> randomLine(std::mt19937& rng, int n, int colours) {
    std::vector<int> line(static_cast<size_t>(n), 0);
    for (int& c : line) c = rng() % 100 < 80 ? 1 + int(rng() % unsigned(colours - 1)) : 0;
    return line;
}

void BM_LineSolve(benchmark::State& state) {
    const int n = int(state.range(0)), colours = int(state.range(1));
    std::mt19937 rng(unsigned(n * 100 + colours));
    std::vector<LineClues> clues;
    long cellClues = 0;
    for (int i = 0; i < 64; ++i) {
        const std::vector<int> line = randomLine(rng, n, colours);
        clues.push_back(cluesOf(line.data(), n));
        cellClues += long(n) * long(clues.back().size());
    }
    const ColorSet unknown = colorBit(colours) - 1;
    std::vector<ColorSet> cells(static_cast<size_t>(n), 0);
    LineSolver solver;
    for (auto _ : state) {
        for (const LineClues& c : clues) {
            std::fill(cells.begin(), cells.end(), unknown);
            benchmark::DoNotOptimize(solver.solve(c, cells));
            benchmark::ClobberMemory();
        }
    }
    // Seconds per line and per cell x clue (printed with SI prefixes: n, u).
    const auto perItem = benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["s_per_line"] = benchmark::Counter(double(clues.size()), perItem);
    state.counters["s_per_cell_clue"] = benchmark::Counter(double(cellClues), perItem);
    state.counters["clues_per_line"] = double(cellClues) / n / double(clues.size());
}
BENCHMARK(BM_LineSolve)->ArgsProduct({{25, 50, 100, 200}, {2, 10}})->ArgNames({"cells", "colours"});

Puzzle bigPuzzle(int colours) {
    const int n = 200;
    std::mt19937 rng(1);
    std::vector<int> grid(size_t(n) * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            grid[size_t(y) * n + x] = rng() % 100 < 80 ? (colours == 2 ? 1 : 1 + (x / 20 + y / 20) % 9) : 0;
    return puzzleOfGrid(grid, n, n, colours);
}

void BM_SolvePuzzle(benchmark::State& state) {
    const Puzzle p = bigPuzzle(int(state.range(0)));
    SolveLimits limits;
    limits.maxNodes = 0;  // line logic only
    SolveResult r;
    for (auto _ : state) {
        r = solvePuzzle(p, limits);
        benchmark::DoNotOptimize(r.solutions.data());
    }
    if (r.verdict != Verdict::LineSolvable) state.SkipWithError("the benchmark puzzle is not line-solvable");

    state.counters["line_solves"] = double(r.stats.lineSolves);
    state.counters["passes"] = r.stats.passes;
    state.counters["us_per_line_solve"] = 1e6 * r.stats.seconds / double(r.stats.lineSolves);
}
BENCHMARK(BM_SolvePuzzle)->Arg(2)->Arg(10)->ArgName("colours")->Unit(benchmark::kMillisecond);

}  // namespace
