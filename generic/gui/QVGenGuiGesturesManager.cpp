#include "generic/gui/QVGenGuiGesturesManager.h"

#include <cmath>

#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"
#include "generic/model/QVGenEnvironment.h"

namespace {

// Weight of a new sample in the motion smoothing: the single-precision
// result of 1 - 0.6 (0.39999998), kept as it is so that results stay
// bit-for-bit the same.
constexpr float kSmoothingKeep = 0.6f;
constexpr float kSmoothingWeight = 1.0f - 0.6f;

// One component dominates another when the other is zero or the ratio
// exceeds this.
constexpr float kDominanceRatio = 1.4f;

// Finger distance change, in points (not scaled by the density), before a
// pinch is recognised.
constexpr float kPinchStartDistance = 8;

// Key of the long-press timer on the engine's scheduler.
const char* const kLongPressKey = "longPressFired";

// A press counts as long from this much before the delay: the clock's
// microseconds and the double sum of seconds must not push a press held
// exactly the delay below it.
constexpr double kLongPressSlack = 1e-4;

double now() { return eng::clock().now().toSeconds(); }

bool dominates(float value, float other) { return other == 0 || value / other > kDominanceRatio; }

// Public methods take a plain integer, which has to be checked before it indexes state_.
bool validType(int32_t type) { return type >= 0 && type < QVGenGuiGesturesManager::kGestureTypeCount; }

}  // namespace

// Both distances grow with the density: at 2 a drag starts beyond 20 points and a tap may stray
// less than 40. Gestures start Disabled, so nothing is recognised until enableGesture is called.
QVGenGuiGesturesManager::QVGenGuiGesturesManager() {
    float density = QVGenEnvironment::get().getDeviceDensity();
    dragStartDistance_ = 10 * density;
    tapMaxDistance_ = 20 * density;
    for (QVGenGuiGestureState& s : state_) s = QVGenGuiGestureStateDisabled;
}

QVGenGuiGesturesManager::~QVGenGuiGesturesManager() {
    // The scheduler does not retain its targets.
    eng::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool QVGenGuiGesturesManager::init(QVGenGuiGesturesDelegate* delegate) {
    delegate_ = delegate;
    return true;
}

QVGenGuiGesturesManager* QVGenGuiGesturesManager::create(QVGenGuiGesturesDelegate* delegate) {
    return eng::createWith<QVGenGuiGesturesManager>(delegate);
}

QVGenGuiGestureState QVGenGuiGesturesManager::getGestureState(int32_t type) const {
    return validType(type) ? state_[type] : QVGenGuiGestureStateDisabled;
}

bool QVGenGuiGesturesManager::isActive(int32_t type) const {
    // Indexes state_ without a range check, so the type must already be valid.
    return state_[type] == QVGenGuiGestureStateBegan || state_[type] == QVGenGuiGestureStateChanged;
}

void QVGenGuiGesturesManager::send(QVGenGuiGestureType type, const eng::Point& location,
                                   const eng::Point& translation, float scale) {
    // The event takes its state from state_, so callers store the new state before they call.
    // Without a delegate the states still advance, only silently.
    if (!delegate_) return;
    QVGenGuiGesture g;
    g.type = type;
    g.state = state_[type];
    g.location = location;
    g.translation = translation;
    g.scale = scale;
    delegate_->onTouchGesture(g);
}

// ---- long-press timer -----------------------------------------------------------

void QVGenGuiGesturesManager::scheduleLongPressTimer(float delay) {
    eng::Director::getInstance()->getScheduler()->scheduleOnce([this](float dt) { longPressFired(dt); }, this,
                                                               kLongPressKey, delay, false);
}

void QVGenGuiGesturesManager::unscheduleLongPressTimer() {
    eng::Director::getInstance()->getScheduler()->unschedule(kLongPressKey, this);
}

// The scheduler counts frame time: the first frame after an idle spell
// carries the whole spell as its step, so a timer armed by a touch during
// that spell would fall due on that frame. The press is measured against
// the clock instead: before the delay has passed since the touch, the timer
// is armed again for what is left.
void QVGenGuiGesturesManager::longPressFired(float /*elapsed*/) {
    if (!firstTouch_ || state_[QVGenGuiGestureTypeLongPress] != QVGenGuiGestureStateBegan) return;
    const double held = now() - firstTouchTime_;
    if (held + kLongPressSlack < longPressDelay_) {
        // A little early rather than a frame late: the scheduler sums float
        // steps, and the next call checks the clock again.
        scheduleLongPressTimer(static_cast<float>(longPressDelay_ - held - kLongPressSlack));
        return;
    }
    state_[QVGenGuiGestureTypeLongPress] = QVGenGuiGestureStateChanged;
    send(QVGenGuiGestureTypeLongPress, firstTouch_->getStartLocation(), eng::Point());
}

void QVGenGuiGesturesManager::abandonTouches() {
    unscheduleLongPressTimer();
    firstTouch_ = nullptr;
    secondTouch_ = nullptr;
    firstTouchTime_ = secondTouchTime_ = 0;
    for (QVGenGuiGestureState& state : state_)
        if (state != QVGenGuiGestureStateDisabled) state = QVGenGuiGestureStatePossible;
}

// ---- enable and cancel ------------------------------------------------------------

void QVGenGuiGesturesManager::enableGesture(int32_t type, bool enable) {
    if (enable) {
        // A gesture that is running or cancelled is left as it is, so enabling it again does not
        // restart it.
        if (validType(type) && state_[type] == QVGenGuiGestureStateDisabled) state_[type] = QVGenGuiGestureStatePossible;
        return;
    }
    // Cancelling comes first because cancelGesture ignores a Disabled gesture: in the other order
    // an active gesture would vanish without a Cancelled event and an armed timer would keep
    // running.
    cancelGesture(type);
    if (validType(type)) state_[type] = QVGenGuiGestureStateDisabled;
}

void QVGenGuiGesturesManager::cancelGesture(int32_t type) {
    // With no finger down, a Cancelled state would spill into the next touch sequence and block
    // the gesture there.
    if (!firstTouch_ || !validType(type)) return;
    // A switched-off gesture stays switched off: cancelling must not turn it
    // into a state that the next lift resets to Possible.
    if (state_[type] == QVGenGuiGestureStateDisabled) return;
    switch (type) {
        case QVGenGuiGestureTypeTap:
            // A tap is reported when it ends and not before, so cancelling it needs no event.
            state_[type] = QVGenGuiGestureStateCancelled;
            break;
        case QVGenGuiGestureTypeLongPress: {
            // The old state decides what has to be undone: Began has only an armed timer, while
            // Changed was already reported and needs a Cancelled event.
            QVGenGuiGestureState old = state_[type];
            state_[type] = QVGenGuiGestureStateCancelled;
            if (old == QVGenGuiGestureStateBegan) unscheduleLongPressTimer();
            if (old == QVGenGuiGestureStateChanged)
                send(QVGenGuiGestureTypeLongPress, firstTouch_->getStartLocation(), eng::Point());
            break;
        }
        default: {
            // Taken before the state is overwritten, since a Cancelled gesture no longer counts as
            // active.
            bool active = isActive(type);
            state_[type] = QVGenGuiGestureStateCancelled;
            if (!active) break;
            const eng::Point& location = type == QVGenGuiGestureTypeDrag  ? dragLocation_
                                         : type == QVGenGuiGestureTypePan ? panLocation_
                                                                          : pinchLocation_;
            send(static_cast<QVGenGuiGestureType>(type), location, eng::Point());
            break;
        }
    }
}

// ---- touches --------------------------------------------------------------------

bool QVGenGuiGesturesManager::touchBegan(eng::Touch* touch) {
    // A touch already held is never taken a second time: a slot holding it
    // twice would never empty.
    if (!touch || touch == firstTouch_ || touch == secondTouch_) return false;
    double t = now();
    if (!firstTouch_) {
        firstTouch_ = touch;
        firstTouchTime_ = t;
        firstBeginLocation_ = touch->getLocation();
        if (longPressDelay_ > 0 && state_[QVGenGuiGestureTypeLongPress] == QVGenGuiGestureStatePossible) {
            scheduleLongPressTimer(longPressDelay_);
            state_[QVGenGuiGestureTypeLongPress] = QVGenGuiGestureStateBegan;
        }
    } else if (!secondTouch_ && state_[QVGenGuiGestureTypeLongPress] != QVGenGuiGestureStateEnded &&
               state_[QVGenGuiGestureTypeDrag] != QVGenGuiGestureStateChanged) {
        secondTouch_ = touch;
        secondTouchTime_ = t;
        secondBeginLocation_ = touch->getLocation();
        touchMotionKind_ = MotionNone;
        smoothedTranslation_ = smoothedRadial_ = smoothedTangential_ = 0;
        QVGenGuiGestureState press = state_[QVGenGuiGestureTypeLongPress];
        if (press == QVGenGuiGestureStatePossible || press == QVGenGuiGestureStateBegan)
            cancelGesture(QVGenGuiGestureTypeLongPress);
        // Two fingers make a pan or a pinch, never a tap or a drag: the finger
        // that stays after the other lifts takes the first slot, and a short
        // still touch of it would otherwise end as a tap where it lies (a
        // still two-finger press, or the pinch a host makes of a wheel notch).
        if (state_[QVGenGuiGestureTypeTap] != QVGenGuiGestureStateDisabled)
            state_[QVGenGuiGestureTypeTap] = QVGenGuiGestureStateCancelled;
        if (state_[QVGenGuiGestureTypeDrag] == QVGenGuiGestureStatePossible)
            state_[QVGenGuiGestureTypeDrag] = QVGenGuiGestureStateCancelled;
    } else {
        return false;
    }
    // The delegate may have been called above; the slots are read again.
    if (firstTouch_ && secondTouch_) {
        panLocation_ = pinchLocation_ = eng::Point::midpoint(firstTouch_->getLocation(), secondTouch_->getLocation());
    } else if (firstTouch_) {
        panLocation_ = pinchLocation_ = firstTouch_->getLocation();
    }
    pinchScale_ = 1;
    pinchBaseDistance_ = firstTouch_ && secondTouch_
                             ? firstTouch_->getStartLocation().distance(secondTouch_->getStartLocation()) / pinchScale_
                             : 0;
    return true;
}

void QVGenGuiGesturesManager::touchMoved(eng::Touch* /*touch*/) {
    if (!firstTouch_) return;
    if (secondTouch_)
        moveTwoTouches();
    else
        moveOneTouch();
}

void QVGenGuiGesturesManager::moveOneTouch() {
    eng::Point cur = firstTouch_->getLocation();
    eng::Point prev = firstTouch_->getPreviousLocation();
    if (isActive(QVGenGuiGestureTypePan)) {
        // A pan started with two fingers goes on with the finger that stays.
        if (cur != panLocation_) {
            // The translation is the finger's own movement, not the distance from the old
            // midpoint, so losing one finger does not make the pan jump.
            state_[QVGenGuiGestureTypePan] = QVGenGuiGestureStateChanged;
            panLocation_ = cur;
            send(QVGenGuiGestureTypePan, panLocation_, firstTouch_->getDelta());
        }
    } else if (state_[QVGenGuiGestureTypeDrag] == QVGenGuiGestureStatePossible &&
               cur.distance(firstTouch_->getStartLocation()) > dragStartDistance_ &&
               !isActive(QVGenGuiGestureTypePinch)) {
        // The drag begins at the previous location, and the Changed step below then covers the
        // current move. At density 1, with a start at x 100, a move from 108 to 112 gives Began at
        // 108 and Changed at 112.
        state_[QVGenGuiGestureTypeDrag] = QVGenGuiGestureStateBegan;
        dragLocation_ = prev;
        send(QVGenGuiGestureTypeDrag, dragLocation_, eng::Point());
    }
    if (!firstTouch_) return;
    // A drag still at Began was not cancelled by the delegate. A press that has not fired is then
    // dropped, so its timer cannot go off in the middle of the drag.
    QVGenGuiGestureState press = state_[QVGenGuiGestureTypeLongPress];
    if ((press == QVGenGuiGestureStatePossible || press == QVGenGuiGestureStateBegan) &&
        state_[QVGenGuiGestureTypeDrag] == QVGenGuiGestureStateBegan)
        cancelGesture(QVGenGuiGestureTypeLongPress);
    if (firstTouch_ && isActive(QVGenGuiGestureTypeDrag) && dragLocation_ != cur) {
        state_[QVGenGuiGestureTypeDrag] = QVGenGuiGestureStateChanged;
        dragLocation_ = cur;
        send(QVGenGuiGestureTypeDrag, dragLocation_, firstTouch_->getDelta());
    }
}

void QVGenGuiGesturesManager::moveTwoTouches() {
    eng::Point cur = firstTouch_->getLocation(), prev = firstTouch_->getPreviousLocation();
    eng::Point cur2 = secondTouch_->getLocation(), prev2 = secondTouch_->getPreviousLocation();
    // Nothing is classified or reported while both fingers are on the points where they went down.
    if (cur == firstBeginLocation_ && cur2 == secondBeginLocation_) return;
    // Must run before the tests below, which read touchMotionKind_. The kind decides which gesture
    // may start; a pan and a pinch started in different moves then stay active side by side.
    analyzeTouches();

    if (state_[QVGenGuiGestureTypePan] == QVGenGuiGestureStatePossible && touchMotionKind_ == MotionTranslate) {
        // As with the drag, the start is the previous place: if both fingers go 6 to the right
        // from x 100 and 200, Began reports 150 and the Changed below reports 156 with a
        // translation of 6.
        state_[QVGenGuiGestureTypePan] = QVGenGuiGestureStateBegan;
        panLocation_ = eng::Point::midpoint(prev, prev2);
        send(QVGenGuiGestureTypePan, panLocation_, eng::Point());
    }
    if (state_[QVGenGuiGestureTypePinch] == QVGenGuiGestureStatePossible && touchMotionKind_ == MotionScale) {
        // Follows the fingers until the pinch begins and is left alone by later moves, so the
        // pinch keeps one centre.
        pinchLocation_ = eng::Point::midpoint(cur, cur2);
        float d = cur.distance(cur2);
        if (std::fabs(pinchBaseDistance_ * pinchScale_ - d) > kPinchStartDistance) {
            state_[QVGenGuiGestureTypePinch] = QVGenGuiGestureStateBegan;
            // Move the base 8 points toward the fingers so that the first
            // factor does not jump by the threshold.
            float step = pinchBaseDistance_ <= d ? -kPinchStartDistance : kPinchStartDistance;
            // With a base of 100 and a distance of 110 the change of 10 passes the threshold and
            // the base becomes 108, so the first factor is about 1.02 instead of 1.1.
            pinchBaseDistance_ = pinchBaseDistance_ - step / pinchScale_;
            send(QVGenGuiGestureTypePinch, pinchLocation_, eng::Point());
        }
    }
    if (isActive(QVGenGuiGestureTypePan)) {
        eng::Point m = eng::Point::midpoint(cur, cur2);
        if (m != panLocation_) {
            eng::Point translation = m - panLocation_;
            state_[QVGenGuiGestureTypePan] = QVGenGuiGestureStateChanged;
            panLocation_ = m;
            send(QVGenGuiGestureTypePan, panLocation_, translation);
        }
    }
    if (isActive(QVGenGuiGestureTypePinch)) {
        float d = cur.distance(cur2);
        // Fingers on the same point give no usable scale; a zero factor
        // would make every later factor infinite.
        if (d <= 0) return;
        // The event carries the change since the last one: with a base of 108, going from 110 to
        // 120 gives 1.111 / 1.0185, about 1.09. In a move that is not classed as scaling the base
        // is refitted instead, so the scale stays and the factor is 1.
        float old = pinchScale_;
        if (touchMotionKind_ == MotionScale)
            pinchScale_ = d / pinchBaseDistance_;
        else
            pinchBaseDistance_ = d / pinchScale_;  // the base follows the fingers
        state_[QVGenGuiGestureTypePinch] = QVGenGuiGestureStateChanged;
        send(QVGenGuiGestureTypePinch, pinchLocation_, eng::Point(), pinchScale_ / old);
    }
}

void QVGenGuiGesturesManager::analyzeTouches() {
    if (!firstTouch_) return;
    float sumX = 0, sumY = 0, radial = 0, tangential = 0;
    if (!secondTouch_) {
        eng::Point d = firstTouch_->getLocation() - firstTouch_->getPreviousLocation();
        sumX = d.x;
        sumY = d.y;
    } else {
        eng::Point centre = eng::Point::midpoint(firstTouch_->getLocation(), secondTouch_->getLocation());
        // The directions from the centre to the two fingers are opposite, which separates the
        // motions. For fingers at x 0 and 100 that both move 6 right, the radial parts -6 and 6
        // cancel and the translation is 6; when each moves 6 outward, the translation cancels and
        // the radial mean is 6.
        for (eng::Touch* t : {firstTouch_.get(), secondTouch_.get()}) {
            eng::Point d = t->getLocation() - t->getPreviousLocation();
            sumX += d.x;
            sumY += d.y;
            eng::Point r = t->getLocation() - centre;
            float len = std::sqrt(r.x * r.x + r.y * r.y);
            // Both fingers on one point: no direction to split the motion on.
            if (len <= 0) continue;
            float ux = r.x / len, uy = r.y / len;
            radial += d.x * ux + d.y * uy;
            tangential += d.x * uy - d.y * ux;
        }
    }
    float translationMag = std::sqrt((sumX / 2) * (sumX / 2) + (sumY / 2) * (sumY / 2));
    float radialMean = radial / 2, tangentialMean = tangential / 2;
    // A steady input of 10 gives 4, then 6.4, then 7.84. The radial and tangential parts keep
    // their sign here, so jitter in and out cancels before magnitudes are compared.
    smoothedTranslation_ = smoothedTranslation_ * kSmoothingKeep + translationMag * kSmoothingWeight;
    smoothedRadial_ = smoothedRadial_ * kSmoothingKeep + radialMean * kSmoothingWeight;
    smoothedTangential_ = smoothedTangential_ * kSmoothingKeep + tangentialMean * kSmoothingWeight;

    // Translation and rotation count half, so scaling wins over equal amounts of them. A
    // translation of 6 against a radial part of 2 compares as 3 to 2 and is a translation; against
    // 2.5 neither dominates and the kind is MotionNone.
    float a = std::fabs(smoothedTranslation_) * 0.5f;
    float b = std::fabs(smoothedRadial_);
    float c = std::fabs(smoothedTangential_) * 0.5f;
    if (dominates(a, b) && dominates(a, c))
        touchMotionKind_ = MotionTranslate;
    else if (dominates(b, a) && dominates(b, c))
        touchMotionKind_ = MotionScale;
    else if (dominates(c, a) && dominates(c, b))
        touchMotionKind_ = MotionRotate;
    else
        touchMotionKind_ = MotionNone;
}

void QVGenGuiGesturesManager::touchEnded(eng::Touch* touch) {
    double t = now();
    // The null test matters because a null touch would otherwise equal an empty slot.
    if (touch && touch == firstTouch_) {
        // Keep the touch alive through the delegate calls below.
        eng::RefPtr<eng::Touch> ending = firstTouch_;
        eng::Point endLocation = touch->getLocation();
        eng::Point start = touch->getStartLocation();
        if (!secondTouch_) {
            // Tap and drag do not exclude each other: at density 1 a quick slide of 15 points
            // starts a drag yet stays under the tap limit of 20, so both report Ended, the tap
            // first, unless the delegate cancelled one.
            QVGenGuiGestureState tap = state_[QVGenGuiGestureTypeTap];
            if ((tap == QVGenGuiGestureStatePossible || tap == QVGenGuiGestureStateBegan ||
                 tap == QVGenGuiGestureStateChanged) &&
                t - firstTouchTime_ <= tapMaxDuration_ && start.distance(endLocation) < tapMaxDistance_) {
                state_[QVGenGuiGestureTypeTap] = QVGenGuiGestureStateEnded;
                send(QVGenGuiGestureTypeTap, start, eng::Point());
            }
            if (isActive(QVGenGuiGestureTypeDrag)) {
                state_[QVGenGuiGestureTypeDrag] = QVGenGuiGestureStateEnded;
                send(QVGenGuiGestureTypeDrag, dragLocation_, touch->getDelta());
            }
            if (isActive(QVGenGuiGestureTypePan)) {
                state_[QVGenGuiGestureTypePan] = QVGenGuiGestureStateEnded;
                send(QVGenGuiGestureTypePan, panLocation_, eng::Point());
            }
            if (isActive(QVGenGuiGestureTypePinch)) {
                state_[QVGenGuiGestureTypePinch] = QVGenGuiGestureStateEnded;
                send(QVGenGuiGestureTypePinch, pinchLocation_, eng::Point());
            }
        }
        // The long press belongs to the first finger and ends with it even when a second one stays
        // down. If it has not fired, it goes without an event.
        if (state_[QVGenGuiGestureTypeLongPress] == QVGenGuiGestureStateBegan) {
            cancelGesture(QVGenGuiGestureTypeLongPress);
        } else if (state_[QVGenGuiGestureTypeLongPress] == QVGenGuiGestureStateChanged) {
            state_[QVGenGuiGestureTypeLongPress] = QVGenGuiGestureStateEnded;
            send(QVGenGuiGestureTypeLongPress, start, eng::Point());
        }
        // The delegate may have changed the slots, so they are shifted only while the lifted touch
        // still holds the first. The remaining finger takes over with its own time and begin
        // location.
        if (firstTouch_ == ending.get()) {
            firstTouch_ = secondTouch_.get();
            firstTouchTime_ = secondTouchTime_;
            firstBeginLocation_ = secondBeginLocation_;
            secondTouch_.reset();
            secondTouchTime_ = 0;
        }
    } else if (touch && touch == secondTouch_) {
        // Lifting the second finger reports nothing: an active pan goes on in moveOneTouch, and an
        // active pinch waits for a new second finger or the last lift.
        secondTouch_.reset();
        secondTouchTime_ = 0;
    }
    if (!firstTouch_ && !secondTouch_) {
        for (QVGenGuiGestureState& s : state_)
            if (s != QVGenGuiGestureStateDisabled) s = QVGenGuiGestureStatePossible;
    }
}
