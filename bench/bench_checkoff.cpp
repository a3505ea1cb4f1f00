// Full-board recheck of the clue check-off and automatic blanks: every row,
// then every column, with both check-off and blanks on and recording into
// the history, as switching a preference does. Boards are N x N with a
// random picture and about half of its cells painted (background cells that
// are shown are blank); the palette has 2 or 10 colours, background included.
//
// Reported per run: time per line (us_per_line), per cell of the board
// (ns_per_cell) and per (line length x clues of the line) summed over all
// lines (ns_per_cell_clue). The cost per cell should not grow with N.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatRow.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

struct Puzzle {
    int size = 0;
    int colours = 0;
    std::string dataXml;
    std::vector<std::vector<int>> current;
};

Puzzle makePuzzle(int size, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> percent(1, 100);
    std::uniform_int_distribution<int> colour(1, colours - 1);
    Puzzle p;
    p.size = size;
    p.colours = colours;
    p.dataXml = "<data><dimensions width='" + std::to_string(size) + "' height='" + std::to_string(size) +
                "'/><palette size='" + std::to_string(colours) + "'>";
    for (int c = 0; c < colours; ++c) p.dataXml += "<color id='" + std::to_string(c) + "' rgb='" + std::to_string(c) + "'/>";
    p.dataXml += "</palette><solution>";
    for (int r = 0; r < size; ++r) {
        std::vector<int> row(size);
        std::vector<int> shown(size);
        // Runs of a few cells, so that lines look like pictures, not noise.
        int c = 0;
        while (c < size) {
            const int value = percent(random) <= 55 ? colour(random) : 0;
            const int length = 1 + percent(random) % 4;
            for (int k = 0; k < length && c < size; ++k, ++c) row[c] = value;
        }
        std::string text;
        for (int k = 0; k < size; ++k) {
            text += (k ? " " : "") + std::to_string(row[k]);
            const bool show = percent(random) <= 50;
            shown[k] = !show ? -1 : row[k];
        }
        p.dataXml += "<row y='" + std::to_string(r) + "'>" + text + "</row>";
        p.current.push_back(shown);
    }
    p.dataXml += "</solution></data>";
    return p;
}

// A new board (owned by the caller) loaded with the puzzle's painted cells.
QVMosModelBoard* makeBoard(const Puzzle& p) {
    pugi::xml_document doc;
    doc.load_string(p.dataXml.c_str());
    QVMosFormatData* data = QVMosFormatData::create();
    eng::String* error = nullptr;
    data->fromXML(doc.document_element(), &error);
    QVMosFormatSave* save = QVMosFormatSave::create();
    for (const std::vector<int>& row : p.current) {
        eng::Array* tokens = eng::Array::create();
        for (int v : row) tokens->addObject(eng::String::create(std::to_string(v)));
        save->getSolution()->getRows()->addObject(QVGenFormatRow::create(tokens));
    }
    auto* board = new QVMosModelBoard();
    board->init(data, save);
    eng::AutoreleasePool::drain();
    return board;
}

void recheck(QVMosModelBoard* board) {
    for (int r = 0; r < board->getRowsCount(); ++r) board->updateRowHintsAndBlanks(r, true, true, true);
    for (int c = 0; c < board->getColsCount(); ++c) board->updateColHintsAndBlanks(c, true, true, true);
}

// Times the recheck of a fresh board of puzzle(k) for k = 0, 1, 2, ... (the
// board is made and dropped outside the timing).
template <class PuzzleAt>
void timeRechecks(benchmark::State& state, PuzzleAt puzzle) {
    size_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QVMosModelBoard* board = makeBoard(puzzle(k++));
        state.ResumeTiming();
        recheck(board);
        state.PauseTiming();
        board->release();
        eng::AutoreleasePool::drain();
        state.ResumeTiming();
    }
}

void BM_FullBoardRecheck(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int colours = static_cast<int>(state.range(1));
    const Puzzle puzzle = makePuzzle(size, colours, 1000u * size + colours);

    QVMosModelBoard* probe = makeBoard(puzzle);
    double cellClues = 0;
    for (int r = 0; r < size; ++r) cellClues += double(size) * probe->getRowHintsCount(r);
    for (int c = 0; c < size; ++c) cellClues += double(size) * probe->getColHintsCount(c);
    probe->release();

    timeRechecks(state, [&](size_t) -> const Puzzle& { return puzzle; });
    const double lines = 2.0 * size;
    const double cells = double(size) * size;
    state.counters["us_per_line"] = benchmark::Counter(lines * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
    state.counters["ns_per_cell"] = benchmark::Counter(cells * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
    state.counters["ns_per_cell_clue"] = benchmark::Counter(
        cellClues * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["clues_per_line"] = cellClues / size / lines;
}
BENCHMARK(BM_FullBoardRecheck)
    ->ArgsProduct({{25, 50, 100, 200}, {2, 10}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

// The same recheck, but each iteration on the next of several puzzles of
// the size, as many as make 200 x 200 cells together. BM_FullBoardRecheck
// rechecks one board again and again, and on a small board its cost per
// cell comes out well below the same work on varied boards (most likely the
// processor learns the branches of so few lines); here every size has as
// many lines as the largest board, so that the cost per cell of the sizes
// compares the work.
void BM_FullBoardRecheckVaried(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int colours = static_cast<int>(state.range(1));
    const int count = std::max(1, (200 * 200) / (size * size));
    std::vector<Puzzle> puzzles;
    for (int n = 0; n < count; ++n) puzzles.push_back(makePuzzle(size, colours, 1000u * size + colours + 7919u * n));

    timeRechecks(state, [&](size_t k) -> const Puzzle& { return puzzles[k % puzzles.size()]; });
    const double cells = double(size) * size;
    state.counters["ns_per_cell"] = benchmark::Counter(cells * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                                                         benchmark::Counter::kInvert);
    state.counters["puzzles"] = count;
}
BENCHMARK(BM_FullBoardRecheckVaried)
    ->ArgsProduct({{25, 50, 100, 200}, {2, 10}})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5);

}  // namespace
