// The platform log: priority, tag and a printf-style message. Messages go to
// standard error by default; a LogCapture collects them instead (tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Export.h"

namespace eng {

enum class LogPriority { Debug, Info, Warning, Error };

// One letter per priority: D, I, W, E.
ENG_EXPORT char logPriorityLetter(LogPriority priority);

void logMessage(LogPriority priority, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

struct LogEntry {
    LogPriority priority;
    std::string tag;
    std::string message;
};

// Replaces the sink of every message (null restores standard error).
using LogSink = std::function<void(const LogEntry&)>;
void setLogSink(LogSink sink);

// Collects every message while it lives, then restores the previous sink.
class ENG_EXPORT LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    // Number of messages equal to `message` (and of `priority`, when given).
    size_t count(const std::string& message) const;
    size_t count(LogPriority priority, const std::string& message) const;
    bool contains(const std::string& fragment) const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    LogSink previous_;
};

}  // namespace eng
