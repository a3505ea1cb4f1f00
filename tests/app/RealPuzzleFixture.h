// A puzzle opened the way the shell opens one (data directory of its id, the
// game's factory and model), with a host that records every callback.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVChangeNotifier.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVGenPuzzleFactory.h"
#include "mosaro/app/QVMosHostEntries.h"
#include "generic/app/QVPuzzleSession.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "mosaro/app/QVMosPuzzleFactory.h"
#include "tests/support/TestEnv.h"

namespace apptest {

// A puzzle of `rows` x `cols` whose solution is `cells` (row by row), with a
// palette of `colours` entries (0xRRGGBB = 0x010101 * id).
inline std::string gamePuzzleXml(const std::string& serial, int rows, int cols, const std::vector<int>& cells,
                                 int colours) {
    std::string xml = "<puzzle><header><serialNumber>" + serial +
                      "</serialNumber><formatVersion major=\"1\" minor=\"0\"/><code family=\"T\" variant=\"V\" "
                      "model=\"m\"/></header><data><dimensions width=\"" +
                      std::to_string(cols) + "\" height=\"" + std::to_string(rows) + "\"/><palette size=\"" +
                      std::to_string(colours) + "\">";
    char rgb[16];
    for (int i = 0; i < colours; ++i) {
        std::snprintf(rgb, sizeof rgb, "%06X", 0x010101 * i);
        xml += "<color id=\"" + std::to_string(i) + "\" rgb=\"" + rgb + "\"/>";
    }
    xml += "</palette><solution>";
    for (int r = 0; r < rows; ++r) {
        xml += "<row y=\"" + std::to_string(r) + "\">";
        for (int c = 0; c < cols; ++c) xml += (c ? " " : "") + std::to_string(cells[static_cast<size_t>(r * cols + c)]);
        xml += "</row>";
    }
    return xml + "</solution></data></puzzle>";
}

struct RealPuzzleFixture : ::testing::Test {
    testenv::TempDir dir;
    eng::InProcessHost host;
    eng::ScopedManualClock clock{2000000};
    std::vector<int> codes;
    int cursorTips = 0;

    void SetUp() override {
        eng::setHostBridge(&host);
        QVAppUtils::resetCachedFacts();
        host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                            [](const eng::HostArgs&) { return eng::HostValue::ofString("mosaro"); });
        host.registerMethod(QVChangeNotifier::HOST_CLASS, "onNativePuzzleChanged", "(I)V", [this](const eng::HostArgs& a) {
            codes.push_back(a.at(0).i);
            return eng::HostValue::none();
        });
        host.registerMethod(QVChangeNotifier::HOST_CLASS, "onNativeAlertCursorTip", "()V", [this](const eng::HostArgs&) {
            ++cursorTips;
            return eng::HostValue::none();
        });
        eng::FileUtils::setWritablePath(dir.path());
        QVMosPuzzleFactory::initSharedFactory();
        QVChangeNotifier::createSharedNotifier();  // before any load, as at the first renderer start
    }
    void TearDown() override {
        closePuzzle();
        qvhost::nativeSetPuzzle("");
        QVChangeNotifier::setSharedNotifier(nullptr);
        QVGenPuzzleFactory::setSharedFactory(nullptr);
        eng::AutoreleasePool::drain();
        eng::FileUtils::setWritablePath("");
        eng::setHostBridge(nullptr);
        QVAppUtils::resetCachedFacts();
    }

    struct Access : QVGenPuzzle {
        static void close() { setMainPuzzle(nullptr); }
    };
    static void closePuzzle() { Access::close(); }

    // Installs the puzzle file of `id` (family "T", variant "V") and opens it.
    QVGenPuzzle* open(const std::string& serial, int rows, int cols, const std::vector<int>& cells, int colours) {
        const std::string id = "TV" + serial;
        testenv::writeFile(QVAppUtils::getDataDir(id) + "/caf.xml", gamePuzzleXml(serial, rows, cols, cells, colours));
        qvhost::nativeSetPuzzle(id);
        QVGenPuzzle* p = QVPuzzleSession::loadPuzzleWithId(id);
        eng::AutoreleasePool::drain();
        return p;
    }
    QVMosModelBoard* board() { return static_cast<QVMosModelBoard*>(QVGenPuzzle::mainPuzzle()->getBoard()); }
    // One player move, as the board layer makes it.
    void paint(int index, int value) {
        board()->startHistoryGroup();
        board()->setCellCurrent(index, value, true, nullptr);
        board()->endHistoryGroup();
    }
};

}  // namespace apptest
