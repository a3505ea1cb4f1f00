// Random player steps on the real game model with its invariants checked
// after every step: the kept counts against a recount of every cell, and
// every few hundred steps undo-all and redo-all reaching both ends of the
// history (the start being the board the history was last emptied on). A
// save and reload now and then must give the same board and history ends.
//
// MOSARO_SOAK_STEPS sets the number of steps (a short run by default);
// MOSARO_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>

#include "generic/app/QVGenPuzzle.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "tests/support/PlaySession.h"
#include "tests/soak/soak_env.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(ModelSoak, RandomStepsKeepTheModelsInvariants) {
    const unsigned long steps = soak::envNumber("MOSARO_SOAK_STEPS", 20000);
    const unsigned long seed = soak::envNumber("MOSARO_SOAK_SEED", 20261224);
    SCOPED_TRACE("MOSARO_SOAK_SEED=" + std::to_string(seed));
    std::mt19937_64 rng(seed);
    play::Chooser choose = [&rng](uint32_t bound) { return static_cast<uint32_t>(rng() % bound); };

    testenv::TempDir root;
    play::Host host(root.path());
    // Small boards are solved now and then by chance; bigger ones have long lines.
    const char* ids[] = {"MOSA0001", "MOSA0002", "MOSA0003"};
    for (const char* id : ids)
        play::installPuzzle(id, testenv::readFile(testenv::sourceDir() + "/puzzles/" + id + ".xml"));

    size_t current = 0;
    ASSERT_NE(nullptr, play::open(ids[current]));
    ASSERT_NE(nullptr, play::board());
    // The board the history was last emptied on; unknown after a reload
    // (a long history is cut when it is read) until the next undo-all.
    std::optional<play::Snapshot> historyStart;
    unsigned long reloads = 0, walks = 0;
    for (unsigned long i = 0; i < steps; ++i) {
        if (i > 0 && i % 5000 == 0) {  // on to the next puzzle, as a player does
            play::backgroundAndForeground();
            current = (current + 1) % (sizeof ids / sizeof *ids);
            ASSERT_NE(nullptr, play::open(ids[current]));
            historyStart.reset();
        }
        QVMosModelBoard* b = play::board();
        ASSERT_NE(nullptr, b);
        const play::Step step = play::chooseStep(choose);
        host.clock().advance(1);
        if (step == play::Step::SaveReload) {
            const play::Snapshot before = play::snapshot(b);
            const bool undo = b->hasUndo(), redo = b->hasRedo(), solved = b->getIsSolved();
            const long long time = QVGenPuzzle::mainPuzzle()->getPlayTime();
            // A cleared board saves no play time.
            const bool keepsTime = !b->getIsCleared() && !b->getIsSolved();
            play::backgroundAndForeground();
            ASSERT_NE(nullptr, play::open(ids[current]));
            b = play::board();
            ASSERT_NE(nullptr, b);
            const play::Snapshot after = play::snapshot(b);
            if (solved) {
                // A save marked solved opens as the solved picture with every
                // clue checked off (an empty cell that counted as a blank
                // comes back blank).
                ASSERT_TRUE(b->getIsSolved()) << "step " << i;
                ASSERT_EQ(std::vector<char>(after.hints.size(), 1), after.hints) << "step " << i;
            } else {
                ASSERT_EQ(before, after) << "step " << i << ": reload: " << after.diff(before);
            }
            ASSERT_EQ(undo, b->hasUndo()) << "step " << i;
            ASSERT_EQ(redo, b->hasRedo()) << "step " << i;
            if (keepsTime) {
                ASSERT_EQ(time, QVGenPuzzle::mainPuzzle()->getPlayTime()) << "step " << i;
            }
            historyStart.reset();
            ++reloads;
        } else {
            play::playStep(step, choose);
        }
        const std::string counts = play::checkCounts(b);
        ASSERT_EQ("", counts) << "step " << i << " (" << play::stepName(step) << ")";
        if (!b->hasUndo() && !b->hasRedo()) historyStart = play::snapshot(b);
        if (i % 500 == 499) {
            play::Snapshot start;
            bool endedSolved = false;
            const std::string walk = play::undoAllRedoAll(b, &start, &endedSolved);
            ASSERT_EQ("", walk) << "step " << i;
            // A walk that lands on the solved picture ends early, there.
            if (historyStart && !endedSolved) {
                ASSERT_EQ(*historyStart, start) << "step " << i << ": undo-all: " << start.diff(*historyStart);
            }
            historyStart = start;
            ASSERT_EQ("", play::checkCounts(b)) << "step " << i << " after the walk";
            ++walks;
        }
    }
    std::printf("model soak: %lu steps, %lu reloads, %lu undo-all/redo-all walks\n", steps, reloads, walks);
}

}  // namespace
