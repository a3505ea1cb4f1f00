// Random driver scripts, of the kind that found a crash when the host named
// another puzzle under a held finger: opens of other puzzles with and without
// a trip to the background, touches held across those switches and lifted
// later, backgrounds, rotations, lost surfaces, gestures, moves and host
// calls, played by this build's `mosaro` driver (so under the sanitizers in
// the sanitizer build). Every line is one the driver accepts, so every script
// must end with exit 0 and no sanitizer report. A script that does not is
// kept as a file and named, with its seed, in the failure.
//
// MOSARO_SOAK_SCRIPTS scripts (a few by default) of MOSARO_SOAK_LINES lines;
// MOSARO_SOAK_SEED the seed of the first (each next script's seed is one more).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/soak/soak_env.h"
#include "tests/support/TestEnv.h"

namespace {

// The sample puzzles and their sides.
struct Sample {
    const char* id;
    int side;
};
constexpr Sample kSamples[] = {{"MOSA0001", 5}, {"MOSA0002", 10}, {"MOSA0003", 20}, {"MOSA0004", 50}, {"MOSA0005", 100}};

// Writes one script of `lines` commands after the install, always lines the
// driver accepts: gestures only once a board has had its first frame.
class ScriptWriter {
public:
    explicit ScriptWriter(unsigned long seed) : rng_(seed) {}

    std::string write(unsigned long lines) {
        out_ << "install puzzles\n";
        if (chance(2)) out_ << "setting Settings-PrecisionCursor false\n";
        open();
        for (unsigned long i = 0; i < lines; ++i) step();
        // Lift what is still held, then a last background writes every file.
        for (int id : held_) out_ << "touch end " << id << ' ' << x() << ' ' << y() << '\n';
        out_ << "frame\nbackground\n";
        return out_.str();
    }

private:
    int below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
    bool chance(int oneIn) { return below(oneIn) == 0; }
    int x() { return below(width_); }
    int y() { return below(height_); }
    int cell() { return below(side_); }

    void open() {
        const Sample& s = kSamples[below(5)];
        // A trip to the background first now and then, as a well-behaved host makes; most switches
        // come without one.
        if (chance(4)) out_ << "background\nforeground\n";
        out_ << "open " << s.id << '\n';
        side_ = s.side;
        framed_ = false;
    }

    void step() {
        if (!framed_ || chance(6)) {
            out_ << "frame " << 1 + below(chance(3) ? 40 : 3) << '\n';
            framed_ = true;
            return;
        }
        switch (below(20)) {
            case 0:
            case 1: open(); return;
            case 2: {  // a finger comes down and may stay down across what follows
                if (held_.size() >= 3) return;
                const int id = 1 + below(3);
                if (held_.insert(id).second) out_ << "touch begin " << id << ' ' << x() << ' ' << y() << '\n';
                return;
            }
            case 3:
                for (int id : held_) out_ << "touch move " << id << ' ' << x() << ' ' << y() << '\n';
                return;
            case 4: {
                if (held_.empty()) return;
                const int id = *std::next(held_.begin(), below(static_cast<int>(held_.size())));
                out_ << "touch " << (chance(3) ? "cancel " : "end ") << id << ' ' << x() << ' ' << y() << '\n';
                held_.erase(id);
                return;
            }
            case 5:
                out_ << "background\n";
                if (!chance(4)) out_ << "clock +" << below(30) << "\nforeground\n";
                return;
            case 6: {
                static const int sizes[][2] = {{720, 1280}, {1280, 720}, {480, 800}, {320, 320}, {1080, 1920}};
                const auto& s = sizes[below(5)];
                width_ = s[0];
                height_ = s[1];
                out_ << "rotate " << width_ << ' ' << height_ << '\n';
                return;
            }
            case 7: out_ << (chance(3) ? "surface-lost\n" : "clock +1\n"); return;
            case 8: out_ << "tap " << cell() << ' ' << cell() << '\n'; return;
            case 9: out_ << "press " << cell() << ' ' << cell() << '\n'; return;
            case 10: out_ << "drag " << cell() << ' ' << cell() << ' ' << cell() << ' ' << cell() << '\n'; return;
            case 11: out_ << "swipe " << cell() << ' ' << cell() << ' ' << cell() << ' ' << cell() << '\n'; return;
            case 12: out_ << "pan " << below(401) - 200 << ' ' << below(401) - 200 << '\n'; return;
            case 13: out_ << "pinch " << (chance(2) ? "0.6" : "1.7") << '\n'; return;
            case 14: out_ << "set " << cell() << ' ' << cell() << ' ' << below(3) - 1 << '\n'; return;
            case 15: out_ << (chance(2) ? "undo\n" : "redo\n"); return;
            case 16: out_ << "freeze " << below(2) << '\n'; return;
            case 17: out_ << "rulers " << below(3) << '\n'; return;
            case 18: out_ << (chance(2) ? "check\n" : "call SetBottomInset " + std::to_string(below(300)) + "\n"); return;
            default: out_ << (chance(2) ? "restart\n" : "print view\n"); return;
        }
    }

    std::mt19937_64 rng_;
    std::ostringstream out_;
    std::set<int> held_;
    int side_ = 5;
    bool framed_ = false;
    int width_ = 720, height_ = 1280;
};

bool hasSanitizerReport(const std::string& out) {
    for (const char* mark : {"runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "SUMMARY: "})
        if (out.find(mark) != std::string::npos) return true;
    return false;
}

TEST(DriverScriptSoak, RandomScriptsWithSwitchesUnderHeldFingersEndCleanly) {
    const unsigned long scripts = soak::envNumber("MOSARO_SOAK_SCRIPTS", 3);
    const unsigned long lines = soak::envNumber("MOSARO_SOAK_LINES", 100);
    const unsigned long seed = soak::envNumber("MOSARO_SOAK_SEED", 20270101);
    for (unsigned long n = 0; n < scripts; ++n) {
        SCOPED_TRACE("MOSARO_SOAK_SEED=" + std::to_string(seed + n));
        const std::string script = ScriptWriter(seed + n).write(lines);
        testenv::TempDir root;
        const std::string file = root.file("soak.mos");
        testenv::writeFile(file, script);
        std::string out;
        const int status = testenv::runDriver("--data-root '" + root.path() + "' --script '" + file + "'", &out);
        if (status == 0 && !hasSanitizerReport(out)) continue;
        // Kept for the next run by hand: build/mosaro run --data-root DIR --script FILE.
        const char* tmp = std::getenv("TMPDIR");
        const std::string kept =
            std::string(tmp && *tmp ? tmp : "/tmp") + "/mosaro-soak-" + std::to_string(seed + n) + ".mos";
        testenv::writeFile(kept, script);
        ADD_FAILURE() << "exit " << status << "; the script is kept as " << kept << "\n"
                      << out.substr(out.size() > 4000 ? out.size() - 4000 : 0);
        return;
    }
}

}  // namespace
