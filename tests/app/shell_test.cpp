// The application shell: first start, the surface coming back, loading the
// puzzle the host asked for, rotation, background and foreground. Runs with a
// real offscreen surface, the game's factory and model, and a recording host.
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Application.h"
#include "generic/app/GenericApplication.h"
#include "generic/model/QVGenNotifications.h"
#include "generic/app/QVDirector.h"
#include "generic/app/QVRenderer.h"
#include "generic/gui/QVGenGuiUtils.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "mosaro/app/MosaroApplication.h"
#include "mosaro/gui/board/QVMosGuiBoard.h"
#include "tests/app/RealPuzzleFixture.h"
#include "tools/mosaro/host_bitmaps.h"

namespace {

using eng::Director;

// A 2 x 2 puzzle with two colours, solved by painting its two coloured cells.
const std::vector<int> kCells{1, 0, 0, 1};

// Adds recorders to the real-puzzle fixture. The address of watcher is the key for both
// notification observers, while the foreground listener is known by a number. Tests compare the
// counters and the events list with what the shell was asked to do.
struct ShellTest : apptest::RealPuzzleFixture {
    void SetUp() override {
        RealPuzzleFixture::SetUp();
        // As in a new process: the shell installs the factory and makes the
        // notifier itself.
        QVChangeNotifier::setSharedNotifier(nullptr);
        QVGenPuzzleFactory::setSharedFactory(nullptr);
        mosaro_driver::registerHostBitmaps(host);
        auto* nc = eng::NotificationCenter::getInstance();
        nc->addObserver(
            &watcher,
            [this](eng::Ref*) {
                // The frame size is stored at the moment of the post, so a test can tell whether
                // the window had been resized by then.
                ++reloads;
                events.push_back("reload " + frameSize());
            },
            NOTIFY_SYSTEM_PUZZLE_RELOADING);
        // The vector holds references, so a closing notification can be examined after the post
        // has returned.
        nc->addObserver(&watcher, [this](eng::Ref* p) { closings.push_back(p); }, NOTIFY_SYSTEM_APP_CLOSING);
        foregroundListener = eng::addComeToForegroundListener([this] {
            ++foregrounds;
            events.push_back("foreground " + frameSize());
        });
    }
    // The recorders capture this, so they are taken off before the renderer shuts down and the
    // fixture goes away. The base teardown comes last because the shell still runs on what the
    // base set up.
    void TearDown() override {
        eng::removeComeToForegroundListener(foregroundListener);
        eng::NotificationCenter::getInstance()->removeAllObservers(&watcher);
        closings.clear();
        QVRenderer::shutdown();
        RealPuzzleFixture::TearDown();
    }

    // Writes the puzzle file of "TV" + serial into its data directory.
    std::string install(const std::string& serial) {
        const std::string id = "TV" + serial;
        testenv::writeFile(QVAppUtils::getDataDir(id) + "/caf.xml", apptest::gamePuzzleXml(serial, 2, 2, kCells, 2));
        return id;
    }
    std::string dataDir(const std::string& id) {
        return QVAppUtils::getDataDir(id);
    }
    // Stands for the host creating its surface, on the first start as well as on a return. The
    // assertion leaves only this helper when it fails; the calling test goes on.
    void start(int w = 320, int h = 480) {
        eng::Status made = QVRenderer::surfaceCreated(w, h);
        ASSERT_TRUE(made) << made.error;
    }
    void frame() { QVRenderer::drawFrame(); }
    static GenericApplication* app() { return QVRenderer::application(); }
    // Null before the application exists, so a test can ask at any time.
    static eng::Scene* boardScene() { return app() ? app()->getGuiBoardScene() : nullptr; }
    // Finds the board by its type and not by tag, and gives null when the scene has none. The
    // scene itself must not be null.
    static QVGenGuiBoard* boardLayer(eng::Scene* scene) {
        for (eng::Node* n : scene->getChildren())
            if (auto* b = dynamic_cast<QVGenGuiBoard*>(n)) return b;
        return nullptr;
    }
    static eng::LayerColor* backdrop(eng::Scene* scene) {
        for (eng::Node* n : scene->getChildren())
            if (auto* c = dynamic_cast<eng::LayerColor*>(n)) return c;
        return nullptr;
    }
    static std::string frameSize() {
        eng::Size s = Director::getInstance()->getFrameSize();
        return std::to_string(int(s.width)) + "x" + std::to_string(int(s.height));
    }
    // "none" stands for no open puzzle, which lets a comparison fail with readable text and
    // without touching a null pointer.
    std::string openId() {
        QVGenPuzzle* p = QVGenPuzzle::mainPuzzle();
        return p ? p->getPuzzleId()->getString() : "none";
    }

    eng::Ref watcher;
    int reloads = 0;
    int foregrounds = 0;
    int foregroundListener = 0;
    std::vector<std::string> events;  // foreground events and reload posts, with the frame size then
    std::vector<eng::RefPtr<eng::Ref>> closings;
};

TEST_F(ShellTest, FirstStartMakesTheApplicationAndTheRootScene) {
    start(320, 480);
    ASSERT_TRUE(app());
    EXPECT_TRUE(dynamic_cast<MosaroApplication*>(app()));
    EXPECT_EQ(app(), eng::Application::getInstance());
    // Read as RGBA bytes this is 218, 228, 229, 255, the same colour that the pixel checks expect
    // from the drawn background.
    EXPECT_EQ(0xDAE4E5FFu, app()->getFamilyColorMid());
    EXPECT_TRUE(QVGenPuzzleFactory::getSharedFactory());
    EXPECT_TRUE(QVChangeNotifier::sharedNotifier());
    Director* d = Director::getInstance();
    EXPECT_EQ(eng::Size(320, 480), d->getFrameSize());
    EXPECT_EQ(eng::Size(320, 480), d->getWinSize());
    EXPECT_EQ(eng::ResolutionPolicy::NoBorder, d->getResolutionPolicy());
    // 0.025 seconds per frame is 40 frames a second.
    EXPECT_DOUBLE_EQ(0.025, d->getAnimationInterval());
    EXPECT_FLOAT_EQ(1, d->getContentScaleFactor());
    EXPECT_FALSE(d->isDisplayStats());
    EXPECT_TRUE(codes.empty()) << "code 0 is sent once a puzzle is open";
    EXPECT_EQ(0, reloads);
    // No puzzle was named: the stack is the root scene alone.
    EXPECT_EQ(1u, d->getSceneCount());
    EXPECT_EQ(nullptr, QVGenPuzzle::mainPuzzle());
    // A frame is drawn first because the running scene and the frame image are both looked at
    // after it.
    frame();
    eng::Scene* root = d->getRunningScene();
    ASSERT_TRUE(root);
    EXPECT_EQ(app()->getRootScene(), root);
    eng::LayerColor* layer = backdrop(root);
    ASSERT_TRUE(layer);
    // This blend yields source x (1 - destination), so over black the source colour comes out
    // unchanged.
    EXPECT_EQ(eng::BlendFunc({GL_ONE_MINUS_DST_COLOR, GL_ZERO}), layer->getBlendFunc());
    eng::RefPtr<eng::Image> shot = QVRenderer::newFrameImage();
    ASSERT_TRUE(shot);
    EXPECT_EQ(eng::Color4B(218, 228, 229, 255), shot->pixelAt(160, 240));
}

TEST_F(ShellTest, NamedPuzzleIsLoadedWithABoardSceneOverTheRoot) {
    std::string id = install("0001");
    // The id has to be named before the surface is made: start() opens whatever puzzle is named at
    // that moment.
    qvhost::nativeSetPuzzle(id);
    start();
    EXPECT_EQ(id, openId());
    Director* d = Director::getInstance();
    EXPECT_EQ(2u, d->getSceneCount());
    eng::Scene* scene = boardScene();
    ASSERT_TRUE(scene);
    eng::LayerColor* layer = backdrop(scene);
    ASSERT_TRUE(layer);
    // The order of -1 puts the backdrop behind the board, which has 0.
    EXPECT_EQ(-1, layer->getZOrder());
    EXPECT_EQ(-1, layer->getTag());
    EXPECT_EQ(eng::BlendFunc({GL_ONE_MINUS_DST_COLOR, GL_ZERO}), layer->getBlendFunc());
    QVGenGuiBoard* board = boardLayer(scene);
    ASSERT_TRUE(dynamic_cast<QVMosGuiBoard*>(board));
    EXPECT_EQ(0, board->getZOrder());
    EXPECT_EQ(0, board->getTag());
    frame();
    EXPECT_EQ(scene, d->getRunningScene());
    // Exactly one code has been sent, even though a puzzle was loaded and a frame drawn.
    EXPECT_EQ((std::vector<int>{0}), codes);
}

TEST_F(ShellTest, SurfaceBackWithTheSameIdReloadsGraphicsButNotThePuzzle) {
    std::string id = install("0001");
    qvhost::nativeSetPuzzle(id);
    start();
    frame();
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    eng::Scene* scene = boardScene();
    // A cached texture made before the surface returns; it shows whether graphics memory is filled
    // again in time.
    eng::RefPtr<eng::Texture2D> circle =
        QVGenGuiUtils::textureCircleInRect(16, 16, 7, eng::Color4F(1, 0, 0, 1), eng::Color4F(1, 1, 1, 1), 1);
    ASSERT_TRUE(circle);
    ASSERT_TRUE(circle->isResident());
    codes.clear();
    // Residency is sampled inside the reload notification. Looking only after start() would show
    // the final state and miss a wrong order.
    bool residentAtReload = false;
    eng::Ref probe;
    eng::NotificationCenter::getInstance()->addObserver(
        &probe, [&](eng::Ref*) { residentAtReload = circle->isResident(); }, NOTIFY_SYSTEM_PUZZLE_RELOADING);

    start();  // the host made its surface again (same size)
    // The probe's lambda refers to locals of this test, so it is removed before they go out of
    // scope.
    eng::NotificationCenter::getInstance()->removeAllObservers(&probe);
    EXPECT_TRUE(residentAtReload) << "textures are rebuilt before the board rebuilds itself";
    EXPECT_EQ(1, reloads);
    EXPECT_EQ(1, foregrounds);
    // The same pointers as before: neither the puzzle nor its scene was rebuilt, only what they
    // draw with.
    EXPECT_EQ(puzzle, QVGenPuzzle::mainPuzzle());
    EXPECT_EQ(scene, boardScene());
    EXPECT_EQ(2u, Director::getInstance()->getSceneCount());
    // The board answers the reload with "systemPuzzleLoaded" (code 5), then
    // the renderer start reports code 0.
    EXPECT_EQ((std::vector<int>{5, 0}), codes);
    frame();
    eng::RefPtr<eng::Image> shot = QVRenderer::newFrameImage();
    ASSERT_TRUE(shot);
    EXPECT_EQ(eng::Color4B(218, 228, 229, 255), shot->pixelAt(10, 10));
}

TEST_F(ShellTest, ANewIdReplacesThePuzzleAndTheBoardScene) {
    std::string first = install("0001"), second = install("0002");
    qvhost::nativeSetPuzzle(first);
    start();
    frame();
    // These references keep the outgoing objects alive, so their addresses cannot be reused and
    // the inequality checks below mean something.
    eng::RefPtr<QVGenPuzzle> oldPuzzle = QVGenPuzzle::mainPuzzle();
    eng::RefPtr<eng::Scene> oldScene = boardScene();
    eng::RefPtr<QVGenGuiBoard> oldBoard = boardLayer(oldScene);
    auto* nc = eng::NotificationCenter::getInstance();
    int heard = 0;
    // Registered under the old board's own address. As the test keeps that board alive, its
    // destructor cannot do the cleanup; the shell has to take the observers off when it replaces
    // the scene.
    nc->addObserver(oldBoard, [&](eng::Ref*) { ++heard; }, "modelboard_anything");

    qvhost::nativeSetPuzzle(second);
    start();
    EXPECT_EQ(second, openId());
    EXPECT_NE(oldPuzzle.get(), QVGenPuzzle::mainPuzzle());
    EXPECT_NE(oldScene.get(), boardScene());
    EXPECT_FALSE(nc->hasObserver(oldBoard, "modelboard_anything")) << "the outgoing board stops observing";
    EXPECT_EQ(2u, Director::getInstance()->getSceneCount());
    frame();
    EXPECT_EQ(boardScene(), Director::getInstance()->getRunningScene());
    // The first start posts no reload; this one comes from the second start.
    EXPECT_EQ(1, reloads);

    // Two loads before any frame: the scene pushed last is replaced too.
    std::string third = install("0003");
    qvhost::nativeSetPuzzle(first);
    start();
    // No frame is drawn between the two starts, so this board belongs to a scene that was pushed
    // but never ran. It must lose its observers just like a running one, and the stack must not
    // grow to three scenes.
    eng::RefPtr<QVGenGuiBoard> pending = boardLayer(boardScene());
    nc->addObserver(pending, [&](eng::Ref*) { ++heard; }, "modelboard_anything");
    qvhost::nativeSetPuzzle(third);
    start();
    EXPECT_EQ(third, openId());
    EXPECT_FALSE(nc->hasObserver(pending, "modelboard_anything"));
    EXPECT_EQ(2u, Director::getInstance()->getSceneCount());
    EXPECT_EQ(0, heard);
}

TEST_F(ShellTest, AnIdThatNamesNoDirectoryKeepsTheOpenPuzzleAndItsBoard) {
    std::string id = install("0001");
    qvhost::nativeSetPuzzle(id);
    start();
    frame();
    eng::Scene* scene = boardScene();
    QVGenGuiBoard* board = boardLayer(scene);
    eng::LogCapture log;
    codes.clear();
    qvhost::nativeSetPuzzle("../elsewhere");
    start();
    // Stops here on an empty list, since back() on it would be undefined.
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(0, codes.back()) << "the renderer start is reported all the same";
    EXPECT_EQ(id, openId());
    EXPECT_EQ(scene, boardScene());
    // The kept board still hears the model and still writes its files.
    auto* nc = eng::NotificationCenter::getInstance();
    // Taking the board off the notification centre before the new id is known to load would leave
    // it deaf here, with the old puzzle still open.
    EXPECT_TRUE(nc->hasObserver(board, NOTIFY_CELL_CHANGED));
    EXPECT_TRUE(nc->hasObserver(board, NOTIFY_SYSTEM_APP_CLOSING));
    EXPECT_EQ(2u, Director::getInstance()->getSceneCount());
    frame();
    EXPECT_EQ(scene, Director::getInstance()->getRunningScene());
    EXPECT_TRUE(log.contains("elsewhere"));
}

TEST_F(ShellTest, RotationWithTheSameSizeDoesNothingAndWithANewOneResizes) {
    std::string id = install("0001");
    qvhost::nativeSetPuzzle(id);
    start(320, 480);
    frame();
    Director* d = Director::getInstance();
    eng::Scene* scene = boardScene();
    QVGenGuiBoard* board = boardLayer(scene);
    board->setScale(0.5f);  // any re-orientation would re-fit the board

    QVRenderer::surfaceChanged(320, 480);
    EXPECT_EQ(eng::ResolutionPolicy::NoBorder, d->getResolutionPolicy());
    // 0.5 is exact in a float, so a plain comparison will do; any other value means that the board
    // was fitted again.
    EXPECT_EQ(0.5f, board->getScale());

    QVRenderer::surfaceChanged(480, 320);
    EXPECT_EQ(eng::Size(480, 320), d->getFrameSize());
    EXPECT_EQ(eng::Size(480, 320), d->getWinSize());
    // The policy follows the shape of the window: NoBorder at 320 x 480, ShowAll at 480 x 320.
    EXPECT_EQ(eng::ResolutionPolicy::ShowAll, d->getResolutionPolicy());
    EXPECT_EQ(eng::Size(480, 320), backdrop(scene)->getContentSize());
    // The root scene lies under the board scene and is resized too, although it is not the one on
    // screen.
    EXPECT_EQ(eng::Size(480, 320), backdrop(app()->getRootScene())->getContentSize());
    // A new fit takes the initial zoom but no more than the maximum, which replaces the 0.5 set
    // above.
    EXPECT_FLOAT_EQ(std::min(board->getInitialZoom(), board->getMaxZoom()), board->getScale());
    frame();
    eng::RefPtr<eng::Image> shot = QVRenderer::newFrameImage();
    ASSERT_TRUE(shot);
    EXPECT_EQ(480, shot->getWidth());
    // x = 470 lies beyond the former width of 320, so the colour there shows that the backdrop
    // really covers the new area.
    EXPECT_EQ(eng::Color4B(218, 228, 229, 255), shot->pixelAt(470, 10));

    // Coming back from the background at another size rotates too.
    start(320, 480);
    EXPECT_EQ(eng::Size(320, 480), backdrop(scene)->getContentSize());
    board->setScale(0.5f);
    // Drops what the previous start recorded, leaving only the events of the next one.
    events.clear();
    start(480, 320);
    EXPECT_FLOAT_EQ(std::min(board->getInitialZoom(), board->getMaxZoom()), board->getScale());
    // The come-to-foreground event comes first; the board is told to rebuild
    // once the window has its new size.
    EXPECT_EQ((std::vector<std::string>{"foreground 320x480", "reload 480x320"}), events);
}

TEST_F(ShellTest, BackgroundWithNoPuzzlePostsClosingAndNothingElse) {
    start();
    codes.clear();
    QVRenderer::enterBackground();
    ASSERT_EQ(1u, closings.size());
    auto* note = dynamic_cast<QVGenModelUpdateNotification*>(closings[0].get());
    ASSERT_TRUE(note);
    EXPECT_EQ(std::string("systemAppClosing"), note->getName()->getString());
    // Both sides are compared as base pointers, because the sender is held as a plain Ref.
    EXPECT_EQ(static_cast<eng::Ref*>(app()), note->getSender());
    EXPECT_TRUE(codes.empty());
    // With no puzzle open, closing must not even create the data directory.
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/mosaro"));
    QVRenderer::enterForeground();  // nothing to restart
    EXPECT_EQ(nullptr, QVGenPuzzle::mainPuzzle());
}

TEST_F(ShellTest, BackgroundStopsTheClockAndWritesTheSaveForegroundRestartsIt) {
    std::string id = install("0001");
    qvhost::nativeSetPuzzle(id);
    start();
    frame();
    QVGenPuzzle* puzzle = QVGenPuzzle::mainPuzzle();
    EXPECT_FALSE(puzzle->getPlayTimePaused());
    QVRenderer::enterBackground();
    EXPECT_TRUE(puzzle->getPlayTimePaused());
    EXPECT_TRUE(std::filesystem::exists(dataDir(id) + "/save.xml"));
    QVRenderer::enterForeground();
    EXPECT_FALSE(puzzle->getPlayTimePaused());

    // A solved puzzle's clock stays stopped.
    paint(0, 1);
    // Cells 0 and 3 are the ones holding 1 in kCells {1, 0, 0, 1}, so this second stroke completes
    // the solution.
    paint(3, 1);
    ASSERT_TRUE(board()->getIsSolved());
    QVRenderer::enterBackground();
    // Coming back restarts the clock only on an unsolved puzzle; otherwise a finished time would
    // go on growing.
    QVRenderer::enterForeground();
    EXPECT_TRUE(puzzle->getPlayTimePaused());
}

TEST_F(ShellTest, SizesThatAreNotPositiveAreRefused) {
    eng::LogCapture log;
    // Called before any start, so a refused size must leave no application behind and send no code
    // to the host.
    onRendererInit(0, 480);
    onRendererInit(320, -1);
    EXPECT_EQ(nullptr, app());
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(2u, log.count(eng::LogPriority::Error, "onRendererInit: surface size 0 x 480 refused") +
                      log.count(eng::LogPriority::Error, "onRendererInit: surface size 320 x -1 refused"));
    start();
    // A refused rotation leaves the size of the last good start in place.
    onRendererRotate(0, 0);
    EXPECT_EQ(eng::Size(320, 480), Director::getInstance()->getFrameSize());
}

TEST_F(ShellTest, DirectorRequestsChangeNothing) {
    start();
    unsigned before = Director::getInstance()->getTotalFrames();
    GenericApplication::pauseDirector();
    frame();
    GenericApplication::playDirector();
    frame();
    // Both frames count, including the one drawn between the pause and the play request, so the
    // pause did not stop the drawing.
    EXPECT_EQ(before + 2, Director::getInstance()->getTotalFrames());
    EXPECT_FALSE(Director::getInstance()->isPaused());
    eng::RefPtr<QVDirector> qd = QVDirector::create();
    // This object does record its own pause, whereas the shared director above stayed unpaused.
    qd->pauseDirectorAction(2);
    EXPECT_TRUE(qd->isPaused());
    EXPECT_TRUE(app()->initInstance());
}

}  // namespace
