// Benchmarks of the engine's base objects.
#include <benchmark/benchmark.h>

#include "engine/base/Array.h"
#include "engine/base/Value.h"

// Times creating an array, filling it with newly allocated integers and releasing it, so
// allocation and teardown count too. Items are the integers added, 1000 or 100000 per iteration.
static void BM_ArrayAddIntegers(benchmark::State& state) {
    for (auto _ : state) {
        eng::Array* a = new eng::Array();
        for (int i = 0; i < state.range(0); ++i) {
            auto* v = new eng::Integer();
            v->init(i);
            a->addObject(v);
            v->release();
        }
        benchmark::DoNotOptimize(a->count());
        a->release();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ArrayAddIntegers)->Arg(1000)->Arg(100000);
