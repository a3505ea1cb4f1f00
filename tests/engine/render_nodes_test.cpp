// The node kinds drawn through the director and the GL view: colour layers,
// sprite batches, sprites, nine-slice sprites, a scissored subtree, a render
// texture shown as a sprite, and a whole frame across a context loss.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "engine/platform/Log.h"
#include "engine/render/DrawNode.h"
#include "engine/render/GLView.h"
#include "engine/render/LayerColor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Text.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "tests/engine/render_support.h"

namespace {

using eng::Color3B;
using eng::Color4B;
using eng::Color4F;
using eng::Image;
using eng::Point;
using eng::Rect;
using eng::RefPtr;
using eng::Size;

// A 4 x 4 image, red everywhere but the white texel at (2, 2), like the
// board's shared image: a wrong texel shows as red.
RefPtr<eng::Texture2D> oneTexelTexture() {
    RefPtr<Image> img = Image::createWithSize(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) img->setPixel(x, y, Color4B(255, 0, 0, 255));
    img->setPixel(2, 2, Color4B(255, 255, 255, 255));
    return eng::Texture2D::createWithImage(img);
}

// A round bubble: white fill, dark grey outline, anti-aliased, premultiplied.
RefPtr<eng::Texture2D> bubbleTexture(int side) {
    RefPtr<Image> img = Image::createWithSize(side, side);
    float c = side / 2.0f, radius = side * 0.45f, line = side * 0.08f;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
            float inner = std::clamp(radius - line + 0.5f - d, 0.0f, 1.0f);
            float v = (inner * 255 + (cover - inner) * 60);  // premultiplied grey level
            img->setPixel(x, y, Color4B(uint8_t(v), uint8_t(v), uint8_t(v), uint8_t(cover * 255)));
        }
    }
    return eng::Texture2D::createWithImage(img);
}

class SceneTest : public ::testing::Test {
protected:
    void start(int w, int h) {
        eng::Status made = view_.init(w, h);
        ASSERT_TRUE(made) << "offscreen GL context: " << made.error;
        director()->setFrameSize(Size(float(w), float(h)));
        director()->setDrawHooks(&view_);
        scene_ = eng::Scene::create();
        director()->runWithScene(scene_);
    }
    void TearDown() override {
        director()->reset();
        scene_.reset();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::AutoreleasePool::drain();
    }
    static eng::Director* director() { return eng::Director::getInstance(); }
    RefPtr<Image> frame() {
        director()->drawFrame();
        return view_.newFrameImage();
    }
    // y up, like the scene.
    Color4B at(const Image& img, int x, int y) { return img.pixelAt(x, img.getHeight() - 1 - y); }
    const eng::RenderStats& stats() { return view_.lastFrameStats(); }

    eng::GLView view_;
    RefPtr<eng::Scene> scene_;
};

// Sets how batches draw lattices for the scope of a test.
struct LatticeModeScope {
    explicit LatticeModeScope(eng::SpriteBatchNode::LatticeMode mode) { eng::SpriteBatchNode::setLatticeMode(mode); }
    ~LatticeModeScope() { eng::SpriteBatchNode::setLatticeMode(eng::SpriteBatchNode::LatticeMode::Auto); }
};

TEST_F(SceneTest, GoldenColourLayersWithBothBlendModes) {
    start(96, 64);
    view_.setClearColor(Color4F(0, 0, 0, 1));
    eng::LayerColor* back = eng::LayerColor::create(Color4B(40, 90, 200, 255));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getContentSize(), Size(96, 64));  // the window by default
    scene_->addChild(back);
    // Half-transparent layer, normal blending, under an inverting layer.
    eng::LayerColor* half = eng::LayerColor::create(Color4B(255, 255, 0, 128), 48, 40);
    half->setPosition(8, 8);
    scene_->addChild(half, 1);
    eng::LayerColor* invert = eng::LayerColor::create(Color4B(255, 255, 255, 255), 40, 32);
    invert->setBlendFunc({GL_ONE_MINUS_DST_COLOR, GL_ZERO});
    invert->setPosition(40, 24);
    scene_->addChild(invert, 2);
    // Opacity cascades from a parent layer.
    eng::LayerColor* faded = eng::LayerColor::create(Color4B(0, 255, 0, 255), 12, 12);
    eng::Node* holder = eng::Node::create();
    holder->setOpacity(64);
    holder->addChild(faded);
    faded->setPosition(80, 48);
    scene_->addChild(holder, 3);
    RefPtr<Image> img = frame();
    EXPECT_TRUE(rendertest::matchesGolden(img.get(), "layer_colors"));
    Color4B bg(40, 90, 200, 255);
    EXPECT_EQ(at(*img, 2, 2), bg);
    Color4B mix = at(*img, 20, 20);
    EXPECT_NEAR(mix.r, (255 * 128 + 40 * 127) / 255, 2);
    EXPECT_NEAR(mix.b, (0 * 128 + 200 * 127) / 255, 2);
    EXPECT_EQ(at(*img, 70, 50), Color4B(255 - 40, 255 - 90, 255 - 200, 255));  // inverted background
    Color4B inv = at(*img, 45, 30);
    EXPECT_NEAR(inv.r, 255 - mix.r, 1);
    Color4B g = at(*img, 85, 52);
    EXPECT_NEAR(g.g, (255 * 64 + 90 * 191) / 255, 2);
}

TEST_F(SceneTest, GoldenBatchOfTintedTexelSquaresStretchedToCells) {
    start(96, 96);
    RefPtr<eng::Texture2D> tex = oneTexelTexture();
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(tex, 36);
    ASSERT_TRUE(batch);
    scene_->addChild(batch);
    std::vector<eng::Sprite*> cells;
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            eng::Sprite* s = eng::Sprite::createWithTexture(tex, Rect(2, 2, 1, 1));
            ASSERT_TRUE(s);
            s->setAnchorPoint(Point(0, 0));
            s->setScale(15);
            s->setPosition(float(col) * 16, 96 - float(row + 1) * 16);
            s->setColor(Color3B(uint8_t(40 * col), uint8_t(40 * row), uint8_t(255 - 40 * col)));
            batch->addChild(s);
            cells.push_back(s);
        }
    }
    RefPtr<Image> img = frame();
    EXPECT_TRUE(rendertest::matchesGolden(img.get(), "batch_cells"));
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_EQ(stats().bytesUploaded, 36 * sizeof(eng::Quad));
    // The texel shows exactly: no red from its neighbours, edges included.
    // (Cell (0, 0) covers pixels 0..14 across and rows 1..15 from the top.)
    EXPECT_EQ(img->pixelAt(0, 1), Color4B(0, 0, 255, 255));
    EXPECT_EQ(img->pixelAt(14, 15), Color4B(0, 0, 255, 255));
    EXPECT_EQ(img->pixelAt(15, 8), Color4B(0, 0, 0, 255));  // the gaps between cells
    EXPECT_EQ(img->pixelAt(8, 0), Color4B(0, 0, 0, 255));
    EXPECT_EQ(img->pixelAt(16 * 5 + 7, 16 * 2 + 7), Color4B(200, 80, 55, 255));

    // Nothing changed: nothing uploaded.
    frame();
    EXPECT_EQ(stats().bytesUploaded, 0u);
    EXPECT_EQ(stats().drawCalls, 1u);
    // One tint: one quad.
    cells[7]->setColor(Color3B(255, 255, 255));
    img = frame();
    EXPECT_EQ(stats().bytesUploaded, sizeof(eng::Quad));
    EXPECT_EQ(img->pixelAt(16 + 7, 16 + 7), Color4B(255, 255, 255, 255));
    // Setting the same tint again uploads nothing.
    cells[7]->setColor(Color3B(255, 255, 255));
    frame();
    EXPECT_EQ(stats().bytesUploaded, 0u);
    // Two neighbours change: one range of two quads.
    cells[3]->setVisible(false);
    cells[4]->setOpacity(0);
    img = frame();
    EXPECT_EQ(stats().bytesUploaded, 2 * sizeof(eng::Quad));
    EXPECT_EQ(img->pixelAt(16 * 3 + 7, 7), Color4B(0, 0, 0, 255));
    // Removing the last child rewrites nothing; removing the first rewrites all that follow.
    batch->removeChild(cells.back());
    frame();
    EXPECT_EQ(stats().bytesUploaded, 0u);
    batch->removeChild(cells.front());
    img = frame();
    EXPECT_EQ(stats().bytesUploaded, 34 * sizeof(eng::Quad));
    EXPECT_EQ(img->pixelAt(7, 7), Color4B(0, 0, 0, 255));
    EXPECT_EQ(batch->getQuadCount(), 34u);
    // A child added under the others (negative z) is drawn first.
    eng::Sprite* under = eng::Sprite::createWithTexture(tex, Rect(2, 2, 1, 1));
    under->setAnchorPoint(Point(0, 0));
    under->setScale(96);
    under->setColor(Color3B(0, 80, 0));
    batch->addChild(under, -1);
    img = frame();
    EXPECT_EQ(img->pixelAt(7, 7), Color4B(0, 80, 0, 255));
    EXPECT_EQ(img->pixelAt(16 + 7, 16 + 7), Color4B(255, 255, 255, 255));
    EXPECT_EQ(stats().drawCalls, 1u);
}

// The quad path of large batches (the lattice would draw these as one quad).
TEST_F(SceneTest, LargeBatchesKeepToOneCallPer16384QuadsOrOneCall) {
    LatticeModeScope quads(eng::SpriteBatchNode::LatticeMode::Never);
    start(64, 64);
    RefPtr<eng::Texture2D> tex = oneTexelTexture();
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(tex, 40000);
    scene_->addChild(batch);
    for (int i = 0; i < 40000; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex, Rect(2, 2, 1, 1));
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(float(i % 200) * 0.32f, float(i / 200) * 0.32f);
        s->setScale(0.32f);
        batch->addChild(s);
    }
    eng::AutoreleasePool::drain();
    view_.renderer()->setAllowElementIndexUint(false);
    RefPtr<Image> img = frame();
    EXPECT_EQ(stats().drawCalls, 3u);  // 16384 + 16384 + 7232
    EXPECT_EQ(stats().quads, 40000u);
    EXPECT_EQ(img->pixelAt(32, 32), Color4B(255, 255, 255, 255));
    if (view_.context().hasElementIndexUint()) {
        view_.renderer()->setAllowElementIndexUint(true);
        RefPtr<Image> img2 = frame();
        EXPECT_EQ(stats().drawCalls, 1u);
        EXPECT_EQ(rendertest::maxChannelDiff(*img, *img2), 0);
    }
}

// Hidden and zero-size sprites are left out of the drawn range, in every
// index mode, and come back when shown; the picture is the same.
TEST_F(SceneTest, HiddenQuadsAreNotDrawn) {
    LatticeModeScope quads(eng::SpriteBatchNode::LatticeMode::Never);
    start(64, 64);
    RefPtr<eng::Texture2D> tex = oneTexelTexture();
    eng::SpriteBatchNode* few = eng::SpriteBatchNode::createWithTexture(tex, 3);
    scene_->addChild(few);
    std::vector<eng::Sprite*> squares;
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex, Rect(2, 2, 1, 1));
        s->setAnchorPoint(Point(0, 0));
        s->setScale(16);
        s->setPosition(float(i) * 20, 0);
        few->addChild(s);
        squares.push_back(s);
    }
    squares[1]->setVisible(false);
    squares[2]->setScaleX(0);
    RefPtr<Image> img = frame();
    EXPECT_EQ(stats().quads, 1u);
    EXPECT_EQ(few->getHiddenQuadCount(), 2u);
    EXPECT_EQ(img->pixelAt(8, 64 - 8), Color4B(255, 255, 255, 255));
    EXPECT_EQ(img->pixelAt(28, 64 - 8), Color4B(0, 0, 0, 255));
    squares[1]->setVisible(true);
    img = frame();
    EXPECT_EQ(stats().quads, 2u);
    EXPECT_EQ(img->pixelAt(28, 64 - 8), Color4B(255, 255, 255, 255));
    few->removeFromParent();

    // Many quads: every third hidden, across the windows of 16-bit indices.
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(tex, 40000);
    scene_->addChild(batch);
    std::vector<eng::Sprite*> all;
    for (int i = 0; i < 40000; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex, Rect(2, 2, 1, 1));
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(float(i % 200) * 0.32f, float(i / 200) * 0.32f);
        s->setScale(0.32f);
        s->setVisible(i % 3 != 0);
        batch->addChild(s);
        all.push_back(s);
    }
    eng::AutoreleasePool::drain();
    const size_t shown = 40000 - (40000 + 2) / 3;
    view_.renderer()->setAllowElementIndexUint(false);
    RefPtr<Image> narrow = frame();
    EXPECT_EQ(stats().quads, shown);
    EXPECT_EQ(stats().drawCalls, 3u);
    for (eng::Sprite* s : all) s->setVisible(true);
    frame();
    EXPECT_EQ(stats().quads, 40000u);
    for (size_t i = 0; i < all.size(); i += 3) all[i]->setVisible(false);
    EXPECT_EQ(rendertest::maxChannelDiff(*narrow, *frame()), 0);
    EXPECT_EQ(stats().quads, shown);
    if (view_.context().hasElementIndexUint()) {
        view_.renderer()->setAllowElementIndexUint(true);
        EXPECT_EQ(rendertest::maxChannelDiff(*narrow, *frame()), 0);
        EXPECT_EQ(stats().drawCalls, 1u);
        EXPECT_EQ(stats().quads, shown);
    }
}

// A batch zoomed in draws only the quads in the window, and the picture is
// the one its sprites draw on their own, wherever it is moved.
TEST_F(SceneTest, QuadsOutsideTheWindowAreNotDrawn) {
    start(64, 64);
    RefPtr<eng::Texture2D> tex = oneTexelTexture();
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(tex, 400);
    eng::Node* loose = eng::Node::create();
    for (int i = 0; i < 400; ++i) {
        for (eng::Node* parent : {static_cast<eng::Node*>(batch), loose}) {
            eng::Sprite* s = eng::Sprite::createWithTexture(tex, Rect(2, 2, 1, 1));
            s->setAnchorPoint(Point(0, 0));
            s->setPosition(float(i % 20) * 8, float(i / 20) * 8);
            s->setScale(6);
            s->setColor(Color3B(uint8_t(i * 37), uint8_t(i * 11), 200));
            parent->addChild(s);
        }
    }
    for (eng::Node* n : {static_cast<eng::Node*>(batch), loose}) {
        n->setScale(3);
        scene_->addChild(n);
    }
    const Point places[] = {Point(0, 0), Point(-100, -37), Point(-412, -415), Point(40, 21), Point(-2000, 0)};
    for (const Point& p : places) {
        SCOPED_TRACE(p.x);
        batch->setPosition(p);
        loose->setPosition(p);
        loose->setVisible(false);
        batch->setVisible(true);
        RefPtr<Image> culled = frame();
        const size_t drawn = stats().quads;
        EXPECT_LT(drawn, 40u);  // about 3 x 3 of 20 x 20 cells show
        EXPECT_EQ(drawn + batch->getOutsideQuadCount(), 400u);
        loose->setVisible(true);
        batch->setVisible(false);
        EXPECT_EQ(rendertest::maxChannelDiff(*culled, *frame()), 0);
    }
}

// A batch whose sprites lie on a lattice draws the picture its quads draw:
// the board's cells (one stretched texel, touching) and its dots (a round
// texture, smaller than the cell, many hidden), under a scaled and moved
// parent; a tint or a visibility change uploads one cell's texel; a sprite
// off the lattice sends the batch back to its quads until it returns.
TEST_F(SceneTest, LatticeBatchesDrawWhatTheirQuadsDraw) {
    using Mode = eng::SpriteBatchNode::LatticeMode;
    LatticeModeScope scope(Mode::Always);
    start(160, 120);
    view_.setClearColor(Color4F(0.1f, 0.2f, 0.3f, 1));
    RefPtr<eng::Texture2D> texel = oneTexelTexture();
    RefPtr<eng::Texture2D> dot = bubbleTexture(8);
    eng::Node* parent = eng::Node::create();
    parent->setScale(1.5f, 1.25f);
    parent->setPosition(3.25f, 2.5f);
    scene_->addChild(parent);
    eng::SpriteBatchNode* cells = eng::SpriteBatchNode::createWithTexture(texel, 1600);
    eng::SpriteBatchNode* dots = eng::SpriteBatchNode::createWithTexture(dot, 1600);
    dots->setPosition(0.75f, 0.5f);
    parent->addChild(cells);
    parent->addChild(dots);
    std::vector<eng::Sprite*> cellSprites, dotSprites;
    const float pitch = 2.4f;
    for (int i = 0; i < 1600; ++i) {
        const Point at(float(i % 40) * pitch, float(i / 40) * pitch);
        eng::Sprite* c = eng::Sprite::createWithTexture(texel, Rect(2, 2, 1, 1));
        c->setAnchorPoint(Point(0, 0));
        c->setScale(pitch);
        c->setPosition(at);
        c->setColor(Color3B(uint8_t(i * 7), uint8_t(i * 13), uint8_t(i * 29)));
        if (i % 11 == 0) c->setOpacity(uint8_t(i % 256));
        if (i % 17 == 0) c->setVisible(false);
        cells->addChild(c);
        cellSprites.push_back(c);
        eng::Sprite* d = eng::Sprite::createWithTexture(dot);
        d->setAnchorPoint(Point(0, 0));
        d->setScale(0.2f);
        d->setPosition(at);
        d->setVisible(i % 3 == 0);
        dots->addChild(d);
        dotSprites.push_back(d);
    }
    eng::AutoreleasePool::drain();
    auto both = [&](const char* what) {
        SCOPED_TRACE(what);
        eng::SpriteBatchNode::setLatticeMode(Mode::Never);
        RefPtr<Image> quads = frame();
        EXPECT_FALSE(cells->drewAsLattice());
        eng::SpriteBatchNode::setLatticeMode(Mode::Always);
        RefPtr<Image> lattice = frame();
        int bad = 0;
        EXPECT_LE(rendertest::maxChannelDiff(*quads, *lattice, &bad, 1), 1) << bad << " pixels differ";
        return lattice;
    };
    both("first frame");
    EXPECT_TRUE(cells->drewAsLattice());
    EXPECT_TRUE(dots->drewAsLattice());
    EXPECT_EQ(stats().quads, 2u);
    EXPECT_EQ(stats().drawCalls, 2u);

    // One tint, then one dot shown: one texel each.
    frame();
    const size_t idle = stats().bytesUploaded;
    cellSprites[413]->setColor(Color3B(250, 10, 10));
    frame();
    EXPECT_EQ(stats().bytesUploaded, idle + 4);
    dotSprites[415]->setVisible(true);
    frame();
    EXPECT_EQ(stats().bytesUploaded, idle + 4);
    both("after a tint and a dot shown");

    // Off the lattice (moved, turned, mirrored, nowhere) and back.
    eng::Sprite* cell = cellSprites[600];
    const Point home = cell->getPosition();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        std::function<void(eng::Sprite*)> apply;
    } breaks[] = {
        {"half a cell right", [&](eng::Sprite* s) { s->setPosition(home + Point(pitch / 2, 0)); }},
        {"onto its neighbour", [&](eng::Sprite* s) { s->setPosition(home + Point(pitch, 0)); }},
        {"turned", [](eng::Sprite* s) { s->setRotation(90); }},
        {"mirrored", [&](eng::Sprite* s) { s->setScaleX(-pitch); }},
        {"at NaN", [&](eng::Sprite* s) { s->setPosition(Point(nan, 0)); }},
        {"far away", [](eng::Sprite* s) { s->setPosition(Point(1e6f, -1e6f)); }},
    };
    for (const auto& b : breaks) {
        b.apply(cell);
        both(b.what);
        EXPECT_FALSE(cells->isLattice()) << b.what;
        EXPECT_FALSE(cells->drewAsLattice()) << b.what;
        EXPECT_TRUE(dots->drewAsLattice()) << b.what;
        cell->setPosition(home);
        cell->setRotation(0);
        cell->setScale(pitch);
        frame();
        EXPECT_TRUE(cells->drewAsLattice()) << b.what;
    }

    // Without the lattice shader only the solid cells can draw as one.
    view_.renderer()->setLatticeProgramDisabled(true);
    both("no lattice shader");
    EXPECT_TRUE(cells->drewAsLattice());
    EXPECT_FALSE(dots->drewAsLattice());
    view_.renderer()->setLatticeProgramDisabled(false);

    // After a context loss the cell colours come back.
    RefPtr<Image> before = frame();
    ASSERT_TRUE(view_.simulateContextLoss());
    EXPECT_EQ(rendertest::maxChannelDiff(*before, *frame()), 0);
    EXPECT_TRUE(dots->drewAsLattice());
}

// Auto: a full lattice draws as one; zoomed in far, the few dots in view
// draw as quads, the cells that fill the window still as one.
TEST_F(SceneTest, LatticeOrQuadsWhicheverCostsLess) {
    start(400, 400);
    RefPtr<eng::Texture2D> texel = oneTexelTexture();
    RefPtr<eng::Texture2D> dot = bubbleTexture(8);
    eng::Node* board = eng::Node::create();
    scene_->addChild(board);
    eng::SpriteBatchNode* cells = eng::SpriteBatchNode::createWithTexture(texel, 40000);
    eng::SpriteBatchNode* dots = eng::SpriteBatchNode::createWithTexture(dot, 40000);
    board->addChild(cells);
    board->addChild(dots);
    for (int i = 0; i < 40000; ++i) {
        const Point at(float(i % 200) * 2, float(i / 200) * 2);
        eng::Sprite* c = eng::Sprite::createWithTexture(texel, Rect(2, 2, 1, 1));
        c->setAnchorPoint(Point(0, 0));
        c->setScale(2);
        c->setPosition(at);
        cells->addChild(c);
        eng::Sprite* d = eng::Sprite::createWithTexture(dot);
        d->setAnchorPoint(Point(0, 0));
        d->setScale(0.15f);
        d->setPosition(at);
        d->setVisible(i % 3 == 0);
        dots->addChild(d);
    }
    eng::AutoreleasePool::drain();
    frame();
    EXPECT_TRUE(cells->drewAsLattice());
    EXPECT_TRUE(dots->drewAsLattice());
    board->setScale(9);
    board->setPosition(-1600, -1600);
    frame();
    EXPECT_TRUE(cells->drewAsLattice());
    EXPECT_FALSE(dots->drewAsLattice());
    EXPECT_TRUE(dots->isLattice());
}

// A lattice with more columns than a texture may have draws its quads.
TEST_F(SceneTest, ALatticeWiderThanTheLargestTextureDrawsItsQuads) {
    LatticeModeScope scope(eng::SpriteBatchNode::LatticeMode::Always);
    start(64, 64);
    const int cols = view_.renderer()->maxTextureSize() + 1;
    ASSERT_GT(cols, 1);
    RefPtr<eng::Texture2D> tex = oneTexelTexture();
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(tex, size_t(cols));
    scene_->addChild(batch);
    for (int i = 0; i < cols; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex, Rect(2, 2, 1, 1));
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(float(i) * 2, 8);
        s->setScale(2);
        batch->addChild(s);
    }
    eng::AutoreleasePool::drain();
    RefPtr<Image> img = frame();
    EXPECT_FALSE(batch->isLattice());
    EXPECT_EQ(stats().quads + batch->getOutsideQuadCount(), size_t(cols));
    EXPECT_GE(stats().quads, 32u);  // those in the window
    EXPECT_EQ(at(*img, 63, 9), Color4B(255, 255, 255, 255));
}

TEST_F(SceneTest, GoldenFlippedSprites) {
    start(96, 48);
    view_.setClearColor(Color4F(0.5f, 0.5f, 0.5f, 1));
    RefPtr<Image> img = Image::createWithSize(4, 4);
    img->setPremultipliedAlpha(false);
    for (int i = 0; i < 16; ++i) img->setPixel(i % 4, i / 4, Color4B(0, 0, 0, 255));
    img->setPixel(0, 0, Color4B(255, 0, 0, 255));    // top-left red
    img->setPixel(3, 0, Color4B(0, 255, 0, 255));    // top-right green
    img->setPixel(0, 3, Color4B(0, 0, 255, 255));    // bottom-left blue
    img->setPixel(3, 3, Color4B(255, 255, 0, 255));  // bottom-right yellow
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithImage(img, eng::TextureFilter::Nearest);
    const bool flips[4][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (int i = 0; i < 4; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex);
        s->setScale(5);
        s->setPosition(12 + float(i) * 24, 24);
        s->setFlipX(flips[i][0]);
        s->setFlipY(flips[i][1]);
        scene_->addChild(s);
    }
    RefPtr<Image> f = frame();
    EXPECT_TRUE(rendertest::matchesGolden(f.get(), "sprite_flips"));
    // Plain: red at top-left; flipped both ways: yellow there.
    EXPECT_EQ(at(*f, 3, 33), Color4B(255, 0, 0, 255));
    EXPECT_EQ(at(*f, 27, 33), Color4B(0, 255, 0, 255));
    EXPECT_EQ(at(*f, 51, 33), Color4B(0, 0, 255, 255));
    EXPECT_EQ(at(*f, 75, 33), Color4B(255, 255, 0, 255));
    EXPECT_EQ(stats().drawCalls, 1u);  // consecutive sprites of one texture share a call
}

TEST_F(SceneTest, GoldenNineSliceBubbleAtTwoWidths) {
    start(128, 64);
    view_.setClearColor(Color4F(0.2f, 0.5f, 0.3f, 1));
    RefPtr<eng::Texture2D> tex = bubbleTexture(32);
    for (int i = 0; i < 2; ++i) {
        eng::Scale9Sprite* s = eng::Scale9Sprite::createWithTexture(tex);
        ASSERT_TRUE(s);
        s->setInsetLeft(32 / 2 - 1);
        s->setInsetRight(32 / 2 - 1);
        s->setContentSize(Size(i == 0 ? 32 : 64, 32));
        s->setAnchorPoint(Point(0.5f, 0.55f));
        s->setPosition(i == 0 ? 24 : 84, 32);
        scene_->addChild(s);
    }
    RefPtr<Image> f = frame();
    EXPECT_TRUE(rendertest::matchesGolden(f.get(), "nine_slice"));
    // The wide bubble's ends keep the round shape: its left end matches the
    // narrow bubble's left end column for column.
    int y = 32 - int(0.55f * 32) + 16;
    for (int dx = 0; dx < 14; ++dx) {
        Color4B a = at(*f, 24 - 16 + dx, y), b = at(*f, 84 - 32 + dx, y);
        EXPECT_NEAR(a.r, b.r, 2) << dx;
    }
    // The middle stretched: white in the middle of the wide bubble.
    EXPECT_GT(at(*f, 84, y).r, 240);
}

// Clips its subtree to its content rectangle with the scissor test, like a
// crop node of the board.
class ScissorNode : public eng::Node {
public:
    static ScissorNode* create() { return eng::createWith<ScissorNode>(); }
    void visit(eng::Renderer* r, const eng::AffineTransform& parentToWorld) override {
        if (!isVisible()) return;
        eng::AffineTransform toWorld = getNodeToParentTransform().concat(parentToWorld);
        r->pushScissor(r->nodeRectToPixels(Rect(Point(), getContentSize()), toWorld));
        eng::Node::visit(r, parentToWorld);
        r->popScissor();
    }
};

TEST_F(SceneTest, GoldenScissoredSubtree) {
    start(96, 64);
    ScissorNode* clip = ScissorNode::create();
    clip->setContentSize(Size(40, 30));
    clip->setPosition(20, 10);
    scene_->addChild(clip);
    eng::LayerColor* big = eng::LayerColor::create(Color4B(200, 60, 60, 255), 90, 60);
    big->setPosition(-20, -10);
    clip->addChild(big);
    eng::DrawNode* lines = eng::DrawNode::create();
    lines->addLines({Point(-20, -10), Point(70, 50), Point(-20, 50), Point(70, -10)}, Color4F(1, 1, 1, 1), 3);
    lines->addPolygon({Point(30, 5), Point(60, 5), Point(60, 25)}, Color4F(0, 0, 1, 0.6f), 1, Color4F(0, 0, 0, 1));
    clip->addChild(lines, 1);
    // Outside the clip node, not clipped.
    eng::DrawNode* free = eng::DrawNode::create();
    free->addLines({Point(0, 60.5f), Point(96, 60.5f)}, Color4F(1, 1, 0, 1), 1);
    scene_->addChild(free);
    RefPtr<Image> f = frame();
    EXPECT_TRUE(rendertest::matchesGolden(f.get(), "scissor_subtree"));
    EXPECT_EQ(at(*f, 19, 20), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(*f, 21, 11).g, 60);
    EXPECT_EQ(at(*f, 60, 20), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(*f, 50, 59), Color4B(0, 0, 0, 255));
    EXPECT_EQ(at(*f, 50, 60), Color4B(255, 255, 0, 255));
    EXPECT_FALSE(view_.renderer()->isScissorEnabled());
}

// A clip box far outside the window, as a node placed by bad input makes it,
// clips to its part inside the window: nothing when it lies wholly outside,
// the columns it spans when it runs from far below to far above.
TEST_F(SceneTest, ScissorBoxesFarOutsideTheWindowKeepTheirPartInside) {
    struct Case {
        const char* what;
        Point position;
        Size size;
        int firstRedColumn, endRedColumn;  // [first, end) in the middle row; equal when none
    } cases[] = {
        {"far below", Point(20, -3.4e38f), Size(40, 1e30f), 0, 0},
        {"far above", Point(20, 2147483648.f), Size(40, 3.4e38f), 0, 0},
        {"far below to far above", Point(20, -3e9f), Size(40, 6e9f), 20, 60},
        {"from far left and below, endless", Point(-1e38f, -1e38f), Size(3.4e38f, 3.4e38f), 0, 96},
    };
    start(96, 64);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene_->removeAllChildrenWithCleanup(true);
        ScissorNode* clip = ScissorNode::create();
        clip->setContentSize(c.size);
        clip->setPosition(c.position);
        scene_->addChild(clip);
        eng::LayerColor* red = eng::LayerColor::create(Color4B(200, 60, 60, 255), 96, 64);
        // Under the clip node, but covering the window.
        red->setPosition(-c.position.x, -c.position.y);
        clip->addChild(red);
        RefPtr<Image> f = frame();
        for (int x = 0; x < 96; ++x) {
            const bool inside = x >= c.firstRedColumn && x < c.endRedColumn;
            EXPECT_EQ(at(*f, x, 32).g == 60, inside) << x;
        }
    }
}

TEST_F(SceneTest, GoldenRenderTextureDrawnBackAsSprite) {
    start(96, 64);
    view_.setClearColor(Color4F(0.1f, 0.1f, 0.1f, 1));
    // Draw text and a sprite into a render texture the way the glyph strips
    // are made: each item flipped vertically, so the texture reads upright.
    RefPtr<eng::RenderTexture> rt = eng::RenderTexture::create(64, 32);
    ASSERT_TRUE(rt);
    ASSERT_TRUE(rt->beginWithClear(Color4F(0, 0, 0, 0), view_.renderer()));
    eng::FontDefinition font;
    font.fontName = "fonts/Arial Narrow Bold.ttf";
    font.fontSize = 20;
    font.dimensions = Size(32, 32);
    font.alignment = eng::TextHAlignment::Center;
    font.vertAlignment = eng::TextVAlignment::Center;
    for (int i = 0; i < 2; ++i) {
        RefPtr<eng::Texture2D> t = eng::Texture2D::createWithString(i == 0 ? "7" : "42", font);
        ASSERT_TRUE(t);
        eng::Sprite* s = eng::Sprite::createWithTexture(t);
        s->setAnchorPoint(Point(0, 0));
        s->setPosition(float(i) * 32, 0);
        s->setFlipY(true);
        s->visit(view_.renderer(), eng::AffineTransform::identity());
    }
    rt->end();
    eng::Texture2D* strip = rt->getTexture();
    strip->setPremultipliedAlpha(true);
    RefPtr<Image> back = rt->newImage();
    strip->registerImage(back);
    eng::Sprite* whole = eng::Sprite::createWithTexture(strip);
    whole->setPosition(48, 44);
    whole->setColor(Color3B(255, 200, 80));
    scene_->addChild(whole);
    eng::Sprite* second = eng::Sprite::createWithTexture(strip, Rect(32, 0, 32, 32));
    second->setPosition(24, 14);
    scene_->addChild(second);
    RefPtr<Image> f = frame();
    EXPECT_TRUE(rendertest::matchesGolden(f.get(), "render_texture_sprite"));
    // After a context loss the strip comes back from the registered image.
    ASSERT_TRUE(view_.simulateContextLoss());
    RefPtr<Image> again = frame();
    EXPECT_EQ(rendertest::maxChannelDiff(*f, *again), 0);
}

TEST_F(SceneTest, GoldenFrameBeforeAndAfterContextLossIsIdentical) {
    start(128, 96);
    view_.setClearColor(Color4F(0.15f, 0.15f, 0.2f, 1));
    RefPtr<eng::Texture2D> tex = oneTexelTexture();
    scene_->addChild(eng::LayerColor::create(Color4B(230, 230, 230, 255), 128, 96), -5);
    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::createWithTexture(tex, 64);
    scene_->addChild(batch);
    for (int i = 0; i < 48; ++i) {
        eng::Sprite* s = eng::Sprite::createWithTexture(tex, Rect(2, 2, 1, 1));
        s->setAnchorPoint(Point(0, 0));
        s->setScale(9);
        s->setPosition(4 + float(i % 8) * 10, 4 + float(i / 8) * 10);
        s->setColor(Color3B(uint8_t(i * 5), uint8_t(255 - i * 5), 120));
        batch->addChild(s);
    }
    eng::FontDefinition font;
    font.fontName = "fonts/Arial Narrow Bold.ttf";
    font.fontSize = 22;
    font.stroke.strokeEnabled = true;
    font.stroke.strokeColor = Color3B(0, 0, 0);
    font.stroke.strokeSize = 2;
    eng::Sprite* label = eng::Sprite::createWithTexture(eng::Texture2D::createWithString("12", font));
    label->setPosition(105, 70);
    scene_->addChild(label, 2);
    eng::Scale9Sprite* bubble = eng::Scale9Sprite::createWithTexture(bubbleTexture(24));
    bubble->setInsetLeft(11);
    bubble->setInsetRight(11);
    bubble->setContentSize(Size(40, 24));
    bubble->setPosition(105, 30);
    scene_->addChild(bubble, 1);
    eng::DrawNode* lines = eng::DrawNode::create();
    lines->addLines({Point(2, 2), Point(86, 2), Point(86, 2), Point(86, 66)}, Color4F(0.5f, 0.5f, 0.5f, 1), 3);
    scene_->addChild(lines, 3);
    eng::AutoreleasePool::drain();

    RefPtr<Image> before = frame();
    EXPECT_EQ(stats().drawCalls, 5u);  // layer, batch, bubble, label, lines
    EXPECT_TRUE(rendertest::matchesGolden(before.get(), "context_loss_scene"));
    unsigned generation = view_.context().generation();
    ASSERT_TRUE(view_.simulateContextLoss());
    EXPECT_NE(view_.context().generation(), generation);
    RefPtr<Image> after = frame();
    EXPECT_EQ(rendertest::maxChannelDiff(*before, *after), 0);
    // The batch re-uploads everything once in the new context, then nothing.
    frame();
    EXPECT_EQ(stats().bytesUploaded > 0, true);  // the immediate quads stream every frame
    size_t streamed = stats().bytesUploaded;
    batch->getChildren()[5]->setColor(Color3B(0, 0, 0));
    frame();
    EXPECT_EQ(stats().bytesUploaded, streamed + sizeof(eng::Quad));
}

TEST(SpriteTest, MissingContentGivesNoSpriteAndNoBatch) {
    eng::LogCapture log;
    EXPECT_EQ(eng::Sprite::create("no-such.png"), nullptr);
    EXPECT_EQ(eng::SpriteBatchNode::create("no-such.png"), nullptr);
    EXPECT_EQ(eng::Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(eng::Scale9Sprite::createWithTexture(nullptr), nullptr);
    eng::AutoreleasePool::drain();
}

TEST(SpriteTest, ChildrenOutlivingTheirBatchForgetIt) {
    RefPtr<Image> img = Image::createWithSize(2, 2);
    RefPtr<eng::Texture2D> tex = eng::Texture2D::createWithImage(img);
    RefPtr<eng::Sprite> kept = eng::Sprite::createWithTexture(tex);
    {
        RefPtr<eng::SpriteBatchNode> batch = eng::SpriteBatchNode::createWithTexture(tex);
        batch->addChild(kept);
        EXPECT_EQ(kept->getBatchNode(), batch.get());
        eng::AutoreleasePool::drain();
    }
    EXPECT_EQ(kept->getBatchNode(), nullptr);
    kept->setColor(Color3B(1, 2, 3));  // must not reach the gone batch
    eng::AutoreleasePool::drain();
}

}  // namespace
