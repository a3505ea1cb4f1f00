#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "generic/app/QVAppUtils.h"
#include "generic/gui/QVGenGuiGesturesManager.h"

namespace {

using Events = std::vector<std::string>;

const char* typeName(int t) {
    static const char* names[] = {"Tap", "LongPress", "Drag", "Pan", "Pinch"};
    return t >= 0 && t < 5 ? names[t] : "?";
}
const char* stateName(int s) {
    static const char* names[] = {"Possible", "Began", "Changed", "Ended", "Cancelled", "Disabled"};
    return s >= 0 && s < 6 ? names[s] : "?";
}

// "Drag Changed (x,y)", plus " d(dx,dy)" for a translation and " x<f>" for a
// scale other than 1.
std::string describe(const QVGenGuiGesture& g) {
    char buf[160];
    int n = std::snprintf(buf, sizeof buf, "%s %s (%g,%g)", typeName(g.type), stateName(g.state), g.location.x,
                          g.location.y);
    if (g.translation != eng::Point())
        n += std::snprintf(buf + n, sizeof buf - n, " d(%g,%g)", g.translation.x, g.translation.y);
    if (g.scale != 1) std::snprintf(buf + n, sizeof buf - n, " x%g", g.scale);
    return buf;
}

// A manager with all five gestures enabled, a host reporting density 1.5
// (drag past 15 points, tap under 30 points), a 1000 x 1000 window and a
// manual clock. Fingers are engine touches moved by hand, given in points
// with y up; time is given in seconds since the start and advances the
// engine's scheduler (which runs the long-press timer).
struct GesturesTest : ::testing::Test, QVGenGuiGesturesDelegate {
    static constexpr float kDensity = 1.5f;
    static constexpr int64_t kStart = 1700000000;
    static constexpr float kWindow = 1000;

    eng::InProcessHost host;
    eng::ScopedManualClock clock{kStart};
    eng::RefPtr<QVGenGuiGesturesManager> manager;
    std::map<int, eng::RefPtr<eng::Touch>> fingers;
    Events events;
    std::vector<QVGenGuiGesture> gestures;
    std::function<void(const QVGenGuiGesture&)> onEvent;  // runs inside the delegate call
    double now = 0;

    void SetUp() override {
        eng::Director::getInstance()->setFrameSize({kWindow, kWindow});
        eng::setHostBridge(&host);
        QVAppUtils::resetCachedFacts();
        host.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                            [](const eng::HostArgs&) { return eng::HostValue::ofString("test"); });
        host.registerMethod(QVAppUtils::HOST_CLASS, "getDeviceDensity", "()F",
                            [](const eng::HostArgs&) { return eng::HostValue::ofFloat(kDensity); });
        manager = QVGenGuiGesturesManager::create(this);
        for (int t = 0; t < 5; ++t) manager->enableGesture(t, true);
    }
    void TearDown() override {
        fingers.clear();
        manager.reset();
        eng::AutoreleasePool::drain();
        eng::setHostBridge(nullptr);
        QVAppUtils::resetCachedFacts();
        eng::Director::getInstance()->reset();
    }

    void onTouchGesture(const QVGenGuiGesture& g) override {
        events.push_back(describe(g));
        gestures.push_back(g);
        if (onEvent) onEvent(g);
    }

    // Moves the clock to `t` seconds after the start and the scheduler by
    // the same time.
    void at(double t) {
        double dt = t - now;
        now = t;
        double whole = std::floor(t);
        clock->set(kStart + int64_t(whole), int32_t(std::lround((t - whole) * 1e6)));
        eng::Director::getInstance()->getScheduler()->update(float(dt));
    }

    // Window pixels (y down) of a point.
    static void place(eng::Touch* t, int id, float x, float y) { t->setTouchInfo(id, x, kWindow - y); }

    bool down(int id, float x, float y) {
        eng::Touch* t = eng::Touch::create(id, x, kWindow - y);
        fingers[id] = t;
        return manager->touchBegan(t);
    }
    void move(int id, float x, float y) {
        place(fingers[id], id, x, y);
        manager->touchMoved(fingers[id]);
    }
    // Both fingers move in one touch event: both are updated, then each is
    // dispatched, as the engine does.
    void moveBoth(float x1, float y1, float x2, float y2) {
        place(fingers[1], 1, x1, y1);
        place(fingers[2], 2, x2, y2);
        manager->touchMoved(fingers[1]);
        manager->touchMoved(fingers[2]);
    }
    void up(int id) { manager->touchEnded(fingers[id]); }

    QVGenGuiGestureState state(int type) const { return manager->getGestureState(type); }
};

struct Step {
    enum Kind { Down, Move, Up, At } kind;
    int id;
    float x, y;
};
Step Down(int id, float x, float y) { return {Step::Down, id, x, y}; }
Step Move(int id, float x, float y) { return {Step::Move, id, x, y}; }
Step Up(int id) { return {Step::Up, id, 0, 0}; }
Step At(double t) { return {Step::At, 0, float(t), 0}; }

struct Script {
    const char* name;
    std::vector<Step> steps;
    Events expected;
};

// Times of the steps count from `base`, added in double precision: a float
// sum would drift by microseconds once the base grows, enough to move a step
// across the long-press or tap limit.
void play(GesturesTest& f, const std::vector<Step>& steps, double base) {
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Down: f.down(s.id, s.x, s.y); break;
            case Step::Move: f.move(s.id, s.x, s.y); break;
            case Step::Up: f.up(s.id); break;
            case Step::At: f.at(base + s.x); break;
        }
    }
}

void runScripts(GesturesTest& f, const std::vector<Script>& scripts) {
    for (const Script& s : scripts) {
        f.at(f.now + 10);  // a fresh sequence, far from the last
        f.events.clear();
        play(f, s.steps, f.now);
        EXPECT_EQ(f.events, s.expected) << s.name;
        EXPECT_EQ(f.manager->getFirstTouch(), nullptr) << s.name;
        for (int t = 0; t < 5; ++t) EXPECT_EQ(f.state(t), QVGenGuiGestureStatePossible) << s.name << " " << typeName(t);
    }
}

TEST_F(GesturesTest, OneFingerTapAndDrag) {
    runScripts(*this, {
        {"still, lifted at 0.3 s", {Down(1, 100, 100), At(0.3), Up(1)}, {"Tap Ended (100,100)"}},
        {"still, lifted at 0.31 s", {Down(1, 100, 100), At(0.31), Up(1)}, {}},
        {"moved exactly the drag distance", {Down(1, 100, 100), Move(1, 115, 100), At(0.1), Up(1)},
         {"Tap Ended (100,100)"}},
        {"drag under the tap distance ends in a tap too",
         {Down(1, 100, 100), At(0.05), Move(1, 122.5f, 100), At(0.1), Up(1)},
         {"Drag Began (100,100)", "Drag Changed (122.5,100) d(22.5,0)", "Tap Ended (100,100)",
          "Drag Ended (122.5,100) d(22.5,0)"}},
        {"drag ending exactly at the tap distance is no tap",
         {Down(1, 100, 100), Move(1, 100, 116), Move(1, 100, 130), Up(1)},
         {"Drag Began (100,100)", "Drag Changed (100,116) d(0,16)", "Drag Changed (100,130) d(0,14)",
          "Drag Ended (100,130) d(0,14)"}},
        {"slow drag", {Down(1, 0, 0), Move(1, 20, 0), At(1), Move(1, 40, 0), Up(1)},
         {"Drag Began (0,0)", "Drag Changed (20,0) d(20,0)", "Drag Changed (40,0) d(20,0)",
          "Drag Ended (40,0) d(20,0)"}},
    });
}

TEST_F(GesturesTest, LongPress) {
    runScripts(*this, {
        {"held 0.35 s", {Down(1, 50, 60), At(0.35), At(0.5), Up(1)},
         {"LongPress Changed (50,60)", "LongPress Ended (50,60)"}},
        {"held 0.34 s", {Down(1, 50, 60), At(0.34), Up(1)}, {}},
        {"small movement keeps the timer", {Down(1, 50, 60), Move(1, 60, 60), At(0.35), Up(1)},
         {"LongPress Changed (50,60)", "LongPress Ended (50,60)"}},
        {"a drag stops the timer", {Down(1, 50, 60), At(0.1), Move(1, 70, 60), At(1), Up(1)},
         {"Drag Began (50,60)", "Drag Changed (70,60) d(20,0)", "Drag Ended (70,60) d(20,0)"}},
        {"a second finger stops the timer", {Down(1, 50, 60), At(0.1), Down(2, 150, 60), At(1), Up(2), Up(1)},
         {}},
        {"dragging after the press is recognised",
         {Down(1, 50, 60), At(0.4), Move(1, 80, 60), At(0.5), Up(1)},
         {"LongPress Changed (50,60)", "Drag Began (50,60)", "Drag Changed (80,60) d(30,0)",
          "Drag Ended (80,60) d(30,0)", "LongPress Ended (50,60)"}},
    });
    // A recognised press cancelled by the delegate reports Cancelled and no
    // Ended at the lift.
    onEvent = [&](const QVGenGuiGesture& g) {
        if (g.type == QVGenGuiGestureTypeLongPress && g.state == QVGenGuiGestureStateChanged)
            manager->cancelGesture(QVGenGuiGestureTypeLongPress);
    };
    runScripts(*this, {{"cancelled once recognised", {Down(1, 50, 60), At(0.35), Up(1)},
                        {"LongPress Changed (50,60)", "LongPress Cancelled (50,60)"}}});
    onEvent = nullptr;
    // The timer can be switched off.
    manager->setLongPressDelay(0);
    runScripts(*this, {{"no timer", {Down(1, 50, 60), At(2), Up(1)}, {}}});
}

// Frames stop while the window idles: the clock moves on, the scheduler
// hears nothing until the next frame, which then carries the whole spell as
// one step. A press made in the spell is long only 0.35 s after its touch.
TEST_F(GesturesTest, LongPressCountsFromTheTouchAfterAnIdleSpell) {
    auto idleUntil = [&](double t) {
        double whole = std::floor(t);
        clock->set(kStart + int64_t(whole), int32_t(std::lround((t - whole) * 1e6)));
    };
    for (double spell : {0.5, 3.0, 60.0}) {
        SCOPED_TRACE(spell);
        at(now + 10);
        events.clear();
        double touch = now + spell;
        idleUntil(touch);
        ASSERT_TRUE(down(1, 50, 60));
        at(touch + 0.04);  // the first frame after the spell
        at(touch + 0.30);
        EXPECT_EQ(events, Events{});
        at(touch + 0.35);
        EXPECT_EQ(events, Events{"LongPress Changed (50,60)"});
        up(1);
        // Held 40 ms, then moved: a drag (the cursor moves), not a paint line.
        at(now + 10);
        events.clear();
        touch = now + spell;
        idleUntil(touch);
        ASSERT_TRUE(down(1, 50, 60));
        at(touch + 0.04);
        move(1, 90, 60);
        at(touch + 0.5);
        up(1);
        EXPECT_EQ(events, (Events{"Drag Began (50,60)", "Drag Changed (90,60) d(40,0)", "Drag Ended (90,60) d(40,0)"}));
    }
}

// A second finger turns the sequence into a pan or a pinch: neither finger
// ends in a tap or starts a drag, whichever lifts first (a still two-finger
// press, or the short pinch a host makes of one wheel notch).
TEST_F(GesturesTest, SecondFingerMakesNoTapAndNoDrag) {
    runScripts(*this, {
        {"still two-finger press, first lifts first",
         {Down(1, 440, 500), Down(2, 560, 500), At(0.1), Up(1), At(0.15), Up(2)}, {}},
        {"still two-finger press, second lifts first",
         {Down(1, 440, 500), Down(2, 560, 500), At(0.1), Up(2), At(0.15), Up(1)}, {}},
        {"the finger left behind moves alone",
         {Down(1, 440, 500), Down(2, 560, 500), At(0.05), Up(1), Move(2, 600, 500), At(0.1), Up(2)}, {}},
    });
    // One wheel notch as a host plays it: two fingers spread a little, lift
    // 0.25 s later. Only the pinch is reported.
    at(now + 10);
    events.clear();
    double t = now;
    ASSERT_TRUE(down(1, 440, 500));
    ASSERT_TRUE(down(2, 560, 500));
    moveBoth(433, 500, 567, 500);
    moveBoth(425, 500, 575, 500);
    at(t + 0.25);
    up(1);
    up(2);
    ASSERT_FALSE(events.empty());
    for (const QVGenGuiGesture& g : gestures) EXPECT_EQ(g.type, QVGenGuiGestureTypePinch) << describe(g);
    for (int type = 0; type < 5; ++type) EXPECT_EQ(state(type), QVGenGuiGestureStatePossible);
}

TEST_F(GesturesTest, TwoFingerPanHandsOverToTheRemainingFinger) {
    at(1);
    ASSERT_TRUE(down(1, 100, 100));
    ASSERT_TRUE(down(2, 200, 100));
    moveBoth(110, 104, 210, 104);
    EXPECT_EQ(manager->getTouchMotionKind(), QVGenGuiGesturesManager::MotionTranslate);
    moveBoth(120, 108, 220, 108);
    EXPECT_EQ(events, (Events{"Pan Began (150,100)", "Pan Changed (160,104) d(10,4)",
                              "Pan Changed (170,108) d(10,4)"}));
    // Lifting the first finger moves the second into its slot; the pan goes
    // on with that finger's own location and delta.
    events.clear();
    at(2);
    up(1);
    EXPECT_EQ(manager->getFirstTouch(), fingers[2].get());
    EXPECT_EQ(manager->getSecondTouch(), nullptr);
    EXPECT_EQ(state(QVGenGuiGestureTypePan), QVGenGuiGestureStateChanged);
    move(2, 225, 110);
    at(3);
    up(2);
    EXPECT_EQ(events, (Events{"Pan Changed (225,110) d(5,2)", "Pan Ended (225,110)"}));
    EXPECT_EQ(state(QVGenGuiGestureTypePan), QVGenGuiGestureStatePossible);
}

TEST_F(GesturesTest, PinchStartsPastEightPointsAndFactorsMultiplyToTheScale) {
    at(1);
    down(1, 100, 100);
    down(2, 200, 100);  // base distance 100
    float factors = 1;
    onEvent = [&](const QVGenGuiGesture& g) {
        if (g.type == QVGenGuiGestureTypePinch) factors *= g.scale;
    };
    float spread = 0;
    auto step = [&](float by) {
        spread += by;
        moveBoth(100 - spread, 100, 200 + spread, 100);
    };
    step(2);  // distance 104
    step(2);  // 108: exactly 8 from the base is not yet a pinch
    EXPECT_EQ(manager->getTouchMotionKind(), QVGenGuiGesturesManager::MotionScale);
    EXPECT_TRUE(events.empty());
    step(2);  // 112: the base moves to 108 so the first factor is 112 / 108
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "Pinch Began (150,100)");
    EXPECT_FLOAT_EQ(gestures[1].scale, 112.0f / 108.0f);
    for (int i = 0; i < 10; ++i) step(5);  // distance 212
    EXPECT_NEAR(factors, 212.0f / 108.0f, 1e-5);
    for (const QVGenGuiGesture& g : gestures) {
        EXPECT_EQ(g.type, QVGenGuiGestureTypePinch);
        EXPECT_EQ(g.location, eng::Point(150, 100));  // the focus stays where the pinch began
        EXPECT_EQ(g.translation, eng::Point());
    }
    // Fingers closing again: factors below 1, still multiplying to the scale.
    for (int i = 0; i < 14; ++i) step(-5);  // distance 72
    EXPECT_NEAR(factors, 72.0f / 108.0f, 1e-5);
    events.clear();
    at(2);
    up(2);
    move(1, 0, 300);              // the finger left starts no drag while the pinch lasts
    EXPECT_TRUE(events.empty());  // lifting the second finger ends nothing
    up(1);
    EXPECT_EQ(events, (Events{"Pinch Ended (150,100)"}));
}

TEST_F(GesturesTest, PanAndPinchRunTogetherAndThePinchBaseFollowsATranslation) {
    at(1);
    down(1, 100, 100);
    down(2, 200, 100);
    moveBoth(90, 100, 210, 100);  // spreading to 120: a pinch
    ASSERT_EQ(state(QVGenGuiGestureTypePinch), QVGenGuiGestureStateChanged);
    ASSERT_EQ(state(QVGenGuiGestureTypePan), QVGenGuiGestureStatePossible);
    // Moving both to the right while the distance grows to 124: the pan
    // starts beside the pinch, and the pinch reports no scaling, its base
    // following the fingers instead.
    events.clear();
    moveBoth(148, 100, 272, 100);
    EXPECT_EQ(manager->getTouchMotionKind(), QVGenGuiGesturesManager::MotionTranslate);
    EXPECT_EQ(events, (Events{"Pan Began (150,100)", "Pan Changed (210,100) d(60,0)", "Pinch Changed (150,100)",
                              "Pinch Changed (150,100)"}));
    // Spreading again scales from there: the factor is 204 / 124.
    gestures.clear();
    events.clear();
    moveBoth(108, 100, 312, 100);
    EXPECT_EQ(manager->getTouchMotionKind(), QVGenGuiGesturesManager::MotionScale);
    ASSERT_FALSE(gestures.empty());
    EXPECT_EQ(gestures[0].type, QVGenGuiGestureTypePinch);
    EXPECT_NEAR(gestures[0].scale, 204.0f / 124, 1e-5);
    events.clear();
    at(2);
    up(2);
    up(1);
    EXPECT_EQ(events, (Events{"Pan Ended (210,100)", "Pinch Ended (150,100)"}));
}

TEST_F(GesturesTest, CancelledDragStaysCancelledUntilAllFingersLift) {
    // The delegate cancels from inside its handler.
    onEvent = [&](const QVGenGuiGesture& g) {
        if (g.type == QVGenGuiGestureTypeDrag && g.state == QVGenGuiGestureStateChanged)
            manager->cancelGesture(QVGenGuiGestureTypeDrag);
    };
    at(1);
    down(1, 0, 0);
    move(1, 20, 0);
    move(1, 40, 0);
    move(1, 80, 0);
    EXPECT_EQ(state(QVGenGuiGestureTypeDrag), QVGenGuiGestureStateCancelled);
    at(2);
    up(1);
    EXPECT_EQ(events, (Events{"Drag Began (0,0)", "Drag Changed (20,0) d(20,0)", "Drag Cancelled (20,0)"}));

    onEvent = nullptr;
    events.clear();
    down(1, 0, 0);
    move(1, 20, 0);
    EXPECT_EQ(events, (Events{"Drag Began (0,0)", "Drag Changed (20,0) d(20,0)"}));
    manager->cancelGesture(QVGenGuiGestureTypeDrag);
    move(1, 40, 0);
    up(1);
    EXPECT_EQ(events, (Events{"Drag Began (0,0)", "Drag Changed (20,0) d(20,0)", "Drag Cancelled (20,0)"}));
}

TEST_F(GesturesTest, DisabledGesturesAreSilent) {
    manager->enableGesture(QVGenGuiGestureTypeTap, false);
    manager->enableGesture(QVGenGuiGestureTypeDrag, false);
    manager->enableGesture(99, false);  // ignored
    manager->enableGesture(-1, true);   // ignored
    at(1);
    down(1, 0, 0);
    move(1, 40, 0);
    at(1.1);
    up(1);
    EXPECT_TRUE(events.empty());
    // The marks survive touch sequences, and cancelling keeps them.
    down(1, 0, 0);
    manager->cancelGesture(QVGenGuiGestureTypeTap);
    up(1);
    EXPECT_EQ(state(QVGenGuiGestureTypeTap), QVGenGuiGestureStateDisabled);
    EXPECT_EQ(state(QVGenGuiGestureTypeDrag), QVGenGuiGestureStateDisabled);

    // Enabling during a sequence takes effect only from Disabled.
    at(5);
    down(1, 0, 0);
    manager->enableGesture(QVGenGuiGestureTypeTap, true);
    up(1);
    EXPECT_EQ(events, (Events{"Tap Ended (0,0)"}));
    events.clear();
    at(6);
    down(1, 0, 0);
    manager->cancelGesture(QVGenGuiGestureTypeTap);
    manager->enableGesture(QVGenGuiGestureTypeTap, true);
    up(1);
    EXPECT_TRUE(events.empty());

    // Disabling an active gesture cancels it first.
    manager->enableGesture(QVGenGuiGestureTypeDrag, true);
    at(8);
    down(1, 0, 0);
    move(1, 20, 0);
    manager->enableGesture(QVGenGuiGestureTypeDrag, false);
    move(1, 40, 0);
    up(1);
    EXPECT_EQ(events, (Events{"Drag Began (0,0)", "Drag Changed (20,0) d(20,0)", "Drag Cancelled (20,0)"}));
}

// Abandoned touches (the board left the screen): the armed long-press timer
// never fires, nothing is reported, a disabled gesture stays disabled, and a
// new touch sequence starts from scratch.
TEST_F(GesturesTest, AbandonedTouchesStopTheTimerSilently) {
    manager->enableGesture(QVGenGuiGestureTypePinch, false);
    at(1);
    down(1, 50, 60);
    move(1, 52, 60);
    manager->abandonTouches();
    EXPECT_EQ(manager->getFirstTouch(), nullptr);
    at(2);  // well past the long-press delay
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(state(QVGenGuiGestureTypeLongPress), QVGenGuiGestureStatePossible);
    EXPECT_EQ(state(QVGenGuiGestureTypePinch), QVGenGuiGestureStateDisabled);
    up(1);  // the lift of the abandoned finger changes nothing
    EXPECT_TRUE(events.empty());
    down(1, 10, 10);
    at(2.4);
    EXPECT_EQ(events, (Events{"LongPress Changed (10,10)"}));
}

TEST_F(GesturesTest, RefusedTouchesChangeNothing) {
    at(1);
    EXPECT_TRUE(down(1, 0, 0));
    EXPECT_TRUE(down(2, 100, 0));
    EXPECT_FALSE(down(3, 50, 50));  // a third touch
    EXPECT_FALSE(manager->touchBegan(fingers[1]));  // a touch already held
    EXPECT_FALSE(manager->touchBegan(nullptr));
    up(3);
    manager->touchEnded(nullptr);
    EXPECT_EQ(manager->getFirstTouch(), fingers[1].get());
    EXPECT_EQ(manager->getSecondTouch(), fingers[2].get());
    up(2);
    up(1);
    EXPECT_EQ(manager->getFirstTouch(), nullptr);

    // A second finger during a drag is refused, and so is one after a long
    // press has ended while a finger is still down.
    at(5);
    down(1, 0, 0);
    move(1, 30, 0);
    move(1, 40, 0);
    EXPECT_FALSE(down(2, 100, 0));
    up(1);
    at(10);
    down(1, 0, 0);
    at(10.4);
    EXPECT_TRUE(down(2, 100, 0));  // the press is recognised, not ended: accepted
    up(1);                         // ends the press; finger 2 is now the first
    EXPECT_EQ(state(QVGenGuiGestureTypeLongPress), QVGenGuiGestureStateEnded);
    EXPECT_FALSE(down(3, 50, 0));
    up(2);
    EXPECT_EQ(state(QVGenGuiGestureTypeLongPress), QVGenGuiGestureStatePossible);
    // Moves and ends without any touch do nothing.
    events.clear();
    manager->touchMoved(fingers[1]);
    manager->analyzeTouches();
    manager->cancelGesture(QVGenGuiGestureTypeDrag);
    EXPECT_TRUE(events.empty());
}

TEST_F(GesturesTest, MotionClassificationSmoothing) {
    at(1);
    down(1, 100, 110);
    down(2, 200, 90);
    // Fingers turning about their centre: tangential motion only.
    place(fingers[1], 1, 100, 100);
    place(fingers[2], 2, 200, 100);
    manager->analyzeTouches();
    const float w = 1.0f - 0.6f;
    EXPECT_EQ(manager->getSmoothedTranslation(), 0.0f);
    EXPECT_EQ(manager->getSmoothedRadial(), 0.0f);
    EXPECT_EQ(manager->getSmoothedTangential(), -10 * w);
    EXPECT_EQ(manager->getTouchMotionKind(), QVGenGuiGesturesManager::MotionRotate);
    manager->analyzeTouches();
    EXPECT_EQ(manager->getSmoothedTangential(), -10 * w * 0.6f - 10 * w);
    EXPECT_NE(10 * w, 4.0f);  // the weight is the single-precision 0.39999998

    // Fingers on one point give no direction: no NaN creeps in.
    place(fingers[1], 1, 150, 100);
    place(fingers[2], 2, 150, 100);
    manager->analyzeTouches();
    EXPECT_FALSE(std::isnan(manager->getSmoothedRadial()));
    EXPECT_FALSE(std::isnan(manager->getSmoothedTangential()));
    up(1);
    up(2);
}

}  // namespace

// The desktop host turns a right-button drag into two fingers 120 points
// apart that follow the pointer, and wheel notches into two fingers that
// spread about it; its touch entry takes one finger per event, so the fingers
// arrive one after the other. That order still reads as a pan and as a pinch.
TEST_F(GesturesTest, FingersMovedOneAtATimeStillPanAndPinch) {
    at(1);
    down(1, 440, 500);
    down(2, 560, 500);
    for (int i = 1; i <= 10; ++i) {
        move(1, 440 + 3 * i, 500 + 2 * i);
        move(2, 560 + 3 * i, 500 + 2 * i);
    }
    up(1);
    up(2);
    ASSERT_FALSE(gestures.empty());
    EXPECT_EQ(events.front(), "Pan Began (500,500)");
    eng::Point moved;
    for (const QVGenGuiGesture& g : gestures) {
        EXPECT_EQ(g.type, QVGenGuiGestureTypePan) << describe(g);
        moved = moved + g.translation;
    }
    EXPECT_NEAR(moved.x, 30, 3);  // the pointer's path, give or take the first half-step
    EXPECT_NEAR(moved.y, 20, 2);

    at(5);
    events.clear();
    gestures.clear();
    down(1, 440, 500);
    down(2, 560, 500);
    float half = 60;
    for (int notch = 0; notch < 4; ++notch) {
        half *= 1.12f;
        move(1, 500 - half, 500);
        move(2, 500 + half, 500);
    }
    up(1);
    up(2);
    float factors = 1;
    ASSERT_FALSE(gestures.empty());
    EXPECT_EQ(events.front(), "Pinch Began (500,500)");
    for (const QVGenGuiGesture& g : gestures) {
        EXPECT_EQ(g.type, QVGenGuiGestureTypePinch) << describe(g);
        factors *= g.scale;
    }
    EXPECT_GT(factors, 1.3f);  // zooms in (the first 8 points start the pinch)
}
