// The assistant on a 200 x 200 board (the target: a hint within 50 ms).
//
// BM_Hint/K/F: one hint on a random 200 x 200 picture in K colours
// (background included, 80 % painted) whose cells are F % filled in
// correctly (F = 0: the empty board; F = 60: a board in play). The label is
// the kind of step found: on the empty six-colour board no single line
// settles a cell, so the chained line logic over the board runs (the
// slowest case of a line-solvable board).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "mosaro/solver/Assistant.h"

namespace {

using namespace mosaro_solver;

AssistantBoard randomBoard(int colours, int filledPercent, unsigned seed) {
    std::mt19937 rng(seed);
    AssistantBoard b;
    b.width = b.height = 200;
    b.solution.resize(200 * 200);
    for (int& c : b.solution) c = rng() % 100 < 80 ? 1 + int(rng() % unsigned(colours - 1)) : 0;
    b.cells.assign(b.solution.size(), -1);
    for (size_t i = 0; i < b.cells.size(); ++i)
        if (int(rng() % 100) < filledPercent) b.cells[i] = b.solution[i];
    return b;
}

void BM_Hint(benchmark::State& state) {
    const AssistantBoard b = randomBoard(int(state.range(0)), int(state.range(1)), 27);
    Hint h;
    for (auto _ : state) {
        h = findHint(b);
        benchmark::DoNotOptimize(h.cells.data());
    }
    state.counters["cells"] = double(h.cells.size());
    state.SetLabel(hintKindName(h.kind));
}
BENCHMARK(BM_Hint)->ArgsProduct({{2, 6}, {0, 60}})->ArgNames({"colours", "filled"})->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// BM_HintBeyondLines: a random black-and-white 200 x 200 picture at 50 %
// fill, which line logic does not solve: the hints are followed until the
// first one that is no line step (a probe, or stuck when the probing budget
// runs out), and that one is timed: the slowest a hint gets.
void BM_HintBeyondLines(benchmark::State& state) {
    std::mt19937 rng(11);
    AssistantBoard b;
    b.width = b.height = 200;
    b.solution.resize(200 * 200);
    for (int& c : b.solution) c = rng() % 2 == 0 ? 1 : 0;
    b.cells.assign(b.solution.size(), -1);
    Hint h;
    for (int step = 0; step < 100000; ++step) {
        h = findHint(b);
        if (h.kind == HintKind::Probe || h.kind == HintKind::Stuck || h.kind == HintKind::Solved) break;
        for (const HintCell& c : h.cells) b.cells[size_t(c.index)] = c.value;
    }
    AssistantLimits limits;
    limits.maxProbeLineSolves = state.range(0) ? limits.maxProbeLineSolves : 0;
    for (auto _ : state) {
        h = findHint(b, limits);
        benchmark::DoNotOptimize(h.cells.data());
    }
    state.SetLabel(hintKindName(h.kind));
}
// probes:0 stops before the trials (the time of the line-logic passes alone).
BENCHMARK(BM_HintBeyondLines)->Arg(1)->Arg(0)->ArgNames({"probes"})->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
