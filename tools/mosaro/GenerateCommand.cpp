// `mosaro generate`: a fair random puzzle from a seed, e.g. a puzzle of the
// day with the date as the seed.
//
//   mosaro generate --size W H --colors K [--grade G] --seed N --out FILE
//
// The picture has structure: shapes (discs, rings, boxes, bars, diamonds)
// drawn on one half of the grid and mirrored (left to right, sometimes also
// top to bottom), more and smaller shapes for the harder grades. Every
// candidate is graded (mosaro/solver/Grade.h); one that is fair and uses all
// K colours but grades below the grade asked for climbs: small shapes are
// added one at a time, each kept when the puzzle stays fair, not above the
// grade and not easier. The first candidate that has the grade (any grade
// without --grade) is written as the game's puzzle file, with the id MOSG +
// the seed (four digits at least). Everything comes from one pseudo-random
// sequence of the seed, so the same arguments give the same file. The line
// logic grades weigh the grid's size, so some are out of reach: grade 1 on a
// large grid in many colours, grade 3 on a 10 x 10 one.
#include "tools/mosaro/GenerateCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "mosaro/solver/Grade.h"
#include "tools/mosaro/PuzzleFiles.h"

namespace mosaro_driver {

namespace {

using namespace mosaro_solver;

constexpr int kMinSide = 5, kMaxSide = 50, kMaxGenerateColors = 8;
constexpr long long kMaxSeed = 999999999999LL;
constexpr int kAttempts = 200;
constexpr int kClimbSteps = 400;

// Colours at least 110 apart (redmean distance) from each other and from the
// white background.
const uint32_t kColours[] = {0xC0392B, 0x2E86C1, 0xF1C40F, 0x27AE60, 0x8E44AD, 0xE67E22, 0x7B4A1E, 0xE84393};
constexpr uint32_t kInk = 0x202020;  // black and white puzzles

int usage(const char* problem) {
    if (problem) std::fprintf(stderr, "mosaro generate: %s\n", problem);
    std::fprintf(stderr, "usage: mosaro generate --size W H --colors K [--grade G] --seed N --out FILE\n"
                         "  W, H: %d to %d; K: 1 to %d; G: 1 (very easy) to %d (very hard); N: 0 to %lld\n",
                 kMinSide, kMaxSide, kMaxGenerateColors, kGradeCount, kMaxSeed);
    return 2;
}

bool wholeNumber(const char* s, long long lo, long long hi, long long& v) {
    if (!s || !*s) return false;
    errno = 0;
    char* end = nullptr;
    const long long x = std::strtoll(s, &end, 10);
    if (errno != 0 || *end != '\0' || x < lo || x > hi) return false;
    v = x;
    return true;
}

// The sequence's numbers as ranges, without the library's distributions
// (which differ between standard libraries).
class Random {
public:
    explicit Random(long long seed) : engine_(uint64_t(seed) * 0x9E3779B97F4A7C15ULL + 1) {}
    int below(int n) { return n <= 1 ? 0 : int(engine_() % uint64_t(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    double unit() { return double(engine_() >> 11) / double(1ULL << 53); }

private:
    std::mt19937_64 engine_;
};

// A picture drawn on the left half of the grid (and the top half when
// `quarter`), mirrored onto the rest.
struct Canvas {
    int w = 0, h = 0;
    bool quarter = false;
    std::vector<int> grid;

    int halfW() const { return (w + 1) / 2; }
    int halfH() const { return quarter ? (h + 1) / 2 : h; }
    // Paints one shape of `kind` (disc, ring, box, diamond, bar) centred at
    // (cx, cy) with radii (rx, ry) on the drawn part.
    void shape(int kind, double cx, double cy, double rx, double ry, int colour) {
        for (int y = 0; y < halfH(); ++y)
            for (int x = 0; x < halfW(); ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                const double r2 = dx * dx + dy * dy;
                bool in = false;
                switch (kind) {
                    case 0: in = r2 <= 1; break;
                    case 1: in = r2 <= 1 && r2 >= 0.35; break;
                    case 2: in = std::fabs(dx) <= 1 && std::fabs(dy) <= 1; break;
                    case 3: in = std::fabs(dx) + std::fabs(dy) <= 1; break;
                    default: in = rx > ry ? std::fabs(dy) <= 0.3 && std::fabs(dx) <= 1 : std::fabs(dx) <= 0.3 && std::fabs(dy) <= 1;
                }
                if (in) grid[size_t(y) * w + x] = colour;
            }
    }
    void mirror() {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = x < halfW() ? x : w - 1 - x, sy = y < halfH() ? y : h - 1 - y;
                grid[size_t(y) * w + x] = grid[size_t(sy) * w + sx];
            }
    }
};

// One candidate of colours 0..k: shapes in every colour, then more of any,
// some cut out again (holes and edges). `detail` 0 .. 4 grows with the grade:
// more and smaller shapes.
Canvas drawPicture(Random& rnd, int w, int h, int k, int detail) {
    Canvas c;
    c.w = w;
    c.h = h;
    c.quarter = rnd.below(3) == 0;
    c.grid.assign(size_t(w) * h, 0);
    const int shapes = 2 + k + detail * 2 + rnd.below(3 + detail);
    const double big = std::max(2.0, std::min(w, h) * (0.45 - 0.06 * detail));
    for (int s = 0; s < shapes; ++s) {
        const int colour = s < k ? s + 1 : 1 + rnd.below(k);
        const double cx = rnd.unit() * c.halfW(), cy = rnd.unit() * c.halfH();
        const double rx = 1 + rnd.unit() * big, ry = 1 + rnd.unit() * big;
        c.shape(rnd.below(5), cx, cy, rx, ry, colour);
        if (s >= k && rnd.below(4) == 0) c.shape(0, cx, cy, rx * 0.5, ry * 0.5, 0);
    }
    c.mirror();
    return c;
}

// A small change: one little shape of a colour or of the background.
void mutate(Random& rnd, Canvas& c, int k) {
    const double r = 0.6 + rnd.unit() * 1.4;
    c.shape(rnd.below(4), rnd.unit() * c.halfW(), rnd.unit() * c.halfH(), r, r * (0.6 + rnd.unit() * 0.8),
            rnd.below(k + 1));
    c.mirror();
}

// What a mutation climbs: effort for line logic, then probing steps above it.
double hardness(const GradeReport& r) {
    return r.probeSteps || r.searched ? 1e6 + r.probeSteps * 1e3 + r.effort : r.effort;
}

bool usesAll(const std::vector<int>& g, int k) {
    std::vector<int> seen(size_t(k) + 1, 0);
    for (int c : g) seen[size_t(c)] = 1;
    for (int c = 1; c <= k; ++c)
        if (!seen[size_t(c)]) return false;
    return true;
}

}  // namespace

int runGenerate(int argc, char** argv) {
    long long w = 0, h = 0, k = 0, grade = 0, seed = -1;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--size") {
            const char* sw = next();
            const char* sh = next();
            if (!wholeNumber(sw, kMinSide, kMaxSide, w) || !wholeNumber(sh, kMinSide, kMaxSide, h))
                return usage(("--size needs a width and a height from " + std::to_string(kMinSide) + " to " +
                              std::to_string(kMaxSide)).c_str());
        } else if (a == "--colors") {
            if (!wholeNumber(next(), 1, kMaxGenerateColors, k))
                return usage(("--colors needs a number from 1 to " + std::to_string(kMaxGenerateColors)).c_str());
        } else if (a == "--grade") {
            if (!wholeNumber(next(), 1, kGradeCount, grade))
                return usage(("--grade needs a number from 1 to " + std::to_string(kGradeCount)).c_str());
        } else if (a == "--seed") {
            if (!wholeNumber(next(), 0, kMaxSeed, seed)) return usage("--seed needs a whole number from 0");
        } else if (a == "--out") {
            const char* o = next();
            if (!o || !*o) return usage("--out needs a file");
            out = o;
        } else {
            return usage(("unknown argument " + a).c_str());
        }
    }
    if (w == 0 || k == 0 || seed < 0 || out.empty()) return usage("--size, --colors, --seed and --out are required");

    Random rnd(seed);
    const int width = int(w), height = int(h), colours = int(k);
    // Harder grades start from more detail; each failed attempt moves through
    // the detail levels around it, so a grade out of reach at one is tried at others.
    const int baseDetail = grade ? int(grade) - 1 : 1;
    GradeLimits limits;
    limits.maxProbes = 50000;
    limits.solver.maxNodes = 20000;
    // A candidate below the grade asked for climbs by small changes that
    // keep it fair and make it harder, until it reaches the grade.
    auto fits = [&](const std::vector<int>& picture, GradeReport& r) {
        if (!usesAll(picture, colours)) return false;
        const Puzzle p = puzzleOfGrid(picture, width, height, colours + 1);
        if (!checkPuzzle(p).empty()) return false;
        r = gradePuzzle(p, limits);
        // Reaching a limit proves nothing either way.
        return r.grade > 0 && r.probes < limits.maxProbes;
    };
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const int detail = std::max(0, std::min(4, baseDetail + (attempt % 3) - 1));
        Canvas canvas = drawPicture(rnd, width, height, colours, detail);
        GradeReport r;
        if (!fits(canvas.grid, r) || (grade && r.grade > grade)) continue;
        for (int step = 0; grade && r.grade < grade && step < kClimbSteps; ++step) {
            Canvas next = canvas;
            mutate(rnd, next, colours);
            GradeReport nr;
            if (!fits(next.grid, nr) || nr.grade > grade || hardness(nr) < hardness(r)) continue;
            canvas = std::move(next);
            r = nr;
        }
        if (grade && r.grade != grade) continue;
        const std::vector<int>& picture = canvas.grid;

        PuzzleFile c;
        c.variant = "G";
        c.serial = std::to_string(seed);
        if (c.serial.size() < 4) c.serial.insert(0, 4 - c.serial.size(), '0');
        c.name = "Seed " + std::to_string(seed);
        c.builder = "mosaro generate 1";
        c.difficulty = difficultyOfGrade(r.grade);
        c.texts = {{"source", "mosaro generate --size " + std::to_string(w) + " " + std::to_string(h) + " --colors " +
                                  std::to_string(k) + (grade ? " --grade " + std::to_string(grade) : "") +
                                  " --seed " + std::to_string(seed)}};
        c.width = width;
        c.height = height;
        c.palette = {0xFFFFFF};
        if (colours == 1) {
            c.palette.push_back(kInk);
        } else {
            // The seed picks which colours and in what order.
            std::vector<uint32_t> pool(std::begin(kColours), std::end(kColours));
            for (int i = 0; i < colours; ++i) {
                const int j = i + rnd.below(int(pool.size()) - i);
                std::swap(pool[size_t(i)], pool[size_t(j)]);
                c.palette.push_back(pool[size_t(i)]);
            }
        }
        c.solution = picture;
        const std::string problem = writePuzzleFile(out, c);
        if (!problem.empty()) {
            std::fprintf(stderr, "mosaro generate: cannot write %s: %s\n", out.c_str(), problem.c_str());
            return 1;
        }
        std::printf("%s: %s%s%s %d\u00d7%d %d colours, grade %d (%s), %s after %d candidates\n", out.c_str(),
                    c.family.c_str(), c.variant.c_str(), c.serial.c_str(), width, height, colours, r.grade,
                    gradeName(r.grade), verdictName(r.verdict), attempt + 1);
        return 0;
    }
    std::fprintf(stderr,
                 "mosaro generate: no fair puzzle of that size, colours%s from %d candidates of seed %lld "
                 "(the grades of line logic weigh the size: see mosaro/solver/Grade.h); try another seed, size or grade\n",
                 grade ? " and grade" : "", kAttempts, seed);
    return 1;
}

int runMeasurePuzzle(int argc, char** argv) {
    long long w = 0, h = 0;
    std::string out;
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--size" && i + 2 < argc && wholeNumber(argv[i + 1], 1, 1000, w) && wholeNumber(argv[i + 2], 1, 1000, h)) {
            i += 2;
        } else if (a == "--out" && i + 1 < argc && *argv[i + 1]) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "mosaro measure-puzzle: bad argument %s\n"
                                 "usage: mosaro measure-puzzle --size W H --out FILE   (W, H: 1 to 1000)\n", a.c_str());
            return 2;
        }
    }
    if (w == 0 || out.empty()) {
        std::fprintf(stderr, "usage: mosaro measure-puzzle --size W H --out FILE   (W, H: 1 to 1000)\n");
        return 2;
    }
    PuzzleFile f;
    f.variant = "B";
    f.serial = "0001";
    f.guid = "mosaro-measure-MOSB0001";
    f.builder = "mosaro measure-puzzle 1";
    f.creationDate = "2024-01-01";
    f.name = "Measure " + std::to_string(w) + " x " + std::to_string(h);
    f.difficulty = 6;
    f.width = int(w);
    f.height = int(h);
    f.palette = {0xFFFFFF, 0x1F5FA8, 0xE0A020, 0xB8302E};
    struct Disc {
        double cx, cy, r;
        int colour;
    };
    const Disc discs[] = {{0.3, 0.3, 0.22, 1}, {0.7, 0.35, 0.18, 2}, {0.5, 0.7, 0.25, 3}, {0.2, 0.8, 0.12, 2}};
    for (long long y = 0; y < h; ++y)
        for (long long x = 0; x < w; ++x) {
            int v = 0;
            for (const Disc& d : discs) {
                const double dx = double(x) / double(w) - d.cx, dy = double(y) / double(h) - d.cy;
                if (dx * dx + dy * dy < d.r * d.r) v = d.colour;
            }
            if (v == 0 && (x + 2 * y) % 17 < 3) v = int(1 + (x / 23 + y / 29) % 3);
            f.solution.push_back(v);
        }
    const std::string problem = writePuzzleFile(out, f);
    if (!problem.empty()) {
        std::fprintf(stderr, "mosaro measure-puzzle: cannot write %s: %s\n", out.c_str(), problem.c_str());
        return 1;
    }
    std::printf("%s: MOSB0001 %lld\u00d7%lld 3 colours\n", out.c_str(), w, h);
    return 0;
}

}  // namespace mosaro_driver
