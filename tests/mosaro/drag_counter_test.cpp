// The drag counter: "count / run" while a paint drag joins equal cells, the
// centred count alone otherwise, a pencil outside a painting drag, and its
// colours from the painted value. The drag state is what the input side sets.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/render/Scale9Sprite.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "tests/mosaro/BoardFixture.h"

namespace {

// A board whose drag state the test sets as a paint drag would.
struct DragProbe : QVMosGuiBoard {
    void drag(int row0, int col0, int row1, int col1, int value, bool horizontal, bool painting = true) {
        dragStartPosition_ = QVGenModelPosition::create(row0, col0);
        dragEndPosition_ = QVGenModelPosition::create(row1, col1);
        paintValue_ = value;
        pressActive_ = true;
        dragHorz_ = horizontal;
        setGestureActive(painting);
    }
};

struct DragCounterTest : mostest::BoardFixture {
    DragProbe* probe = nullptr;

    // One row of eight cells of colours 1 and 2 (white, 0x010101, 0x020202).
    void SetUp() override {
        BoardFixture::SetUp();
        ASSERT_TRUE(openBoard({1, 8, {1, 1, 1, 1, 1, 2, 2, 0}, 3}));
        probe = eng::createWith<DragProbe>();
        ASSERT_TRUE(probe);
        eng::Director::getInstance()->getRunningScene()->addChild(probe);
        probe->unschedule("scheduleInitializeGui");
        probe->initializeGui();
    }
    eng::Node* counter() { return probe->getDragCounterNode(); }
    eng::Sprite* child(int tag) { return dynamic_cast<eng::Sprite*>(counter()->getChildByTag(tag)); }
    // The counter glyph texture of number k (0 is the slash).
    eng::Texture2D* glyph(int k) {
        char key[32];
        std::snprintf(key, sizeof key, "c%.3f", static_cast<double>(probe->getCounterScale()));
        auto* glyphs = probe->getTextureCache()->objectFor<eng::Array>(key);
        return glyphs ? glyphs->objectAt<eng::Texture2D>(size_t(k)) : nullptr;
    }
};

TEST_F(DragCounterTest, ThreeCellsJoiningTwoShowThreeSlashFive) {
    QVMosModelBoard* m = probe->mosBoard();
    m->setCellCurrent(0, 1, true, nullptr);
    m->setCellCurrent(1, 1, true, nullptr);
    probe->drag(0, 2, 0, 4, 1, true);  // painting cells 2..4 with colour 1
    probe->updateDragCounter();
    ASSERT_TRUE(child(103) && child(101) && child(102));
    EXPECT_EQ(glyph(3), child(103)->getTexture());
    EXPECT_EQ(glyph(5), child(101)->getTexture());
    EXPECT_EQ(glyph(0), child(102)->getTexture());
    EXPECT_EQ(eng::Point(1, 0.45f), child(103)->getAnchorPoint());  // the count ends where the run begins
    EXPECT_EQ(eng::Point(0, 0.45f), child(101)->getAnchorPoint());
    // Colour 1 is near black: white numbers; the bubble is twice as wide.
    EXPECT_EQ(eng::Color3B(255, 255, 255), child(103)->getColor());
    auto* bubble = dynamic_cast<eng::Scale9Sprite*>(counter()->getChildByTag(100));
    ASSERT_TRUE(bubble);
    const float l = 32 * probe->getCounterScale() * 1.2f;
    EXPECT_EQ(eng::Size(2 * l, l), bubble->getContentSize());

    // Covering the whole run: the count alone, centred, in a round bubble.
    probe->drag(0, 0, 0, 4, 1, true);
    probe->updateDragCounter();
    EXPECT_EQ(glyph(5), child(103)->getTexture());
    EXPECT_EQ(eng::Point(0.5f, 0.45f), child(103)->getAnchorPoint());
    EXPECT_FALSE(counter()->getChildByTag(101));
    EXPECT_FALSE(counter()->getChildByTag(102));
    EXPECT_EQ(eng::Size(l, l), counter()->getChildByTag(100)->getContentSize());
}

TEST_F(DragCounterTest, ErasingShowsBlackNumbersAndOutsideADragAPencil) {
    probe->mosBoard()->setCellCurrent(2, 1, true, nullptr);
    probe->drag(0, 2, 0, 3, -1, true);  // erasing: the preview is empty
    probe->updateDragCounter();
    ASSERT_TRUE(child(103));
    EXPECT_EQ(eng::Color3B(0, 0, 0), child(103)->getColor());
    EXPECT_FALSE(counter()->getChildByTag(104) && counter()->getChildByTag(104)->isVisible());

    probe->drag(0, 6, 0, 6, 2, true, false);  // pressed, not painting yet
    probe->updateDragCounter();
    EXPECT_FALSE(child(103)->isVisible());
    // Colour 2 is near black too: a white pencil.
    ASSERT_TRUE(child(105));
    EXPECT_TRUE(child(105)->isVisible());
    EXPECT_FLOAT_EQ(0.5f, child(105)->getScaleX());
}

TEST_F(DragCounterTest, WithTheCounterPreferenceOffTheBubbleStaysHiddenButCurrent) {
    eng::UserDefault::getInstance()->setBoolForKey("Settings-ShowBlockCounter", false);
    probe->updatePreferences();
    probe->drag(0, 0, 0, 1, 1, true);
    probe->refreshDragCounterLocation(eng::Point(100, 100));
    EXPECT_FALSE(counter()->isVisible());
    ASSERT_TRUE(child(103));
    EXPECT_EQ(glyph(2), child(103)->getTexture());

    eng::UserDefault::getInstance()->setBoolForKey("Settings-ShowBlockCounter", true);
    probe->updatePreferences();
    probe->refreshDragCounterLocation(eng::Point(100, 100));  // already there while painting: nothing
    EXPECT_FALSE(counter()->isVisible());
    probe->refreshDragCounterLocation(eng::Point(132, 100));  // the finger moved one cell on
    EXPECT_TRUE(counter()->isVisible());
    // Up and to the left of the point, one cell higher: d = 45 / scale + 16 * sqrt(2).
    const float d = 45 / probe->getScale() + std::sqrt(2 * 16.0f * 16.0f);
    EXPECT_NEAR(132 - d * std::sqrt(0.5f), counter()->getPositionX(), 1e-3f);
    EXPECT_NEAR(100 + 32 + d * std::sqrt(0.5f), counter()->getPositionY(), 1e-3f);
}

}  // namespace
