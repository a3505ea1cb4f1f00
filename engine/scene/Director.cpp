/*
 * Runs the frame loop: each frame measures the time passed, updates the scheduler (which steps the
 * actions), applies a pending scene change, draws and drains the autorelease pool. The scene calls
 * change just the stack and the pending scene; the exit and enter calls wait for the frame. The
 * size setters feed one scale and viewport calculation that the coordinate conversions read. Each
 * drawing records the state it showed, and the redraw test compares the present state with that
 * record.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Layer.h"

namespace eng {

namespace {
const char* const kTag = "Director";

// The engine's own update slot on the scheduler: a static object that is
// only ever used as a key.
class SystemTarget : public Ref {};
SystemTarget& systemTarget() {
    static SystemTarget* t = new SystemTarget();  // lives for the process
    return *t;
}

bool validSize(const Size& s) {
    return std::isfinite(s.width) && std::isfinite(s.height) && s.width > 0 && s.height > 0;
}
}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes that outlive static destruction still reach
    // their scheduler and action manager.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    // Actions get their time through the scheduler, so a paused director, which skips the
    // scheduler, holds them still as well.
    scheduler_.scheduleUpdate([this](float dt) { actionManager_.update(dt); }, &systemTarget(),
                              Scheduler::kPrioritySystem, false);
}

Director::~Director() = default;

// --- sizes ---------------------------------------------------------------------------

void Director::setFrameSize(const Size& pixels) {
    if (!validSize(pixels)) {
        logMessage(LogPriority::Error, kTag, "setFrameSize: refused the size %gx%g", double(pixels.width),
                   double(pixels.height));
        return;
    }
    frameSize_ = pixels;
    updateScales();
}

void Director::setDesignResolutionSize(const Size& points, ResolutionPolicy policy) {
    if (!validSize(points)) {
        logMessage(LogPriority::Error, kTag, "setDesignResolutionSize: refused the size %gx%g",
                   double(points.width), double(points.height));
        return;
    }
    designSize_ = points;
    policy_ = policy;
    updateScales();
}

// Without a valid design size the frame size stands in, which makes one point equal one pixel.
Size Director::getWinSize() const { return validSize(designSize_) ? designSize_ : frameSize_; }

void Director::updateScales() {
    Size design = getWinSize();
    if (!validSize(frameSize_) || !validSize(design)) {
        // A scale of 1 keeps the divisions in convertToGL defined while no usable frame size is
        // known.
        scaleX_ = scaleY_ = 1;
        viewport_ = Rect(0, 0, frameSize_.width, frameSize_.height);
        return;
    }
    // Example: a 1920x1080 frame and a 960x640 design give factors 2 and 1.6875. NoBorder takes 2,
    // so the viewport is 1920x1280 at y -100 and overflows the frame. ShowAll takes 1.6875, so it
    // is 1620x1080 at x 150, with bars at the sides. Any other policy keeps both factors and
    // stretches the design over the frame.
    scaleX_ = frameSize_.width / design.width;
    scaleY_ = frameSize_.height / design.height;
    if (policy_ == ResolutionPolicy::NoBorder) {
        scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    } else if (policy_ == ResolutionPolicy::ShowAll) {
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    }
    float w = design.width * scaleX_, h = design.height * scaleY_;
    viewport_ = Rect((frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h);
}

Size Director::getVisibleSize() const {
    // Under NoBorder part of the design lies outside the frame. In the 1920x1080 example with
    // scale 2, 960x540 points of the 960x640 stay visible, and getVisibleOrigin gives (0, 50).
    if (policy_ == ResolutionPolicy::NoBorder && validSize(frameSize_) && validSize(designSize_)) {
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    }
    return getWinSize();
}

Point Director::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder && validSize(frameSize_) && validSize(designSize_)) {
        Size v = getVisibleSize();
        return Point((designSize_.width - v.width) / 2, (designSize_.height - v.height) / 2);
    }
    return Point();
}

Rect Director::getViewport() const { return viewport_; }

// Turns frame pixels with y down into design points with y up; convertToUI is the inverse. With
// the ShowAll example, pixel (150, 0) becomes point (0, 640), the top left corner of the design.
Point Director::convertToGL(const Point& p) const {
    float x = (p.x - viewport_.origin.x) / scaleX_;
    float yDown = (p.y - viewport_.origin.y) / scaleY_;
    return Point(x, getWinSize().height - yDown);
}

Point Director::convertToUI(const Point& p) const {
    float yDown = getWinSize().height - p.y;
    return Point(p.x * scaleX_ + viewport_.origin.x, yDown * scaleY_ + viewport_.origin.y);
}

void Director::setContentScaleFactor(float factor) {
    if (!(factor > 0) || !std::isfinite(factor)) {
        logMessage(LogPriority::Error, kTag, "setContentScaleFactor: refused %g", double(factor));
        return;
    }
    contentScaleFactor_ = factor;
}

void Director::setAnimationInterval(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        logMessage(LogPriority::Error, kTag, "setAnimationInterval: refused %g", seconds);
        return;
    }
    animationInterval_ = seconds;
}

// --- scenes --------------------------------------------------------------------------

namespace {
bool inStack(const std::vector<RefPtr<Scene>>& stack, const Scene* scene) {
    for (const auto& s : stack)
        if (s.get() == scene) return true;
    return false;
}
}  // namespace

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        logMessage(LogPriority::Error, kTag, "runWithScene: refused a null scene");
        return;
    }
    if (!stack_.empty()) {
        logMessage(LogPriority::Error, kTag, "runWithScene: a scene runs already; use replaceScene or pushScene");
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        logMessage(LogPriority::Error, kTag, "pushScene: refused a null scene");
        return;
    }
    // A scene may stand in the stack once at most, because setNextScene looks it up there to
    // decide whether a scene that leaves is finished.
    if (inStack(stack_, scene)) {
        logMessage(LogPriority::Error, kTag, "pushScene: refused a scene that is in the stack already");
        return;
    }
    stack_.emplace_back(scene);
    next_ = scene;
}

void Director::popScene() {
    if (stack_.size() <= 1) {
        logMessage(LogPriority::Warning, kTag, "popScene: the last scene stays");
        return;
    }
    // If the popped scene is the running one, running_ still holds it until setNextScene has taken
    // it off the stage.
    stack_.pop_back();
    next_ = stack_.back();
}

void Director::popToRootScene() {
    if (stack_.size() <= 1) return;
    stack_.resize(1);
    next_ = stack_.back();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logMessage(LogPriority::Error, kTag, "replaceScene: refused a null scene");
        return;
    }
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    // Checked before inStack, which would find the top scene and log an error for a harmless call.
    if (stack_.back().get() == scene) return;
    if (inStack(stack_, scene)) {
        logMessage(LogPriority::Error, kTag, "replaceScene: refused a scene that is in the stack already");
        return;
    }
    stack_.back() = scene;
    next_ = scene;
}

void Director::setNextScene() {
    // Emptied before any scene code runs, so a change requested from onExit, cleanup or onEnter
    // stays pending for the next frame instead of being overwritten here.
    RefPtr<Scene> next = std::move(next_);
    next_.reset();
    // A push and a pop within one frame end up here: the running scene goes on without an exit or
    // enter.
    if (next == running_) return;
    if (running_) {
        RefPtr<Scene> old = running_;
        running_.reset();
        if (old->isRunning()) old->onExit();
        // A scene covered by a push is still in the stack and keeps its state for its return; a
        // popped or replaced one is cleaned up.
        if (!inStack(stack_, old.get())) old->cleanup();
    }
    running_ = next;
    if (running_ && !running_->isRunning()) running_->onEnter();
}

// --- frames ---------------------------------------------------------------------------

void Director::pause() { paused_ = true; }

void Director::resume() { paused_ = false; }

// Gives 0 on the first call, after a reset, and when the clock has gone backwards, so a step is
// not negative.
float Director::takeDeltaTime() {
    TimeOfDay now = clock().now();
    float dt = 0;
    if (haveLastTime_) {
        double d = double(now.seconds - lastTime_.seconds) + (now.microseconds - lastTime_.microseconds) / 1e6;
        dt = d > 0 ? float(d) : 0.0f;
    }
    haveLastTime_ = true;
    lastTime_ = now;
    return dt;
}

void Director::drawFrame() {
    // Measured even while paused; otherwise the first frame after resume would deliver the whole
    // pause as one step.
    deltaTime_ = takeDeltaTime();
    if (!paused_) scheduler_.update(deltaTime_);
    // A scene change asked for by a call-back (or before the frame) takes
    // effect here, so no scene leaves the stage while its own code runs.
    if (next_) setNextScene();
    if (hooks_ && running_) {
        // Holds the scene through the drawing, even if running_ changes meanwhile.
        RefPtr<Scene> scene = running_;
        hooks_->beginFrame();
        scene->visit(hooks_->renderer(), AffineTransform::identity());
        hooks_->endFrame();
        drawn_ = true;
        redrawAsked_ = false;
        drawnHooks_ = hooks_;
        drawnScene_ = scene.get();
        // Read after the visit, so changes made by the drawing itself count as shown and do not
        // ask for another frame.
        drawnChanges_ = Node::sceneChangeCount();
        drawnFrameSize_ = frameSize_;
        drawnViewport_ = viewport_;
        drawnScale_ = contentScaleFactor_;
    }
    ++totalFrames_;
    // Comes last, so objects autoreleased during the frame stay valid until its end.
    AutoreleasePool::drain();
}

bool Director::needsRedraw() const {
    if (next_ || redrawAsked_) return true;
    if (hooks_ && running_) {
        if (!drawn_ || hooks_ != drawnHooks_ || running_.get() != drawnScene_) return true;
        if (Node::sceneChangeCount() != drawnChanges_) return true;
        if (!(frameSize_ == drawnFrameSize_) || !(viewport_ == drawnViewport_) || contentScaleFactor_ != drawnScale_)
            return true;
    }
    // Visible changes were tested above and still ask for a redraw during a pause; actions and
    // timers below do not.
    if (paused_) return false;
    if (actionManager_.hasRunningActions()) return true;
    double since = 0;
    if (haveLastTime_) {
        const TimeOfDay now = clock().now();
        since = double(now.seconds - lastTime_.seconds) + (now.microseconds - lastTime_.microseconds) / 1e6;
    }
    // Looks one interval past the present, counted from the last frame: with an interval of 1/60 s
    // and 0.010 s gone by, it asks about the next 0.027 s or so.
    return scheduler_.wantsTimeWithin(float(std::max(since, 0.0) + animationInterval_), &systemTarget());
}

void Director::reset() {
    next_.reset();
    stack_.clear();
    if (running_) {
        // The local reference keeps the scene alive through onExit and cleanup, since the stack
        // has already let go of it.
        RefPtr<Scene> old = std::move(running_);
        running_.reset();
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    touchDispatcher_.reset();
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1);
    // Objects released above may schedule or run actions from their
    // destructors; the pool drain can release more.
    AutoreleasePool::drain();
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();

    frameSize_ = Size();
    designSize_ = Size();
    policy_ = ResolutionPolicy::ShowAll;
    contentScaleFactor_ = 1;
    displayStats_ = false;
    animationInterval_ = 1.0 / 60;
    // Has to follow the clearing of both sizes: with these empty it restores scale 1 and an empty
    // viewport.
    updateScales();
    paused_ = false;
    hooks_ = nullptr;
    haveLastTime_ = false;
    deltaTime_ = 0;
    totalFrames_ = 0;
    redrawAsked_ = true;
    drawn_ = false;
    drawnHooks_ = nullptr;
    drawnScene_ = nullptr;
}

}  // namespace eng
