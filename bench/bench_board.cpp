// The game board on an offscreen surface of 720 x 1280:
//
// BM_OpenToFirstFrame: a 200 x 200 ten-colour puzzle from its files to its
//   first drawn frame, split into read (parsing the puzzle file), model (the
//   rest of loading), tree (the board's nodes) and frame (the first frame,
//   read back), reported in milliseconds.
// BM_BuildNodeTree/N: the board's nodes for an N x N puzzle; ns_per_cell
//   should not grow with N (linear build).
// BM_FrameAfterOneCellChange: one cell changed through the model, then a
//   frame: the bytes uploaded, the draw calls and the quads of that frame.
// BM_BoardFrame: a frame of the 200 x 200 board with nothing changed (its
//   uploads are the line lists and the few squares outside batches, streamed
//   every frame); the CPU column is this thread's time (the GL driver
//   rasterises on its own threads).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>

#include <pugixml.hpp>
#include <unistd.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVChangeNotifier.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVPuzzleSession.h"
#include "generic/app/QVRenderer.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "tools/mosaro/host_bitmaps.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// An N x N picture in `colours` palette entries (background included): runs
// of random colours and lengths, about a third background.
std::string puzzleXml(const std::string& serial, int n, int colours, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> run(1, 6), colour(1, colours - 1), percent(1, 100);
    std::string xml = "<puzzle><header><serialNumber>" + serial +
                      "</serialNumber><formatVersion major=\"1\" minor=\"0\"/><code family=\"B\" variant=\"V\" "
                      "model=\"color\"/></header><data><dimensions width=\"" +
                      std::to_string(n) + "\" height=\"" + std::to_string(n) + "\"/><palette size=\"" +
                      std::to_string(colours) + "\">";
    const char* rgb[] = {"FFFFFF", "E63946", "F1C453", "2A9D8F", "264653", "8338EC",
                         "FB8500", "023047", "8AB17D", "B5838D"};
    for (int i = 0; i < colours; ++i)
        xml += "<color id=\"" + std::to_string(i) + "\" rgb=\"" + rgb[i % 10] + "\"/>";
    xml += "</palette><solution>";
    for (int r = 0; r < n; ++r) {
        xml += "<row y=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < n;) {
            const int v = percent(random) <= 33 ? 0 : colour(random);
            for (int k = run(random); k > 0 && c < n; --k, ++c) xml += (c ? " " : "") + std::to_string(v);
        }
        xml += "</row>";
    }
    return xml + "</solution></data></puzzle>";
}

// One process-wide session: an in-process host, a data directory, the
// surface and the root scene.
struct Session {
    eng::InProcessHost host;
    std::string root;

    Session() {
        root = (std::filesystem::temp_directory_path() / ("mosaro-bench-board-" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(root);
        eng::setHostBridge(&host);
        host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                            [](const eng::HostArgs&) { return eng::HostValue::ofString("mosaro"); });
        host.registerMethod(QVChangeNotifier::HOST_CLASS, "onNativePuzzleChanged", "(I)V",
                            [](const eng::HostArgs&) { return eng::HostValue::none(); });
        host.registerMethod(QVAppUtils::HOST_CLASS, "isDeviceTablet", "()Z",
                            [](const eng::HostArgs&) { return eng::HostValue::ofBool(false); });
        host.registerMethod(QVAppUtils::HOST_CLASS, "getDeviceDensity", "()F",
                            [](const eng::HostArgs&) { return eng::HostValue::ofFloat(2); });
        mosaro_driver::registerHostBitmaps(host);
        eng::FileUtils::setWritablePath(root);
        eng::UserDefault::getInstance()->setBoolForKey("Settings-PrecisionCursor", false);
        QVRenderer::surfaceCreated(720, 1280);
        QVRenderer::drawFrame();
    }
    ~Session() {
        QVRenderer::shutdown();
        std::filesystem::remove_all(root);
    }

    // Writes the puzzle file of an N x N puzzle; returns its id.
    std::string install(int n, int colours) {
        const std::string serial = std::to_string(1000 + n);
        const std::string id = "BV" + serial;
        const std::string dir = QVAppUtils::getDataDir(id);
        std::filesystem::create_directories(dir);
        FILE* f = std::fopen((dir + "/caf.xml").c_str(), "wb");
        const std::string xml = puzzleXml(serial, n, colours, 7u + unsigned(n));
        std::fwrite(xml.data(), 1, xml.size(), f);
        std::fclose(f);
        return id;
    }
};

Session& session() {
    static Session s;
    return s;
}

// A board over the open puzzle, on the running scene, with its nodes built.
QVMosGuiBoard* buildBoard() {
    QVMosGuiBoard* board = QVMosGuiBoard::create();
    eng::Director::getInstance()->getRunningScene()->addChild(board);
    board->unschedule("scheduleInitializeGui");
    board->initializeGui();
    return board;
}

void dropBoard(QVMosGuiBoard* board) {
    board->removeFromParent();
    eng::AutoreleasePool::drain();
}

void BM_OpenToFirstFrame(benchmark::State& state) {
    Session& s = session();
    const std::string id = s.install(200, 10);
    const std::string file = QVAppUtils::getDataDir(id) + "/caf.xml";
    double read = 0, model = 0, tree = 0, frame = 0;
    for (auto _ : state) {
        Clock::time_point t = Clock::now();
        pugi::xml_document doc;
        doc.load_file(file.c_str());
        read += msSince(t);
        t = Clock::now();
        QVPuzzleSession::loadPuzzleWithId(id);
        model += msSince(t);
        t = Clock::now();
        QVMosGuiBoard* board = buildBoard();
        tree += msSince(t);
        t = Clock::now();
        QVRenderer::drawFrame();
        eng::RefPtr<eng::Image> shot = QVRenderer::newFrameImage();
        frame += msSince(t);
        state.PauseTiming();
        dropBoard(board);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["read_ms"] = read / n;
    state.counters["model_ms"] = std::max(0.0, model - read) / n;
    state.counters["tree_ms"] = tree / n;
    state.counters["frame_ms"] = frame / n;
}
BENCHMARK(BM_OpenToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BuildNodeTree(benchmark::State& state) {
    Session& s = session();
    const int n = int(state.range(0));
    QVPuzzleSession::loadPuzzleWithId(s.install(n, 10));
    for (auto _ : state) {
        QVMosGuiBoard* board = buildBoard();
        state.PauseTiming();
        dropBoard(board);
        state.ResumeTiming();
    }
    state.counters["ns_per_cell"] = benchmark::Counter(double(n) * n * 1e-9,
                                                       benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_BuildNodeTree)->Arg(25)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_FrameAfterOneCellChange(benchmark::State& state) {
    Session& s = session();
    QVPuzzleSession::loadPuzzleWithId(s.install(200, 10));
    QVMosGuiBoard* board = buildBoard();
    QVRenderer::drawFrame();
    QVGenModelBoard* model = QVGenPuzzle::mainPuzzle()->getBoard();
    eng::Renderer* r = eng::Renderer::current();
    int32_t cell = 0;
    for (auto _ : state) {
        const int32_t v = model->getCellCurrent(cell);
        model->setCellCurrent(cell, v == 1 ? 2 : 1, false, nullptr);
        QVRenderer::drawFrame();
        cell = (cell + 201) % model->getCellsCount();
    }
    const eng::RenderStats& stats = r->lastFrameStats();
    state.counters["bytes_uploaded"] = double(stats.bytesUploaded);
    state.counters["quad_bytes"] = double(sizeof(eng::Quad));
    state.counters["draw_calls"] = double(stats.drawCalls);
    state.counters["quads"] = double(stats.quads);
    state.counters["draw_call_bound"] = std::ceil(double(stats.quads) / eng::Renderer::kMaxQuadsPerCall) + 20;
    dropBoard(board);
}
BENCHMARK(BM_FrameAfterOneCellChange)->Unit(benchmark::kMillisecond);

void BM_BoardFrame(benchmark::State& state) {
    Session& s = session();
    QVPuzzleSession::loadPuzzleWithId(s.install(200, 10));
    QVMosGuiBoard* board = buildBoard();
    QVRenderer::drawFrame();
    for (auto _ : state) QVRenderer::drawFrame();
    const eng::RenderStats& stats = eng::Renderer::current()->lastFrameStats();
    state.counters["bytes_uploaded"] = double(stats.bytesUploaded);
    state.counters["draw_calls"] = double(stats.drawCalls);
    dropBoard(board);
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

// The 200 x 200 board zoomed in until 30 columns fill the window, its middle
// in view: the cells outside are left out of the drawing (quads counts what
// is drawn). x_full is the frame time over the whole board's (BM_BoardFrame).
void BM_BoardFrameZoomed30(benchmark::State& state) {
    Session& s = session();
    QVPuzzleSession::loadPuzzleWithId(s.install(200, 10));
    QVMosGuiBoard* board = buildBoard();
    QVRenderer::drawFrame();
    auto timeFrames = [] {
        auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) QVRenderer::drawFrame();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 10;
    };
    const double full = timeFrames();
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size size = board->getBoardSize();
    board->zoom(win.width / (30.0f * float(board->getCellSize())), eng::Point(size.width / 2, size.height / 2));
    QVRenderer::drawFrame();
    const double zoomed = timeFrames();
    for (auto _ : state) QVRenderer::drawFrame();
    const eng::RenderStats& stats = eng::Renderer::current()->lastFrameStats();
    state.counters["quads"] = double(stats.quads);
    state.counters["draw_calls"] = double(stats.drawCalls);
    state.counters["x_full"] = zoomed / full;
    dropBoard(board);
}
BENCHMARK(BM_BoardFrameZoomed30)->Unit(benchmark::kMillisecond);

// A host that idles on the 200 x 200 board: each step draws only when the
// director needs a redraw. Nothing changes during the timed steps; x_changed
// is a step's time over that of a step in which one cell changes.
void BM_BoardIdleStep(benchmark::State& state) {
    Session& s = session();
    QVPuzzleSession::loadPuzzleWithId(s.install(200, 10));
    QVMosGuiBoard* board = buildBoard();
    QVRenderer::drawFrame();
    QVGenModelBoard* model = QVGenPuzzle::mainPuzzle()->getBoard();
    auto step = [] {
        if (QVRenderer::needsRedraw()) QVRenderer::drawFrame();
    };
    // Let whatever the first frames started settle.
    for (int i = 0; i < 200 && QVRenderer::needsRedraw(); ++i) QVRenderer::drawFrame();
    int32_t cell = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        const int32_t v = model->getCellCurrent(cell);
        model->setCellCurrent(cell, v == 1 ? 2 : 1, false, nullptr);
        step();
        cell = (cell + 201) % model->getCellsCount();
    }
    const double changed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 10;
    step();
    const bool idle = !QVRenderer::needsRedraw();
    for (auto _ : state) step();
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) step();
    const double unchanged = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 1000;
    state.counters["idle"] = idle ? 1 : 0;
    state.counters["x_changed"] = unchanged / changed;
    dropBoard(board);
}
BENCHMARK(BM_BoardIdleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
