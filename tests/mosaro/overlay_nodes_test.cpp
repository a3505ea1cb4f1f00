// The board's overlay nodes drawn on an offscreen surface: crop nodes clip to
// their rectangle in window pixels and nested ones to the overlap, the clue
// mask leaves one band, completed-line triangles and error crosses are opaque.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/LayerColor.h"
#include "mosaro/gui/QVMosCompletedLineNode.h"
#include "mosaro/gui/QVMosCropNode.h"
#include "mosaro/gui/QVMosErrorNode.h"
#include "mosaro/gui/QVMosMaskHintsNode.h"
#include "tests/engine/render_support.h"

namespace {

// Pixels are compared with these exact colours. Content drawn by a test is opaque red, and black
// is what the cleared frame shows wherever nothing was drawn, so a black pixel proves that content
// was clipped or left out.
const eng::Color4B kRed(255, 0, 0, 255);
const eng::Color4B kBlack(0, 0, 0, 255);

// Tests build a small node tree, draw it once with draw() and probe single pixels through at().
// Both work in window points with y up. The image stores its top row first, so at() flips y: in a
// frame 64 pixels high, y = 45 reads image row 18.
struct OverlayTest : rendertest::GLTest {
    // The frame pixel at window point (x, y) (y up).
    static eng::Color4B at(const eng::Image* frame, int x, int y) { return frame->pixelAt(x, frame->getHeight() - 1 - y); }

    // Visiting with the identity transform makes the root's own coordinates equal window pixels,
    // so the positions in a test can be read straight back as pixel positions.
    eng::RefPtr<eng::Image> draw(eng::Node* root) {
        beginFrame();
        root->visit(&r(), eng::AffineTransform::identity());
        return endFrame();
    }

    // A crop node clipping to a holder child at `rect`, holding `content`.
    static QVMosCropNode* crop(const eng::Rect& rect, eng::Node* content) {
        QVMosCropNode* node = QVMosCropNode::create();
        eng::Node* holder = eng::Node::create();
        holder->setPosition(rect.origin);
        holder->setContentSize(rect.size);
        // The holder is only a position and a size and draws nothing itself. It is named
        // explicitly below, so the choice of rectangle does not depend on child order, even though
        // the content is added after it.
        node->addChild(holder, 100);
        node->setCropNode(holder);
        node->setCropEnabled(true);
        if (content) node->addChild(content);
        return node;
    }
};

// The inner rectangle spans 20..50 and the outer one 10..40 on both axes, so only 20..40 may show
// red. The red layer covers 0..64, so each black probe lies on content that was clipped away.
TEST_F(OverlayTest, NestedCropNodesClipToTheOverlapOfTheirRectangles) {
    eng::Node* root = eng::Node::create();
    QVMosCropNode* inner = crop(eng::Rect(20, 20, 30, 30), eng::LayerColor::create(kRed, 64, 64));
    QVMosCropNode* outer = crop(eng::Rect(10, 10, 30, 30), inner);
    root->addChild(outer);
    eng::RefPtr<eng::Image> frame = draw(root);
    EXPECT_EQ(kRed, at(frame, 25, 25));    // in both
    EXPECT_EQ(kBlack, at(frame, 15, 15));  // in the outer one only
    EXPECT_EQ(kBlack, at(frame, 45, 45));  // in the inner one only
    EXPECT_FALSE(r().isScissorEnabled());  // both boxes are popped

    // The rectangle goes through the holder's parent's transform to pixels.
    outer->setScale(0.5f);
    eng::Rect pixels;
    // getCropPixels is asked directly, without drawing. The outer scale of 0.5 takes origin 10 to
    // 5 and size 30 to 15.
    ASSERT_TRUE(outer->getCropPixels(&r(), pixels));
    EXPECT_EQ(eng::Rect(5, 5, 15, 15), pixels);

    // Cropping off draws the whole subtree.
    outer->setScale(1);
    outer->setCropEnabled(false);
    inner->setCropEnabled(false);
    frame = draw(root);
    EXPECT_EQ(kRed, at(frame, 5, 5));
    // At scale 0.5 the 64-wide layer would end at 32 and leave this pixel black, hence the return
    // to scale 1 before cropping goes off.
    EXPECT_EQ(kRed, at(frame, 60, 60));
}

TEST_F(OverlayTest, ACropNodeWithoutRectangleClipsNothingAndOtherwiseUsesItsLastChild) {
    QVMosCropNode* bare = QVMosCropNode::create();
    bare->setCropEnabled(true);
    eng::Rect pixels;
    // Cropping is enabled, but there is neither a crop node nor a child to take a rectangle from,
    // so the call reports false.
    EXPECT_FALSE(bare->getCropPixels(&r(), pixels));

    // Without a crop node the last child is the rectangle.
    eng::Node* root = eng::Node::create();
    QVMosCropNode* node = QVMosCropNode::create();
    node->setCropEnabled(true);
    node->addChild(eng::LayerColor::create(kRed, 64, 64));
    eng::Node* last = eng::Node::create();
    last->setPosition(eng::Point(0, 0));
    last->setContentSize(eng::Size(8, 64));
    // Must be added after the red layer: the last child supplies the rectangle, here x 0..8. The
    // layer still reaches x = 20, so black there comes from clipping.
    node->addChild(last);
    root->addChild(node);
    eng::RefPtr<eng::Image> frame = draw(root);
    EXPECT_EQ(kRed, at(frame, 4, 30));
    EXPECT_EQ(kBlack, at(frame, 20, 30));
}

// The band is centre minus margin to centre plus margin, cut to the frame: 25 with margin 16 gives
// 9..41. A centre of 200 gives 184..216, both cut to 50, so the first quad collapses to no height
// and the second covers 0..50.
TEST_F(OverlayTest, MaskCoversAllButOneBandClampedToItsFrame) {
    QVMosMaskHintsNode mask;
    mask.init();
    mask.setFrame(eng::Rect(0, 0, 100, 50));
    mask.setMargin(16);
    struct Case {
        const char* what;
        bool rows;
        float center;
        // Corner order matters, since the quads are compared point by point: an outer-edge corner,
        // the two corners on the band's edge, then the other outer-edge corner.
        eng::Point first[4], second[4];
    } cases[] = {
        {"rows: the band 9..41 stays clear", true, 25, {{0, 50}, {0, 41}, {100, 41}, {100, 50}},
         {{0, 0}, {0, 9}, {100, 9}, {100, 0}}},
        {"rows: a centre above the frame covers all of it from below", true, 200,
         {{0, 50}, {0, 50}, {100, 50}, {100, 50}}, {{0, 0}, {0, 50}, {100, 50}, {100, 0}}},
        {"columns: the band 34..66 stays clear", false, 50, {{0, 50}, {34, 50}, {34, 0}, {0, 0}},
         {{100, 50}, {66, 50}, {66, 0}, {100, 0}}},
        {"columns: a centre left of the frame covers all of it from the right", false, -40,
         {{0, 50}, {0, 50}, {0, 0}, {0, 0}}, {{100, 50}, {0, 50}, {0, 0}, {100, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mask.setIsRows(c.rows);
        mask.setCenter(c.center);
        eng::Point a[4], b[4];
        mask.getCoverQuads(a, b);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(c.first[k], a[k]);
            EXPECT_EQ(c.second[k], b[k]);
        }
    }

    // Drawn, the covered part is 80 % white and the band untouched.
    mask.setIsRows(true);
    mask.setCenter(25);
    mask.setMargin(8);
    eng::RefPtr<eng::Image> frame = draw(&mask);
    // With margin 8 the band is 17..33, so y = 25 lies inside it and y = 45 in the upper quad.
    EXPECT_EQ(kBlack, at(frame, 50, 25));
    const eng::Color4B covered = at(frame, 50, 45);
    // White at 80 % over black gives 0.8 * 255 = 204; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(204, covered.r, 1);
    EXPECT_EQ(covered.r, covered.b);
}

// Each change runs twice: the first call must raise the global change counter, the repeat must
// leave it alone. A value in the table therefore has to differ from what the fresh node already
// holds, or the first check fails.
TEST_F(OverlayTest, ChangingWhatAnOverlayDrawsCountsAsASceneChange) {
    QVMosMaskHintsNode mask;
    mask.init();
    QVMosCropNode* crop = QVMosCropNode::create();
    eng::Node* holder = eng::Node::create();
    struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"mask centre", [&] { mask.setCenter(12); }},
        {"mask margin", [&] { mask.setMargin(16); }},
        {"mask mode", [&] { mask.setIsRows(true); }},
        {"mask frame", [&] { mask.setFrame(eng::Rect(0, 0, 10, 10)); }},
        {"cropping", [&] { crop->setCropEnabled(true); }},
        {"crop node", [&] { crop->setCropNode(holder); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        uint64_t before = eng::Node::sceneChangeCount();
        c.change();
        EXPECT_GT(eng::Node::sceneChangeCount(), before);
        // Read again so that the increase from the first call does not count against the repeat.
        before = eng::Node::sceneChangeCount();
        c.change();  // the same value again changes nothing
        EXPECT_EQ(before, eng::Node::sceneChangeCount());
    }
}

// Checks the corner points in each node's own coordinates first, then the drawn pixels after the
// nodes are moved apart.
TEST_F(OverlayTest, CompletedLineAndErrorShapesAreOpaqueWhateverTheNodeOpacity) {
    QVMosCompletedLineNode* right = QVMosCompletedLineNode::create(eng::Rect(0, 0, 16, 32), eng::Color3B(0, 170, 0), true);
    QVMosCompletedLineNode* down = QVMosCompletedLineNode::create(eng::Rect(-16, 0, 32, 16), eng::Color3B(0, 0, 255), false);
    ASSERT_TRUE(right && down);
    // k = 2: a triangle pointing right, one pointing down.
    EXPECT_EQ(eng::Point(2, 28), right->getPoints()[0]);
    EXPECT_EQ(eng::Point(2, 4), right->getPoints()[1]);
    EXPECT_EQ(eng::Point(14, 16), right->getPoints()[2]);
    EXPECT_EQ(eng::Point(-12, 14), down->getPoints()[0]);
    EXPECT_EQ(eng::Point(12, 14), down->getPoints()[1]);
    EXPECT_EQ(eng::Point(0, 2), down->getPoints()[2]);
    QVMosErrorNode* cross = QVMosErrorNode::create(eng::Rect(0, 0, 32, 32), eng::Color3B(255, 255, 255));
    ASSERT_TRUE(cross);
    const eng::Point corners[4] = {{4, 4}, {28, 28}, {4, 28}, {28, 4}};
    // Points pair up into strokes: 0 to 1 is one diagonal, 2 to 3 the other. They meet at (16,
    // 16), which the node's position (30, 0) moves to the pixel (46, 16) probed below.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(corners[k], cross->getPoints()[k]);

    eng::Node* root = eng::Node::create();
    right->setPosition(eng::Point(0, 0));
    down->setPosition(eng::Point(40, 40));
    cross->setPosition(eng::Point(30, 0));
    // The casts give the braced list one element type; with three different pointer types it could
    // not be deduced.
    for (eng::Node* n : {static_cast<eng::Node*>(right), static_cast<eng::Node*>(down), static_cast<eng::Node*>(cross)}) {
        // If the opacity of 40 were applied, green 170 over black would come out near 170 * 40 /
        // 255, about 27, instead of the full colour expected below.
        n->setOpacity(40);
        root->addChild(n);
    }
    eng::RefPtr<eng::Image> frame = draw(root);
    EXPECT_EQ(eng::Color4B(0, 170, 0, 255), at(frame, 6, 16));
    // Local point (0, 10) of the downward triangle, between its tip at y = 2 and its top edge at y
    // = 14.
    EXPECT_EQ(eng::Color4B(0, 0, 255, 255), at(frame, 40, 50));
    EXPECT_EQ(eng::Color4B(255, 255, 255, 255), at(frame, 46, 16));  // where the two strokes cross
    EXPECT_EQ(kBlack, at(frame, 46, 2));
}

}  // namespace
