/*
 * Turns each printf-style call into one LogEntry and hands it to a single process-wide sink, or
 * prints it to standard error while that sink is empty. A LogCapture installs its own sink when
 * built and puts the saved one back when destroyed, so nested captures must end in reverse order.
 */
#include "engine/platform/Log.h"

#include <cstdarg>
#include <cstdio>

#include "engine/base/Value.h"

namespace eng {

namespace {
// Allocated once and not deleted, so messages logged from destructors at process exit still find a
// sink.
LogSink& sink() {
    static LogSink* s = new LogSink();
    return *s;
}
}  // namespace

char logPriorityLetter(LogPriority priority) {
    switch (priority) {
        case LogPriority::Debug: return 'D';
        case LogPriority::Info: return 'I';
        case LogPriority::Warning: return 'W';
        case LogPriority::Error: return 'E';
    }
    return '?';
}

void logMessage(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    LogEntry entry{priority, tag ? tag : "", text};
    if (sink()) {
        sink()(entry);
    } else {
        std::fprintf(stderr, "%c/%s: %s\n", logPriorityLetter(priority), entry.tag.c_str(), entry.message.c_str());
    }
}

void setLogSink(LogSink s) { sink() = std::move(s); }

LogCapture::LogCapture() : previous_(sink()) {
    // The sink holds a pointer to this capture, so the object must stay at one address while it is
    // installed.
    setLogSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { setLogSink(previous_); }

size_t LogCapture::count(const std::string& message) const {
    size_t n = 0;
    for (auto& e : entries_) n += e.message == message;
    return n;
}

size_t LogCapture::count(LogPriority priority, const std::string& message) const {
    size_t n = 0;
    for (auto& e : entries_) n += e.priority == priority && e.message == message;
    return n;
}

bool LogCapture::contains(const std::string& fragment) const {
    for (auto& e : entries_)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace eng
