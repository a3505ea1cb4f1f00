/*
 * Reads the current time through a replaceable clock and turns epoch seconds into UTC calendar
 * time or text.
 */
#include "engine/platform/Clock.h"

#include <sys/time.h>

#include <cmath>

namespace eng {

namespace {
Clock* installed = nullptr;
}

TimeOfDay SystemClock::now() const {
    timeval tv{};
    gettimeofday(&tv, nullptr);
    TimeOfDay t;
    t.seconds = tv.tv_sec;
    t.microseconds = static_cast<int32_t>(tv.tv_usec);
    return t;
}

void ManualClock::advance(double seconds) {
    int64_t micros = static_cast<int64_t>(std::llround(seconds * 1e6)) + t_.microseconds;
    // Rounds the carry down so that microseconds stay within 0..999999 when time moves back:
    // -250000 gives carry -1 and leaves 750000.
    int64_t carry = micros >= 0 ? micros / 1000000 : -((-micros + 999999) / 1000000);
    t_.seconds += carry;
    t_.microseconds = static_cast<int32_t>(micros - carry * 1000000);
}

Clock& clock() {
    static SystemClock system;
    return installed ? *installed : system;
}

void setClock(Clock* c) { installed = c; }

std::tm utcTime(int64_t seconds) {
    time_t t = static_cast<time_t>(seconds);
    std::tm out{};
    gmtime_r(&t, &out);
    return out;
}

std::string formatUtc(int64_t seconds, const char* format) {
    std::tm tm = utcTime(seconds);
    char buf[128];
    // strftime returns 0 when the text and its terminator exceed the buffer, which yields an empty
    // string.
    size_t n = std::strftime(buf, sizeof buf, format, &tm);
    return std::string(buf, n);
}

}  // namespace eng
