// A plain, unoptimised model of the clue check-off and automatic blanks of
// one line, written as the algorithm's numbered steps one after the other:
// no running counts, no coverage arrays, no shortcuts in the run walk. The
// differential test runs it next to the board's implementation on the same
// lines.
//
// A line is a vector of cell values (-1 empty, 0 blank, above 0 a colour);
// a clue carries its length, colour, range (start ... end - 1) and complete
// flag. The board-side effects of the last steps (the clue flags, the cell
// write-back and the two bookkeeping sets) are modelled on plain vectors.
#pragma once

#include <algorithm>
#include <cstddef>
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

// --- cells and windows ---------------------------------------------------------------

inline int lineSize(const Line& line) { return static_cast<int>(line.size()); }
inline bool inside(const Line& line, int k) { return k >= 0 && k < lineSize(line); }
// "cell k is inside the line and has colour C".
inline bool hasColour(const Line& line, int k, int colour) { return inside(line, k) && line[k] == colour; }
// "line[k] is not C" for a cell the steps expect inside the line; a cell
// outside counts as not C.
inline bool notColour(const Line& line, int k, int colour) { return !hasColour(line, k, colour); }

// The window of length L at pos (cells pos ... pos + L - 1) is blocked when
// it reaches outside the line or contains a blank.
inline bool windowBlocked(const Line& line, int pos, int length) {
    if (pos < 0 || pos + length > lineSize(line)) return true;
    for (int k = pos; k < pos + length; ++k) {
        if (line[k] == 0) return true;
    }
    return false;
}
// The window of length L ending just before pos (cells pos - L ... pos - 1).
inline bool windowEndingBlocked(const Line& line, int pos, int length) {
    return windowBlocked(line, pos - length, length);
}

// --- updateAllHintsLocation ----------------------------------------------------------

inline bool updateAllHintsLocation(std::vector<Clue*>& clues, const Line& line) {
    bool changed = false;
    // 1. Forward.
    int pos = 0;
    int previousColour = -1;
    for (Clue* clue : clues) {
        if (clue->colour == previousColour) pos = pos + 1;
        if (pos > clue->start) {
            clue->start = pos;
            changed = true;
        }
        pos = clue->start + clue->length;
        previousColour = clue->colour;
    }
    // 2. Backward.
    pos = lineSize(line);
    previousColour = -1;
    for (int i = static_cast<int>(clues.size()) - 1; i >= 0; --i) {
        Clue* clue = clues[i];
        if (clue->colour == previousColour) pos = pos - 1;
        if (pos < clue->end) {
            clue->end = pos;
            changed = true;
        }
        pos = clue->end - clue->length;
        previousColour = clue->colour;
    }
    // 3.
    return changed;
}

// --- updateLayerHintsLocation (the clues of one colour, in line order) ---------------

inline bool updateLayerHintsLocation(std::vector<Clue*>& layer, const Line& line) {
    if (layer.empty()) return false;
    const int C = layer.front()->colour;
    const int size = lineSize(line);
    const int count = static_cast<int>(layer.size());
    bool changed = false;

    // 1. Leftmost starts, forward.
    int pos = 0;
    for (int i = 0; i < count; ++i) {
        Clue* clue = layer[i];
        const int L = clue->length;
        pos = std::max(pos, clue->start);
        while (hasColour(line, pos + L, C) || windowBlocked(line, pos, L)) {
            if (pos > clue->end - L) return false;
            pos = pos + 1;
        }
        if (pos > clue->start) {
            clue->start = pos;
            changed = true;
        }
        pos = pos + L + 1;
    }

    // 2. Rightmost ends, backward.
    pos = size;
    for (int i = count - 1; i >= 0; --i) {
        Clue* clue = layer[i];
        const int L = clue->length;
        pos = std::min(pos, clue->end);
        while (hasColour(line, pos - L - 1, C) || windowEndingBlocked(line, pos, L)) {
            if (pos < clue->start + L) return false;
            pos = pos - 1;
        }
        if (pos < clue->end) {
            clue->end = pos;
            changed = true;
        }
        pos = pos - L - 1;
    }

    // 3. Ends from painted cells, forward.
    pos = 0;
    for (int i = 0; i < count; ++i) {
        Clue* clue = layer[i];
        const int L = clue->length;
        pos = std::max(pos, clue->start);
        while (pos < clue->end - L && notColour(line, pos, C)) pos = pos + 1;
        pos = std::min(clue->end, pos + L);
        while (hasColour(line, pos, C) || windowEndingBlocked(line, pos, L)) {
            if (pos < clue->start + L) return false;
            pos = pos - 1;
        }
        if (pos < clue->end) {
            clue->end = pos;
            changed = true;
        }
        pos = pos + 1;
    }

    // 4. Starts from painted cells, backward.
    pos = size;
    for (int i = count - 1; i >= 0; --i) {
        Clue* clue = layer[i];
        const int L = clue->length;
        pos = std::min(pos, clue->end);
        while (pos > clue->start + L && notColour(line, pos - 1, C)) pos = pos - 1;
        pos = std::max(clue->start, pos - L);
        while ((pos > 0 && hasColour(line, pos - 1, C)) || windowBlocked(line, pos, L)) {
            if (pos > clue->end - L) return false;
            pos = pos + 1;
        }
        if (pos > clue->start) {
            clue->start = pos;
            changed = true;
        }
        pos = pos - 1;
    }

    // 5.
    return changed;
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

inline Outcome updateHints(const std::vector<Clue>& clueList, const LineState& board, bool checkOff, bool markBlanks,
                           bool record) {
    Outcome out;
    out.after = board;
    out.clues = clueList;
    std::vector<Clue>& clues = out.clues;
    const int count = static_cast<int>(clues.size());

    // 1. No first member: nothing happens.
    if (count == 0) return out;

    // 2. size, all complete flags false.
    const int size = lineSize(board.cells);
    for (Clue& clue : clues) clue.complete = false;

    // 3. The working line: blanks of earlier runs (in autoCells, not in
    // algoTouched) read as -1. Only blanks: a cell of autoCells that holds a
    // colour got it back from an undo of the player's own change (undo and
    // redo leave autoCells as it is), and reading it as empty would let the
    // write-back erase the player's colour.
    Line line(size);
    for (int k = 0; k < size; ++k) {
        const bool earlierBlank = board.autoCell[k] && !board.touched[k] && board.cells[k] == 0;
        line[k] = earlierBlank ? -1 : board.cells[k];
    }

    // 4.
    for (Clue& clue : clues) {
        clue.start = 0;
        clue.end = size;
    }

    std::vector<Clue*> all;
    for (Clue& clue : clues) all.push_back(&clue);

    // 5.
    updateAllHintsLocation(all, line);

    // 6.
    bool changed;
    do {
        // 6.1
        changed = false;
        // 6.2 Groups by colour of the clues that are not complete.
        std::vector<std::vector<Clue*>> groups;
        for (Clue& clue : clues) {
            if (clue.complete) continue;
            std::vector<Clue*>* group = nullptr;
            for (std::vector<Clue*>& g : groups) {
                if (g.front()->colour == clue.colour) group = &g;
            }
            if (!group) {
                groups.emplace_back();
                group = &groups.back();
            }
            group->push_back(&clue);
        }
        // 6.3
        for (std::vector<Clue*>& group : groups) changed |= updateLayerHintsLocation(group, line);
        // 6.4
        changed |= updateAllHintsLocation(all, line);
        // 6.5
        for (Clue& clue : clues) {
            if (clue.complete) continue;
            const int s = clue.start;
            const int e = clue.end;
            const int L = clue.length;
            const int C = clue.colour;
            bool done = e - s == L;
            done = done && (s == 0 || notColour(line, s - 1, C));
            done = done && (e == size || notColour(line, e, C));
            for (int k = s; done && k < s + L; ++k) done = hasColour(line, k, C);
            if (done) {
                clue.complete = true;
                changed = true;
            }
        }
    } while (changed);

    // 7. setHintPositive for each clue in order.
    if (checkOff) {
        for (int i = 0; i < count; ++i) {
            const int wanted = clues[i].complete ? 1 : 0;
            if (out.after.positive[i] == wanted) continue;
            if (record) out.history.push_back({Change::kHint, i, out.after.positive[i], wanted});
            out.after.positive[i] = wanted;
        }
    }

    // 8.
    if (markBlanks) {
        // 8.1
        std::vector<char> isFree(size);
        for (int k = 0; k < size; ++k) isFree[k] = line[k] <= 0;
        for (const Clue& clue : clues) {
            for (int k = clue.start; k < clue.end; ++k) {
                if (inside(line, k)) isFree[k] = false;
            }
        }
        auto freeAt = [&](int k) { return inside(line, k) && isFree[k]; };

        // 8.2 Around complete clues.
        for (int j = 0; j < count; ++j) {
            if (!clues[j].complete) continue;
            const int start = clues[j].start;
            const int end = clues[j].end;
            const int prevEnd = j == 0 ? 0 : clues[j - 1].end;
            if (start > 0 && freeAt(start - 1) && line[start - 1] == -1) line[start - 1] = 0;
            if (end < size - 1 && freeAt(end) && line[end] == -1) line[end] = 0;
            if (j == 0 || clues[j - 1].complete) {
                bool allFree = true;
                for (int k = prevEnd; k <= start - 1; ++k) allFree = allFree && freeAt(k);
                if (allFree) {
                    for (int k = prevEnd; k <= start - 1; ++k) {
                        if (line[k] == -1) line[k] = 0;
                    }
                }
            }
            if (j == count - 1) {
                bool allFree = true;
                for (int k = end; k <= size - 1; ++k) allFree = allFree && freeAt(k);
                if (allFree) {
                    for (int k = end; k <= size - 1; ++k) {
                        if (line[k] == -1) line[k] = 0;
                    }
                }
            }
        }

        // 8.3 The run walk.
        int p = 0;
        while (p < size) {
            if (line[p] > 0) {
                const int v = line[p];
                int q = 0;
                while (p + q < size && line[p + q] == v) ++q;
                bool left = true;
                bool right = true;
                bool found = false;
                for (int i = 0; i < count && (left || right); ++i) {
                    const Clue& clue = clues[i];
                    if (clue.colour == v) {
                        if (clue.start <= p && p + q <= clue.end) {
                            if (clue.length > q) left = right = false;
                            if (clue.length == q) found = true;
                        }
                    } else {
                        if (!(p - 1 < clue.start || p - 1 >= clue.end)) left = false;
                        if (!(p + q < clue.start || p + q >= clue.end)) right = false;
                    }
                }
                if (found) {
                    if (p > 0 && left && line[p - 1] == -1) line[p - 1] = 0;
                    if (p < size - 1 && right && inside(line, p + q) && line[p + q] == -1) line[p + q] = 0;
                }
                p = p + q;
            } else {
                int q = 0;
                while (p + q < size && line[p + q] <= 0) ++q;
                p = p + q;
            }
        }

        // 8.4 Write-back through the board's setter, as the automatic
        // marking: every cell joins algoTouched; a negative value leaves
        // autoCells, a changed one joins it; an unchanged value records and
        // posts nothing.
        LineState& after = out.after;
        for (int k = 0; k < size; ++k) {
            after.touched[k] = 1;
            if (line[k] < 0) {
                after.autoCell[k] = 0;
            } else if (line[k] != after.cells[k]) {
                after.autoCell[k] = 1;
            }
            if (line[k] != after.cells[k]) {
                if (record) out.history.push_back({Change::kCell, k, after.cells[k], line[k]});
                after.cells[k] = line[k];
            }
        }
    }

    // 9.
    return out;
}

}  // namespace checkoff_ref
