// The player the crash-loop test kills: it opens a puzzle the way the host
// does (renderer, board layer, stored settings), then plays and goes to the
// background over and over until it is killed. On standard output it reports
//   opened T    the puzzle is open with T seconds of play time (read from its save)
//   move        one player step is done
//   saved T     a trip to the background completed: the save on disk holds T seconds
// and each line is flushed before the next step starts, so the test knows
// what completed before its kill.
//
//   mosaro_crash_child DATA_ROOT PUZZLE_ID SEED
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVHostEntries.h"
#include "generic/app/QVRenderer.h"
#include "tests/support/PlaySession.h"
#include "tools/mosaro/DriverHost.h"

namespace {

void report(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

long long playTime() {
    QVGenPuzzle* p = QVGenPuzzle::mainPuzzle();
    return p ? static_cast<long long>(p->getPlayTime()) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: mosaro_crash_child DATA_ROOT PUZZLE_ID SEED\n");
        return 2;
    }
    const std::string id = argv[2];
    std::mt19937_64 rng(std::strtoull(argv[3], nullptr, 10));
    play::Chooser choose = [&rng](uint32_t bound) { return static_cast<uint32_t>(rng() % bound); };

    eng::FileUtils::setWritablePath(argv[1]);
    std::FILE* quiet = std::fopen("/dev/null", "w");
    mosaro_driver::DriverHost host(mosaro_driver::HostOptions{}, quiet);
    eng::ManualClock clock(1700000000);
    eng::setClock(&clock);

    qvhost::nativeSetPuzzle(id);
    eng::Status made = QVRenderer::surfaceCreated(200, 300);
    if (!made) {
        std::fprintf(stderr, "no drawing surface: %s\n", made.error.c_str());
        return 3;
    }
    if (!play::board()) {
        std::fprintf(stderr, "the puzzle %s did not open\n", id.c_str());
        return 4;
    }
    // The settings file lives in the writable directory itself.
    eng::UserDefault* settings = eng::UserDefault::getInstance();
    settings->setIntegerForKey("CrashLoopOpens", settings->getIntegerForKey("CrashLoopOpens") + 1);
    settings->flush();
    QVRenderer::drawFrame();  // the board layer reads (or writes) the view state
    report("opened " + std::to_string(playTime()));

    for (;;) {
        const int moves = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < moves; ++i) {
            // Restart and solve would set the play time back; the test reads
            // the play time as the age of a save.
            play::Step step = play::chooseStep(choose);
            if (step == play::Step::Restart || step == play::Step::Solve || step == play::Step::SaveReload)
                step = play::Step::Tap;
            play::playStep(step, choose);
            clock.advance(1);
            report("move");
        }
        if (rng() % 4 == 0) QVRenderer::drawFrame();
        if (rng() % 8 == 0) {
            settings->setIntegerForKey("CrashLoopMoves", settings->getIntegerForKey("CrashLoopMoves") + moves);
            settings->flush();
        }
        QVRenderer::enterBackground();
        report("saved " + std::to_string(playTime()));
        QVRenderer::enterForeground();
    }
}
