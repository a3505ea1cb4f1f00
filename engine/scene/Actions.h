// Actions: changes of a node spread over time (move, scale, fade, delay),
// call-backs, and their combinations (sequence, spawn, repeat, easing).
//
// An action runs on one node through the action manager (Node::runAction).
// It is started when it is added (so MoveBy / ScaleTo / FadeTo take the
// node's state at that moment as their start) and then stepped once per
// frame; the first step after the start counts no time, so an action of d
// seconds lands exactly after d seconds of frames following the one in which
// it started. An action of duration 0 completes on its first step.
//
// The manager calls stop() when an action finishes or is removed. Every
// action checks its target after running anything that may call back into
// the game, so a call-back may stop its own action, stop other actions,
// remove its node or start new actions.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static constexpr int kTagNone = INT_MIN;

    virtual void startWithTarget(Node* target) { target_ = target; }
    // Ends the action; it no longer touches its target.
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by dt seconds.
    virtual void step(float dt) { (void)dt; }
    // Applies the progress t (0 to 1).
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    friend class ActionManager;
    int tag_ = kTagNone;
    bool managed_ = false;  // held by the action manager
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

protected:
    void setDuration(float d) { duration_ = d > 0 ? d : 0; }
    float duration_ = 0;
};

// An action that happens at once (on its first step).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override {
        (void)dt;
        update(1);
    }
};

// An action spread over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    float getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float d) {
        setDuration(d);
        return true;
    }
    float elapsed_ = 0;
    bool firstTick_ = true;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    bool init(float duration, const Point& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    const Point& getEndPosition() const { return end_; }

protected:
    Point end_, start_, delta_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    bool init(float duration, const Point& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Point delta_, start_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Opacity from the node's opacity at the start to a target value.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t to_ = 255, from_ = 255;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
};

// Runs a function without argument.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn) {
        fn_ = std::move(fn);
        return true;
    }
    void update(float t) override;

private:
    std::function<void()> fn_;
};

// Runs a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    bool init(std::function<void(Node*)> fn) {
        fn_ = std::move(fn);
        return true;
    }
    void update(float t) override;

private:
    std::function<void(Node*)> fn_;
};

// Runs a function with an object argument, which the action retains.
class CallFuncO : public ActionInstant {
public:
    static CallFuncO* create(std::function<void(Ref*)> fn, Ref* object);
    bool init(std::function<void(Ref*)> fn, Ref* object) {
        fn_ = std::move(fn);
        object_ = object;
        return true;
    }
    void update(float t) override;
    Ref* getObject() const { return object_; }

private:
    std::function<void(Ref*)> fn_;
    RefPtr<Ref> object_;
};

// Runs actions one after the other. Null members are skipped with a log
// line; an empty list makes an action that does nothing.
class Sequence : public ActionInterval {
public:
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    bool init(FiniteTimeAction* first, FiniteTimeAction* second);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> actions_[2];
    float split_ = 0;
    int last_ = -1;
};

// Runs actions together; its duration is the longest member's. Null members
// are skipped with a log line; an empty list does nothing.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* createWithArray(const Array* actions);
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest*... rest) {
        return create(std::vector<FiniteTimeAction*>{first, rest...});
    }

    bool init(FiniteTimeAction* first, FiniteTimeAction* second);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> one_, two_;
};

// Runs an action `times` times.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    bool isDone() const override { return completed_ >= times_; }

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0, completed_ = 0;
};

// Runs an action again and again until it is stopped.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

private:
    RefPtr<ActionInterval> inner_;
};

// Changes the pace of an action: EaseIn starts slowly (t^rate).
class EaseRateAction : public ActionInterval {
public:
    bool init(ActionInterval* action, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    RefPtr<ActionInterval> inner_;
    float rate_ = 1;
};

class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    void update(float t) override;
};

}  // namespace eng
