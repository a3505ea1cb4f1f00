// What a player feels of the board's input, on the whole core in-process
// (puzzle loaded by the shell, board layer built, offscreen surface):
// - BM_Tap: one tap (touch begin and end), the delayed check-off 0.75 s
//   later and the next frame, on a 10 x 10 and a 200 x 200 ten-colour board,
//   drawn (second argument 1) or with the drawing left out (0). A tap must
//   not cost in proportion to the board: the big board's time is expected
//   within 1.5 x of the small one's.
// - BM_PaintDrag: a long press and a paint line of N cells along a row of a
//   200 x 200 board, released and committed: at most linear in N.
// - BM_IdleFrame: the frame alone, the part of BM_Tap that drawing takes.
// The clock is the manual one, so delays cost no waiting. MOSARO_BENCH_LOG=1
// keeps the log on standard error.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Ref.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Log.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawHooks.h"
#include "generic/app/GenericApplication.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVChangeNotifier.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVGenPuzzleFactory.h"
#include "generic/app/QVRenderer.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "mosaro/app/QVMosHostEntries.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "mosaro/app/QVMosPuzzleFactory.h"

namespace {

// A size x size puzzle with `colours` palette entries (background included)
// whose solution has runs of two to five cells.
std::string puzzleXml(const std::string& serial, int size, int colours) {
    std::string xml = "<puzzle><header><serialNumber>" + serial +
                      "</serialNumber><formatVersion major='1' minor='0'/><code family='B' variant='N' model='m'/>"
                      "</header><data><dimensions width='" +
                      std::to_string(size) + "' height='" + std::to_string(size) + "'/><palette size='" +
                      std::to_string(colours) + "'>";
    char rgb[8];
    for (int i = 0; i < colours; ++i) {
        std::snprintf(rgb, sizeof rgb, "%06X", (0x3F1F7B * (i + 1)) & 0xFFFFFF);
        xml += "<color id='" + std::to_string(i) + "' rgb='" + (i ? rgb : "FFFFFF") + "'/>";
    }
    xml += "</palette><solution>";
    for (int r = 0; r < size; ++r) {
        xml += "<row y='" + std::to_string(r) + "'>";
        for (int c = 0; c < size; ++c) xml += (c ? " " : "") + std::to_string(((r / 3) * 7 + c / 4) % colours);
        xml += "</row>";
    }
    return xml + "</solution></data></puzzle>";
}

// The core with one board open; drops every log line.
struct Session {
    struct Close : QVGenPuzzle {
        static void close() { setMainPuzzle(nullptr); }
    };
    eng::ScopedManualClock clock{1800000000};
    eng::InProcessHost host;
    std::string dir;
    QVMosGuiBoard* board = nullptr;

    Session(int size, int colours) {
        if (!std::getenv("MOSARO_BENCH_LOG")) eng::setLogSink([](const eng::LogEntry&) {});
        eng::setHostBridge(&host);
        host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                            [](const eng::HostArgs&) { return eng::HostValue::ofString("mosaro"); });
        host.registerMethod(QVAppUtils::HOST_CLASS, "getDeviceDensity", "()F",
                            [](const eng::HostArgs&) { return eng::HostValue::ofFloat(2); });
        host.registerMethod(QVAppUtils::HOST_CLASS, "isDeviceTablet", "()Z",
                            [](const eng::HostArgs&) { return eng::HostValue::ofBool(false); });
        dir = (std::filesystem::temp_directory_path() / ("mosaro-bench-input-" + std::to_string(size))).string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::FileUtils::setWritablePath(dir);
        eng::UserDefault::getInstance()->setBoolForKey("Settings-PrecisionCursor", false);
        QVMosPuzzleFactory::initSharedFactory();
        QVChangeNotifier::createSharedNotifier();
        const std::string serial = std::to_string(1000 + size);
        const std::string id = "BN" + serial;
        const std::string d = QVAppUtils::getDataDir(id);
        eng::FileUtils::createDirectories(d);
        eng::FileUtils::writeFileAtomically(d + "/caf.xml", puzzleXml(serial, size, colours));
        qvhost::nativeSetPuzzle(id);
        eng::Status made = QVRenderer::surfaceCreated(1080, 1920);
        if (!made) {
            std::fprintf(stderr, "bench_input: %s\n", made.error.c_str());
            return;
        }
        for (int i = 0; i < 10 && !(board && board->getIsGuiInitialized()); ++i) {
            frame(0.025);
            GenericApplication* app = QVRenderer::application();
            eng::Scene* scene = app ? app->getGuiBoardScene() : nullptr;
            board = scene ? scene->getChildOfType<QVMosGuiBoard>() : nullptr;
        }
        if (board && !board->getIsGuiInitialized()) board = nullptr;
        if (board) board->zoom(board->getMaxZoom(), eng::Point());
    }
    ~Session() {
        QVRenderer::shutdown();
        Close::close();
        qvhost::nativeSetPuzzle("");
        QVChangeNotifier::setSharedNotifier(nullptr);
        QVGenPuzzleFactory::setSharedFactory(nullptr);
        eng::AutoreleasePool::drain();
        eng::FileUtils::setWritablePath("");
        eng::setHostBridge(nullptr);
        QVAppUtils::resetCachedFacts();
        QVGenGuiUtils::resetZoomFactor();
        eng::setLogSink(nullptr);
        std::filesystem::remove_all(dir);
    }
    void frame(double seconds) {
        clock->advance(seconds);
        QVRenderer::drawFrame();
    }
    // Window pixels of the centre of a cell.
    eng::Point at(int row, int col) {
        eng::Point p = board->getCellCenterByPosition(QVGenModelPosition::create(row, col));
        return eng::Director::getInstance()->convertToUI(board->convertToWorldSpace(p));
    }
};

void BM_Tap(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const bool draw = state.range(1) != 0;
    Session s(size, 10);
    if (!s.board) {
        state.SkipWithError("no board");
        return;
    }
    // Without drawing: the core's own work (touches, gestures, model,
    // check-off, the scheduler and actions of the frame), none of the
    // graphics driver's.
    eng::DrawHooks* hooks = eng::Director::getInstance()->getDrawHooks();
    if (!draw) eng::Director::getInstance()->setDrawHooks(nullptr);
    // A cell in the middle of the zoomed-in window.
    eng::Point p = s.at(1, 1);
    eng::Size win = eng::Director::getInstance()->getWinSize();
    s.board->pan(s.board->getPosition() + eng::Point(win.width / 2 - p.x, p.y - win.height / 2), nullptr);
    p = s.at(1, 1);
    auto tapped = [&] {
        QVGenModelBoard* m = s.board->getModelBoard();
        return m->getCellCurrent(m->getCellIndex(1, 1)) != -1;
    };
    QVRenderer::touchesBegin(1, p.x, p.y);
    s.clock->advance(0.05);
    QVRenderer::touchesEnd(1, p.x, p.y);
    if (!tapped()) {
        state.SkipWithError("the tap missed its cell");
        return;
    }
    for (auto _ : state) {
        QVRenderer::touchesBegin(1, p.x, p.y);
        s.clock->advance(0.05);
        QVRenderer::touchesEnd(1, p.x, p.y);
        s.frame(0.8);  // the delayed check-off runs, and the next frame is drawn
        eng::AutoreleasePool::drain();
    }
    eng::Director::getInstance()->setDrawHooks(hooks);
    state.SetLabel(std::to_string(size) + "x" + std::to_string(size) + (draw ? " drawn" : " not drawn"));
}
BENCHMARK(BM_Tap)->Args({10, 1})->Args({200, 1})->Args({10, 0})->Args({200, 0})->Unit(benchmark::kMicrosecond);

// The frame alone, with nothing changed: the part of BM_Tap that drawing
// takes.
void BM_IdleFrame(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    Session s(size, 10);
    if (!s.board) {
        state.SkipWithError("no board");
        return;
    }
    for (auto _ : state) {
        s.frame(0.8);
        eng::AutoreleasePool::drain();
    }
}
BENCHMARK(BM_IdleFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_PaintDrag(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    Session s(200, 10);
    if (!s.board) {
        state.SkipWithError("no board");
        return;
    }
    // The whole line shows: zoomed out to the initial zoom.
    s.board->zoom(s.board->getInitialZoom(), eng::Point());
    const int row = 100;
    for (auto _ : state) {
        eng::Point p = s.at(row, 0);
        QVRenderer::touchesBegin(1, p.x, p.y);
        s.frame(0.4);  // the long press
        for (int c = 1; c < cells; ++c) {
            p = s.at(row, c);
            QVRenderer::touchesMove(1, p.x, p.y);
        }
        QVRenderer::touchesEnd(1, p.x, p.y);
        s.frame(0.8);
        state.PauseTiming();
        qvhost::nativeUndo();  // the same line again next time
        s.frame(0.8);
        eng::AutoreleasePool::drain();
        state.ResumeTiming();
    }
    state.SetComplexityN(cells);
}
BENCHMARK(BM_PaintDrag)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

}  // namespace
