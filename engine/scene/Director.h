// The display controller: window and design sizes, the scene stack and the
// per-frame step. One per process (getInstance()); everything runs on the
// engine's one thread.
//
// Sizes. The frame size is the window in pixels. The design resolution is the
// size in points the game lays itself out in (getWinSize()); until one is set
// it equals the frame size. The policy maps it onto the frame:
//   ExactFit  stretches each axis on its own;
//   NoBorder  one scale, the larger of the two, fills the frame and crops the
//             design area on one axis (getVisibleSize/Origin tell what shows);
//   ShowAll   one scale, the smaller of the two, shows the whole design area
//             centred with bars on one axis.
// The viewport is the frame rectangle (pixels, from the bottom-left) the
// design area is drawn into. Touches convert window pixels (y down) to design
// points (y up) with convertToGL.
//
// Scenes. The stack holds a reference to each scene. runWithScene,
// pushScene, popScene, popToRootScene and replaceScene change the stack at
// once; the running scene changes on the next drawFrame(): the old one exits
// (and is cleaned up when it has left the stack), the new one enters. So
// getRunningScene() is null until the first frame after runWithScene.
//
// Frames. drawFrame() takes dt from eng::clock() (time of day with
// microseconds) since the previous frame (0 on the first frame and never
// negative), advances the scheduler (and with it the actions) unless paused,
// switches scenes, draws the running scene through the installed DrawHooks,
// and drains the autorelease pool.
//
// Idling. needsRedraw() tells a host whether the next drawFrame() could show
// anything new; when it is false the host may keep the last frame and skip
// the step (time still counts: the next step gets the whole interval).
#pragma once

#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Clock.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/DrawHooks.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Touch.h"

namespace eng {

class Scene;

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll };

class Director {
public:
    static Director* getInstance();

    // --- sizes ----------------------------------------------------------------
    // Window size in pixels; sizes that are not positive and finite are
    // refused with a log line.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    // True once a frame size was set (the platform view exists).
    bool hasFrameSize() const { return frameSize_.width > 0 && frameSize_.height > 0; }
    void setDesignResolutionSize(const Size& points, ResolutionPolicy policy);
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The design size (the frame size when none is set).
    Size getWinSize() const;
    Size getWinSizeInPixels() const { return getWinSize() * contentScaleFactor_; }
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;
    // Pixels, origin bottom-left.
    Rect getViewport() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Window pixels, y down -> design points, y up, and back.
    Point convertToGL(const Point& windowPixels) const;
    Point convertToUI(const Point& designPoints) const;

    void setContentScaleFactor(float factor);
    float getContentScaleFactor() const { return contentScaleFactor_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    // The frame interval the host should render at, in seconds.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }

    // --- scenes ---------------------------------------------------------------
    // Null scenes, and scenes already in the stack, are refused with a log
    // line; so is runWithScene while the stack is not empty.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    // Popping the last scene does nothing (with a log line).
    void popScene();
    void popToRootScene();
    // Replaces the top of the stack (runs the scene when the stack is empty).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return running_.get(); }
    size_t getSceneCount() const { return stack_.size(); }

    // --- frames ---------------------------------------------------------------
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void drawFrame();
    // A frame drawn now could differ from the last one: no frame was drawn
    // yet (or since requestRedraw, new draw hooks or a new running scene), a
    // scene change is pending, a node changed (Node::sceneChangeCount), the
    // window, viewport or content scale changed, or, unless paused, an
    // action runs, an update call-back is scheduled or a timer falls due
    // within the time since the last frame plus one frame interval.
    bool needsRedraw() const;
    // The next needsRedraw() is true (e.g. after the surface was remade).
    void requestRedraw() { redrawAsked_ = true; }
    float getDeltaTime() const { return deltaTime_; }
    unsigned getTotalFrames() const { return totalFrames_; }
    // Not owned; null stops drawing (frames still advance).
    void setDrawHooks(DrawHooks* hooks) {
        hooks_ = hooks;
        redrawAsked_ = true;
    }
    DrawHooks* getDrawHooks() const { return hooks_; }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    TouchDispatcher* getTouchDispatcher() { return &touchDispatcher_; }

    // Back to the state of a new process: the running scene exits and is
    // cleaned up, the stack is emptied, every call-back, action, touch handler
    // and touch is dropped, sizes and settings return to their defaults, the
    // draw hooks are removed and the autorelease pool is drained. Tests call
    // it between cases; end() is the same.
    void reset();
    void end() { reset(); }

private:
    Director();
    ~Director();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    void updateScales();
    void setNextScene();
    float takeDeltaTime();

    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;

    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_;
    float contentScaleFactor_ = 1;
    bool displayStats_ = false;
    double animationInterval_ = 1.0 / 60;

    std::vector<RefPtr<Scene>> stack_;
    RefPtr<Scene> running_;
    RefPtr<Scene> next_;
    bool paused_ = false;
    DrawHooks* hooks_ = nullptr;
    bool haveLastTime_ = false;
    TimeOfDay lastTime_;

    // What the last drawn frame showed (needsRedraw).
    bool redrawAsked_ = true;
    bool drawn_ = false;
    const DrawHooks* drawnHooks_ = nullptr;
    const Scene* drawnScene_ = nullptr;
    uint64_t drawnChanges_ = 0;
    Size drawnFrameSize_;
    Rect drawnViewport_;
    float drawnScale_ = 0;
    float deltaTime_ = 0;
    unsigned totalFrames_ = 0;
};

}  // namespace eng
