/*
 * Turns the host's arrays of touch ids and coordinates into Touch objects and passes each to the
 * handler that claimed it. active_ maps an id to its touch while the finger is down, and a
 * handler's claimed list records which touches it receives. Each host entry works in two passes:
 * it first updates touches and active_ for the whole array, then calls the delegates, so these see
 * the finished state and may call back into the dispatcher. Begin offers a touch to a copy of the
 * handler list, while move, end and cancel look up the claimer just before each call.
 */
#include "engine/scene/Touch.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Director.h"

namespace eng {

namespace {
const char* const kTag = "TouchDispatcher";
// The numbers follow the order of Phase: Move, End, Cancel.
const char* phaseName(int phase) { return phase == 0 ? "move" : phase == 1 ? "end" : "cancel"; }
}  // namespace

// --- touch ------------------------------------------------------------------------

Touch* Touch::create(int id, float x, float y) { return createWith<Touch>(id, x, y); }

void Touch::setTouchInfo(int id, float x, float y) {
    id_ = id;
    Point p(x, y);
    // The first call gives all three points the same value, so the delta starts at zero. After
    // (10, 10), (14, 10) and (20, 10), start is 10, previous 14 and current 20 in x.
    if (!started_) {
        started_ = true;
        start_ = previous_ = point_ = p;
        return;
    }
    previous_ = point_;
    point_ = p;
}

Point Touch::getLocation() const { return Director::getInstance()->convertToGL(point_); }
Point Touch::getPreviousLocation() const { return Director::getInstance()->convertToGL(previous_); }
Point Touch::getStartLocation() const { return Director::getInstance()->convertToGL(start_); }

// --- dispatcher -------------------------------------------------------------------

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addHandler(TouchDelegate* delegate, int priority) {
    if (!delegate) {
        logMessage(LogPriority::Error, kTag, "addHandler: refused a null delegate");
        return;
    }
    // Keeps one handler per delegate. Going through setPriority leaves the touches it has claimed
    // in place.
    if (hasHandler(delegate)) {
        setPriority(priority, delegate);
        return;
    }
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->priority = priority;
    // Before the first handler of the same or a higher number: the newest of
    // equal priority is asked first.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [priority](const std::shared_ptr<Handler>& o) { return o->priority >= priority; });
    handlers_.insert(pos, std::move(h));
}

void TouchDispatcher::removeHandler(TouchDelegate* delegate) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if ((*it)->delegate == delegate) {
            // Holds the handler past the erase. The flag is for a dispatchBegin still walking its
            // copy of the list; with the claims cleared, claimerOf no longer finds this handler,
            // so the rest of its touches goes undelivered.
            std::shared_ptr<Handler> h = *it;
            handlers_.erase(it);
            h->removed = true;
            h->claimed.clear();
            return;
        }
    }
}

void TouchDispatcher::removeAllHandlers() {
    std::vector<std::shared_ptr<Handler>> old;
    // handlers_ is empty before the first claim is released, and `old` keeps the handlers alive
    // until all are flagged.
    old.swap(handlers_);
    for (auto& h : old) {
        h->removed = true;
        h->claimed.clear();
    }
}

bool TouchDispatcher::hasHandler(const TouchDelegate* delegate) const {
    for (const auto& h : handlers_)
        if (h->delegate == delegate) return true;
    return false;
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if ((*it)->delegate != delegate) continue;
        std::shared_ptr<Handler> h = *it;
        // An unchanged priority keeps the handler's place among its equals; a changed one puts it
        // ahead of its new equals.
        if (h->priority == priority) return;
        // Erased before the search so that the handler is not compared with itself. The same
        // Handler object goes back in, claims included, and `it` must not be used after this.
        handlers_.erase(it);
        h->priority = priority;
        auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                                [priority](const std::shared_ptr<Handler>& o) { return o->priority >= priority; });
        handlers_.insert(pos, std::move(h));
        return;
    }
}

bool TouchDispatcher::validInput(const char* who, int count, const int ids[], const float xs[],
                                 const float ys[]) const {
    // A count of 0 passes even with null arrays, since nothing is read from them. Ids and
    // coordinates are checked later, touch by touch.
    if (count < 0 || (count > 0 && (!ids || !xs || !ys))) {
        logMessage(LogPriority::Error, kTag, "%s: ignored touches with a bad count or missing arrays", who);
        return false;
    }
    return true;
}

// Compares objects, not ids, because an id can be in use again for a newer touch. At most one
// handler matches, as dispatchBegin stops at the first claim. The returned shared_ptr keeps the
// handler alive even if its delegate removes itself during the call.
std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::claimerOf(const Touch* touch) const {
    for (const auto& h : handlers_) {
        for (const auto& t : h->claimed)
            if (t.get() == touch) return h;
    }
    return nullptr;
}

void TouchDispatcher::dispatchBegin(Touch* touch) {
    // Handlers added by a delegate are not in this copy, and removed ones are skipped by their
    // flag.
    std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
    for (const auto& h : snapshot) {
        if (h->removed) continue;
        RefPtr<Ref> keep(h->delegate->touchDelegateObject());
        bool claimed = h->delegate->onTouchBegan(touch);
        if (!claimed) continue;
        // A touch that has ended meanwhile (a nested host call) is not kept.
        if (!h->removed && active_.count(touch->getId()) && active_[touch->getId()].get() == touch) {
            h->claimed.emplace_back(touch);
        }
        return;
    }
}

void TouchDispatcher::dispatchOther(Touch* touch, Phase phase) {
    std::shared_ptr<Handler> h = claimerOf(touch);
    if (!h) return;
    // The claim goes before the call-back, so nothing the delegate does inside can find the
    // finished touch as still claimed. The caller's own list keeps the touch alive meanwhile.
    if (phase != Phase::Move) {
        auto& c = h->claimed;
        c.erase(std::remove_if(c.begin(), c.end(), [touch](const RefPtr<Touch>& t) { return t.get() == touch; }),
                c.end());
    }
    RefPtr<Ref> keep(h->delegate->touchDelegateObject());
    switch (phase) {
        case Phase::Move: h->delegate->onTouchMoved(touch); break;
        case Phase::End: h->delegate->onTouchEnded(touch); break;
        case Phase::Cancel: h->delegate->onTouchCancelled(touch); break;
    }
}

void TouchDispatcher::handleTouchesBegin(int count, const int ids[], const float xs[], const float ys[]) {
    if (!validInput("begin", count, ids, xs, ys)) return;
    std::vector<RefPtr<Touch>> fresh;
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) {
            logMessage(LogPriority::Warning, kTag, "begin: ignored touch %d with a non-finite location", ids[i]);
            continue;
        }
        // Also catches an id given twice in one call, since the first one is in active_ by then.
        if (active_.count(ids[i])) {
            logMessage(LogPriority::Warning, kTag, "begin: ignored touch %d, which is down already", ids[i]);
            continue;
        }
        // Checked per touch: with 9 down and 3 arriving, the first is taken and the other two are
        // ignored.
        if (active_.size() >= kMaxTouches) {
            logMessage(LogPriority::Warning, kTag, "begin: ignored touch %d, too many touches", ids[i]);
            continue;
        }
        Touch* t = Touch::create(ids[i], xs[i], ys[i]);
        active_[ids[i]] = t;
        // A second reference, so the touch outlives an end or cancel made from inside an earlier
        // onTouchBegan.
        fresh.emplace_back(t);
    }
    for (const auto& t : fresh) dispatchBegin(t.get());
}

void TouchDispatcher::finishTouches(int count, const int ids[], const float xs[], const float ys[], Phase phase) {
    std::vector<RefPtr<Touch>> touches;
    for (int i = 0; i < count; ++i) {
        auto it = active_.find(ids[i]);
        if (it == active_.end()) {
            logMessage(LogPriority::Warning, kTag, "%s: ignored unknown touch %d", phaseName(int(phase)), ids[i]);
            continue;
        }
        Touch* t = it->second.get();
        // Bad coordinates do not stop the phase: an end with NaN still ends the touch, at its last
        // location.
        if (std::isfinite(xs[i]) && std::isfinite(ys[i])) {
            t->setTouchInfo(ids[i], xs[i], ys[i]);
        } else {
            logMessage(LogPriority::Warning, kTag, "%s: kept the last location of touch %d (non-finite input)",
                       phaseName(int(phase)), ids[i]);
        }
        // Must precede the erase, which may give up the only other reference. With the id out of
        // active_ before any delegate is called, a delegate can already begin a new touch under
        // it.
        touches.emplace_back(t);
        if (phase != Phase::Move) active_.erase(it);
    }
    for (const auto& t : touches) dispatchOther(t.get(), phase);
}

void TouchDispatcher::handleTouchesMove(int count, const int ids[], const float xs[], const float ys[]) {
    if (validInput("move", count, ids, xs, ys)) finishTouches(count, ids, xs, ys, Phase::Move);
}

void TouchDispatcher::handleTouchesEnd(int count, const int ids[], const float xs[], const float ys[]) {
    if (validInput("end", count, ids, xs, ys)) finishTouches(count, ids, xs, ys, Phase::End);
}

void TouchDispatcher::handleTouchesCancel(int count, const int ids[], const float xs[], const float ys[]) {
    if (validInput("cancel", count, ids, xs, ys)) finishTouches(count, ids, xs, ys, Phase::Cancel);
}

void TouchDispatcher::cancelAllTouches() {
    std::vector<RefPtr<Touch>> touches;
    // Copied and cleared before any delegate runs, so activeTouchCount() is 0 in the first
    // onTouchCancelled unless a new touch begins.
    for (auto& kv : active_) touches.push_back(kv.second);
    active_.clear();
    // unordered_map has no defined order; sorting by id, which is unique here, makes the order of
    // the cancels repeatable.
    std::sort(touches.begin(), touches.end(),
              [](const RefPtr<Touch>& a, const RefPtr<Touch>& b) { return a->getId() < b->getId(); });
    for (const auto& t : touches) dispatchOther(t.get(), Phase::Cancel);
}

void TouchDispatcher::reset() {
    // Drops the claims along with the handlers. A later move or end for a forgotten id is then
    // logged as unknown and ignored.
    removeAllHandlers();
    active_.clear();
}

}  // namespace eng
