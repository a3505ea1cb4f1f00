// A generic board layer on a real puzzle: the puzzle opened as the shell opens
// it, a phone or tablet window of a chosen size, the board in a running
// scene, and a frame helper on the manual clock.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "generic/gui/QVGenGuiBoard.h"
#include "generic/gui/QVGenGuiCursor.h"
#include "tests/app/RealPuzzleFixture.h"

namespace boardtest {

// The generic layer with the game's cell size and hooks that only count.
class TestBoard : public QVGenGuiBoard {
public:
    int getCellSize() override { return 32; }
    bool handleBeginGesture(const eng::Point&) override { return true; }
    bool handleDragGesture(const eng::Point&) override { return true; }
    bool handlePressGesture(const eng::Point&) override { return true; }
    bool handleTapGesture(const eng::Point&) override { return true; }
    bool handleEndGesture(const eng::Point&) override { return true; }
    void updatePreferences() override { ++preferenceReads; }
    int preferenceReads = 0;
};

struct BoardFixture : apptest::RealPuzzleFixture {
    bool tablet = false;
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = nullptr;
    std::string id;

    void SetUp() override {
        apptest::RealPuzzleFixture::SetUp();
        host.registerMethod(QVAppUtils::HOST_CLASS, "isDeviceTablet", "()Z",
                            [this](const eng::HostArgs&) { return eng::HostValue::ofBool(tablet); });
        host.registerMethod(QVAppUtils::HOST_CLASS, "getDeviceDensity", "()F",
                            [](const eng::HostArgs&) { return eng::HostValue::ofFloat(2); });
        director->reset();
    }
    void TearDown() override {
        director->reset();
        eng::AutoreleasePool::drain();
        apptest::RealPuzzleFixture::TearDown();
    }

    // Opens an all-colour-1 puzzle of rows x cols ("TV0001") in a window of
    // w x h points; `painted` leaves one cell painted so the model is not
    // cleared (a cleared model never restores a stored view).
    void openPuzzle(int rows, int cols, float w, float h, bool painted = true) {
        frameSize = eng::Size(w, h);
        director->setFrameSize(frameSize);
        open("0001", rows, cols, std::vector<int>(static_cast<size_t>(rows * cols), 1), 2);
        id = "TV0001";
        if (painted) paint(0, 1);
    }
    std::string guiPath() {
        return QVAppUtils::getDataDir(id) + "/gui.xml";
    }
    // A new board with an unbounded cursor, in a fresh running scene, after
    // `frames` frames (two: the scene starts, then the board's first frame).
    TestBoard* makeBoard(int frames = 2) {
        director->reset();
        director->setFrameSize(frameSize);
        scene = eng::Scene::create();
        director->runWithScene(scene);
        TestBoard* board = eng::createWith<TestBoard>();
        if (!board) return nullptr;
        QVGenGuiCursor* cursor = QVGenGuiCursor::create();
        cursor->setIsBounded(false);
        board->addChild(cursor);
        board->setCursor(cursor);
        scene->addChild(board);
        for (int i = 0; i < frames; ++i) frame(0);
        return board;
    }
    void resize(float w, float h) {
        frameSize = eng::Size(w, h);
        director->setFrameSize(frameSize);
        director->setDesignResolutionSize(frameSize, eng::ResolutionPolicy::ShowAll);
    }
    void frame(double dt) {
        clock->advance(dt);
        director->drawFrame();
    }
    eng::Size frameSize{640, 960};
};

}  // namespace boardtest
