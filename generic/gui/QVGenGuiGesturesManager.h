// Gesture recognition for one board layer: turns the raw touch stream into
// taps, long presses, one-finger drags, two-finger pans and pinches, and
// reports each change to a single delegate.
//
// At most two touches are tracked. Distances are window points, times
// seconds from the engine's clock (time of day with microseconds).
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Touch.h"

enum QVGenGuiGestureType : int32_t {
    QVGenGuiGestureTypeTap = 0,
    QVGenGuiGestureTypeLongPress = 1,
    QVGenGuiGestureTypeDrag = 2,
    QVGenGuiGestureTypePan = 3,
    QVGenGuiGestureTypePinch = 4,
};

enum QVGenGuiGestureState : int32_t {
    QVGenGuiGestureStatePossible = 0,
    QVGenGuiGestureStateBegan = 1,
    QVGenGuiGestureStateChanged = 2,
    QVGenGuiGestureStateEnded = 3,
    QVGenGuiGestureStateCancelled = 4,
    QVGenGuiGestureStateDisabled = 5,
};

// One gesture event, valid for the duration of the delegate call.
struct QVGenGuiGesture {
    QVGenGuiGestureType type = QVGenGuiGestureTypeTap;
    QVGenGuiGestureState state = QVGenGuiGestureStatePossible;
    eng::Point location;     // where the gesture is
    eng::Point translation;  // movement since the previous event of this gesture, or zero
    float scale = 1;         // pinch: factor relative to the previous pinch event
};

class QVGenGuiGesturesDelegate {
public:
    virtual ~QVGenGuiGesturesDelegate() = default;
    virtual void onTouchGesture(const QVGenGuiGesture& gesture) = 0;
};

class QVGenGuiGesturesManager : public eng::Ref {
public:
    static constexpr int kGestureTypeCount = 5;

    // Reads the device density once for the distance thresholds.
    QVGenGuiGesturesManager();
    ~QVGenGuiGesturesManager() override;

    // The delegate is not owned; it must outlive the manager or be cleared.
    bool init(QVGenGuiGesturesDelegate* delegate);
    static QVGenGuiGesturesManager* create(QVGenGuiGesturesDelegate* delegate);

    // Enabling moves a Disabled gesture to Possible; disabling cancels it
    // and marks it Disabled until it is enabled again.
    void enableGesture(int32_t type, bool enable);
    // Cancels one gesture for the rest of the touch sequence (callable from
    // inside the delegate). Active drags, pans, pinches and recognised long
    // presses report Cancelled.
    void cancelGesture(int32_t type);

    // Forgets the touches held and stops the long-press timer, without an
    // event: every gesture not Disabled is Possible again. For a board that
    // leaves the screen, whose touches go nowhere any more.
    void abandonTouches();

    eng::Touch* getFirstTouch() const { return firstTouch_; }
    eng::Touch* getSecondTouch() const { return secondTouch_; }

    // True when the touch is claimed (tracked); an unclaimed touch changes
    // nothing.
    bool touchBegan(eng::Touch* touch);
    void touchMoved(eng::Touch* touch);
    void touchEnded(eng::Touch* touch);
    void touchCancelled(eng::Touch* touch) { touchEnded(touch); }

    // The long-press timer, run once by the engine's scheduler per armed
    // timer. It recognises the press only once the delay has passed on the
    // clock since the touch began, whatever the frame steps were; earlier it
    // arms itself again for the rest.
    void longPressFired(float elapsed);

    // Classifies the current two-finger motion (touchMotionKind and the
    // smoothed translation, radial and tangential components).
    void analyzeTouches();

    QVGenGuiGestureState getGestureState(int32_t type) const;
    int32_t getTouchMotionKind() const { return touchMotionKind_; }
    float getSmoothedTranslation() const { return smoothedTranslation_; }
    float getSmoothedRadial() const { return smoothedRadial_; }
    float getSmoothedTangential() const { return smoothedTangential_; }

    // Tuning values.
    float getDragStartDistance() const { return dragStartDistance_; }
    void setDragStartDistance(float d) { dragStartDistance_ = d; }
    float getTapMaxDuration() const { return tapMaxDuration_; }
    void setTapMaxDuration(float t) { tapMaxDuration_ = t; }
    float getTapMaxDistance() const { return tapMaxDistance_; }
    void setTapMaxDistance(float d) { tapMaxDistance_ = d; }
    // 0 or less switches the long-press timer off.
    float getLongPressDelay() const { return longPressDelay_; }
    void setLongPressDelay(float t) { longPressDelay_ = t; }

    // touchMotionKind values
    enum MotionKind : int32_t { MotionNone = 0, MotionTranslate = 1, MotionScale = 2, MotionRotate = 3 };

private:
    bool isActive(int32_t type) const;
    void send(QVGenGuiGestureType type, const eng::Point& location, const eng::Point& translation,
              float scale = 1);
    void moveOneTouch();
    void moveTwoTouches();
    void scheduleLongPressTimer(float delay);
    void unscheduleLongPressTimer();

    QVGenGuiGesturesDelegate* delegate_ = nullptr;
    eng::RefPtr<eng::Touch> firstTouch_;
    eng::RefPtr<eng::Touch> secondTouch_;
    double firstTouchTime_ = 0;
    double secondTouchTime_ = 0;
    eng::Point firstBeginLocation_;
    eng::Point secondBeginLocation_;
    float dragStartDistance_ = 0;
    float tapMaxDuration_ = 0.3f;
    float tapMaxDistance_ = 0;
    float longPressDelay_ = 0.35f;
    eng::Point dragLocation_;
    eng::Point panLocation_;
    eng::Point pinchLocation_;
    float pinchBaseDistance_ = 0;
    float pinchScale_ = 1;
    int32_t touchMotionKind_ = MotionNone;
    float smoothedTranslation_ = 0;
    float smoothedRadial_ = 0;
    float smoothedTangential_ = 0;
    QVGenGuiGestureState state_[kGestureTypeCount];
};
