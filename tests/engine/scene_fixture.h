// Shared set-up of the scene-graph tests: a manual clock, a director reset
// before and after each case with a 480x320 window, and a frame helper.
#pragma once

#include <gtest/gtest.h>

#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        director->reset();
        director->setFrameSize(eng::Size(480, 320));
    }
    void TearDown() override { director->reset(); }

    // Moves the clock by dt seconds and runs one frame.
    void frame(double dt) {
        clock->advance(dt);
        director->drawFrame();
    }
    // Runs a scene and makes it the running one (first frame, dt 0).
    eng::Scene* runScene() {
        eng::Scene* s = eng::Scene::create();
        director->runWithScene(s);
        director->drawFrame();
        return s;
    }

    eng::ScopedManualClock clock;
    eng::Director* director = eng::Director::getInstance();
};
