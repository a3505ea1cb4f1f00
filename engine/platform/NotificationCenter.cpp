/*
 * Keeps observers grouped by name and calls the handlers of a name directly from the posting call.
 * Removal only marks an observer and lowers the live counts; sweep() erases the marked ones and
 * the names left without observers. It runs at once when no post is active, otherwise when the
 * outermost post ends. postDepth_ and sweepPending_ carry that decision between the removing
 * methods and post().
 */
#include "engine/platform/NotificationCenter.h"

#include <algorithm>

#include "engine/base/RefPtr.h"

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

const NotificationCenter::Name* NotificationCenter::find(std::string_view name) const {
    auto it = names_.find(name);
    return it == names_.end() ? nullptr : it->second.get();
}

void NotificationCenter::addObserver(Ref* target, Handler handler, const std::string& name) {
    if (!handler) return;
    auto it = names_.find(name);
    if (it == names_.end()) {
        auto entry = std::make_unique<Name>();
        entry->name = name;
        // The key views the string inside the heap-allocated entry, which stays in place when the
        // map rehashes. A view of the argument could dangle after this call.
        const std::string_view key = entry->name;
        it = names_.emplace(key, std::move(entry)).first;
    }
    auto observer = std::make_unique<Observer>();
    observer->target = target;
    observer->handler = std::move(handler);
    it->second->observers.push_back(std::move(observer));
    ++it->second->live;
    ++liveCount_;
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    auto it = names_.find(name);
    if (it == names_.end()) return;
    Name& entry = *it->second;
    for (auto& o : entry.observers)
        if (!o->removed && o->target == target) {
            o->removed = true;
            --entry.live;
            --liveCount_;
            sweepPending_ = true;
        }
    if (sweepPending_ && postDepth_ == 0) sweep();
}

// Visits every name, since observers are not indexed by target, and lowers the total once at the
// end.
size_t NotificationCenter::removeAllObservers(Ref* target) {
    size_t removed = 0;
    for (auto& [key, entry] : names_)
        for (auto& o : entry->observers)
            if (!o->removed && o->target == target) {
                o->removed = true;
                --entry->live;
                ++removed;
            }
    liveCount_ -= removed;
    if (removed) sweepPending_ = true;
    if (sweepPending_ && postDepth_ == 0) sweep();
    return removed;
}

void NotificationCenter::sweep() {
    sweepPending_ = false;
    for (auto it = names_.begin(); it != names_.end();) {
        auto& observers = it->second->observers;
        observers.erase(std::remove_if(observers.begin(), observers.end(),
                                       [](const std::unique_ptr<Observer>& o) { return o->removed; }),
                        observers.end());
        // erase() returns the next iterator, so the loop advances only when the name is kept.
        if (observers.empty()) it = names_.erase(it);
        else ++it;
    }
}

void NotificationCenter::postNotification(const std::string& name, Ref* payload) { post(name, payload); }

void NotificationCenter::postNotification(const char* name, Ref* payload) {
    if (name) post(name, payload);
}

bool NotificationCenter::hasObservers(const char* name) const {
    const Name* entry = name ? find(name) : nullptr;
    return entry && entry->live > 0;
}

void NotificationCenter::post(std::string_view name, Ref* payload) {
    auto it = names_.find(name);
    // An entry can remain with no live observers while a running post holds back the sweep.
    if (it == names_.end() || it->second->live == 0) return;
    Name& entry = *it->second;
    // The observers registered now: later additions go to the end and are
    // not called by this post. The entry itself stays while any post runs.
    const size_t count = entry.observers.size();
    RefPtr<Ref> keep(payload);
    // The destructor also runs when a handler throws, so the depth stays balanced. With one nested
    // post the depth goes 1, 2, 1, 0, and only the step to 0 may sweep.
    struct Running {
        NotificationCenter& center;
        explicit Running(NotificationCenter& c) : center(c) { ++center.postDepth_; }
        ~Running() {
            if (--center.postDepth_ == 0 && center.sweepPending_) center.sweep();
        }
    } running(*this);
    for (size_t k = 0; k < count; ++k) {
        // The vector may reallocate when a handler adds an observer, but the Observer itself is
        // held by pointer, so this reference stays valid.
        Observer& o = *entry.observers[k];
        if (!o.removed) o.handler(payload);
    }
}

bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    const Name* entry = find(name);
    return entry && std::any_of(entry->observers.begin(), entry->observers.end(),
                                [&](const std::unique_ptr<Observer>& o) { return !o->removed && o->target == target; });
}

// A running post still refers to its entry and observers, so even a full clear marks them first
// and leaves the erasing to sweep().
void NotificationCenter::clear() {
    for (auto& [key, entry] : names_) {
        for (auto& o : entry->observers) o->removed = true;
        entry->live = 0;
    }
    liveCount_ = 0;
    sweepPending_ = true;
    if (postDepth_ == 0) sweep();
}

}  // namespace eng
