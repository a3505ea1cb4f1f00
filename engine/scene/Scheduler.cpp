/*
 * Runs per-frame updates and timers for engine objects. Each entry is held twice: in its target's
 * record, which serves lookups and carries the paused flag, and in a global list, timerOrder_ or
 * updates_, which fixes the order of calls. Removal takes the entry out of the record and flags
 * it. While updating_ is set the global list keeps the flagged entry, and the outermost update()
 * sweeps it out at its end.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {
const char* const kTag = "Scheduler";
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// The pointer survives insertions into targets_ but dangles once dropRecordIfEmpty erases the
// record, so callers look it up again after any call that may do so.
Scheduler::TargetRecord* Scheduler::record(const Ref* target) {
    auto it = targets_.find(target);
    return it == targets_.end() ? nullptr : &it->second;
}

// `paused` counts only when the record is made here; an existing record keeps its own flag.
Scheduler::TargetRecord& Scheduler::recordOrCreate(Ref* target, bool paused) {
    auto it = targets_.find(target);
    if (it != targets_.end()) return it->second;
    TargetRecord& rec = targets_[target];
    rec.paused = paused;
    return rec;
}

void Scheduler::dropRecordIfEmpty(const Ref* target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && it->second.timers.empty() && !it->second.update) targets_.erase(it);
}

// Leaves the record in place even when its last timer goes, so callers that add nothing afterwards
// must call dropRecordIfEmpty. The local pointer keeps the timer alive for the search in
// timerOrder_.
void Scheduler::removeTimer(TargetRecord& rec, size_t index) {
    std::shared_ptr<Timer> t = rec.timers[index];
    t->removed = true;
    rec.timers.erase(rec.timers.begin() + static_cast<std::ptrdiff_t>(index));
    if (!updating_) {
        timerOrder_.erase(std::remove(timerOrder_.begin(), timerOrder_.end(), t), timerOrder_.end());
    }
}

void Scheduler::schedule(SchedulerFunc callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    if (!target || key.empty() || !callback) {
        logMessage(LogPriority::Error, kTag, "schedule: refused a call-back without target, key or function");
        return;
    }
    TargetRecord& rec = recordOrCreate(target, paused);
    for (size_t i = 0; i < rec.timers.size(); ++i) {
        if (rec.timers[i]->key == key) {
            // Keys are unique within a target, so one match ends the search. The record stays, and
            // with it the target's paused state.
            removeTimer(rec, i);
            break;
        }
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    // Negative and NaN intervals become 0, which makes the timer due on every update; the delay is
    // clamped the same way.
    t->interval = interval > 0 ? interval : 0;
    t->delay = delay > 0 ? delay : 0;
    t->repeat = repeat;
    // Without a delay the first wait is the interval itself.
    t->useDelay = delay > 0;
    rec.timers.push_back(t);
    timerOrder_.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    TargetRecord* rec = record(target);
    if (!rec) return;
    for (size_t i = 0; i < rec->timers.size(); ++i) {
        if (rec->timers[i]->key == key) {
            removeTimer(*rec, i);
            dropRecordIfEmpty(target);
            return;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return false;
    for (const auto& t : it->second.timers)
        if (t->key == key) return true;
    return false;
}

size_t Scheduler::timerCount(const Ref* target) const {
    auto it = targets_.find(target);
    return it == targets_.end() ? 0 : it->second.timers.size();
}

void Scheduler::scheduleUpdate(SchedulerFunc callback, Ref* target, int priority, bool paused) {
    if (!target || !callback) {
        logMessage(LogPriority::Error, kTag, "scheduleUpdate: refused an update without target or function");
        return;
    }
    // If the update was the target's only call-back, its record goes too, and `paused` then
    // applies to the new one.
    unscheduleUpdate(target);
    TargetRecord& rec = recordOrCreate(target, paused);
    auto u = std::make_shared<UpdateEntry>();
    u->target = target;
    u->callback = std::move(callback);
    u->priority = priority;
    rec.update = u;
    // upper_bound places the entry behind its equals: priority 0 added to -1, 0, 0, 5 lands just
    // before the 5.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    updates_.insert(pos, std::move(u));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    TargetRecord* rec = record(target);
    if (!rec || !rec->update) return;
    std::shared_ptr<UpdateEntry> u = std::move(rec->update);
    rec->update.reset();
    u->removed = true;
    if (!updating_) updates_.erase(std::remove(updates_.begin(), updates_.end(), u), updates_.end());
    dropRecordIfEmpty(target);
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    TargetRecord* rec = record(target);
    if (!rec) return;
    while (!rec->timers.empty()) removeTimer(*rec, rec->timers.size() - 1);
    unscheduleUpdate(target);  // also drops the record
    // Needed for a target with timers only: unscheduleUpdate returns early there and leaves the
    // emptied record behind.
    dropRecordIfEmpty(target);
}

void Scheduler::unscheduleAll() {
    // Targets are collected first because dropping a record during a walk over targets_ would
    // invalidate the iterator.
    std::vector<Ref*> all;
    all.reserve(targets_.size());
    for (auto& kv : targets_) all.push_back(const_cast<Ref*>(kv.first));
    for (Ref* target : all) {
        TargetRecord* rec = record(target);
        if (!rec) continue;
        while (!rec->timers.empty()) removeTimer(*rec, rec->timers.size() - 1);
        if (!rec->update || rec->update->priority != kPrioritySystem) unscheduleUpdate(target);
        dropRecordIfEmpty(target);
    }
}

// The flag lives in the record, so pausing a target that has no call-backs does nothing and is not
// remembered.
void Scheduler::pauseTarget(Ref* target) {
    if (TargetRecord* rec = record(target)) rec->paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    if (TargetRecord* rec = record(target)) rec->paused = false;
}

void Scheduler::fire(Ref* target, const SchedulerFunc& callback, float dt) {
    // The call-back may release the last other reference to its target, or
    // unschedule itself (which would destroy a function we are running): keep
    // both alive until it returns.
    SchedulerFunc keep = callback;
    RefPtr<Ref> keepTarget(target);
    keep(dt);
}

bool Scheduler::wantsTimeWithin(float seconds, const Ref* except) const {
    auto running = [this](const Ref* target) {
        auto it = targets_.find(target);
        return it != targets_.end() && !it->second.paused;
    };
    for (const auto& u : updates_) {
        if (!u->removed && u->target != except && running(u->target)) return true;
    }
    // Scaled as update() scales dt: with elapsed 0.25, 0.125 seconds at time scale 2 reach a
    // threshold of 0.5. A timer with threshold 0 is due even for 0 seconds.
    const float scaled = seconds > 0 ? seconds * timeScale_ : 0;
    for (const auto& t : timerOrder_) {
        if (t->removed || !running(t->target)) continue;
        const float threshold = t->useDelay ? t->delay : t->interval;
        if (t->elapsed + scaled >= threshold) return true;
    }
    return false;
}

void Scheduler::update(float dt) {
    if (!(dt > 0)) dt = 0;  // also catches NaN
    dt *= timeScale_;
    // A call-back may call update() again; only the outermost call clears updating_ and sweeps the
    // lists.
    bool outer = !updating_;
    updating_ = true;

    // Call-backs may insert into updates_, so the loop walks a copy, whose shared pointers also
    // keep entries alive once they are unscheduled.
    std::vector<std::shared_ptr<UpdateEntry>> updates = updates_;
    for (const auto& u : updates) {
        if (u->removed) continue;
        TargetRecord* rec = record(u->target);
        if (!rec || rec->paused) continue;
        fire(u->target, u->callback, dt);
    }

    std::vector<std::shared_ptr<Timer>> timers = timerOrder_;
    for (const auto& t : timers) {
        if (t->removed) continue;
        TargetRecord* rec = record(t->target);
        // Skipped before elapsed grows, so a paused timer resumes with the time it had already
        // gathered.
        if (!rec || rec->paused) continue;
        t->elapsed += dt;
        float threshold = t->useDelay ? t->delay : t->interval;
        if (t->elapsed < threshold) continue;
        float passed = t->elapsed;
        // The excess is not carried over: with interval 0.5 and steps of 0.375 the timer fires at
        // 0.75, passes 0.75 and counts from 0 again.
        t->elapsed = 0;
        t->useDelay = false;
        ++t->fired;
        Ref* target = t->target;
        // fired already includes this call: repeat 2 lets counts 1 and 2 pass and removes the
        // timer at 3, its last call.
        if (t->repeat != kRepeatForever && t->fired > t->repeat) {
            // Unscheduled before it runs, so the call-back may schedule the
            // same key again.
            for (size_t i = 0; i < rec->timers.size(); ++i) {
                if (rec->timers[i] == t) {
                    removeTimer(*rec, i);
                    break;
                }
            }
            dropRecordIfEmpty(target);
        }
        // rec may be gone by now, so only the saved target and the timer held by the copied list
        // are used.
        fire(target, t->callback, passed);
    }

    if (outer) {
        updating_ = false;
        timerOrder_.erase(std::remove_if(timerOrder_.begin(), timerOrder_.end(),
                                         [](const std::shared_ptr<Timer>& t) { return t->removed; }),
                          timerOrder_.end());
        updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                      [](const std::shared_ptr<UpdateEntry>& u) { return u->removed; }),
                       updates_.end());
    }
}

}  // namespace eng
