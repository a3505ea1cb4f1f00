// Loading a history file of 100,000 nodes (groups of a start marker, eight
// cell changes and an end marker), against a bare parse of the same bytes
// with the XML library's default options. Both include freeing what they
// built; the history load also reads the file (from the page cache).
//
// The allocator is told to keep freed memory mapped, so that both measure
// the parsing and building rather than the kernel handing out fresh pages
// for every multi-megabyte buffer (which otherwise dominates both and varies
// from run to run).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "generic/model/QVGenModelHistory.h"

namespace {

constexpr int kNodes = 100000;

void keepMemoryMapped() {
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest value the allocator takes
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)done;
}

const std::string& historyPath() {
    static const std::string path = [] {
        std::string file = eng::FileUtils::getWritablePath() + "bench_history_queue.xml";
        std::string xml = "<?xml version=\"1.0\"?>\n<history position=\"" + std::to_string(kNodes) + "\">\n";
        for (int i = 0; i < kNodes; ++i) {
            const int inGroup = i % 10;
            if (inGroup == 0) {
                xml += "\t<node dataType=\"group_start\" class=\"HistoryNode\" />\n";
            } else if (inGroup == 9) {
                xml += "\t<node dataType=\"group_end\" class=\"HistoryNode\" />\n";
            } else {
                xml += "\t<node dataType=\"default\" cellIndex=\"" + std::to_string((i * 37) % 40000) +
                       "\" fromValue=\"-1\" toValue=\"" + std::to_string(i % 10) + "\" class=\"CellHistoryNode\" />\n";
            }
        }
        xml += "</history>\n";
        eng::FileUtils::writeFileAtomically(file, xml);
        return file;
    }();
    return path;
}

void BM_HistoryBareParse(benchmark::State& state) {
    keepMemoryMapped();
    const std::string bytes = eng::FileUtils::readFile(historyPath(), QVGenModelHistory::MAX_FILE_BYTES).data;
    for (auto _ : state) {
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(result.status);
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_HistoryBareParse)->Unit(benchmark::kMillisecond);

void BM_HistoryLoad(benchmark::State& state) {
    keepMemoryMapped();
    const std::string& path = historyPath();
    for (auto _ : state) {
        QVGenModelHistory* history = new QVGenModelHistory();
        history->init(path);
        benchmark::DoNotOptimize(history->getLength());
        history->release();
        // What the load left in the pool goes at the end of the frame; it
        // is part of the cost (and without the drain every run would build
        // in fresh memory).
        eng::AutoreleasePool::drain();
    }
    state.SetItemsProcessed(state.iterations() * kNodes);
}
BENCHMARK(BM_HistoryLoad)->Unit(benchmark::kMillisecond);

void BM_HistorySave(benchmark::State& state) {
    QVGenModelHistory* history = new QVGenModelHistory();
    history->init(historyPath());
    const std::string out = eng::FileUtils::getWritablePath() + "bench_history_saved.xml";
    QVGenModelHistory* copy = QVGenModelHistory::createWithPath(out);
    copy->retain();
    for (int i = 0; i < history->getLength(); ++i) copy->add(history->peekAfter(i - history->getPosition()));
    for (auto _ : state) copy->save();
    state.SetItemsProcessed(state.iterations() * kNodes);
    copy->release();
    history->release();
    eng::AutoreleasePool::drain();
    std::remove(out.c_str());
}
BENCHMARK(BM_HistorySave)->Unit(benchmark::kMillisecond);

}  // namespace
