// Actions driven by a manual clock and Director::drawFrame().
#include <functional>
#include <vector>

#include "engine/base/Value.h"
#include "engine/platform/Log.h"
#include "engine/scene/Actions.h"
#include "scene_fixture.h"

using namespace eng;

namespace {

// The tests attach actions to nodes, move time on with frame(seconds) and check positions, opacity
// and callbacks after each frame. An action's first step counts no time, so a test usually spends
// one frame, often frame(0), before the frames it measures. The shared node is a child of the
// running scene, which lets its actions progress; a node outside it holds them paused.
class ActionTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// Reports its own destruction.
class Mortal : public Node {
public:
    // The bool must outlive the node, since the destructor writes through this pointer.
    static Mortal* create(bool* dead) {
        Mortal* m = createWith<Mortal>();
        m->dead_ = dead;
        return m;
    }
    ~Mortal() override { *dead_ = true; }

private:
    bool* dead_ = nullptr;
};

}  // namespace

TEST_F(ActionTest, MoveThenCallbackLandsExactlyOnce) {
    std::vector<Point> seen;
    node->runAction(Sequence::create(MoveTo::create(1, Point(100, 0)), CallFunc::create([&] {
                                         seen.push_back(node->getPosition());
                                     })));
    frame(0.25);  // the first step after the start counts no time
    EXPECT_EQ(node->getPosition(), Point(0, 0));
    frame(0.25);
    frame(0.25);
    // Three frames have passed but only two count, so 0.5 of 1 second gives x = 50.
    EXPECT_EQ(node->getPosition(), Point(50, 0));
    frame(0.25);
    EXPECT_TRUE(seen.empty());
    frame(0.25);
    ASSERT_EQ(seen.size(), 1u);
    // The move ends and the callback runs in the same frame, and the callback already sees the
    // final position.
    EXPECT_EQ(seen[0], Point(100, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frame(1);
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(ActionTest, SpawnRunsTogetherAndFadeInterpolates) {
    // The members run side by side for as long as the longest. Scaling is over after 0.5 seconds
    // and then holds at 2 while the others go on.
    node->runAction(Spawn::create(MoveBy::create(1, Point(10, 0)), ScaleTo::create(0.5f, 2), FadeOut::create(1)));
    frame(0);
    frame(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 5);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    // Half of 255 is 127.5, which rounds up to 128.
    EXPECT_EQ(node->getOpacity(), 128);
    frame(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    node->runAction(FadeTo::create(1, 200));
    frame(0);
    frame(0.5);
    // The fade starts from the opacity left by the fade-out, 0, so halfway to 200 is 100.
    EXPECT_EQ(node->getOpacity(), 100);
}

TEST_F(ActionTest, DelayedCallAndZeroDurationCallbacks) {
    std::vector<int> calls;
    node->runAction(Sequence::create(DelayTime::create(0.75f), CallFunc::create([&] { calls.push_back(2); })));
    node->runAction(Sequence::create(CallFunc::create([&] { calls.push_back(0); }),
                                     CallFunc::create([&] { calls.push_back(1); })));
    frame(0);
    // Actions without duration need no elapsed time: both callbacks run in order within the first
    // frame.
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
    frame(0.5);
    frame(0.24);
    EXPECT_EQ(calls.size(), 2u);
    // 0.5 + 0.24 is just short of the 0.75 delay; this hundredth completes it.
    frame(0.01);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2}));
}

TEST_F(ActionTest, PausedTargetsDoNotProgress) {
    node->runAction(MoveBy::create(1, Point(100, 0)));
    frame(0);
    frame(0.25);
    node->pauseSchedulerAndActions();
    frame(0.5);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    node->resumeSchedulerAndActions();
    frame(0.25);
    // The half second spent paused is not made up later: 25 before the pause plus 25 for this
    // frame.
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);

    director->pause();
    frame(0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    director->resume();
    frame(0.25);
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);

    // A node that never runs holds its actions paused until resumed by hand.
    RefPtr<Node> hidden = Node::create();
    // The node has no parent to keep it alive, which is why a RefPtr holds it.
    int called = 0;
    hidden->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++called; })));
    frame(0);
    frame(1);
    EXPECT_EQ(called, 0);
    hidden->resumeSchedulerAndActions();
    // The frames drawn while paused did not use up the untimed first step, so it is still due
    // after resuming.
    frame(0);
    frame(0.1);
    EXPECT_EQ(called, 1);
}

TEST_F(ActionTest, CallbackRemovingItsOwnNodeIsSafe) {
    bool dead = false;
    Mortal* m = Mortal::create(&dead);
    scene->addChild(m);
    int after = 0;
    // Once the node has removed itself, the rest of the sequence must not run; after would count
    // it if it did.
    m->runAction(Sequence::create(DelayTime::create(0.1f), CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                  MoveBy::create(1, Point(5, 5)), CallFunc::create([&] { ++after; })));
    // A second, endless action on the same node, which has to go along with it when it is removed
    // during the first one's step.
    m->runAction(RepeatForever::create(MoveBy::create(1, Point(1, 0))));
    frame(0);
    EXPECT_FALSE(dead);
    frame(0.1);  // the call-back removes (and so frees) the node mid-frame
    EXPECT_TRUE(dead);
    // Long enough for the 1 second move and the last callback, had the sequence survived. m is
    // dangling by now and must not be touched.
    frame(2);
    EXPECT_EQ(after, 0);
}

TEST_F(ActionTest, CallbacksMayStopAndStartActions) {
    Node* other = Node::create();
    scene->addChild(other);
    other->runAction(MoveBy::create(1, Point(100, 0)));
    int late = 0;
    // Captured by reference because the action does not exist until runAction returns. The
    // callback first runs in a later frame, when self has been set.
    Action* self = nullptr;
    self = node->runAction(Sequence::create(CallFunc::create([&] {
                                                other->stopAllActions();
                                                node->stopAction(self);  // itself, mid-step
                                                node->runAction(MoveTo::create(0, Point(7, 7)));
                                            }),
                                            CallFunc::create([&] { ++late; })));
    frame(0);
    EXPECT_EQ(late, 0);  // stopped before its second member
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // the new one starts next frame
    frame(0.1);
    EXPECT_EQ(node->getPosition(), Point(7, 7));
    frame(0.1);
    // Its move had at most the untimed first step before being stopped, so it never left 0.
    EXPECT_EQ(other->getPositionX(), 0);
}

TEST_F(ActionTest, TagsCountsAndBadInput) {
    int fired = 0;
    // Adds its tag to fired, so the sum tells which actions ran. The callback outlives this call,
    // so tag is captured by value.
    auto tagged = [&](int tag) {
        Action* a = Sequence::create(DelayTime::create(1), CallFunc::create([&fired, tag] { fired += tag; }));
        a->setTag(tag);
        return node->runAction(a);
    };
    Action* first = tagged(5);
    tagged(5);
    tagged(7);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    EXPECT_EQ(node->getActionByTag(5), first);
    node->stopActionByTag(5);  // only the first one
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(5)->getTag(), 5);
    EXPECT_NE(node->getActionByTag(5), first);
    frame(0);
    frame(1);
    // The remaining 5 and the 7 make 12; with the stopped action it would have been 17.
    EXPECT_EQ(fired, 12);

    LogCapture log;
    Action* move = MoveBy::create(1, Point(1, 1));
    node->runAction(move);
    Node* other = Node::create();
    other->runAction(move);  // already running
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    EXPECT_NE(Sequence::create(std::vector<FiniteTimeAction*>{nullptr, DelayTime::create(1)}), nullptr);
    // One entry for each misuse: running an action that already runs on another node, running
    // null, and a null member in a sequence, which still yields a sequence.
    EXPECT_EQ(log.entries().size(), 3u);
}

TEST_F(ActionTest, RepeatEaseAndObjectCallbacks) {
    int laps = 0;
    node->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.5f, Point(1, 0)), CallFunc::create([&] { ++laps; })), 3));
    frame(0);
    // Each half second finishes one move and its callback, so three frames make three laps, and
    // the relative moves add up to x = 3.
    for (int i = 0; i < 3; ++i) frame(0.5);
    EXPECT_EQ(laps, 3);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3);

    Node* spinner = Node::create();
    scene->addChild(spinner);
    spinner->runAction(RepeatForever::create(MoveBy::create(1, Point(1, 0))));
    Node* eased = Node::create();
    scene->addChild(eased);
    eased->runAction(EaseIn::create(MoveTo::create(1, Point(100, 0)), 2));
    frame(0);
    frame(0.5);
    // Easing with rate 2 squares the progress: 0.5 becomes 0.25, hence 25 of 100.
    EXPECT_FLOAT_EQ(eased->getPositionX(), 25);
    frame(2);
    // One frame of 2 seconds spans several laps. The time beyond each lap must carry into the next
    // for 0.5 + 2 seconds to give 2.5.
    EXPECT_NEAR(spinner->getPositionX(), 2.5f, 1e-4);

    String* payload = String::create("x");
    unsigned refs = payload->getReferenceCount();
    Ref* got = nullptr;
    node->runAction(CallFuncO::create([&](Ref* o) { got = o; }, payload));
    // The pending action holds a reference of its own, which keeps the payload alive until the
    // callback receives it.
    EXPECT_EQ(payload->getReferenceCount(), refs + 1);
    frame(0.1);
    EXPECT_EQ(got, payload);
}
