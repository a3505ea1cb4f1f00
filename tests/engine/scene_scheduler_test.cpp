// The scheduler: timing of timed call-backs, updates by priority, pausing,
// and changes made from inside call-backs.
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Actions.h"
#include "scene_fixture.h"

using namespace eng;

namespace {

class SchedulerTest : public SceneTest {
protected:
    Scheduler& sched() { return *director->getScheduler(); }
};

// A plain engine object used as a target; unschedules itself when it dies.
class Target : public Ref {
public:
    explicit Target(bool* dead = nullptr) : dead_(dead) {}
    ~Target() override {
        Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
        // Set for tests that need to see the destruction; the flag must outlive the target.
        if (dead_) *dead_ = true;
    }

private:
    bool* dead_;
};

}  // namespace

TEST_F(SchedulerTest, IntervalRepeatAndDelay) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> firingFrames;  // 1-based, frames of 0.25 s
    };
    // The repeat count is the number of firings after the first, so 2 means three calls. A delay
    // replaces the first wait: 1 s is reached in frame 4, and 0.6 s in frame 3, when 0.75 s have
    // passed. Steps of 0.25 add up exactly in binary, so no firing slips a frame through rounding.
    const Case cases[] = {
        {"every 0.5 s", 0.5f, Scheduler::kRepeatForever, 0, {2, 4, 6, 8}},
        {"every frame, three times", 0, 2, 0, {1, 2, 3}},
        {"delay then every frame, twice", 0, 1, 1, {4, 5}},
        {"once after 0.6 s", 0, 0, 0.6f, {3}},
    };
    for (const auto& c : cases) {
        Target* t = new Target();
        std::vector<int> fired;
        int frameNo = 0;
        sched().schedule([&](float) { fired.push_back(frameNo); }, t, "cb", c.interval, c.repeat, c.delay, false);
        for (frameNo = 1; frameNo <= 8; ++frameNo) sched().update(0.25f);
        EXPECT_EQ(fired, c.firingFrames) << c.name;
        // A timer with a finite count takes itself off the schedule after its last firing.
        EXPECT_EQ(sched().isScheduled("cb", t), c.repeat == Scheduler::kRepeatForever) << c.name;
        // Drops the only reference, and the destructor unschedules what is left. The endless case
        // needs this before the next round, since its call-back refers to the local list.
        t->release();
    }
}

TEST_F(SchedulerTest, CallbacksChangeTheScheduleSafely) {
    Target* t = new Target();
    std::vector<std::string> log;
    sched().schedule(
        [&](float) {
            log.push_back("a");
            sched().unschedule("a", t);
            sched().unschedule("b", t);  // due later in this same frame
            // Added during the update, so it must wait for the next one.
            sched().schedule([&](float) { log.push_back("c"); }, t, "c", 0, false);
        },
        t, "a", 0, false);
    sched().schedule([&](float) { log.push_back("b"); }, t, "b", 0, false);
    sched().update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));  // c starts next frame
    sched().update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

    // A one-shot call-back that schedules its own key again.
    int again = 0;
    std::function<void(float)> once = [&](float) {
        // Reuses the key while the finished one-shot is still being handled; removing the old
        // timer must not take the new one with it. Runs 1 and 2 schedule again and run 3 does not,
        // so two of the five updates below find nothing to do.
        if (++again < 3) sched().scheduleOnce(once, t, "once", 0, false);
    };
    sched().scheduleOnce(once, t, "once", 0, false);
    for (int i = 0; i < 5; ++i) sched().update(0.1f);
    EXPECT_EQ(again, 3);
    t->release();

    // A call-back may release the last reference to its own target.
    bool dead = false;
    Target* doomed = new Target(&dead);
    int runs = 0;
    sched().schedule(
        [&](float) {
            ++runs;
            // The destructor runs inside the call-back and unschedules the very timer that is
            // firing. The second update below shows that it does not fire again.
            doomed->release();
        },
        doomed, "x", 0, false);
    sched().update(0.1f);
    sched().update(0.1f);
    EXPECT_TRUE(dead);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, UpdatesByPriorityAndPausedTargets) {
    Target *a = new Target(), *b = new Target(), *c = new Target(), *d = new Target();
    std::vector<std::string> log;
    sched().schedule([&](float) { log.push_back("timer"); }, a, "t", 0, false);
    sched().scheduleUpdate([&](float) { log.push_back("five"); }, a, 5, false);
    sched().scheduleUpdate([&](float) { log.push_back("zero-1"); }, b, 0, false);
    sched().scheduleUpdate([&](float) { log.push_back("zero-2"); }, c, 0, false);
    sched().scheduleUpdate([&](float) { log.push_back("minus"); }, d, -1, false);
    sched().update(0.1f);
    // Update call-backs run from the lowest priority up, equal ones in the order they were added.
    // Timers come after all of them, even though this one was scheduled first.
    EXPECT_EQ(log, (std::vector<std::string>{"minus", "zero-1", "zero-2", "five", "timer"}));

    log.clear();
    // Pausing goes by target, so it silences both the update and the timer of a.
    sched().pauseTarget(a);
    sched().update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"minus", "zero-1", "zero-2"}));
    sched().resumeTarget(a);
    sched().unscheduleUpdate(b);
    log.clear();
    sched().update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"minus", "zero-2", "five", "timer"}));

    // unscheduleAll leaves the engine's own update: actions still run.
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, Point(10, 0)));
    sched().unscheduleAll();
    log.clear();
    // The action spends its first step on starting, so this frame moves nothing; the next covers
    // half of the one second, 0.5 * 10 = 5.
    frame(0);
    frame(0.5);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(n->getPositionX(), 5);
    for (Target* t : {a, b, c, d}) t->release();

    LogCapture capture;
    sched().schedule(nullptr, n, "k", 0, false);
    sched().schedule([](float) {}, nullptr, "k", 0, false);
    sched().schedule([](float) {}, n, "", 0, false);
    // A missing call-back, a missing target and an empty key are each refused with one log entry,
    // and none leaves a timer behind on n.
    EXPECT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(sched().timerCount(n), 0u);
}
