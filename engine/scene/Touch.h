// Touches and their one-by-one dispatch.
//
// The host reports touches in window pixels with y down, several at once
// (arrays of ids and coordinates). Each finger is one Touch object for the
// whole of its sequence, from begin to end or cancel; it answers its
// locations both in window pixels and in design points with y up (converted
// through the director's design resolution at the time of the call).
//
// Dispatch: handlers are registered with a priority. When a touch begins, the
// handlers are asked in order (lower priority number first; among equal
// priorities the most recently added first) until one claims it; that handler
// alone then receives the touch's moves and its end or cancel. A touch no one
// claims is not delivered again. A handler removed during dispatch is not
// called again (not even for the rest of the same call), and a handler added
// during dispatch takes part from the next touch on. When a move, end or
// cancel names several touches, all their locations are updated first and the
// claimers are called touch by touch, in the order given.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"

namespace eng {

class Touch : public Ref {
public:
    static Touch* create(int id, float x, float y);
    bool init(int id, float x, float y) {
        setTouchInfo(id, x, y);
        return true;
    }

    int getId() const { return id_; }
    // Design points, y up.
    Point getLocation() const;
    Point getPreviousLocation() const;
    Point getStartLocation() const;
    // Current minus previous location, in design points.
    Point getDelta() const { return getLocation() - getPreviousLocation(); }
    // Window pixels, y down.
    const Point& getLocationInView() const { return point_; }
    const Point& getPreviousLocationInView() const { return previous_; }
    const Point& getStartLocationInView() const { return start_; }

    // The first call sets the start, previous and current location; later
    // calls move the current location to (x, y) and keep the last one as the
    // previous location.
    void setTouchInfo(int id, float x, float y);

private:
    int id_ = 0;
    Point point_, previous_, start_;
    bool started_ = false;
};

// A receiver of one-by-one touches.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    // True claims the touch.
    virtual bool onTouchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }
    // The engine object behind the delegate, retained during each call so a
    // handler may drop its last owner from inside; null when there is none.
    virtual Ref* touchDelegateObject() { return nullptr; }
};

class TouchDispatcher {
public:
    // At most this many touches are tracked at once; more are ignored.
    static constexpr size_t kMaxTouches = 10;

    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // The delegate is not owned; it must remove itself before it dies.
    // Adding a delegate that is registered already changes its priority.
    void addHandler(TouchDelegate* delegate, int priority);
    void removeHandler(TouchDelegate* delegate);
    void removeAllHandlers();
    bool hasHandler(const TouchDelegate* delegate) const;
    void setPriority(int priority, TouchDelegate* delegate);
    size_t handlerCount() const { return handlers_.size(); }

    // Host entries: `count` touches, window pixels with y down. Bad input
    // (null arrays, a negative count, non-finite coordinates, an id that is
    // already down on begin, an unknown id afterwards) is ignored with a log
    // line.
    void handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]);
    void handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]);

    // Cancels every touch that is down (the claimers get onTouchCancelled).
    void cancelAllTouches();
    size_t activeTouchCount() const { return active_.size(); }
    // Forgets every handler and touch without calling anyone.
    void reset();

private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool removed = false;
        std::vector<RefPtr<Touch>> claimed;
    };
    enum class Phase { Move, End, Cancel };

    bool validInput(const char* who, int count, const int ids[], const float xs[], const float ys[]) const;
    void dispatchBegin(Touch* touch);
    void dispatchOther(Touch* touch, Phase phase);
    void finishTouches(int count, const int ids[], const float xs[], const float ys[], Phase phase);
    std::shared_ptr<Handler> claimerOf(const Touch* touch) const;

    std::vector<std::shared_ptr<Handler>> handlers_;
    std::unordered_map<int, RefPtr<Touch>> active_;
};

}  // namespace eng
