// Undo and redo of one history group of N cell changes. The work is one
// replayed change (and its notification) per node, so the time per pair of
// undo + redo should grow linearly with N.
#include <benchmark/benchmark.h>

#include <string>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

// A board of `rows` x 1000 cells whose solution is colour 1 everywhere.
QVMosModelBoard* makeBoard(int rows) {
    const int cols = 1000;
    std::string line;
    for (int c = 0; c < cols; ++c) line += c ? " 1" : "1";
    std::string xml = "<data><dimensions width='" + std::to_string(cols) + "' height='" + std::to_string(rows) +
                      "'/><palette size='2'><color id='0' rgb='FFFFFF'/><color id='1' rgb='000000'/></palette>"
                      "<solution>";
    for (int r = 0; r < rows; ++r) xml += "<row y='" + std::to_string(r) + "'>" + line + "</row>";
    xml += "</solution></data>";
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    QVMosFormatData* data = QVMosFormatData::create();
    eng::String* error = nullptr;
    data->fromXML(doc.first_child(), &error);
    auto* board = new QVMosModelBoard();
    board->init(data, QVMosFormatSave::create());
    return board;
}

void BM_UndoRedoGroup(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    QVMosModelBoard* board = makeBoard((n + 999) / 1000);
    // Blanks on coloured cells: the board never becomes solved, so the
    // history is kept.
    board->startHistoryGroup();
    for (int i = 0; i < n; ++i) board->setCellCurrent(i, 0, true, nullptr);
    board->endHistoryGroup();
    eng::AutoreleasePool::drain();

    for (auto _ : state) {
        board->undo(false);
        board->redo();
        eng::AutoreleasePool::drain();
    }
    benchmark::DoNotOptimize(board->getCellCurrent(n - 1));
    state.SetItemsProcessed(state.iterations() * n * 2);
    state.SetComplexityN(n);
    board->release();
    eng::AutoreleasePool::drain();
}
BENCHMARK(BM_UndoRedoGroup)->Arg(10)->Arg(1000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
