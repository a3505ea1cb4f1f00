// Nodes: transforms and conversions, child order, removal while drawing,
// running state, cleanup, opacity and colour.
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/Log.h"
#include "engine/scene/Actions.h"
#include "scene_fixture.h"

using namespace eng;

namespace {

// The 1e-3 tolerance absorbs float rounding from chained matrices and trigonometry; exact
// comparison would fail on rotated nodes. The label is printed on failure, to tell which case or
// step went wrong.
void expectNear(const Point& got, const Point& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

// One node set-up and a single point given in two spaces: local is in the node's own space,
// inParent is where the parent sees it. The test maps it in both directions, so neither scale may
// be zero, or there would be no inverse.
struct TransformCase {
    const char* name;
    Point position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    bool ignoreAnchor;
    Point local, inParent;
};

// Records draw calls into a shared list; a hook may run while it draws.
class DrawProbe : public Node {
public:
    // The list is kept by pointer, so it must outlive each visit of the node. The node itself is
    // left to the autorelease pool until a parent or a retain holds it.
    static DrawProbe* create(std::string name, std::vector<std::string>* log) {
        DrawProbe* n = createWith<DrawProbe>();
        n->name_ = std::move(name);
        n->log_ = log;
        return n;
    }
    // The hook comes last, once the name and transform are recorded, so a hook that takes this
    // node out of the tree does not lose the entry for the draw in progress.
    void draw(Renderer*, const AffineTransform& toWorld) override {
        log_->push_back(name_);
        lastWorld = toWorld;
        if (onDraw) onDraw(this);
    }
    // Counts the call and then hands on to the base class; an override that left out that second
    // step would drop what Node itself does on entering.
    void onEnter() override {
        ++enters;
        Node::onEnter();
    }
    void onExit() override {
        ++exits;
        Node::onExit();
    }
    // Goes up for opacity changes as well as colour changes, and also when the change was made on
    // a parent and cascaded down.
    void onDisplayedColorChanged() override { ++colorChanges; }

    std::function<void(DrawProbe*)> onDraw;
    AffineTransform lastWorld;
    int enters = 0, exits = 0, colorChanges = 0;

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

class NodeTest : public SceneTest {};

}  // namespace

TEST_F(NodeTest, NodeToParentTransformPlacesPoints) {
    // The expected values follow position + rotation(scale * (local - anchor * size)). For "scale
    // about anchor" that is (10,20) + 2 * ((0,0) - (50,25)) = (-90,-30). When the anchor is
    // ignored for the position, the anchor offset is added back once: (10,20) + (50,25) - 2 *
    // (50,25) = (-40,-5), so scaling still turns about the anchor.
    const TransformCase cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {0, 0}, {10, 20}},
        {"anchor middle, origin", {10, 20}, {.5f, .5f}, {100, 50}, 1, 1, 0, false, {0, 0}, {-40, -5}},
        {"anchor middle, anchor", {10, 20}, {.5f, .5f}, {100, 50}, 1, 1, 0, false, {50, 25}, {10, 20}},
        {"scale about anchor", {10, 20}, {.5f, .5f}, {100, 50}, 2, 2, 0, false, {0, 0}, {-90, -30}},
        {"scale x only, anchor right", {0, 0}, {1, 0}, {10, 10}, 3, 1, 0, false, {0, 0}, {-30, 0}},
        {"rotation is clockwise (x axis)", {10, 20}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {10, 19}},
        {"rotation is clockwise (y axis)", {10, 20}, {0, 0}, {10, 10}, 1, 1, 90, false, {0, 1}, {11, 20}},
        {"ignore anchor: origin at position", {10, 20}, {.5f, .5f}, {100, 50}, 1, 1, 0, true, {0, 0}, {10, 20}},
        {"ignore anchor: scales about centre", {10, 20}, {.5f, .5f}, {100, 50}, 2, 2, 0, true, {50, 25}, {60, 45}},
        {"ignore anchor: scaled origin", {10, 20}, {.5f, .5f}, {100, 50}, 2, 2, 0, true, {0, 0}, {-40, -5}},
    };
    for (const auto& c : cases) {
        Node* n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->ignoreAnchorPointForPosition(c.ignoreAnchor);
        // The same pair is checked forwards and then backwards, so an inverse that drifts from the
        // forward matrix fails under the same case name.
        expectNear(n->getNodeToParentTransform().apply(c.local), c.inParent, c.name);
        expectNear(n->getParentToNodeTransform().apply(c.inParent), c.local, c.name);
    }
}

TEST_F(NodeTest, NestedConversionsRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 10);
    child->setRotation(90);
    parent->addChild(child);

    // Traced from the inside out: (1,0) turned 90 degrees clockwise is (0,-1), plus the child's
    // (10,10) gives (10,9), doubled by the parent gives (20,18), and plus (100,100) gives
    // (120,118).
    expectNear(child->convertToWorldSpace(Point(1, 0)), Point(120, 118), "nested world point");
    expectNear(child->convertToNodeSpace(Point(120, 118)), Point(1, 0), "nested node point");

    // An off-centre anchor, unequal scales and a rotation under an already rotated and scaled
    // chain: with all of them in play, matrices multiplied in the wrong order would not cancel
    // out.
    Node* grand = Node::create();
    grand->setContentSize(Size(40, 20));
    grand->setAnchorPoint(Point(.3f, .7f));
    grand->setScale(1.5f, .5f);
    grand->setRotation(30);
    grand->setPosition(-7, 3);
    child->addChild(grand);
    // (13,-4) lies below the node's 40x20 box; conversions are plain mappings and do not clip to
    // the content size.
    for (Point p : {Point(0, 0), Point(13, -4), Point(40, 20)}) {
        expectNear(grand->convertToNodeSpace(grand->convertToWorldSpace(p)), p, "round trip");
    }
    // AR forms measure from the anchor point.
    Point anchorWorld = grand->convertToWorldSpace(grand->getAnchorPointInPoints());
    expectNear(grand->convertToNodeSpaceAR(anchorWorld), Point(0, 0), "AR origin");
    expectNear(grand->convertToWorldSpaceAR(Point(0, 0)), anchorWorld, "AR back");

    Node* box = Node::create();
    box->setContentSize(Size(100, 50));
    box->setAnchorPoint(Point(.5f, .5f));
    box->setPosition(10, 20);
    box->setScale(2);
    // The box covers 200x100 once doubled, and its middle sits at (10,20), so the lower left
    // corner is (10 - 100, 20 - 50) = (-90,-30).
    EXPECT_EQ(box->boundingBox(), Rect(-90, -30, 200, 100));
}

TEST_F(NodeTest, ChildrenSortByZThenInsertion) {
    Node* p = Node::create();
    auto mk = [&](int z, int tag) {
        Node* n = Node::create();
        p->addChild(n, z, tag);
        return n;
    };
    Node* a = mk(0, 1);
    Node* b = mk(-1, 2);
    Node* c = mk(0, 3);
    Node* d = mk(1, 4);
    Node* e = mk(0, -1);  // -1 is an ordinary tag
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{b, a, c, e, d}));

    p->reorderChild(a, 0);  // goes after the others of its z-order
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{b, c, e, a, d}));
    // c joins b at z -1 and goes behind it. The list reads the same as before because c was
    // already the first of the z 0 group.
    c->setZOrder(-1);
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{b, c, e, a, d}));
    d->setZOrder(-5);
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{d, b, c, e, a}));

    // The tag that means "none" is a value of its own, distinct from -1, so looking it up must not
    // turn up e.
    EXPECT_EQ(p->getChildByTag(-1), e);
    EXPECT_EQ(p->getChildByTag(Node::kTagNone), nullptr);
    p->removeChildByTag(3);
    EXPECT_EQ(p->getChildren(), (std::vector<Node*>{d, b, e, a}));
    // c can still be read after its removal because no frame has run, and so the pool that also
    // holds it has not been drained.
    EXPECT_EQ(c->getParent(), nullptr);
}

TEST_F(NodeTest, BadChildrenAreRefused) {
    LogCapture log;
    Node* p = Node::create();
    Node* child = Node::create();
    p->addChild(child);
    p->addChild(nullptr);
    p->addChild(p);
    // Accepting this would close a loop between p and child, and a walk up or down the tree would
    // not end.
    child->addChild(p);  // its own ancestor
    Node* other = Node::create();
    other->addChild(child);  // already has a parent
    EXPECT_EQ(p->getChildrenCount(), 1u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getParent(), p);
    // One entry for each refused call: null, itself, an ancestor, and a node that has a parent.
    // The count is taken before removeChild below, so it says nothing about whether that call
    // logs.
    EXPECT_EQ(log.entries().size(), 4u);
    other->removeChild(child);  // not its child: nothing
    EXPECT_EQ(child->getParent(), p);
}

// Children with negative z draw before their parent and the others after it, whatever order they
// were added in. An invisible node takes its whole subtree out of the visit.
TEST_F(NodeTest, VisitOrderAndRemovalWhileDrawing) {
    std::vector<std::string> log;
    DrawProbe* root = DrawProbe::create("root", &log);
    DrawProbe* back = DrawProbe::create("back", &log);
    DrawProbe* x = DrawProbe::create("x", &log);
    DrawProbe* y = DrawProbe::create("y", &log);
    DrawProbe* hidden = DrawProbe::create("hidden", &log);
    hidden->addChild(DrawProbe::create("under-hidden", &log));
    hidden->setVisible(false);
    root->addChild(y, 1);
    root->addChild(x, 0);
    root->addChild(back, -1);
    root->addChild(hidden, 2);
    // root has no parent, so without this reference the drain below would destroy it.
    root->retain();
    AutoreleasePool::drain();  // only the tree holds the children now

    // x removes the sibling drawn after it, and itself.
    x->onDraw = [&](DrawProbe* self) {
        // With the pool empty, the tree held the last reference to y, so y goes away while root is
        // still going through its children; the visit has to skip it rather than draw it.
        root->removeChild(y, true);
        self->removeFromParent();
    };
    root->setPosition(5, 6);
    root->visit(nullptr, AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"back", "root", "x"}));
    EXPECT_EQ(root->getChildren(), (std::vector<Node*>{back, hidden}));
    // back keeps its default position, so its world transform is just root's offset.
    EXPECT_EQ(back->lastWorld, AffineTransform::translation(5, 6));
    root->release();
}

TEST_F(NodeTest, RunningStateFollowsTheScene) {
    Scene* scene = runScene();
    std::vector<std::string> log;
    DrawProbe* parent = DrawProbe::create("p", &log);
    DrawProbe* child = DrawProbe::create("c", &log);
    parent->addChild(child);
    // Having a parent is not enough to be running: the chain has to reach a running scene.
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(child->isRunning());
    DrawProbe* late = DrawProbe::create("late", &log);
    child->addChild(late);  // a node added to a running parent enters
    EXPECT_EQ(late->enters, 1);

    // Keeps child, and late beneath it, readable after the removal without leaning on the pool.
    child->retain();
    // Passing false skips the cleanup but not the exit: both child and its descendant leave the
    // running state, once each.
    parent->removeChild(child, false);
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(child->exits, 1);
    EXPECT_EQ(late->exits, 1);
    EXPECT_TRUE(parent->isRunning());
    child->release();
}

TEST_F(NodeTest, CleanupStopsActionsAndCallbacksUnlessKept) {
    Scene* scene = runScene();
    // Held by reference because each frame drains the pool and this node spends time without a
    // parent. The raw pointer cleaned is held by the scene alone after the first frame, so it must
    // not be used once it is removed.
    RefPtr<Node> kept = Node::create();
    Node* cleaned = Node::create();
    RefPtr<Node> grandchild = Node::create();  // outlives its removed parent
    cleaned->addChild(grandchild);
    scene->addChild(kept);
    scene->addChild(cleaned);
    int ticks = 0;
    for (Node* n : {kept.get(), cleaned, grandchild.get()}) {
        // Ten seconds is longer than all the frames of this test together, so an action that
        // disappears was stopped and did not simply finish.
        n->runAction(MoveBy::create(10, Point(10, 0)));
        n->schedule([&](float) { ++ticks; }, "tick");
    }
    frame(0.1);
    EXPECT_EQ(ticks, 3);
    scene->removeChild(kept, false);
    // Cleanup goes down the subtree, which is why grandchild loses its action and timer though
    // only its parent was removed.
    scene->removeChild(cleaned, true);
    EXPECT_EQ(kept->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(kept->isScheduled("tick"));
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(grandchild->isScheduled("tick"));

    // The kept node is paused off stage and goes on when it comes back.
    float x = kept->getPositionX();
    frame(1);
    EXPECT_EQ(kept->getPositionX(), x);
    EXPECT_EQ(ticks, 3);
    scene->addChild(kept);
    frame(1);
    EXPECT_GT(kept->getPositionX(), x);
    // Only the kept node ticks again, once for the single frame after its return; the second off
    // stage is not made up for with extra calls.
    EXPECT_EQ(ticks, 4);
}

TEST_F(NodeTest, OpacityCascadesAndColourOnlyWhenAsked) {
    std::vector<std::string> log;
    DrawProbe* parent = DrawProbe::create("p", &log);
    DrawProbe* child = DrawProbe::create("c", &log);
    parent->addChild(child);
    // Starts the count afresh, so notifications from building the tree do not enter the total
    // below.
    child->colorChanges = 0;

    parent->setOpacity(128);
    child->setOpacity(128);
    // Opacities multiply as fractions of 255: 128 * 128 / 255 is about 64.25, shown as 64.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->colorChanges, 2);  // the parent's change reached it too
    parent->setCascadeOpacityEnabled(false);
    // With the cascade off, the child shows its own value again at once, without being set anew.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);

    parent->setColor(Color3B(255, 0, 0));
    child->setColor(Color3B(255, 128, 255));
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 128, 255));
    parent->setCascadeColorEnabled(true);
    // Colour multiplies per channel: 255 * 255 / 255 stays 255, while green and blue are
    // multiplied by the parent's 0.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 0));

    String* obj = String::create("payload");
    unsigned before = obj->getReferenceCount();
    child->setUserObject(obj);
    // The node takes one reference of its own and gives it back when the object is replaced by
    // null. No frame runs in between, so the pool cannot disturb the counts.
    EXPECT_EQ(obj->getReferenceCount(), before + 1);
    child->setUserObject(nullptr);
    EXPECT_EQ(obj->getReferenceCount(), before);
}
