// Per-frame and timed call-backs.
//
// A call-back belongs to a target (any engine object) and is identified on it
// by a key. Timed call-backs fire after `delay` seconds (when given), then
// every `interval` seconds (0: every frame), `repeat + 1` times in all
// (kRepeatForever: until unscheduled). A timer fires at most once per frame
// and receives the time elapsed since it last fired (or since it was
// scheduled). Update call-backs run every frame, lower priority first, in
// order of scheduling among equal priorities; they run before the timers.
//
// Targets are not retained. An object that has call-backs scheduled must
// unschedule them before it dies: nodes do so in their destructor, any other
// target must call unscheduleAllForTarget(this) in its own. While a call-back
// runs its target is retained, so a call-back may release the last reference
// to its own target.
//
// Changes made while the scheduler runs are safe: an entry unscheduled during
// the frame does not fire any more (even later in the same frame); an entry
// scheduled during the frame starts counting on the next frame.
#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

using SchedulerFunc = std::function<void(float)>;

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = UINT_MAX;
    // Priority of the engine's own update (the action manager); it survives
    // unscheduleAll().
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Schedules `callback` under `key` on `target`. Scheduling a key that is
    // already scheduled on the target replaces it (timing starts afresh).
    // `paused` applies when the target has no call-back yet; otherwise the
    // target keeps its current paused state. A null target, an empty key or
    // an empty callback is refused with a log line.
    void schedule(SchedulerFunc callback, Ref* target, const std::string& key, float interval, unsigned repeat,
                  float delay, bool paused);
    void schedule(SchedulerFunc callback, Ref* target, const std::string& key, float interval, bool paused) {
        schedule(std::move(callback), target, key, interval, kRepeatForever, 0.0f, paused);
    }
    void scheduleOnce(SchedulerFunc callback, Ref* target, const std::string& key, float delay, bool paused) {
        schedule(std::move(callback), target, key, 0.0f, 0, delay, paused);
    }
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // One update call-back per target; scheduling again replaces it.
    void scheduleUpdate(SchedulerFunc callback, Ref* target, int priority, bool paused);
    void unscheduleUpdate(Ref* target);

    // Timers and update of one target.
    void unscheduleAllForTarget(Ref* target);
    // Everything except system-priority updates.
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);

    // Multiplies every dt (1 by default; negative values are taken as 0).
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances every call-back by dt seconds (negative dt counts as 0).
    void update(float dt);

    // Number of timers (not counting updates) scheduled on a target.
    size_t timerCount(const Ref* target) const;
    // Some call-back would run if `seconds` passed now: an update of a target
    // other than `except` that is not paused, or a timer that falls due.
    bool wantsTimeWithin(float seconds, const Ref* except) const;

private:
    struct Timer {
        Ref* target;
        std::string key;
        SchedulerFunc callback;
        float interval, delay;
        unsigned repeat;
        unsigned fired = 0;
        float elapsed = 0;
        bool useDelay;
        bool removed = false;
    };
    struct UpdateEntry {
        Ref* target;
        SchedulerFunc callback;
        int priority;
        bool removed = false;
    };
    struct TargetRecord {
        bool paused = false;
        std::vector<std::shared_ptr<Timer>> timers;
        std::shared_ptr<UpdateEntry> update;
    };

    TargetRecord* record(const Ref* target);
    TargetRecord& recordOrCreate(Ref* target, bool paused);
    void dropRecordIfEmpty(const Ref* target);
    void removeTimer(TargetRecord& rec, size_t index);
    void fire(Ref* target, const SchedulerFunc& callback, float dt);

    std::unordered_map<const Ref*, TargetRecord> targets_;
    // Timers in order of scheduling and updates sorted by priority; removed
    // entries are dropped at the end of a frame.
    std::vector<std::shared_ptr<Timer>> timerOrder_;
    std::vector<std::shared_ptr<UpdateEntry>> updates_;
    float timeScale_ = 1.0f;
    bool updating_ = false;
};

}  // namespace eng
