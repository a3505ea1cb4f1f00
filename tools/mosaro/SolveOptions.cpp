/*
 * Reads the command line of both import and solve in one pass, with forImport deciding which of
 * the two sets of extra options is known. Each numeric value is checked for form and range before
 * it is stored. Parsing stops at the first bad option, so o and names may by then hold what came
 * before it.
 */
#include "tools/mosaro/SolveOptions.h"

#include <cerrno>
#include <cstdlib>

namespace mosaro_driver {

namespace {

bool wholeNumber(const std::string& s, long lo, long hi, long& v) {
    if (s.empty()) return false;
    // strtol reports overflow only through errno and doesn't clear it on success, so an older
    // error would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long x = std::strtol(s.c_str(), &end, 10);
    // The end check refuses trailing text, such as 12x. v is left untouched on failure.
    if (errno != 0 || *end != '\0' || x < lo || x > hi) return false;
    v = x;
    return true;
}

}  // namespace

bool parseSolveOptions(int argc, char** argv, SolveOptions& o, std::vector<std::string>& names, std::string& problem,
                       bool forImport) {
    for (int i = 0; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next word whatever it looks like and moves i past it, so --data-root --stats
        // names a directory called --stats.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string a, b;
        long n = 0, m = 0;
        if (arg == "--data-root") {
            if (!value(o.dataRoot) || o.dataRoot.empty()) return problem = "--data-root needs a directory", false;
        } else if (arg == "--colors") {
            if (!value(a) || !wholeNumber(a, 1, mosaro_solver::kMaxColors - 1, n))
                return problem = "--colors needs a number from 1 to " + std::to_string(mosaro_solver::kMaxColors - 1), false;
            o.import.maxColors = int(n);
        } else if (arg == "--size") {
            if (!value(a) || !value(b) || !wholeNumber(a, 1, 1000, n) || !wholeNumber(b, 1, 1000, m))
                return problem = "--size needs a width and a height from 1 to 1000", false;
            o.import.width = int(n);
            o.import.height = int(m);
        } else if (arg == "--max-nodes") {
            if (!value(a) || !wholeNumber(a, 0, 1000000000, n)) return problem = "--max-nodes needs a whole number", false;
            o.limits.maxNodes = n;
        } else if (arg == "--max-seconds") {
            char* end = nullptr;
            if (!value(a)) return problem = "--max-seconds needs a number", false;
            const double s = std::strtod(a.c_str(), &end);
            // The range test is written negated so that NaN, which strtod accepts and which fails
            // every comparison, is refused too.
            if (a.empty() || *end != '\0' || !(s >= 0 && s <= 86400)) return problem = "--max-seconds needs a number", false;
            o.limits.maxSeconds = s;
        } else if (forImport && arg == "--family") {
            if (!value(o.family) || o.family.empty()) return problem = "--family needs a name", false;
        } else if (forImport && arg == "--variant") {
            if (!value(o.variant)) return problem = "--variant needs a name", false;
        } else if (forImport && arg == "--serial") {
            if (!value(a) || !wholeNumber(a, 0, 99999999, n)) return problem = "--serial needs a whole number", false;
            o.serial = n;
        } else if (!forImport && arg == "--stats") {
            o.stats = true;
        } else if (forImport && arg == "--allow-guessing") {
            o.allowGuessing = true;
        } else if (arg.size() > 1 && arg[0] == '-' && arg.compare(0, 2, "--") == 0) {
            // An import option given to solve, or the reverse, matches no branch above and ends
            // here. Words with a single dash, such as -x, count as names.
            return problem = "unknown option " + arg, false;
        } else {
            names.push_back(arg);
        }
    }
    return true;
}

}  // namespace mosaro_driver
