// The one source of time in the core. Play time uses whole wall-clock
// seconds, gestures the time of day with microseconds, save stamps UTC
// calendar time, the director its frame clock. Tests install a ManualClock
// and move it by hand; nothing else reads the system clock.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace eng {

struct TimeOfDay {
    int64_t seconds = 0;       // since the epoch
    int32_t microseconds = 0;  // 0..999999
    double toSeconds() const { return double(seconds) + microseconds / 1e6; }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual TimeOfDay now() const = 0;
    // Whole seconds since the epoch (as time(nullptr)).
    int64_t wallSeconds() const { return now().seconds; }
};

class SystemClock : public Clock {
public:
    TimeOfDay now() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t startSeconds = 1700000000) { t_.seconds = startSeconds; }
    TimeOfDay now() const override { return t_; }
    void set(int64_t seconds, int32_t microseconds = 0) {
        t_.seconds = seconds;
        t_.microseconds = microseconds;
    }
    void advance(double seconds);

private:
    TimeOfDay t_;
};

// The clock in use (a SystemClock until one is installed).
Clock& clock();
// Installs `c` (not owned; null restores the system clock).
void setClock(Clock* c);

// Installs a ManualClock for the lifetime of the guard.
class ScopedManualClock {
public:
    explicit ScopedManualClock(int64_t startSeconds = 1700000000) : clock_(startSeconds) { setClock(&clock_); }
    ~ScopedManualClock() { setClock(nullptr); }
    ManualClock& operator*() { return clock_; }
    ManualClock* operator->() { return &clock_; }

private:
    ManualClock clock_;
};

// UTC calendar time of whole seconds since the epoch.
std::tm utcTime(int64_t seconds);
// strftime of the UTC time, e.g. formatUtc(t, "%FT%TZ").
std::string formatUtc(int64_t seconds, const char* format);

}  // namespace eng
