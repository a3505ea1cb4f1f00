// The game's board as the shell builds it on an offscreen surface, for the
// input tests: generated puzzles or the sample puzzles, the precision cursor
// and the run-by-run check-off off unless a test turns them on, a finger
// that touches board points.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/scene/Director.h"
#include "generic/app/GenericApplication.h"
#include "generic/app/QVRenderer.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "tests/app/RealPuzzleFixture.h"
#include "tests/mosaro/BoardFixture.h"
#include "tools/mosaro/host_bitmaps.h"

namespace inputtest {

using eng::Point;

// A puzzle opened as the shell opens it, on an offscreen surface, with the
// precision cursor and the run-by-run check-off off.
struct InputBoard : mostest::BoardFixture {
    void SetUp() override {
        BoardFixture::SetUp();
        eng::UserDefault::getInstance()->setBoolForKey("Settings-CheckOffHints", false);
    }

    // A rows x cols puzzle whose solution alternates colour 1 and background
    // along each row (so every row has (cols + 1) / 2 clues and every column
    // one or none), with `colours` palette entries.
    QVMosGuiBoard* open(int rows, int cols, int colours = 3, int w = 720, int h = 1280) {
        static int serial = 0;
        char name[8];
        std::snprintf(name, sizeof name, "%04d", 500 + ++serial % 1000);
        std::vector<int> cells;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) cells.push_back(c % 2 == 0 ? 1 : 0);
        const std::string id = std::string("TV") + name;
        testenv::writeFile(QVAppUtils::getDataDir(id) + "/caf.xml",
                           apptest::gamePuzzleXml(name, rows, cols, cells, colours));
        return start(id, w, h);
    }
    // One of the sample puzzles of puzzles/ (e.g. "MOSA0002").
    QVMosGuiBoard* openSample(const std::string& id, int w = 480, int h = 800) {
        testenv::writeFile(QVAppUtils::getDataDir(id) + "/caf.xml",
                           testenv::readFile(testenv::sourceDir() + "/puzzles/" + id + ".xml"));
        return start(id, w, h);
    }
    QVMosGuiBoard* start(const std::string& id, int w, int h) {
        qvhost::nativeSetPuzzle(id);
        eng::Status made = QVRenderer::surfaceCreated(w, h);
        EXPECT_TRUE(made) << made.error;
        for (int i = 0; i < 3 && !(board() && board()->getIsGuiInitialized()); ++i) QVRenderer::drawFrame();
        return board();
    }
    // Finger 1 at a board point: 0 begin, 1 move, 2 end.
    static void finger(int phase, QVMosGuiBoard* b, const Point& boardPoint) {
        int id = 1;
        Point px = eng::Director::getInstance()->convertToUI(b->convertToWorldSpace(boardPoint));
        float x = px.x, y = px.y;
        eng::TouchDispatcher* touches = eng::Director::getInstance()->getTouchDispatcher();
        if (phase == 0) touches->handleTouchesBegin(1, &id, &x, &y);
        else if (phase == 1) touches->handleTouchesMove(1, &id, &x, &y);
        else touches->handleTouchesEnd(1, &id, &x, &y);
    }
    // The clock moves on and one frame is drawn.
    void frame(double seconds) {
        clock->advance(seconds);
        QVRenderer::drawFrame();
    }
    int32_t value(int row, int col) {
        QVGenModelBoard* m = board()->getModelBoard();
        return m->getCellCurrent(m->getCellIndex(row, col));
    }
    // Window point (design points, y up) of a board point.
    static Point window(QVMosGuiBoard* b, const Point& p) { return b->convertToWorldSpace(p); }
    static QVGenModelPosition* at(int row, int col) { return QVGenModelPosition::create(row, col); }
};

}  // namespace inputtest
