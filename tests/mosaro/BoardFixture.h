// The game's board layer as the shell builds it: a puzzle installed in its
// data directory, an offscreen surface of a chosen size, the first frame
// (which builds the board's nodes). The host answers phone or tablet and
// draws the shape bitmaps.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "generic/app/GenericApplication.h"
#include "generic/app/QVRenderer.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "tests/app/RealPuzzleFixture.h"
#include "tools/mosaro/host_bitmaps.h"

namespace mostest {

// A puzzle whose solution is `cells` (row by row); palette entries
// 0x010101 * id, so `colours` counts the background.
struct PuzzleSpec {
    int rows, cols;
    std::vector<int> cells;
    int colours;
};

// A rows x cols solution of colour 1 in the given cells, background elsewhere.
inline std::vector<int> solutionWith(int rows, int cols, const std::vector<std::pair<int, int>>& ones) {
    std::vector<int> cells(static_cast<size_t>(rows * cols), 0);
    for (auto [r, c] : ones) cells[static_cast<size_t>(r * cols + c)] = 1;
    return cells;
}

struct BoardFixture : apptest::RealPuzzleFixture {
    bool tablet = false;

    void SetUp() override {
        RealPuzzleFixture::SetUp();
        QVChangeNotifier::setSharedNotifier(nullptr);
        QVGenPuzzleFactory::setSharedFactory(nullptr);
        QVGenGuiUtils::resetZoomFactor();
        mosaro_driver::registerHostBitmaps(host);
        host.registerMethod(QVAppUtils::HOST_CLASS, "isDeviceTablet", "()Z",
                            [this](const eng::HostArgs&) { return eng::HostValue::ofBool(tablet); });
        host.registerMethod(QVAppUtils::HOST_CLASS, "getDeviceDensity", "()F",
                            [](const eng::HostArgs&) { return eng::HostValue::ofFloat(1); });
        // The defaults of a player who never opened the settings, with the
        // precision cursor off so that no cursor shows.
        eng::UserDefault::getInstance()->setBoolForKey("Settings-PrecisionCursor", false);
    }
    void TearDown() override {
        QVRenderer::shutdown();
        QVGenGuiUtils::resetZoomFactor();
        RealPuzzleFixture::TearDown();
    }

    // Installs the puzzle (and a view-state file when given), starts the
    // surface and draws the first frame.
    QVMosGuiBoard* openBoard(const PuzzleSpec& p, int w = 720, int h = 1280, const std::string& guiXml = "") {
        static int serial = 0;
        char name[8];
        std::snprintf(name, sizeof name, "%04d", ++serial % 10000);
        const std::string id = std::string("TV") + name;
        const std::string d = QVAppUtils::getDataDir(id);
        testenv::writeFile(d + "/caf.xml", apptest::gamePuzzleXml(name, p.rows, p.cols, p.cells, p.colours));
        if (!guiXml.empty()) testenv::writeFile(d + "/gui.xml", guiXml);
        qvhost::nativeSetPuzzle(id);
        eng::Status made = QVRenderer::surfaceCreated(w, h);
        EXPECT_TRUE(made) << made.error;
        // The board builds its nodes on its first scheduler tick.
        for (int i = 0; i < 3 && board() && !board()->getIsGuiInitialized(); ++i) QVRenderer::drawFrame();
        return board();
    }

    static QVMosGuiBoard* board() {
        GenericApplication* app = QVRenderer::application();
        eng::Scene* scene = app ? app->getGuiBoardScene() : nullptr;
        return scene ? scene->getChildOfType<QVMosGuiBoard>() : nullptr;
    }
};

}  // namespace mostest
