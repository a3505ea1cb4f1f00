// Reading the puzzle and save files: our full read (parse, then the format
// objects) next to a bare parse of the same bytes. The inputs are a generated
// 200 x 200 puzzle with 10 colours and a matching save with hints and marks.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "mosaro/format/QVMosFormatPuzzle.h"
#include "mosaro/format/QVMosFormatSave.h"

namespace {

// Shared by the puzzle, save and history generators, so that the save's rows and the history's
// cell indexes fit the puzzle's board; a size changed for one of them alone would break that
// match.
constexpr int kSize = 200;
constexpr int kColors = 10;

// Builds the puzzle text in memory. The fixed seed gives the same text on every run, so timings of
// different runs are over the same bytes.
std::string makePuzzle() {
    std::mt19937 rng(7);
    std::string xml =
        "<?xml version=\"1.0\"?>\n<zered:puzzle xmlns:zered=\"urn:bench\">\n\t<header>\n"
        "\t\t<guid>0b1c2d3e</guid>\n\t\t<serialNumber>000123</serialNumber>\n"
        "\t\t<builderVersion>1.0</builderVersion>\n\t\t<creationDate>2024-01-01</creationDate>\n"
        "\t\t<formatVersion major=\"1\" minor=\"0\" />\n"
        "\t\t<code family=\"fam\" variant=\"var\" model=\"mod\" />\n\t\t<properties>\n"
        "\t\t\t<numeric name=\"difficulty\" value=\"5\" />\n\t\t\t<text name=\"name\">Bench</text>\n"
        "\t\t</properties>\n\t</header>\n\t<data>\n";
    xml += "\t\t<dimensions width=\"" + std::to_string(kSize) + "\" height=\"" + std::to_string(kSize) + "\" />\n";
    xml += "\t\t<palette size=\"" + std::to_string(kColors) + "\">\n";
    for (int i = 0; i < kColors; ++i) {
        // Six hex digits and the terminating zero take 7 of the 8 bytes; the mask to 24 bits keeps
        // %06X from writing more than six digits.
        char rgb[8];
        snprintf(rgb, sizeof rgb, "%06X", static_cast<unsigned>(rng() & 0xFFFFFF));
        xml += "\t\t\t<color id=\"" + std::to_string(i) + "\" rgb=\"" + rgb + "\" />\n";
    }
    xml += "\t\t</palette>\n\t\t<solution>\n";
    for (int y = 0; y < kSize; ++y) {
        xml += "\t\t\t<row y=\"" + std::to_string(y) + "\">";
        for (int x = 0; x < kSize; ++x) {
            if (x) xml += ' ';
            // Each cell is drawn on its own, from 0 to 9. With ten colours every value is one
            // digit, so a row's text is 200 digits and 199 spaces, 399 characters.
            xml += std::to_string(rng() % kColors);
        }
        xml += "</row>\n";
    }
    xml += "\t\t</solution>\n\t</data>\n</zered:puzzle>\n";
    return xml;
}

// Builds a save with as many rows and columns as the puzzle, from a seed of its own: its cells are
// random and do not follow the puzzle's solution.
std::string makeSave() {
    std::mt19937 rng(11);
    std::string xml =
        "<?xml version=\"1.0\"?>\n<zered:save xmlns:zered=\"urn:bench/xsd/puzzle/save\">\n\t<header>\n"
        "\t\t<time firstSave=\"2024-01-01T10:00:00Z\" lastSave=\"2024-01-02T10:00:00Z\" total=\"3600\" />\n"
        "\t\t<flags solved=\"false\" />\n"
        "\t\t<code familyRef=\"fam\" variantRef=\"var\" memberRef=\"\" serial=\"000123\" />\n"
        "\t</header>\n\t<data>\n\t\t<solution>\n";
    for (int y = 0; y < kSize; ++y) {
        xml += "\t\t\t<row y=\"" + std::to_string(y) + "\">";
        for (int x = 0; x < kSize; ++x) {
            if (x) xml += ' ';
            // Values run from -1 to 9: a draw of 0 becomes -1 and a draw of 10 becomes 9, the last
            // palette id. The cast comes before the subtraction because the generator's numbers
            // are unsigned, and 0 - 1 would wrap to a huge value.
            xml += std::to_string(static_cast<int>(rng() % (kColors + 1)) - 1);
        }
        xml += "</row>\n";
    }
    xml += "\t\t</solution>\n\t\t<hints>";
    // 2,000 pairs of a number from 0 to 199 and one from -1 to -5, all in one text node. The
    // separator goes before every pair but the first, so the list has no leading space. Pairs may
    // repeat.
    for (int i = 0; i < 2000; ++i)
        xml += (i ? " " : "") + std::to_string(rng() % kSize) + " -" + std::to_string(1 + rng() % 5);
    xml += "</hints>\n\t\t<marks>";
    for (int i = 0; i < 2000; ++i)
        xml += (i ? " " : "") + std::to_string(rng() % kSize) + " " + std::to_string(rng() % kSize);
    xml += "</marks>\n\t</data>\n</zered:save>\n";
    return xml;
}

// Made on the first call and kept until the program ends, so callers can hold the reference across
// their loops.
const std::string& puzzleText() {
    static const std::string text = makePuzzle();
    return text;
}
const std::string& saveText() {
    static const std::string text = makeSave();
    return text;
}

// The baseline for the other readings. The document is local to the iteration, so freeing its tree
// is timed along with building it.
void bareParse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        pugi::xml_document doc;
        // load_buffer parses a copy of its own and leaves the input unchanged, so the same text
        // serves every iteration.
        pugi::xml_parse_result ok = doc.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(ok.status);
    }
    // The total over all iterations, from which the library reports bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The reading that loading a puzzle does, parse included: from bytes to
// format objects, and the pool drained as a frame would.
template <class Format>
void fullRead(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        Format* format = Format::create();
        eng::String* error = nullptr;
        // Marks the run as failed, so that a read that gave up early does not pass for a fast one.
        if (!format->fromXML(doc.document_element(), &error)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(format);
        // The format comes from create() and is not released by hand, so the pool has to be
        // drained in each iteration or the objects would pile up. It runs before the document is
        // destroyed at the end of the iteration.
        eng::AutoreleasePool::drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// The text is fetched as an argument, before the timed loop starts, so generating it is not
// measured. Both puzzle readings get the same text, and their difference is the cost of the format
// objects.
void BM_FormatPuzzle_BareParse(benchmark::State& state) { bareParse(state, puzzleText()); }
void BM_FormatPuzzle_FullRead(benchmark::State& state) { fullRead<QVMosFormatPuzzle>(state, puzzleText()); }
void BM_FormatSave_BareParse(benchmark::State& state) { bareParse(state, saveText()); }
void BM_FormatSave_FullRead(benchmark::State& state) { fullRead<QVMosFormatSave>(state, saveText()); }

}  // namespace

BENCHMARK(BM_FormatPuzzle_BareParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatPuzzle_FullRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatSave_BareParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatSave_FullRead)->Unit(benchmark::kMicrosecond);

namespace {
// The format objects alone, on a document parsed once.
template <class Format>
void objectsOnly(benchmark::State& state, const std::string& text) {
    // Parsed outside the loop and kept alive through it, as every iteration reads from its nodes.
    // No byte rate is set, since no text is parsed in the timed part.
    pugi::xml_document doc;
    doc.load_buffer(text.data(), text.size());
    for (auto _ : state) {
        Format* format = Format::create();
        if (!format->fromXML(doc.document_element(), nullptr)) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(format);
        eng::AutoreleasePool::drain();
    }
}
void BM_FormatPuzzle_ObjectsOnly(benchmark::State& state) { objectsOnly<QVMosFormatPuzzle>(state, puzzleText()); }
void BM_FormatSave_ObjectsOnly(benchmark::State& state) { objectsOnly<QVMosFormatSave>(state, saveText()); }
}  // namespace
BENCHMARK(BM_FormatPuzzle_ObjectsOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FormatSave_ObjectsOnly)->Unit(benchmark::kMicrosecond);

namespace {
// The full read of the save, then every cell value and both lists asked for
// as the board asks for them: the save keeps its rows' and lists' texts
// until then, so this is the read's whole cost when the cells are wanted.
void BM_FormatSave_FullReadCells(benchmark::State& state) {
    const std::string& text = saveText();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(text.data(), text.size());
        QVMosFormatSave* save = QVMosFormatSave::create();
        if (!save->fromXML(doc.document_element(), nullptr)) state.SkipWithError("read failed");
        int64_t sum = 0;
        // Asks for all 200 x 200 = 40,000 values. The array hands out plain Ref pointers and the
        // cast is unchecked, so it relies on the rows being QVGenFormatRow objects.
        for (eng::Ref* item : *save->getSolution()->getRows()) {
            auto* row = static_cast<QVGenFormatRow*>(item);
            for (size_t k = 0, n = row->getCellsCount(); k < n; ++k) sum += row->cellValue(k, 0);
        }
        // The sum means nothing in itself: it gives the values and counts a use, so that the
        // compiler cannot drop the calls that fetch them.
        sum += static_cast<int64_t>(save->getHints()->count() + save->getMarks()->count());
        benchmark::DoNotOptimize(sum);
        // Has to follow the last use of the save and its rows, which nothing here retains.
        eng::AutoreleasePool::drain();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
}  // namespace
BENCHMARK(BM_FormatSave_FullReadCells)->Unit(benchmark::kMicrosecond);

// Opening the puzzle as the game does: the puzzle and save files read into
// their format objects, the board model built from them, and a history of
// 5,000 moves loaded; next to a bare parse of the same three files.
#include <cstdio>

#include "engine/platform/FileUtils.h"
#include "generic/model/QVGenModelHistory.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

// 1,000 groups of a start node, five cell changes and an end node: 7 nodes each, 7,000 in all. The
// position of 6,000 lies short of the end. Cell indexes run from 0 to 39,999 and may repeat.
const std::string& historyText() {
    static const std::string text = [] {
        std::mt19937 rng(13);
        std::string xml = "<?xml version=\"1.0\"?>\n<history position=\"6000\">\n";
        for (int move = 0; move < 1000; ++move) {
            xml += "\t<node dataType=\"group_start\" class=\"HistoryNode\" />\n";
            for (int k = 0; k < 5; ++k) {
                xml += "\t<node dataType=\"default\" cellIndex=\"" + std::to_string(rng() % (kSize * kSize)) +
                       "\" fromValue=\"-1\" toValue=\"" + std::to_string(rng() % kColors) +
                       "\" class=\"CellHistoryNode\" />\n";
            }
            xml += "\t<node dataType=\"group_end\" class=\"HistoryNode\" />\n";
        }
        return xml + "</history>\n";
    }();
    return text;
}

// Writes the history on the first call and returns the same path afterwards, so the file is
// written once per process.
const std::string& historyFile() {
    static const std::string path = [] {
        std::string file = eng::FileUtils::getWritablePath() + "bench_open_queue.xml";
        eng::FileUtils::writeFileAtomically(file, historyText());
        return file;
    }();
    return path;
}

void BM_OpenPuzzle_BareParse(benchmark::State& state) {
    // Read before the loop, so the baseline times parsing from memory without the file access.
    const std::string history = eng::FileUtils::readFile(historyFile(), QVGenModelHistory::MAX_FILE_BYTES).data;
    for (auto _ : state) {
        // Pointers let the loop walk the three texts without copying them into the list.
        for (const std::string* text : {&puzzleText(), &saveText(), &history}) {
            pugi::xml_document doc;
            pugi::xml_parse_result ok = doc.load_buffer(text->data(), text->size());
            benchmark::DoNotOptimize(ok.status);
        }
    }
}

// Goes through the three inputs in the order they depend on each other: the board needs the
// puzzle's data and the save, so both are read first. The history is given by its path, so here
// its file is opened inside the timed loop. Both documents stay alive until the iteration ends,
// after the pool is drained.
void BM_OpenPuzzle_ReadModelHistory(benchmark::State& state) {
    const std::string& path = historyFile();
    for (auto _ : state) {
        pugi::xml_document puzzleDoc;
        puzzleDoc.load_buffer(puzzleText().data(), puzzleText().size());
        QVMosFormatPuzzle* puzzle = QVMosFormatPuzzle::create();
        if (!puzzle->fromXML(puzzleDoc.document_element(), nullptr)) state.SkipWithError("puzzle read failed");
        pugi::xml_document saveDoc;
        saveDoc.load_buffer(saveText().data(), saveText().size());
        QVMosFormatSave* save = QVMosFormatSave::create();
        if (!save->fromXML(saveDoc.document_element(), nullptr)) state.SkipWithError("save read failed");
        QVMosModelBoard* board = QVMosModelBoard::create();
        if (!board->init(puzzle->getData(), save)) state.SkipWithError("model failed");
        QVGenModelHistory* history = QVGenModelHistory::createWithPath(path);
        // 1,000 x (1 + 5 + 1) nodes: the length counts the group markers as well as the moves. The
        // number must follow any change to historyText(). The check also catches a history file
        // that could not be written or read.
        if (history->getLength() != 7000) state.SkipWithError("history not loaded");
        benchmark::DoNotOptimize(board);
        // Comes last because the puzzle, save, board and history are all used up to here without
        // being retained.
        eng::AutoreleasePool::drain();
    }
}

}  // namespace

BENCHMARK(BM_OpenPuzzle_BareParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPuzzle_ReadModelHistory)->Unit(benchmark::kMicrosecond);
