/*
 * Runs the game model inside the test process: it sets up a host, installs and opens puzzles,
 * plays random steps on the board and checks the result. A Host has to exist first, because it
 * supplies the bridge, clock, writable path and factory; then a puzzle is installed, opened and
 * played. The main puzzle is shared global state, which the board and palette lookups read afresh
 * on each call, so they find nothing once it is closed. Random choices come only from the caller's
 * chooser. The checks report a mismatch as text and agreement as an empty string.
 */
#include "tests/support/PlaySession.h"


#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzle.h"
#include "generic/app/QVGenPuzzleFactory.h"
#include "generic/app/QVHostEntries.h"
#include "mosaro/app/QVMosHostEntries.h"
#include "generic/app/QVPuzzleSession.h"
#include "generic/format/QVGenFormatPalette.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "mosaro/app/QVMosPuzzleFactory.h"

namespace play {

namespace {

// Derives from QVGenPuzzle only to reach its setter for the main puzzle; no object of this type is
// made.
struct PuzzleAccess : QVGenPuzzle {
    static void close() { setMainPuzzle(nullptr); }
};

// Gives 0 when there is no main puzzle, its data is of another type or it has no palette. Callers
// then work with the empty value -1 alone.
int32_t paletteSize() {
    QVGenPuzzle* p = QVGenPuzzle::mainPuzzle();
    auto* data = p ? dynamic_cast<QVMosFormatData*>(p->getData()) : nullptr;
    return data && data->getPalette() ? data->getPalette()->getSize() : 0;
}

// The chooser needs a bound of at least 1, so an empty range gives 0 without a draw. That 0 is not
// a valid index, and callers that index must rule out the empty range themselves.
int32_t choose(const Chooser& c, int32_t bound) { return bound <= 0 ? 0 : static_cast<int32_t>(c(uint32_t(bound))); }

}  // namespace

Host::Host(const std::string& writableRoot) {
    eng::setHostBridge(&bridge_);
    eng::setClock(&clock_);
    QVAppUtils::resetCachedFacts();
    bridge_.registerMethod(QVAppUtils::HOST_CLASS, "getFamilyName", "()Ljava/lang/String;",
                           [](const eng::HostArgs&) { return eng::HostValue::ofString("mosaro"); });
    eng::FileUtils::setWritablePath(writableRoot);
    QVMosPuzzleFactory::initSharedFactory();
}

// The puzzle is closed and the pool drained while the clock and bridge are still in place, so
// objects released here can still use them. Both are members and die after this body, so the
// global pointers to them have to be cleared before it ends.
Host::~Host() {
    closePuzzle();
    qvhost::nativeSetPuzzle("");
    QVGenPuzzleFactory::setSharedFactory(nullptr);
    eng::AutoreleasePool::drain();
    eng::FileUtils::setWritablePath("");
    eng::setClock(nullptr);
    // Clears the bridge only if it is still this host's own, leaving one that was set later in
    // place.
    if (eng::hostBridge() == &bridge_) eng::setHostBridge(nullptr);
    QVAppUtils::resetCachedFacts();
}

std::string dataDir(const std::string& id) { return QVAppUtils::getDataDir(id); }

void installPuzzle(const std::string& id, const std::string& xml) {
    const std::string dir = dataDir(id);
    eng::FileUtils::createDirectories(dir);
    eng::FileUtils::writeFileAtomically(dir + "/caf.xml", xml);
}

QVGenPuzzle* open(const std::string& id) {
    qvhost::nativeSetPuzzle(id);
    QVPuzzleSession::loadPuzzleWithId(id);
    eng::AutoreleasePool::drain();
    // Read after the drain, so the pointer reflects what is left once pending releases have run.
    return QVGenPuzzle::mainPuzzle();
}

// Also null when the puzzle has no board or one of another type, since the cast yields null in
// both cases.
QVMosModelBoard* board() {
    QVGenPuzzle* p = QVGenPuzzle::mainPuzzle();
    return p ? dynamic_cast<QVMosModelBoard*>(p->getBoard()) : nullptr;
}

void closePuzzle() { PuzzleAccess::close(); }

void backgroundAndForeground() {
    QVPuzzleSession::enterBackground(nullptr);
    QVPuzzleSession::enterForeground();
    eng::AutoreleasePool::drain();
}

// Compares cells, then markers, then clues, and stops at the first mismatch, with this snapshot's
// value on the left: "cell[3]: -1 vs 2". Sizes are compared first, which keeps the indexing of the
// other list in range.
std::string Snapshot::diff(const Snapshot& o) const {
    auto first = [](const auto& a, const auto& b, const char* what) -> std::string {
        if (a.size() != b.size())
            return std::string(what) + ": " + std::to_string(a.size()) + " vs " + std::to_string(b.size()) + " entries";
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i])
                return std::string(what) + "[" + std::to_string(i) + "]: " + std::to_string(int(a[i])) + " vs " +
                       std::to_string(int(b[i]));
        return std::string();
    };
    std::string d = first(cells, o.cells, "cell");
    if (d.empty()) d = first(markers, o.markers, "marker");
    if (d.empty()) d = first(hints, o.hints, "clue");
    return d;
}

// Copies the state out, so the snapshot stays valid while the board changes. Markers and clues are
// reduced to 0 or 1. The board must not be null.
Snapshot snapshot(QVMosModelBoard* b) {
    Snapshot s;
    const int32_t n = b->getCellsCount();
    s.cells.reserve(size_t(n));
    for (int32_t i = 0; i < n; ++i) {
        s.cells.push_back(b->getCellCurrent(i));
        s.markers.push_back(b->cellMarker(i) ? 1 : 0);
    }
    for (int32_t i = 0; i < b->getHintsCount(); ++i) s.hints.push_back(b->hintPositive(i) ? 1 : 0);
    return s;
}

// Recounts from the single cells. A cell of -1 is empty and never an error; a filled cell is one
// when it differs from the solution. With solution {0, 1, 1, 0} and cells {0, 1, 0, -1}, the board
// must report one error and be neither filled nor empty. A board without cells is expected to be
// solved, filled and empty at once.
std::string checkCounts(QVMosModelBoard* b) {
    const int32_t n = b->getCellsCount(), colours = paletteSize();
    int32_t solved = 0, filled = 0, errors = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t v = b->getCellCurrent(i);
        if (v < -1 || v >= colours) return "cell " + std::to_string(i) + " holds " + std::to_string(v);
        if (b->getIsCellSolved(i)) ++solved;
        if (v >= 0) ++filled;
        if (v >= 0 && v != b->getCellSolution(i)) ++errors;
    }
    if (b->getIsSolved() != (solved == n))
        return "solved says " + std::to_string(b->getIsSolved()) + ", " + std::to_string(solved) + " of " +
               std::to_string(n) + " cells are";
    if (b->getIsFilled() != (filled == n) || b->getIsEmpty() != (filled == 0))
        return "filled/empty say " + std::to_string(b->getIsFilled()) + "/" + std::to_string(b->getIsEmpty()) + ", " +
               std::to_string(filled) + " of " + std::to_string(n) + " cells are filled";
    if (b->getErrorsInPuzzle() != errors)
        return "errors say " + std::to_string(b->getErrorsInPuzzle()) + ", recount " + std::to_string(errors);
    return std::string();
}

// Moves the real board to both ends of its history. With 10 steps and the board after the 7th,
// `ahead` is 3 and `length` 10; the walk back must take 10 redos too, and 3 undos at the end
// return to the 7th. Only a complete, successful walk restores the starting position: a failure or
// a landing on the solved picture leaves the board where it is.
std::string undoAllRedoAll(QVMosModelBoard* b, Snapshot* start, bool* endedSolved) {
    const Snapshot here = snapshot(b);
    // Each walk counts its steps, so that the way back is known.
    auto redoAll = [b] {
        int n = 0;
        for (; b->hasRedo(); ++n) b->redo();
        return n;
    };
    // A board that becomes solved drops its history, so an undo that lands
    // on the solved picture ends the walk there (and the history with it).
    bool landedSolved = false;
    auto undoAll = [b, &landedSolved] {
        int n = 0;
        // The step that lands on the solved picture is still counted.
        for (; b->hasUndo() && !landedSolved; ++n) {
            b->undo(false);
            landedSolved = b->getIsSolved();
        }
        return n;
    };
    const int ahead = redoAll();
    const Snapshot last = snapshot(b);
    const int length = undoAll();
    *start = snapshot(b);
    *endedSolved = landedSolved;
    // With the history gone there is no way back to compare, so the only check left is that both
    // directions are empty.
    if (landedSolved) {
        if (b->hasUndo() || b->hasRedo()) return "a solved board kept its history";
        eng::AutoreleasePool::drain();
        return std::string();
    }
    // The conditions below move the board, so their order matters: the second undo-all runs inside
    // one of them, and the comparison with *start after it relies on the board being at the near
    // end by then.
    std::string failure;
    const int redone = redoAll();
    if (snapshot(b) != last) failure = "redo-all after undo-all: " + snapshot(b).diff(last);
    else if (redone != length)
        failure = "redo-all took " + std::to_string(redone) + " steps, undo-all " + std::to_string(length);
    else if (snapshot(b) != last) failure = "redo-all after undo-all: " + snapshot(b).diff(last);
    else if (undoAll() != length) failure = "a second undo-all took another number of steps";
    else if (snapshot(b) != *start) failure = "a second undo-all: " + snapshot(b).diff(*start);
    if (!failure.empty()) return failure;
    redoAll();
    for (int i = 0; i < ahead; ++i) b->undo(false);
    if (snapshot(b) != here) return "back where the walk began: " + snapshot(b).diff(here);
    eng::AutoreleasePool::drain();
    return std::string();
}

Step chooseStep(const Chooser& c) {
    // Weights out of 1000.
    static const struct {
        Step step;
        uint32_t weight;
    } table[] = {
        {Step::Tap, 420}, {Step::Drag, 200}, {Step::Colour, 60}, {Step::Mark, 60},   {Step::Hint, 60},
        {Step::Recheck, 30}, {Step::Undo, 90}, {Step::Redo, 70}, {Step::Restart, 3}, {Step::Solve, 2},
        {Step::SaveReload, 5},
    };
    // Summed from the table, so a changed weight needs no other edit. The draw is then reduced
    // entry by entry: 650 loses 420 for the tap and 200 for the drag, and the remaining 30 is
    // below 60, so the step is a colour change.
    uint32_t total = 0;
    for (const auto& e : table) total += e.weight;
    uint32_t r = c(total);
    for (const auto& e : table) {
        if (r < e.weight) return e.step;
        r -= e.weight;
    }
    // Reached only if the chooser returns a number outside its bound.
    return Step::Tap;
}

const char* stepName(Step step) {
    switch (step) {
        case Step::Tap: return "tap";
        case Step::Drag: return "drag";
        case Step::Colour: return "colour";
        case Step::Mark: return "mark";
        case Step::Hint: return "hint";
        case Step::Recheck: return "recheck";
        case Step::Undo: return "undo";
        case Step::Redo: return "redo";
        case Step::Restart: return "restart";
        case Step::Solve: return "solve";
        case Step::SaveReload: return "save and reload";
    }
    // For values that are not enumerators. The switch has no default, which lets compilers warn
    // when a new step has no name.
    return "?";
}

// Without a board it returns before drawing anything from the chooser.
void playStep(Step step, const Chooser& c) {
    QVMosModelBoard* b = board();
    if (!b) return;
    const int32_t rows = b->getRowsCount(), cols = b->getColsCount();
    const int32_t colours = paletteSize();
    auto cell = [&] { return b->getCellIndex(choose(c, rows), choose(c, cols)); };
    auto value = [&] { return choose(c, colours + 1) - 1; };  // -1 (empty) .. last colour
    switch (step) {
        case Step::Tap: {
            // A tap paints one cell and rechecks its lines, as the board does.
            const int32_t row = choose(c, rows), col = choose(c, cols);
            const bool checkOff = c(2), blanks = c(2);
            // The group covers the painted cell and both line updates, so that one undo takes back
            // the whole tap.
            b->startHistoryGroup();
            b->setCellCurrent(b->getCellIndex(row, col), value(), true, nullptr);
            b->updateRowHintsAndBlanks(row, checkOff, blanks, true);
            b->updateColHintsAndBlanks(col, checkOff, blanks, true);
            b->endHistoryGroup();
            break;
        }
        case Step::Drag: {
            // A drag paints a run of cells along a row or a column in one group.
            const bool alongRow = c(2);
            const int32_t row = choose(c, rows), col = choose(c, cols), v = value();
            const int32_t length = 1 + choose(c, 8);
            b->startHistoryGroup();
            for (int32_t k = 0; k < length; ++k) {
                const int32_t r = alongRow ? row : row + k, cc = alongRow ? col + k : col;
                // Cuts the drag at the edge: one of length 5 from column 6 of 8 paints columns 6
                // and 7.
                if (r >= rows || cc >= cols) break;
                b->setCellCurrent(b->getCellIndex(r, cc), v, true, nullptr);
                // A drag down a column enters another row with each cell, so each row is updated
                // as it is reached and the column once after the loop. A drag along a row updates
                // that row only.
                if (!alongRow) b->updateRowHintsAndBlanks(r, true, false, true);
            }
            if (alongRow)
                b->updateRowHintsAndBlanks(row, true, false, true);
            else
                b->updateColHintsAndBlanks(col, true, false, true);
            b->endHistoryGroup();
            break;
        }
        // The range is one wider than for painting: with 3 colours it is -1 to 3, so the index
        // just past the palette comes up as well.
        case Step::Colour: qvhost::nativeSetCurColor(choose(c, colours + 2) - 1); break;
        case Step::Mark: b->setCellMarker(c(2), cell(), true); break;
        case Step::Hint:
            // Without clues the draw would give index 0, which does not exist.
            if (b->getHintsCount() > 0) {
                const int32_t i = choose(c, b->getHintsCount());
                b->setHintPositive(!b->hintPositive(i), i, true);
            }
            break;
        case Step::Recheck: {
            const bool checkOff = c(2), blanks = c(2);
            // One group and one pair of flags for the whole board, so all the line updates form a
            // single step in the history.
            b->startHistoryGroup();
            for (int32_t r = 0; r < rows; ++r) b->updateRowHintsAndBlanks(r, checkOff, blanks, true);
            for (int32_t k = 0; k < cols; ++k) b->updateColHintsAndBlanks(k, checkOff, blanks, true);
            b->endHistoryGroup();
            break;
        }
        case Step::Undo: b->undo(false); break;
        case Step::Redo: b->redo(); break;
        case Step::Restart: qvhost::nativeRestart(); break;
        case Step::Solve: qvhost::nativeSolve(); break;
        case Step::SaveReload: break;
    }
    // Drained after each step, so that released objects do not pile up over a long run.
    eng::AutoreleasePool::drain();
}

}  // namespace play
