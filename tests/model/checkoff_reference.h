// A plain model of the clue check-off and automatic blanks of one line, for
// the differential tests that run it next to the board's implementation on
// the same lines. It is written in a form of its own, as rules over whole
// ranges and searches, so that a slip in the board's loops is not repeated
// here: no running counts, no coverage arrays, no skipping of work.
//
// A line is a vector of cell values (-1 empty, 0 blank, above 0 a colour);
// a clue carries its length, colour, range (start ... end - 1) and complete
// flag. The board-side effects (the clue flags, the cell write-back and the
// two bookkeeping sets autoCells and algoTouched) are modelled on plain
// vectors.
#pragma once

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace checkoff_ref {

using Line = std::vector<int>;

struct Clue {
    int length = 0;
    int colour = 0;
    int start = 0;
    int end = 0;
    bool complete = false;
};

// --- cells and runs ------------------------------------------------------------------

inline int lineSize(const Line& line) { return static_cast<int>(line.size()); }
inline bool inside(const Line& line, int k) { return k >= 0 && k < lineSize(line); }
// Cell k is inside the line and has colour C (a cell outside has none).
inline bool hasColour(const Line& line, int k, int colour) { return inside(line, k) && line[k] == colour; }

// A run of colour C may lie on cells first ... first + length - 1: all of
// them inside the line and none blank, and the cell `neighbour` (the one
// just before or just after, as the caller needs) not of colour C.
inline bool runFits(const Line& line, int first, int length, int colour, int neighbour) {
    if (first < 0 || first + length > lineSize(line)) return false;
    if (std::count(line.begin() + first, line.begin() + first + length, 0) > 0) return false;
    return !hasColour(line, neighbour, colour);
}

// The searches of the range passes, one cell at a time from `from`: the
// first position where `fits` holds. A position that does not fit and lies
// beyond the limit ends the search with no place (the pass gives up).
template <class Fits>
std::optional<int> searchUp(int from, int giveUpAbove, Fits fits) {
    for (int p = from;; ++p) {
        if (fits(p)) return p;
        if (p > giveUpAbove) return std::nullopt;
    }
}
template <class Fits>
std::optional<int> searchDown(int from, int giveUpBelow, Fits fits) {
    for (int p = from;; --p) {
        if (fits(p)) return p;
        if (p < giveUpBelow) return std::nullopt;
    }
}

// The first cell at or after k of colour C (the line's size when none), and
// the last one before k (-1 when none).
inline int firstOfColourFrom(const Line& line, int k, int colour) {
    for (int i = std::max(k, 0); i < lineSize(line); ++i)
        if (line[i] == colour) return i;
    return lineSize(line);
}
inline int lastOfColourBefore(const Line& line, int k, int colour) {
    for (int i = std::min(k, lineSize(line)) - 1; i >= 0; --i)
        if (line[i] == colour) return i;
    return -1;
}

inline bool anyBoundMoved(const std::vector<Clue>& before, const std::vector<Clue*>& clues) {
    for (size_t i = 0; i < clues.size(); ++i)
        if (clues[i]->start != before[i].start || clues[i]->end != before[i].end) return true;
    return false;
}
inline std::vector<Clue> snapshot(const std::vector<Clue*>& clues) {
    std::vector<Clue> copy;
    for (const Clue* clue : clues) copy.push_back(*clue);
    return copy;
}

// --- the packing of all clues of the line ----------------------------------------------

// Two clues side by side in the line: the later one's run begins at least
// the earlier one's length after the earlier one's start, one cell more
// when they share a colour (their runs would merge); the same holds from
// the other end for the ends. The first clue starts at 0 at the earliest,
// the last ends at the line's size at the latest. Only moves bounds inward;
// true when one moved.
inline bool updateAllHintsLocation(std::vector<Clue*>& clues, const Line& line) {
    const int n = static_cast<int>(clues.size());
    const std::vector<Clue> before = snapshot(clues);
    auto gap = [&](int a, int b) { return clues[a]->colour == clues[b]->colour ? 1 : 0; };
    for (int i = 0; i < n; ++i) {
        const int earliest = i == 0 ? 0 : clues[i - 1]->start + clues[i - 1]->length + gap(i - 1, i);
        clues[i]->start = std::max(clues[i]->start, earliest);
    }
    for (int i = n - 1; i >= 0; --i) {
        const int latest = i == n - 1 ? lineSize(line) : clues[i + 1]->end - clues[i + 1]->length - gap(i, i + 1);
        clues[i]->end = std::min(clues[i]->end, latest);
    }
    return anyBoundMoved(before, clues);
}

// --- the range passes of the clues of one colour, in line order --------------------------

// Four passes, each carrying a limit from clue to clue (a run of the next
// clue of the same colour keeps one cell away from this one's):
//   leftmost starts: each run at the first place from its start where it
//     fits with no cell of its colour right after it;
//   rightmost ends: the same from the end, with none right before it;
//   ends from painted cells: a run ends at most its length after the first
//     cell of its colour that it can still reach, at a place with no cell of
//     its colour right after it;
//   starts from painted cells: the same from the other side.
// A pass gives up (false, bounds moved so far kept) when a clue finds no
// place inside its range. True when a bound moved.
inline bool updateLayerHintsLocation(std::vector<Clue*>& layer, const Line& line) {
    if (layer.empty()) return false;
    const int C = layer.front()->colour;
    const int size = lineSize(line);
    const std::vector<Clue> before = snapshot(layer);

    int limit = 0;
    for (Clue* clue : layer) {
        const int L = clue->length;
        const std::optional<int> at = searchUp(std::max(limit, clue->start), clue->end - L,
                                               [&](int p) { return runFits(line, p, L, C, p + L); });
        if (!at) return false;
        clue->start = *at;
        limit = *at + L + 1;
    }

    limit = size;
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        Clue* clue = *it;
        const int L = clue->length;
        const std::optional<int> at = searchDown(std::min(limit, clue->end), clue->start + L,
                                                 [&](int p) { return runFits(line, p - L, L, C, p - L - 1); });
        if (!at) return false;
        clue->end = *at;
        limit = *at - L - 1;
    }

    limit = 0;
    for (Clue* clue : layer) {
        const int L = clue->length;
        int reach = std::max(limit, clue->start);
        if (reach < clue->end - L) reach = std::min(firstOfColourFrom(line, reach, C), clue->end - L);
        const std::optional<int> at = searchDown(std::min(clue->end, reach + L), clue->start + L,
                                                 [&](int p) { return runFits(line, p - L, L, C, p); });
        if (!at) return false;
        clue->end = *at;
        limit = *at + 1;
    }

    limit = size;
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        Clue* clue = *it;
        const int L = clue->length;
        int reach = std::min(limit, clue->end);
        if (reach > clue->start + L) reach = std::max(lastOfColourBefore(line, reach, C) + 1, clue->start + L);
        const std::optional<int> at = searchUp(std::max(clue->start, reach - L), clue->end - L,
                                               [&](int p) { return runFits(line, p, L, C, p - 1); });
        if (!at) return false;
        clue->start = *at;
        limit = *at - 1;
    }

    return anyBoundMoved(before, layer);
}

// --- updateHints ---------------------------------------------------------------------

// What one call changes, as the board shows it afterwards.
struct Change {
    enum Kind { kHint, kCell };
    Kind kind;
    int at;    // clue number in line order, or cell of the line
    int from;  // old flag or value
    int to;    // new flag or value
};

// The board's side of one line: cell values, the clue flags in line order,
// and per cell of the line whether it is in autoCells / algoTouched.
struct LineState {
    Line cells;
    std::vector<int> positive;
    std::vector<char> autoCell;
    std::vector<char> touched;
};

// The outcome of one call: the board's line afterwards, the clues with
// their final ranges and complete flags, and the history nodes in the order
// they are recorded (empty when record is false).
struct Outcome {
    LineState after;
    std::vector<Clue> clues;
    std::vector<Change> history;
};

// A clue is in place when its range is exactly its length, every cell of it
// has the clue's colour and neither cell beside the range does.
inline bool inPlace(const Clue& clue, const Line& line) {
    if (clue.end - clue.start != clue.length) return false;
    const bool filled = std::all_of(line.begin() + clue.start, line.begin() + clue.end,
                                    [&](int v) { return v == clue.colour; });
    return filled && !hasColour(line, clue.start - 1, clue.colour) && !hasColour(line, clue.end, clue.colour);
}

// The cells the automatic marking blanks on the working line (it writes
// only empty ones; blanks written here do not change what the rules read).
inline std::set<int> impliedBlanks(const std::vector<Clue>& clues, const Line& line) {
    const int size = lineSize(line);
    const int count = static_cast<int>(clues.size());
    std::set<int> blanks;
    // A free cell is empty or blank and lies in no clue's range.
    auto isFree = [&](int k) {
        if (!inside(line, k) || line[k] > 0) return false;
        return std::none_of(clues.begin(), clues.end(), [&](const Clue& c) { return c.start <= k && k < c.end; });
    };
    auto allFree = [&](int from, int to) {
        for (int k = from; k < to; ++k)
            if (!isFree(k)) return false;
        return true;
    };
    auto blankStretch = [&](int from, int to) {
        for (int k = from; k < to; ++k) blanks.insert(k);
    };

    // Around a clue in place: the free cell just before it; the free cell
    // just after it unless that is the line's last cell; the stretch back to
    // the previous clue's range when that clue is in place too (or this is
    // the first clue) and all of it is free; after the last clue, the rest
    // of the line when all of it is free.
    for (int j = 0; j < count; ++j) {
        const Clue& clue = clues[j];
        if (!clue.complete) continue;
        if (clue.start > 0 && isFree(clue.start - 1)) blanks.insert(clue.start - 1);
        if (clue.end < size - 1 && isFree(clue.end)) blanks.insert(clue.end);
        const int previousEnd = j == 0 ? 0 : clues[j - 1].end;
        if ((j == 0 || clues[j - 1].complete) && allFree(previousEnd, clue.start))
            blankStretch(previousEnd, clue.start);
        if (j == count - 1 && allFree(clue.end, size)) blankStretch(clue.end, size);
    }

    // A painted run that only a clue of exactly its length can be: some clue
    // of its colour has a range holding the run and the run's length, and no
    // clue of its colour holding the run is longer. Its neighbour on a side
    // is blanked unless it lies in the range of a clue of another colour.
    for (int p = 0; p < size;) {
        const int v = line[p];
        int q = 1;
        while (p + q < size && line[p + q] == v) ++q;
        if (v > 0) {
            auto holdsRun = [&](const Clue& c) { return c.colour == v && c.start <= p && p + q <= c.end; };
            auto otherCovers = [&](int k) {
                return std::any_of(clues.begin(), clues.end(),
                                   [&](const Clue& c) { return c.colour != v && c.start <= k && k < c.end; });
            };
            const bool exact =
                std::any_of(clues.begin(), clues.end(), [&](const Clue& c) { return holdsRun(c) && c.length == q; });
            const bool longer =
                std::any_of(clues.begin(), clues.end(), [&](const Clue& c) { return holdsRun(c) && c.length > q; });
            if (exact && !longer) {
                if (p > 0 && !otherCovers(p - 1)) blanks.insert(p - 1);
                if (p + q < size && !otherCovers(p + q)) blanks.insert(p + q);
            }
        }
        p += q;
    }
    return blanks;
}

// One call of the board's check-off and automatic blanks on a line.
inline Outcome updateHints(const std::vector<Clue>& clueList, const LineState& board, bool checkOff, bool markBlanks,
                           bool record) {
    Outcome out;
    out.after = board;
    out.clues = clueList;
    std::vector<Clue>& clues = out.clues;
    const int count = static_cast<int>(clues.size());
    // A line without clues is left as it is.
    if (count == 0) return out;
    const int size = lineSize(board.cells);

    // The line as the player fixed it: blanks of earlier runs (in autoCells,
    // not in algoTouched) read as empty. Only blanks: a cell of autoCells
    // that holds a colour got it back from an undo of the player's own
    // change (undo and redo leave autoCells as it is), and reading it as
    // empty would let the write-back erase the player's colour.
    Line line(size);
    for (int k = 0; k < size; ++k) {
        const bool earlierBlank = board.autoCell[k] && !board.touched[k] && board.cells[k] == 0;
        line[k] = earlierBlank ? -1 : board.cells[k];
    }

    // Every clue starts with the whole line as its range, not in place, and
    // the packing narrows the ranges once.
    std::vector<Clue*> all;
    for (Clue& clue : clues) {
        clue = Clue{clue.length, clue.colour, 0, size, false};
        all.push_back(&clue);
    }
    updateAllHintsLocation(all, line);

    // Rounds until nothing moves: the range passes of each colour over its
    // clues not yet in place, the packing, and the clues found in place.
    bool changed = true;
    while (changed) {
        std::map<int, std::vector<Clue*>> byColour;
        for (Clue& clue : clues)
            if (!clue.complete) byColour[clue.colour].push_back(&clue);
        changed = false;
        for (auto& entry : byColour) changed = updateLayerHintsLocation(entry.second, line) || changed;
        changed = updateAllHintsLocation(all, line) || changed;
        for (Clue& clue : clues) {
            if (!clue.complete && inPlace(clue, line)) {
                clue.complete = true;
                changed = true;
            }
        }
    }

    // Check-off: each clue's flag becomes whether it is in place, in line
    // order; an unchanged flag records nothing.
    if (checkOff) {
        for (int i = 0; i < count; ++i) {
            const int wanted = clues[i].complete ? 1 : 0;
            if (out.after.positive[i] == wanted) continue;
            if (record) out.history.push_back({Change::kHint, i, out.after.positive[i], wanted});
            out.after.positive[i] = wanted;
        }
    }

    // Automatic blanks, written back through the board's setter as the
    // automatic marking: every cell joins algoTouched; an empty cell leaves
    // autoCells and a changed one joins it; an unchanged value records and
    // posts nothing.
    if (markBlanks) {
        for (int k : impliedBlanks(clues, line))
            if (line[k] == -1) line[k] = 0;
        LineState& after = out.after;
        for (int k = 0; k < size; ++k) {
            after.touched[k] = 1;
            if (line[k] < 0)
                after.autoCell[k] = 0;
            else if (line[k] != after.cells[k])
                after.autoCell[k] = 1;
            if (line[k] == after.cells[k]) continue;
            if (record) out.history.push_back({Change::kCell, k, after.cells[k], line[k]});
            after.cells[k] = line[k];
        }
    }
    return out;
}

}  // namespace checkoff_ref
