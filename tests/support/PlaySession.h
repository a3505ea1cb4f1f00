// In-process play on the real game model, shared by the model soak, the
// crash-loop child and the open-play-save fuzz target: a host that answers
// the family name, puzzles installed into and opened from their data
// directories as the shell does, a snapshot of what the player sees, the
// model's bookkeeping checked against a recount, and random player steps.
// Nothing here uses GoogleTest, so the fuzz build can use it too.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Clock.h"
#include "engine/platform/HostBridge.h"

class QVGenPuzzle;
class QVMosModelBoard;

namespace play {

// The process as a host sets it up: the host bridge (family "mosaro"), the
// writable directory, the game's factory and a manual clock. One at a time.
class Host {
public:
    explicit Host(const std::string& writableRoot);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    eng::InProcessHost& bridge() { return bridge_; }
    eng::ManualClock& clock() { return clock_; }

private:
    eng::InProcessHost bridge_;
    eng::ManualClock clock_{1700000000};
};

// The data directory of `id` under the writable directory (no final "/").
std::string dataDir(const std::string& id);
// Writes `xml` as the puzzle file of `id`, making its directory.
void installPuzzle(const std::string& id, const std::string& xml);
// Names the puzzle to the entries and loads it as the shell does; the main
// puzzle afterwards (it may have no board when its file did not read whole).
QVGenPuzzle* open(const std::string& id);
// The main puzzle's game board, or null.
QVMosModelBoard* board();
// Drops the main puzzle (its save is not written).
void closePuzzle();
// Goes to the background (the save and the history are written) and back.
void backgroundAndForeground();

// What the player sees of a board, and can undo: cells, markers, clue
// check-offs and the current colour.
struct Snapshot {
    std::vector<int32_t> cells;
    std::vector<char> markers;
    std::vector<char> hints;
    bool operator==(const Snapshot& o) const { return cells == o.cells && markers == o.markers && hints == o.hints; }
    bool operator!=(const Snapshot& o) const { return !(*this == o); }
    // The first difference, for a failure message ("" when equal).
    std::string diff(const Snapshot& o) const;
};
Snapshot snapshot(QVMosModelBoard* b);

// The model's kept counts (solved, filled, empty, errors) against a recount
// of every cell, and every cell value within the palette. "" when they agree.
std::string checkCounts(QVMosModelBoard* b);

// Undoes everything, then redoes everything: the far end of the history
// into *start, and "" when redoing all came back to where it began (and a
// second undo-all reaches the same start). A board that becomes solved
// drops its history, so a walk whose undo lands on the solved picture ends
// there, with *start that board, the history empty and *endedSolved true.
std::string undoAllRedoAll(QVMosModelBoard* b, Snapshot* start, bool* endedSolved);

// Player steps. The chooser gives a number in [0, bound) (bound >= 1).
enum class Step { Tap, Drag, Colour, Mark, Hint, Recheck, Undo, Redo, Restart, Solve, SaveReload };
using Chooser = std::function<uint32_t(uint32_t bound)>;
// A step drawn with the weights of a player: mostly taps and drags, a few
// undos and redos, now and then a restart, a solve or a save and reload.
Step chooseStep(const Chooser& choose);
// Plays `step` on the main puzzle's board. SaveReload is not played here:
// the caller goes to the background, reopens and compares.
void playStep(Step step, const Chooser& choose);
const char* stepName(Step step);

}  // namespace play
