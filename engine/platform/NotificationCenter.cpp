#include "engine/platform/NotificationCenter.h"

#include <algorithm>

#include "engine/base/RefPtr.h"

namespace eng {

NotificationCenter* NotificationCenter::getInstance() {
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* target, Handler handler, const std::string& name) {
    if (!handler) return;
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->handler = std::move(handler);
    observer->name = name;
    observers_.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    auto gone = [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target || o->name != name) return false;
        o->removed = true;
        return true;
    };
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), gone), observers_.end());
}

size_t NotificationCenter::removeAllObservers(Ref* target) {
    size_t before = observers_.size();
    auto gone = [&](const std::shared_ptr<Observer>& o) {
        if (o->target != target) return false;
        o->removed = true;
        return true;
    };
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(), gone), observers_.end());
    return before - observers_.size();
}

void NotificationCenter::postNotification(const std::string& name, Ref* payload) { post(name, payload); }

void NotificationCenter::postNotification(const char* name, Ref* payload) {
    if (name) post(name, payload);
}

bool NotificationCenter::hasObservers(const char* name) const {
    return name && std::any_of(observers_.begin(), observers_.end(),
                               [&](const std::shared_ptr<Observer>& o) { return o->name == name; });
}

template <class Name>
void NotificationCenter::post(const Name& name, Ref* payload) {
    // The observers registered now; later additions are not called by this
    // post, and the snapshot keeps each handler alive while it runs even when
    // it removes itself.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : observers_)
        if (o->name == name) snapshot.push_back(o);
    if (snapshot.empty()) return;
    RefPtr<Ref> keep(payload);
    for (const auto& o : snapshot)
        if (!o->removed) o->handler(payload);
}

bool NotificationCenter::hasObserver(Ref* target, const std::string& name) const {
    return std::any_of(observers_.begin(), observers_.end(),
                       [&](const std::shared_ptr<Observer>& o) { return o->target == target && o->name == name; });
}

void NotificationCenter::clear() {
    for (auto& o : observers_) o->removed = true;
    observers_.clear();
}

}  // namespace eng
