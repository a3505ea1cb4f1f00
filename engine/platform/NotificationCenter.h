// Named notifications delivered synchronously to observers.
//
// An observer is (target, handler, name). postNotification(name, payload)
// calls the handler of every observer registered under `name`, in order of
// registration, before it returns. Posting stays well defined while handlers
// change the registrations:
//   - an observer removed during a post is not called afterwards in that post
//     (nor in any outer post still running);
//   - an observer added during a post is not called by that post;
//   - a handler may post again; the nested post runs to completion first.
//
// The centre does not retain targets: a target removes its observers
// (removeAllObservers(this)) before it goes away. The payload is retained for
// the duration of a post.
//
// The same target may register several handlers under one name; they are all
// called, and removeObserver(target, name) removes all of them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class NotificationCenter {
public:
    using Handler = std::function<void(Ref* payload)>;

    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The process-wide centre.
    static NotificationCenter* getInstance();

    void addObserver(Ref* target, Handler handler, const std::string& name);
    // Removes every registration of `target` under `name`.
    void removeObserver(Ref* target, const std::string& name);
    // Removes every registration of `target`; returns how many there were.
    size_t removeAllObservers(Ref* target);
    void postNotification(const std::string& name, Ref* payload = nullptr);
    // The same without making a std::string of the name.
    void postNotification(const char* name, Ref* payload = nullptr);
    // Some observer is registered under `name`: a sender may skip building a
    // payload that nobody would receive.
    bool hasObservers(const char* name) const;

    bool hasObserver(Ref* target, const std::string& name) const;
    size_t observerCount() const { return liveCount_; }
    // Drops every registration (tests).
    void clear();

private:
    void post(std::string_view name, Ref* payload);
    // Erases the registrations marked removed, once no post is running.
    void sweep();

    struct Observer {
        Ref* target;
        Handler handler;
        bool removed = false;
    };
    // The registrations under one name, in order of registration. While a
    // post runs nothing is erased from them (a removed one is only marked),
    // so a post walks the ones that were there when it began by index and
    // each handler stays alive while it runs.
    struct Name {
        std::string name;
        std::vector<std::unique_ptr<Observer>> observers;
        size_t live = 0;
    };
    const Name* find(std::string_view name) const;
    // Keyed by a view of the entry's own name, so that a lookup makes no
    // string.
    std::unordered_map<std::string_view, std::unique_ptr<Name>> names_;
    size_t liveCount_ = 0;
    int postDepth_ = 0;
    bool sweepPending_ = false;
};

}  // namespace eng
