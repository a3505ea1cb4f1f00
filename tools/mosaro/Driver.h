// The script interpreter of the `mosaro` driver. One command per line; '#'
// starts a comment. Every line is checked whole before anything is done, so a
// bad line changes nothing; it is reported with its line number and counted.
#pragma once

#include <cstdio>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/Clock.h"

namespace mosaro_driver {

class Driver {
public:
    // `width` x `height`: the window (the host's surface) in pixels.
    Driver(std::FILE* out, std::FILE* err, int width = 720, int height = 1280);
    ~Driver();

    // Plays every line of `in`; returns the number of bad lines.
    int run(std::istream& in);
    // One line; false (reported) when it is malformed or cannot be done.
    bool runLine(const std::string& line, int lineNumber);

    // One line per command: its usage and what it does (`mosaro help`, and
    // the list in README.md).
    static std::string helpText();

private:
    using Action = std::function<void()>;
    // One command of a script: its name (the first word), its usage, what it
    // does, how many arguments it takes, and its handler (see commands()).
    struct Command {
        const char* name;
        const char* usage;
        const char* summary;
        size_t minArgs, maxArgs;
        Action (*handler)(Driver& driver, const std::vector<std::string>& words, std::string& error);
    };
    static const std::vector<Command>& commands();
    // False, with `error` set, while the renderer has not started.
    bool checkStarted(std::string& error);
    // Checks the words of one command and returns what it does, or sets
    // `error` and returns nothing.
    Action parse(const std::vector<std::string>& words, std::string& error);
    void print(const std::string& text);
    struct InstallItem {
        std::string id, dir, bytes;
    };
    // Reads and checks the puzzle files under `path` (a file, or the *.xml
    // files of a directory) and where each goes.
    bool collectPuzzles(const std::string& path, std::vector<InstallItem>& items, std::string& error);
    void advanceClock(double seconds);
    // The host's renderer start on its surface: the first one, or the
    // surface made again.
    void startRenderer();

    std::FILE* out_;
    std::FILE* err_;
    eng::ManualClock clock_;
    eng::RefPtr<eng::Ref> application_;  // stands for the application object until the renderer starts
    int width_;
    int height_;
    bool started_ = false;
};

}  // namespace mosaro_driver
