/*
 * Turns frame time into changes of a node. step() adds up seconds and hands update() a progress
 * from 0 to 1; Sequence, Spawn, Repeat and the easing map that progress to one for their inner
 * actions, which they start and stop themselves and drive through update() alone. RepeatForever
 * has no duration and steps its inner action with seconds instead. stop() clears target_, so a
 * null target after an inner update means that a call-back ended the action and nothing more may
 * run.
 */
#include "engine/scene/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Node.h"

namespace eng {

namespace {
const char* const kTag = "Actions";

// Does nothing; stands in for an empty list.
class NoAction : public ActionInstant {
public:
    // Its duration stays 0, so pairing an action with it does not change the total length.
    static NoAction* create() { return createWith<NoAction>(); }
    bool init() { return true; }
};

float clamp01(float t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions, const char* who) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(actions.size());
    for (FiniteTimeAction* a : actions) {
        if (a) {
            out.push_back(a);
        } else {
            logMessage(LogPriority::Error, kTag, "%s: skipped a null action", who);
        }
    }
    return out;
}

// Sequence or Spawn of a list: pairs nested from the left, a list of one
// paired with an action that does nothing, an empty list two of those.
template <class Pair>
Pair* chain(const std::vector<FiniteTimeAction*>& list, const char* who) {
    std::vector<FiniteTimeAction*> actions = withoutNulls(list, who);
    if (actions.empty()) return createWith<Pair>(NoAction::create(), NoAction::create());
    if (actions.size() == 1) return createWith<Pair>(actions[0], NoAction::create());
    // Three actions a, b, c become Pair(Pair(a, b), c). The cast below is valid because at least
    // two actions are left here, so the loop runs and acc ends as a Pair.
    FiniteTimeAction* acc = actions[0];
    for (size_t i = 1; i < actions.size(); ++i) acc = createWith<Pair>(acc, actions[i]);
    return static_cast<Pair*>(acc);
}

std::vector<FiniteTimeAction*> fromArray(const Array* actions, const char* who) {
    std::vector<FiniteTimeAction*> out;
    if (!actions) return out;
    for (Ref* obj : *actions) {
        // RepeatForever is rejected too: it is an Action but not a FiniteTimeAction, having no
        // duration to add up.
        if (auto* a = dynamic_cast<FiniteTimeAction*>(obj)) {
            out.push_back(a);
        } else {
            logMessage(LogPriority::Error, kTag, "%s: skipped a member that is not an action", who);
        }
    }
    return out;
}
}  // namespace

// --- interval ----------------------------------------------------------------

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Both are reset so that the same action can run again, as RepeatForever does for every lap.
    elapsed_ = 0;
    firstTick_ = true;
}

// With a duration of 1 and frames of 0.25 the progress goes 0, 0.25, 0.5, 0.75, 1, so the fifth
// step finishes. A negative dt counts as 0. Just the progress is clamped: elapsed_ may pass
// duration_, and RepeatForever carries that excess into its next lap.
void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt > 0 ? dt : 0;
    }
    update(duration_ > 0 ? clamp01(elapsed_ / duration_) : 1.0f);
}

// --- move --------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Point& position) { return createWith<MoveTo>(duration, position); }

bool MoveTo::init(float duration, const Point& position) {
    initWithDuration(duration);
    end_ = position;
    return true;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    // Read at the start and not in init, since the node may have moved after the action was
    // created.
    start_ = target->getPosition();
    delta_ = end_ - start_;
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The end point is set exactly rather than through the sum, which may round.
    target_->setPosition(t >= 1 ? end_ : start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, const Point& delta) { return createWith<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Point& delta) {
    initWithDuration(duration);
    delta_ = delta;
    return true;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

// The position is computed from start_ each time, so rounding does not add up over frames, but a
// position set by other code meanwhile is overwritten.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// --- scale -------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWith<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    initWithDuration(duration);
    endX_ = scaleX;
    endY_ = scaleY;
    return true;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setScaleX(endX_);
        target_->setScaleY(endY_);
    } else {
        target_->setScaleX(startX_ + (endX_ - startX_) * t);
        target_->setScaleY(startY_ + (endY_ - startY_) * t);
    }
}

// --- fade --------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createWith<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    initWithDuration(duration);
    to_ = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = from_ + (float(to_) - float(from_)) * t;
    // Halfway from 255 to 0, v is 127.5 and rounds to 128. The clamp comes before the cast because
    // a value outside 0 to 255 would wrap around.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::min(255.0f, std::max(0.0f, v)))));
}

FadeOut* FadeOut::create(float duration) { return createWith<FadeOut>(duration, uint8_t(0)); }

DelayTime* DelayTime::create(float duration) { return createWith<DelayTime>(duration); }

// --- call-backs ----------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> fn) { return createWith<CallFunc>(std::move(fn)); }

void CallFunc::update(float) {
    if (!fn_) return;
    auto fn = fn_;  // the call may destroy this action's last owner
    fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createWith<CallFuncN>(std::move(fn)); }

void CallFuncN::update(float) {
    if (!fn_ || !target_) return;
    auto fn = fn_;
    fn(target_);
}

CallFuncO* CallFuncO::create(std::function<void(Ref*)> fn, Ref* object) {
    return createWith<CallFuncO>(std::move(fn), object);
}

void CallFuncO::update(float) {
    if (!fn_) return;
    auto fn = fn_;
    // Held locally, so the object outlives this action if the call destroys it.
    RefPtr<Ref> object = object_;
    fn(object.get());
}

// --- sequence ------------------------------------------------------------------

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    // init reads both durations without a null test, so a pair with a null goes through the list
    // version, which drops it and pads.
    if (!first || !second) return create(std::vector<FiniteTimeAction*>{first, second});
    return createWith<Sequence>(first, second);
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& list) { return chain<Sequence>(list, "Sequence"); }

bool Sequence::init(FiniteTimeAction* first, FiniteTimeAction* second) {
    initWithDuration(first->getDuration() + second->getDuration());
    actions_[0] = first;
    actions_[1] = second;
    return true;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The share of the whole that belongs to the first action: 1 and 3 seconds give 0.25. If both
    // last 0 seconds the split is 0, and a single update runs both.
    split_ = duration_ > 0 ? actions_[0]->getDuration() / duration_ : 0;
    last_ = -1;
}

void Sequence::stop() {
    // One stop is enough, because update stops the first action before it starts the second.
    if (last_ != -1) actions_[last_]->stop();
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!target_) return;
    int found;
    float newT;
    if (t < split_) {
        found = 0;
        // With a split of 0.25, a progress of 0.1 gives the first action 0.4, and 0.4 gives the
        // second 0.2.
        newT = split_ != 0 ? t / split_ : 1;
    } else {
        found = 1;
        // A split of 1 means that the second action has no duration; it runs when t reaches 1, and
        // the test avoids a division by zero.
        newT = split_ == 1 ? 1 : (t - split_) / (1 - split_);
    }
    Node* target = target_;
    if (found == 1) {
        if (last_ == -1) {
            // The first action was skipped over (zero duration or a big step):
            // run it completely before the second.
            actions_[0]->startWithTarget(target);
            // Set before the update, so that a call-back stopping the sequence makes stop() reach
            // the first action.
            last_ = 0;
            actions_[0]->update(1);
            if (!target_) return;
            actions_[0]->stop();
        } else if (last_ == 0) {
            // The last frame may have left the first action short of its end: with a split of
            // 0.25, a jump from 0.2 to 0.3 would leave it at 0.8.
            actions_[0]->update(1);
            if (!target_) return;
            actions_[0]->stop();
        }
    }
    // Keeps an instant or zero-length action from running again on later updates. Intervals with a
    // length go on, since their elapsed_ stays 0 when they are driven through update().
    if (found == last_ && actions_[found]->isDone()) return;
    if (found != last_) {
        // Started as late as this so that the second action reads the node's state as the first
        // one left it.
        actions_[found]->startWithTarget(target);
        last_ = found;
    }
    actions_[found]->update(clamp01(newT));
}

// --- spawn ---------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& list) { return chain<Spawn>(list, "Spawn"); }

Spawn* Spawn::createWithArray(const Array* actions) { return create(fromArray(actions, "Spawn")); }

bool Spawn::init(FiniteTimeAction* first, FiniteTimeAction* second) {
    float d1 = first->getDuration(), d2 = second->getDuration();
    initWithDuration(std::max(d1, d2));
    one_ = first;
    two_ = second;
    // The shorter one is padded with a delay so both end together.
    if (d1 > d2) {
        // With 3 and 1 seconds the second gets a delay of 2, a split of 1/3, and at t = 0.2 a
        // progress of 0.6. Unpadded, it would be stretched to 3 seconds, and a CallFunc would run
        // on every update instead of once.
        two_ = Sequence::createWithTwoActions(second, DelayTime::create(d1 - d2));
    } else if (d2 > d1) {
        one_ = Sequence::createWithTwoActions(first, DelayTime::create(d2 - d1));
    }
    return true;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    one_->startWithTarget(target);
    two_->startWithTarget(target);
}

void Spawn::stop() {
    one_->stop();
    two_->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    if (!target_) return;
    one_->update(t);
    // CallFunc::update does not look at its target, so without this test it would run even after
    // the spawn was stopped.
    if (!target_) return;
    two_->update(t);
}

// --- repeat --------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        logMessage(LogPriority::Error, kTag, "Repeat: refused a null action");
        return nullptr;
    }
    return createWith<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    initWithDuration(action->getDuration() * float(times));
    inner_ = action;
    times_ = times;
    return true;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!target_ || times_ == 0) return;
    // With 4 laps, t = 0.6 gives 2.4: two laps are to be complete and the third stands at 0.4. At
    // t = 1 the count is taken from times_, so rounding cannot lose the last lap.
    double pos = double(t) * times_;
    unsigned want = t >= 1 ? times_ : std::min(times_, static_cast<unsigned>(std::floor(pos)));
    while (completed_ < want) {
        // Each lap passed over is finished in full, so a long frame skips no call-backs. An inner
        // action of no duration runs all its laps in one update.
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        ++completed_;
        // Starting again takes a new start state, so three laps of a MoveBy by 10 move the node by
        // 30.
        if (completed_ < times_) inner_->startWithTarget(target_);
    }
    if (completed_ < times_) inner_->update(clamp01(float(pos - completed_)));
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        logMessage(LogPriority::Error, kTag, "RepeatForever: refused a null action");
        return nullptr;
    }
    return createWith<RepeatForever>(action);
}

bool RepeatForever::init(ActionInterval* action) {
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    inner_->step(dt);
    // A long frame may cover several laps; a lap of no duration runs once
    // per frame.
    for (int laps = 0; target_ && inner_->isDone() && laps < 1000; ++laps) {
        // Has to be read before the restart clears elapsed_. With laps of 1 second, an elapsed
        // time of 2.5 leaves 1.5 for the next lap, which then ends with 0.5 for the one after.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target_);
        inner_->step(0);  // the first step counts no time
        if (!target_) return;
        inner_->step(over);
        // Such a lap is done again at once and would keep the loop going up to its limit.
        if (inner_->getDuration() <= 0) break;
    }
}

// --- easing ----------------------------------------------------------------------

bool EaseRateAction::init(ActionInterval* action, float rate) {
    initWithDuration(action->getDuration());
    inner_ = action;
    rate_ = rate;
    return true;
}

void EaseRateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseRateAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

namespace {
template <class T>
T* createEase(ActionInterval* action, float rate, const char* who) {
    if (!action) {
        logMessage(LogPriority::Error, kTag, "%s: refused a null action", who);
        return nullptr;
    }
    return createWith<T>(action, rate);
}
}  // namespace

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createEase<EaseIn>(action, rate, "EaseIn"); }

void EaseIn::update(float t) {
    // A rate of 2 turns 0.5 into 0.25. For a positive rate 0 and 1 map to themselves, so the inner
    // action still begins and ends on time.
    if (target_) inner_->update(std::pow(t, rate_));
}

}  // namespace eng
