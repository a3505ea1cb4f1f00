// Drawing a board-like frame at 1080 x 1920: two batches of 200 x 200
// one-texel cell sprites (the cells and the blank dots), next to a fill-only
// baseline (clear and one full-screen textured quad) measured in the same
// run. Each frame ends with glFinish so the time includes the rasteriser.
// Counters: draw calls and bytes uploaded per frame, and the frame time over
// the baseline's ("x_fill").
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/GLView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kCells = 200;

struct Board {
    eng::GLView view;
    eng::RefPtr<eng::Texture2D> texel;
    eng::RefPtr<eng::Scene> board;
    eng::RefPtr<eng::Scene> fill;
    std::vector<eng::Sprite*> cells;
    std::vector<eng::SpriteBatchNode*> batches;
    bool ok = false;

    Board() {
        eng::Status made = view.init(kWidth, kHeight);
        if (!made) {
            std::fprintf(stderr, "bench_render: %s\n", made.error.c_str());
            return;
        }
        eng::Director* d = eng::Director::getInstance();
        d->setFrameSize(eng::Size(kWidth, kHeight));
        d->setDrawHooks(&view);

        eng::RefPtr<eng::Image> img = eng::Image::createWithSize(4, 4);
        for (int i = 0; i < 16; ++i) img->setPixel(i % 4, i / 4, eng::Color4B(255, 255, 255, 255));
        texel = eng::Texture2D::createWithImage(img);

        board = eng::Scene::create();
        const float cell = float(kWidth) / kCells;
        for (int layer = 0; layer < 2; ++layer) {
            eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(texel, kCells * kCells);
            batch->setPosition(0, float(kHeight - kWidth) / 2);
            board->addChild(batch, layer);
            batches.push_back(batch);

            for (int i = 0; i < kCells * kCells; ++i) {
                eng::Sprite* s = eng::Sprite::createWithTexture(texel, eng::Rect(2, 2, 1, 1));
                s->setAnchorPoint(eng::Point(0, 0));
                s->setPosition(float(i % kCells) * cell, float(i / kCells) * cell);
                if (layer == 0) {
                    s->setScale(cell);
                    s->setColor(eng::Color3B(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29)));
                    cells.push_back(s);
                } else {
                    // The dot of a blank cell: a small centred square, most hidden.
                    s->setScale(cell / 4);
                    s->setPosition(s->getPosition() + eng::Point(cell * 3 / 8, cell * 3 / 8));
                    s->setVisible(i % 3 == 0);
                }
                batch->addChild(s);
            }
        }

        fill = eng::Scene::create();
        eng::Sprite* quad = eng::Sprite::createWithTexture(texel);
        quad->setAnchorPoint(eng::Point(0, 0));
        quad->setScale(float(kWidth) / 4, float(kHeight) / 4);
        fill->addChild(quad);
        eng::AutoreleasePool::drain();
        ok = true;
    }

    void show(eng::Scene* scene) {
        eng::Director* d = eng::Director::getInstance();
        if (d->getRunningScene() == scene) return;
        if (d->getSceneCount() == 0) d->runWithScene(scene);
        else d->replaceScene(scene);
        frame();
    }

    void frame() {
        eng::Director::getInstance()->drawFrame();
        glFinish();
    }
};

Board& board() {
    static Board* b = new Board();
    return *b;
}

double secondsPerFrame(Board& b, eng::Scene* scene, int frames) {
    b.show(scene);
    b.frame();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) b.frame();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / frames;
}

void report(benchmark::State& state, Board& b) {
    const eng::RenderStats& s = b.view.lastFrameStats();
    state.counters["draw_calls"] = double(s.drawCalls);
    state.counters["bytes_uploaded"] = double(s.bytesUploaded);
    state.counters["quads"] = double(s.quads);
}

void BM_RenderFillBaseline(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    b.show(b.fill);
    for (auto _ : state) b.frame();
    report(state, b);
}
BENCHMARK(BM_RenderFillBaseline)->Unit(benchmark::kMillisecond);

void BM_RenderBoardTwoBatches(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    double fill = secondsPerFrame(b, b.fill, 60);
    double boardTime = secondsPerFrame(b, b.board, 30);
    for (auto _ : state) b.frame();
    report(state, b);
    state.counters["x_fill"] = boardTime / fill;
}
BENCHMARK(BM_RenderBoardTwoBatches)->Unit(benchmark::kMillisecond);

// One cell's tint changes every frame: only its quad goes up.
void BM_RenderBoardOneTintPerFrame(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    b.show(b.board);
    unsigned n = 0;
    for (auto _ : state) {
        b.cells[(n * 7919u) % b.cells.size()]->setColor(eng::Color3B(uint8_t(n), 0, uint8_t(255 - n)));
        ++n;
        b.frame();
    }
    report(state, b);
}
BENCHMARK(BM_RenderBoardOneTintPerFrame)->Unit(benchmark::kMillisecond);

// The board zoomed in so that 30 x 30 cells fill the window's width, its
// middle in view; x_fill as above.
void BM_RenderBoardZoomed30(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    const float zoom = float(kCells) / 30;
    const float cell = float(kWidth) / kCells;
    for (eng::SpriteBatchNode* batch : b.batches) {
        batch->setScale(zoom);
        batch->setPosition(-float(kCells / 2 - 15) * cell * zoom, float(kHeight) / 2 - float(kCells / 2) * cell * zoom);
    }
    double fill = secondsPerFrame(b, b.fill, 60);
    double zoomed = secondsPerFrame(b, b.board, 30);
    for (auto _ : state) b.frame();
    report(state, b);
    state.counters["x_fill"] = zoomed / fill;
    for (eng::SpriteBatchNode* batch : b.batches) {
        batch->setScale(1);
        batch->setPosition(0, float(kHeight - kWidth) / 2);
    }
    b.frame();
}
BENCHMARK(BM_RenderBoardZoomed30)->Unit(benchmark::kMillisecond);

// A host's frame step that idles: it draws only when the director needs a
// redraw. Nothing changes here; x_changed is its time over the same step
// when one cell's tint changes every frame.
void BM_RenderBoardUnchangedFrame(benchmark::State& state) {
    Board& b = board();
    if (!b.ok) {
        state.SkipWithError("no GL context");
        return;
    }
    eng::Director* d = eng::Director::getInstance();
    b.show(b.board);
    auto step = [&] {
        if (d->needsRedraw()) b.frame();
    };
    unsigned n = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 30; ++i) {
        b.cells[(n * 7919u) % b.cells.size()]->setColor(eng::Color3B(uint8_t(n), 0, uint8_t(255 - n)));
        ++n;
        step();
    }
    const double changed = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 30;
    step();
    for (auto _ : state) step();
    t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) step();
    const double unchanged = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / 1000;
    state.counters["x_changed"] = unchanged / changed;
}
BENCHMARK(BM_RenderBoardUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
