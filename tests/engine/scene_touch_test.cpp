// One-by-one touch dispatch through layers: claiming, priorities, several
// touches per call, cancel, changes during dispatch, locations, bad input.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "scene_fixture.h"

using namespace eng;

namespace {

class TouchLayer : public Layer {
public:
    static TouchLayer* create(std::string name, std::vector<std::string>* log) {
        TouchLayer* l = createWith<TouchLayer>();
        l->name_ = std::move(name);
        l->log_ = log;
        return l;
    }
    // The call is logged even when the layer declines, which lets the tests see who was asked.
    // With no claim function set, the layer declines each touch.
    bool onTouchBegan(Touch* t) override {
        note("began", t);
        return claim ? claim(t) : false;
    }
    // The note is written before the hook runs, since a hook may switch the layer off or take it
    // out of the scene.
    void onTouchMoved(Touch* t) override {
        note("moved", t);
        if (onMove) onMove(t);
    }
    void onTouchEnded(Touch* t) override {
        note("ended", t);
        if (onEnd) onEnd(t);
    }
    void onTouchCancelled(Touch* t) override { note("cancelled", t); }

    std::function<bool(Touch*)> claim;
    std::function<void(Touch*)> onMove, onEnd;

private:
    void note(const char* what, Touch* t) { log_->push_back(name_ + " " + what + " " + std::to_string(t->getId())); }
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

class TouchTest : public SceneTest {
protected:
    // The base set-up goes first: it resets the director, which would throw away a scene started
    // before it.
    void SetUp() override {
        SceneTest::SetUp();
        scene = runScene();
    }
    // Lower priorities are asked first. The layer is configured before it joins the scene, so it
    // is already enabled when it enters. Without claims the claim function stays empty, for a test
    // to fill in.
    TouchLayer* addLayer(const std::string& name, int priority, bool claims) {
        TouchLayer* l = TouchLayer::create(name, &log);
        l->setTouchPriority(priority);
        l->setTouchEnabled(true);
        if (claims) l->claim = [](Touch*) { return true; };
        scene->addChild(l);
        return l;
    }
    TouchDispatcher& touches() { return *director->getTouchDispatcher(); }
    // The dispatcher takes parallel arrays; the addresses of the parameters serve as arrays of
    // one. Coordinates are window pixels with y pointing down.
    void begin(int id, float x, float y) { touches().handleTouchesBegin(1, &id, &x, &y); }
    void move(int id, float x, float y) { touches().handleTouchesMove(1, &id, &x, &y); }
    void end(int id, float x, float y) { touches().handleTouchesEnd(1, &id, &x, &y); }

    Scene* scene = nullptr;
    // Layers write here through a pointer, so it lives in the fixture and lasts until TearDown has
    // reset the director.
    std::vector<std::string> log;
};

}  // namespace

TEST_F(TouchTest, FirstClaimerGetsTheWholeTouch) {
    addLayer("low", 0, true);
    addLayer("newer", 0, true);  // same priority, added later: asked first
    addLayer("urgent", -1, false);
    begin(1, 10, 10);
    move(1, 20, 20);
    end(1, 30, 30);
    // urgent is asked first and declines, newer claims, and so low is not asked at all. The move
    // and the end go to the claimer alone.
    EXPECT_EQ(log, (std::vector<std::string>{"urgent began 1", "newer began 1", "newer moved 1", "newer ended 1"}));

    // Layers switched off or out of the scene take no part; a touch no one
    // claims is not delivered again.
    log.clear();
    Layer* off = addLayer("off", 5, true);
    off->setTouchEnabled(false);
    // Only low, newer and urgent count: switching touch off removes the handler even while the
    // layer stays in the scene.
    EXPECT_EQ(touches().handlerCount(), 3u);
    scene->removeAllChildren();
    addLayer("never", 0, false);
    begin(2, 0, 0);
    move(2, 1, 1);
    end(2, 2, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"never began 2"}));
    EXPECT_EQ(touches().handlerCount(), 1u);
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(TouchTest, SeveralTouchesPerCallAndCancel) {
    TouchLayer* a = addLayer("a", 0, false);
    TouchLayer* b = addLayer("b", 1, true);
    int held = 0;
    // The counter is 0 for the first finger only, so a claims 7 and lets 8 fall through to b.
    a->claim = [&](Touch*) { return held++ == 0; };  // takes only the first finger
    Point secondWhenFirstMoved;
    Touch* second = nullptr;
    b->claim = [&](Touch* t) {
        second = t;
        return true;
    };
    // Looks at the other finger while the first is being delivered. second is set by then, because
    // b claimed its touch during the begin.
    a->onMove = [&](Touch*) { secondWhenFirstMoved = second->getLocationInView(); };

    int ids[] = {7, 8};
    float xs[] = {10, 20}, ys[] = {10, 20};
    touches().handleTouchesBegin(2, ids, xs, ys);
    float mx[] = {11, 21}, my[] = {12, 22};
    touches().handleTouchesMove(2, ids, mx, my);
    EXPECT_EQ(secondWhenFirstMoved, Point(21, 22));  // every location is updated before dispatch
    // Passes pointers to the second elements, so only finger 8 is cancelled. Finger 7 is left for
    // cancelAllTouches, which reaches its own claimer, a.
    touches().handleTouchesCancel(1, &ids[1], &mx[1], &my[1]);
    touches().cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"a began 7", "a began 8", "b began 8", "a moved 7", "b moved 8",
                                             "b cancelled 8", "a cancelled 7"}));
    EXPECT_EQ(touches().activeTouchCount(), 0u);
}

TEST_F(TouchTest, ChangesDuringDispatch) {
    // All three share priority 0, so they are asked in reverse order of adding: first, removed,
    // last.
    TouchLayer* last = addLayer("last", 0, true);
    TouchLayer* removed = addLayer("removed", 0, true);
    TouchLayer* first = addLayer("first", 0, false);
    first->claim = [&](Touch*) {
        removed->setTouchEnabled(false);  // asked next: must not be called
        return false;
    };
    begin(1, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"first began 1", "last began 1"}));

    // The claimer turns itself off on a move: its end is not delivered.
    last->onMove = [&](Touch*) { last->setTouchEnabled(false); };
    move(1, 1, 1);
    end(1, 2, 2);
    // The final entry is still the move, so the end of a touch whose claimer has gone is dropped
    // and not offered to another layer.
    EXPECT_EQ(log.back(), "last moved 1");

    // A layer that leaves the scene (and dies) in its own end handler.
    log.clear();
    TouchLayer* doomed = addLayer("doomed", -10, true);
    // The pointer is captured by value and dies with the layer: after the end below, neither
    // doomed nor its hooks may be used.
    doomed->onEnd = [doomed](Touch*) { doomed->removeFromParent(); };
    director->drawFrame();  // drains the pool: only the scene holds it
    begin(2, 0, 0);
    end(2, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"doomed began 2", "doomed ended 2"}));
    begin(3, 0, 0);
    // first declines, and both removed and last have touch switched off by now, so its entry is
    // the last one in the list.
    EXPECT_EQ(log.back(), "first began 3");  // the dead layer is not asked
}

TEST_F(TouchTest, LocationsInDesignPointsAndWindowPixels) {
    // 480x320 pixels showing a 240x160 design: scale 2, y flips.
    director->setDesignResolutionSize(Size(240, 160), ResolutionPolicy::ShowAll);
    TouchLayer* l = addLayer("l", 0, true);
    Touch* seen = nullptr;
    l->claim = [&](Touch* t) {
        seen = t;
        return true;
    };
    // Two moves follow, so that the start, previous and current locations all differ. The touch is
    // not ended, which keeps the object seen points to in use by the dispatcher.
    begin(4, 100, 300);
    move(4, 110, 280);
    move(4, 130, 240);
    // Stops the test here if no touch arrived, as the lines below read through the pointer.
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->getStartLocationInView(), Point(100, 300));
    EXPECT_EQ(seen->getPreviousLocationInView(), Point(110, 280));
    EXPECT_EQ(seen->getLocationInView(), Point(130, 240));
    // x is 100 / 2 = 50, and y is flipped before scaling: (320 - 300) / 2 = 10.
    EXPECT_EQ(seen->getStartLocation(), Point(50, 10));
    EXPECT_EQ(seen->getLocation(), Point(65, 40));
    // Measured in design points, with y up: the previous pixel (110,280) is (55,20) and the
    // current one is (65,40), which gives (10,20). In pixels y went down by 40, so the sign turns
    // and the size halves.
    EXPECT_EQ(seen->getDelta(), Point(10, 20));
    EXPECT_EQ(l->convertTouchToNodeSpace(seen), Point(65, 40));
}

TEST_F(TouchTest, BadInputIsIgnored) {
    addLayer("l", 0, true);
    LogCapture capture;
    int id = 1;
    float x = 1, y = 1, nan = std::nanf("");
    touches().handleTouchesBegin(1, nullptr, &x, &y);
    // A negative count has to be caught before it is used as a loop limit or an array size.
    touches().handleTouchesBegin(-2, &id, &x, &y);
    touches().handleTouchesBegin(1, &id, &nan, &y);
    touches().handleTouchesMove(1, &id, &x, &y);  // unknown id
    begin(1, 1, 1);
    begin(1, 2, 2);  // already down
    std::vector<int> many(20);
    std::vector<float> coords(20, 5.0f);
    // Ids from 100 up do not collide with touch 1, which is still down and takes one of the
    // places.
    for (int i = 0; i < 20; ++i) many[i] = 100 + i;
    touches().handleTouchesBegin(20, many.data(), coords.data(), coords.data());
    EXPECT_EQ(touches().activeTouchCount(), TouchDispatcher::kMaxTouches);
    // Five entries come from the single bad calls above. In the batch of twenty, nine touches fit
    // beside the one already down and eleven are refused, with one entry each.
    EXPECT_EQ(capture.entries().size(), 5u + 11u);
    // Unlike a begin, an end with a bad coordinate is still delivered; dropping it would leave the
    // claimer waiting on a finger that has already lifted.
    touches().handleTouchesEnd(1, &id, &nan, &y);  // ends, keeping the last location
    EXPECT_EQ(log.back(), "l ended 1");
}
