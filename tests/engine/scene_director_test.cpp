// The director: scene stack, design resolution and window conversion, the
// frame step; the application base and the come-to-foreground event.
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/scene/Actions.h"
#include "engine/scene/Application.h"
#include "scene_fixture.h"

using namespace eng;

namespace {

class DirectorTest : public SceneTest {
protected:
    std::vector<std::string> log;  // outlives the scenes, which log as they exit in TearDown
};

class ProbeScene : public Scene {
public:
    static ProbeScene* create(std::string name, std::vector<std::string>* log) {
        ProbeScene* s = createWith<ProbeScene>();
        s->name_ = std::move(name);
        s->log_ = log;
        return s;
    }
    void onEnter() override {
        log_->push_back("enter " + name_);
        Scene::onEnter();
    }
    void onExit() override {
        log_->push_back("exit " + name_);
        Scene::onExit();
    }
    void draw(Renderer*, const AffineTransform&) override { log_->push_back("draw " + name_); }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

class RecordingHooks : public DrawHooks {
public:
    explicit RecordingHooks(std::vector<std::string>* log) : log_(log) {}
    void beginFrame() override { log_->push_back("begin"); }
    Renderer* renderer() override { return nullptr; }
    void endFrame() override { log_->push_back("end"); }

private:
    std::vector<std::string>* log_;
};

}  // namespace

TEST_F(DirectorTest, SceneStackEntersExitsAndCleansUp) {
    // Held here: frames drain the pool, and scenes are pushed later.
    RefPtr<ProbeScene> root = ProbeScene::create("root", &log);
    RefPtr<ProbeScene> board = ProbeScene::create("board", &log);
    RefPtr<ProbeScene> other = ProbeScene::create("other", &log);
    director->runWithScene(root);
    EXPECT_EQ(director->getRunningScene(), nullptr);  // switches on the next frame
    frame(0);
    EXPECT_EQ(director->getRunningScene(), root.get());

    director->pushScene(board);
    board->runAction(MoveBy::create(10, Point(1, 1)));
    frame(0.1);
    EXPECT_EQ(director->getRunningScene(), board);
    EXPECT_FALSE(root->isRunning());

    director->replaceScene(other);  // board leaves the stack: it is cleaned up
    frame(0.1);
    EXPECT_EQ(board->getNumberOfRunningActions(), 0u);
    director->popToRootScene();
    frame(0.1);
    EXPECT_EQ(director->getRunningScene(), root.get());
    EXPECT_EQ(director->getSceneCount(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"enter root", "exit root", "enter board", "exit board", "enter other",
                                             "exit other", "enter root"}));

    LogCapture capture;
    director->popScene();  // the last scene stays
    director->pushScene(root);
    director->runWithScene(board);
    director->pushScene(nullptr);
    frame(0.1);
    EXPECT_EQ(director->getRunningScene(), root.get());
    EXPECT_EQ(capture.entries().size(), 4u);

    // A push and a pop before the next frame leave the running scene alone.
    log.clear();
    director->pushScene(other);
    director->popScene();
    frame(0.1);
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, DesignResolutionPoliciesAndWindowConversion) {
    struct Case {
        const char* name;
        ResolutionPolicy policy;
        float scaleX, scaleY;
        Rect viewport;
        Size visible;
        Point visibleOrigin;
        Point windowPixel, designPoint;
    };
    // Frame 480x320 pixels, design 240x240 points.
    const Case cases[] = {
        {"exact fit", ResolutionPolicy::ExactFit, 2, 320.0f / 240, Rect(0, 0, 480, 320), Size(240, 240), Point(0, 0),
         Point(240, 80), Point(120, 180)},
        {"show all", ResolutionPolicy::ShowAll, 320.0f / 240, 320.0f / 240, Rect(80, 0, 320, 320), Size(240, 240),
         Point(0, 0), Point(80, 0), Point(0, 240)},
        {"no border", ResolutionPolicy::NoBorder, 2, 2, Rect(0, -80, 480, 480), Size(240, 160), Point(0, 40),
         Point(0, 0), Point(0, 200)},
    };
    for (const auto& c : cases) {
        director->setDesignResolutionSize(Size(240, 240), c.policy);
        EXPECT_EQ(director->getWinSize(), Size(240, 240)) << c.name;
        EXPECT_FLOAT_EQ(director->getScaleX(), c.scaleX) << c.name;
        EXPECT_FLOAT_EQ(director->getScaleY(), c.scaleY) << c.name;
        EXPECT_EQ(director->getViewport(), c.viewport) << c.name;
        EXPECT_EQ(director->getVisibleSize(), c.visible) << c.name;
        EXPECT_EQ(director->getVisibleOrigin(), c.visibleOrigin) << c.name;
        Point p = director->convertToGL(c.windowPixel);
        EXPECT_NEAR(p.x, c.designPoint.x, 1e-3) << c.name;
        EXPECT_NEAR(p.y, c.designPoint.y, 1e-3) << c.name;
        Point back = director->convertToUI(p);
        EXPECT_NEAR(back.x, c.windowPixel.x, 1e-3) << c.name;
        EXPECT_NEAR(back.y, c.windowPixel.y, 1e-3) << c.name;
    }

    // Without a design resolution the design size is the frame: only y flips.
    director->reset();
    director->setFrameSize(Size(480, 320));
    EXPECT_EQ(director->getWinSize(), Size(480, 320));
    EXPECT_EQ(director->convertToGL(Point(10, 20)), Point(10, 300));
    EXPECT_EQ(Layer::create()->getContentSize(), Size(480, 320));

    LogCapture capture;
    director->setFrameSize(Size(0, 100));
    director->setDesignResolutionSize(Size(-1, 5), ResolutionPolicy::ShowAll);
    EXPECT_EQ(director->getFrameSize(), Size(480, 320));
    EXPECT_EQ(capture.entries().size(), 2u);
}

TEST_F(DirectorTest, FrameStepDrawsAdvancesAndDrains) {
    RecordingHooks hooks(&log);
    ProbeScene* scene = ProbeScene::create("s", &log);
    director->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(1, Point(100, 0)));

    director->drawFrame();  // no hooks: nothing drawn, the scene still starts
    EXPECT_EQ(log, (std::vector<std::string>{"enter s"}));
    EXPECT_EQ(director->getDeltaTime(), 0);
    director->drawFrame();  // the action, resumed as the scene entered, takes its first step
    director->setDrawHooks(&hooks);
    log.clear();
    frame(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "draw s", "end"}));
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);

    // A clock that goes back gives dt 0; a paused director draws but does not advance.
    clock->advance(-3);
    director->drawFrame();
    EXPECT_EQ(director->getDeltaTime(), 0);
    director->pause();
    log.clear();
    frame(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "draw s", "end"}));
    EXPECT_FLOAT_EQ(n->getPositionX(), 50);
    director->resume();
    frame(0.25);
    EXPECT_FLOAT_EQ(n->getPositionX(), 75);

    Node::create();
    EXPECT_GT(AutoreleasePool::pendingCount(), 0u);
    frame(0);
    EXPECT_EQ(AutoreleasePool::pendingCount(), 0u);

    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getDrawHooks(), nullptr);
    EXPECT_EQ(director->getFrameSize(), Size());
}

// A frame is asked for only when it could differ from the last one drawn.
TEST_F(DirectorTest, NeedsRedrawOnlyWhenAFrameCouldDiffer) {
    RecordingHooks hooks(&log);
    director->setDrawHooks(&hooks);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    EXPECT_TRUE(director->needsRedraw());  // the scene is still to come
    Node* n = Node::create();
    scene->addChild(n);
    frame(0);
    EXPECT_FALSE(director->needsRedraw());
    frame(1);
    EXPECT_FALSE(director->needsRedraw());

    // Changes to nodes and to the window.
    struct Change {
        const char* name;
        std::function<void()> make;
    } changes[] = {
        {"position", [&] { n->setPosition(3, 4); }},
        {"visibility", [&] { n->setVisible(false); }},
        {"opacity", [&] { n->setOpacity(10); }},
        {"child added", [&] { n->addChild(Node::create()); }},
        {"children removed", [&] { n->removeAllChildren(); }},
        {"window", [&] { director->setFrameSize(Size(320, 480)); }},
        {"asked for", [&] { director->requestRedraw(); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        EXPECT_TRUE(director->needsRedraw());
        frame(0.1);
        EXPECT_FALSE(director->needsRedraw());
    }
    n->setVisible(false);  // no change
    EXPECT_FALSE(director->needsRedraw());

    // A running action, until it is done; paused, it asks for nothing.
    n->runAction(MoveBy::create(0.5f, Point(10, 0)));
    EXPECT_TRUE(director->needsRedraw());
    frame(0.2);
    EXPECT_TRUE(director->needsRedraw());
    director->pause();
    frame(0);
    EXPECT_FALSE(director->needsRedraw());
    director->resume();
    EXPECT_TRUE(director->needsRedraw());
    frame(0.4);
    frame(0.1);
    EXPECT_FALSE(director->needsRedraw());

    // A timer asks for the frame in which it falls due, however long the
    // host idled before it; an update call-back asks for every frame.
    int fired = 0;
    director->getScheduler()->scheduleOnce([&](float) { ++fired; }, n, "later", 2, false);
    EXPECT_FALSE(director->needsRedraw());
    clock->advance(1.9);
    EXPECT_FALSE(director->needsRedraw());
    clock->advance(0.095);  // within one frame interval of the due time
    EXPECT_TRUE(director->needsRedraw());
    frame(0.01);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(director->needsRedraw());
    director->getScheduler()->scheduleUpdate([](float) {}, n, 0, false);
    EXPECT_TRUE(director->needsRedraw());
    director->getScheduler()->unscheduleUpdate(n);
    EXPECT_FALSE(director->needsRedraw());
}

namespace {
class TestApp : public Application {
public:
    explicit TestApp(bool ok) : ok_(ok) {}
    bool applicationDidFinishLaunching() override {
        ++launched;
        return ok_;
    }
    int launched = 0;

private:
    bool ok_;
};
}  // namespace

TEST_F(DirectorTest, ApplicationAndComeToForeground) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApp app(true);
        EXPECT_EQ(Application::getInstance(), &app);
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(app.launched, 1);
        app.setAnimationInterval(0.025);
        EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 0.025);
        EXPECT_EQ(TestApp(false).run(), 1);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);

    std::vector<int> calls;
    int second = 0;
    int first = addComeToForegroundListener([&] {
        calls.push_back(1);
        removeComeToForegroundListener(second);  // not called in this post
    });
    second = addComeToForegroundListener([&] { calls.push_back(2); });
    int third = addComeToForegroundListener([&] { calls.push_back(3); });
    postComeToForeground();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
    removeComeToForegroundListener(first);
    removeComeToForegroundListener(third);
    calls.clear();
    postComeToForeground();
    EXPECT_TRUE(calls.empty());
}
