// The `mosaro` driver: runs the core in-process, the way a host does, and
// plays a script of commands from a file or standard input.
//
//   mosaro run --data-root DIR [--family NAME] [--tablet] [--density D] [--size W H] [--script FILE]
//   mosaro help    (lists the commands of a script)
//   mosaro import FILE... --data-root DIR ...   and   mosaro solve ID|FILE ...   (SolveCommand.h)
//   mosaro generate --size W H --colors K [--grade G] --seed N --out FILE   (GenerateCommand.h)
//   mosaro measure-puzzle --size W H --out FILE   (GenerateCommand.h)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "tools/mosaro/DriverHost.h"
#include "tools/mosaro/Driver.h"
#include "tools/mosaro/GenerateCommand.h"
#include "tools/mosaro/SolveCommand.h"

namespace {

// Prints the problem, if there is one, and the usage to stderr. It returns the exit status 2 so
// that a caller can leave main with it directly, which keeps command line errors apart from the 1
// that bad script lines give.
int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "mosaro: %s\n", problem);
    std::fprintf(stderr,
                 "usage: mosaro run --data-root DIR [--family NAME] [--tablet] [--density D] [--size W H]\n"
                 "                  [--script FILE]\n"
                 "       mosaro help\n"
                 "       mosaro import FILE... --data-root DIR [options]\n"
                 "       mosaro solve ID|FILE [--data-root DIR] [options]\n"
                 "       mosaro generate --size W H --colors K [--grade G] --seed N --out FILE\n"
                 "       mosaro measure-puzzle --size W H --out FILE\n");
    return 2;
}

}  // namespace

// Hands import, solve, generate and measure-puzzle to their own functions, whose result becomes
// the exit status; only run is carried out here. For run, all options are read and checked before
// the data root is made or the script opened.
int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "help") == 0) {
        std::fputs(mosaro_driver::Driver::helpText().c_str(), stdout);
        return 0;
    }
    // The subcommand gets the words after its own name: for mosaro import a b, argc is 4 and
    // runImport sees 2 arguments, a and b.
    if (argc >= 2 && std::strcmp(argv[1], "import") == 0) return mosaro_driver::runImport(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "solve") == 0) return mosaro_driver::runSolve(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "generate") == 0) return mosaro_driver::runGenerate(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "measure-puzzle") == 0)
        return mosaro_driver::runMeasurePuzzle(argc - 2, argv + 2);
    if (argc < 2 || std::strcmp(argv[1], "run") != 0) return usage(nullptr);
    mosaro_driver::HostOptions host;
    std::string dataRoot, script;
    bool haveScript = false;
    // Size in pixels when --size is not given, a portrait screen.
    int width = 720, height = 1280;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--data-root") {
            if (!value(dataRoot) || dataRoot.empty()) return usage("--data-root needs a directory");
        } else if (arg == "--family") {
            if (!value(host.family)) return usage("--family needs a name");
        } else if (arg == "--tablet") {
            host.tablet = true;
        } else if (arg == "--density") {
            char* end = nullptr;
            if (!value(v)) return usage("--density needs a number");
            host.density = std::strtof(v.c_str(), &end);
            // Text that isn't a number is caught by the end check. An empty value parses as 0 and
            // fails the range, as does NaN, because the comparison is negated.
            if (*end != '\0' || !(host.density > 0 && host.density < 100)) return usage("--density needs a number above 0");
        } else if (arg == "--size") {
            std::string w, h;
            char* endW = nullptr;
            char* endH = nullptr;
            if (!value(w) || !value(h)) return usage("--size needs a width and a height");
            long lw = std::strtol(w.c_str(), &endW, 10), lh = std::strtol(h.c_str(), &endH, 10);
            // The upper limit also catches overflow, since strtol then returns the largest long.
            // Within 8192 the casts to int below lose nothing.
            if (w.empty() || h.empty() || *endW != '\0' || *endH != '\0' || lw < 1 || lh < 1 || lw > 8192 ||
                lh > 8192)
                return usage("--size needs a width and a height from 1 to 8192 pixels");
            width = int(lw);
            height = int(lh);
        } else if (arg == "--script") {
            if (!value(script)) return usage("--script needs a file");
            // Kept apart from the name, so that an empty --script value fails to open as a file
            // instead of falling back to standard input.
            haveScript = true;
        } else {
            return usage(("unknown argument " + arg).c_str());
        }
    }
    if (dataRoot.empty()) return usage("--data-root is required");
    // Made before the host and the driver start, so a root that can't be created ends the run with
    // a usage error.
    if (!eng::FileUtils::createDirectories(dataRoot)) return usage("cannot make the data root directory");

    std::ifstream file;
    if (haveScript) {
        file.open(script);
        if (!file) return usage(("cannot read the script " + script).c_str());
    }
    // The writable path is set before the host and the driver exist, so both start with the data
    // root in place.
    eng::FileUtils::setWritablePath(dataRoot);
    mosaro_driver::DriverHost hostBridge(host, stdout);
    int bad;
    {
        // The inner block ends the driver's life while hostBridge still exists and before the
        // summary below is printed. Only the count of bad lines outlives it.
        mosaro_driver::Driver driver(stdout, stderr, width, height);
        bad = driver.run(haveScript ? static_cast<std::istream&>(file) : std::cin);
    }
    if (bad) std::fprintf(stderr, "mosaro: %d bad line%s\n", bad, bad == 1 ? "" : "s");
    // The count is reduced to 1 because an exit status is commonly cut to its low 8 bits, where
    // 256 bad lines would read as success.
    return bad ? 1 : 0;
}
