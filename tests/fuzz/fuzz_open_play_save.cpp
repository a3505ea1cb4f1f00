// A puzzle opened as the game opens one: its puzzle file, save and history
// in its data directory, then a full recheck, player steps, undo-all and
// redo-all, a trip to the background and a reopen. Properties: the model's
// counts hold after every step, the history's two ends are reached, and
// the reopened board is the one that was saved.
//
// Input: the puzzle file, the save file and the history file, then the
// bytes that choose the steps, separated by lines "--8<--".
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVHostEntries.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/PlaySession.h"

namespace {

const char* kId = "FUZZ0001";

std::vector<std::string> split(const std::string& input) {
    static const std::string cut = "\n--8<--\n";
    std::vector<std::string> parts;
    size_t at = 0;
    while (parts.size() < 3) {
        const size_t next = input.find(cut, at);
        if (next == std::string::npos) break;
        parts.push_back(input.substr(at, next - at));
        at = next + cut.size();
    }
    parts.push_back(input.substr(at));
    while (parts.size() < 4) parts.emplace_back();
    return parts;
}

void check(const char* when, QVMosModelBoard* b) {
    const std::string counts = play::checkCounts(b);
    if (!counts.empty()) fuzz::fail("open-play-save", std::string(when) + ": " + counts);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    static play::Host* host = new play::Host(fuzz::scratchDir());  // for the process
    (void)host;
    const std::vector<std::string> parts = split(std::string(reinterpret_cast<const char*>(data), size));
    const std::string dir = play::dataDir(kId);
    eng::FileUtils::createDirectories(dir);
    eng::FileUtils::writeFileAtomically(dir + "/caf.xml", parts[0]);
    const std::string files[] = {dir + "/save.xml", dir + "/queue.xml"};
    for (int i = 0; i < 2; ++i) {
        if (parts[size_t(i) + 1].empty())
            eng::FileUtils::removeFile(files[i]);
        else
            eng::FileUtils::writeFileAtomically(files[i], parts[size_t(i) + 1]);
    }

    QVGenPuzzle* puzzle = play::open(kId);
    QVMosModelBoard* b = play::board();
    if (!puzzle || !b) {
        play::closePuzzle();
        eng::AutoreleasePool::drain();
        return 0;
    }
    // The entries act on the puzzle the host named: the one in the file.
    qvhost::nativeSetPuzzle(puzzle->getPuzzleId()->getString());
    check("open", b);

    FuzzedDataProvider steps(reinterpret_cast<const uint8_t*>(parts[3].data()), parts[3].size());
    play::Chooser choose = [&steps](uint32_t bound) { return steps.ConsumeIntegralInRange<uint32_t>(0, bound - 1); };
    play::playStep(play::Step::Recheck, choose);
    check("full recheck", b);
    // The recount costs a walk over every cell: after each step on small
    // boards, after all of them on big ones (a drift stays until then).
    const bool everyStep = b->getCellsCount() <= 900;
    for (int i = 0; i < 64 && steps.remaining_bytes() > 0; ++i) {
        play::Step step = play::chooseStep(choose);
        if (step == play::Step::SaveReload) continue;
        play::playStep(step, choose);
        if (everyStep) check(play::stepName(step), b);
    }
    check("the steps", b);
    play::Snapshot start;
    bool endedSolved = false;
    const std::string walk = play::undoAllRedoAll(b, &start, &endedSolved);
    if (!walk.empty()) fuzz::fail("open-play-save", walk);

    const play::Snapshot before = play::snapshot(b);
    const bool solved = b->getIsSolved();
    play::backgroundAndForeground();
    play::open(kId);
    QVMosModelBoard* reopened = play::board();
    if (!reopened) fuzz::fail("open-play-save", "the saved puzzle did not open again");
    const play::Snapshot after = play::snapshot(reopened);
    // A save marked solved opens as the solved picture, every clue checked off.
    if (solved ? !reopened->getIsSolved() : after != before)
        fuzz::fail("open-play-save", "the reopened board differs: " + after.diff(before));
    check("reopen", reopened);
    play::closePuzzle();
    eng::AutoreleasePool::drain();
    return 0;
}
