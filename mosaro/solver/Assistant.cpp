#include "mosaro/solver/Assistant.h"

#include <algorithm>
#include <deque>
#include <map>
#include <tuple>

namespace mosaro_solver {

const char* hintKindName(HintKind kind) {
    switch (kind) {
        case HintKind::Unavailable: return "unavailable";
        case HintKind::Solved: return "solved";
        case HintKind::Mistake: return "mistake";
        case HintKind::EmptyLine: return "empty-line";
        case HintKind::FullLine: return "full-line";
        case HintKind::LineDone: return "line-done";
        case HintKind::Overlap: return "overlap";
        case HintKind::Line: return "line";
        case HintKind::Chain: return "chain";
        case HintKind::Probe: return "probe";
        case HintKind::Stuck: return "stuck";
    }
    return "?";
}

// --- colour names -------------------------------------------------------------------

std::string colorName(uint32_t rgb) {
    struct Named { const char* name; int r, g, b; };
    static const Named table[] = {
        {"black", 0, 0, 0},          {"white", 255, 255, 255},     {"grey", 128, 128, 128},
        {"light grey", 200, 200, 200}, {"dark grey", 70, 70, 70},  {"red", 220, 30, 30},
        {"dark red", 130, 0, 0},     {"orange", 255, 140, 0},      {"yellow", 250, 225, 0},
        {"green", 0, 160, 0},        {"light green", 140, 230, 120}, {"dark green", 0, 90, 30},
        {"cyan", 0, 200, 210},       {"blue", 20, 70, 220},        {"light blue", 120, 180, 250},
        {"dark blue", 0, 0, 120},    {"purple", 120, 30, 160},     {"pink", 250, 150, 190},
        {"magenta", 220, 0, 200},    {"brown", 130, 75, 30},       {"beige", 230, 210, 165},
    };
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    const Named* best = &table[0];
    long bestDistance = -1;
    for (const Named& n : table) {
        // Weighted as the eye tells colours apart (green most, blue least).
        const long d = 3L * (r - n.r) * (r - n.r) + 4L * (g - n.g) * (g - n.g) + 2L * (b - n.b) * (b - n.b);
        if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = &n;
        }
    }
    return best->name;
}

std::vector<std::string> paletteColorNames(const std::vector<uint32_t>& rgb) {
    std::vector<std::string> names(rgb.size());
    std::map<std::string, int> uses;
    for (size_t k = 1; k < rgb.size(); ++k) ++uses[names[k] = colorName(rgb[k])];
    for (size_t k = 1; k < rgb.size(); ++k)
        if (uses[names[k]] > 1) names[k] = "colour " + std::to_string(k);
    return names;
}

namespace {

// --- sentences ----------------------------------------------------------------------

std::string plural(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

// "3, 5-7 and 9" of 0-based positions (said 1-based), sorted.
std::string positionList(std::vector<int> positions) {
    std::sort(positions.begin(), positions.end());
    std::vector<std::string> parts;
    for (size_t i = 0; i < positions.size();) {
        size_t j = i;
        while (j + 1 < positions.size() && positions[j + 1] == positions[j] + 1) ++j;
        std::string part = std::to_string(positions[i] + 1);
        if (j > i) part += "-" + std::to_string(positions[j] + 1);
        parts.push_back(part);
        i = j + 1;
    }
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += i + 1 == parts.size() ? " and " : ", ";
        out += parts[i];
    }
    return out;
}

class Reasoner {
public:
    Reasoner(const AssistantBoard& board, const AssistantLimits& limits) : b_(board), limits_(limits) {}

    Hint run();
    Hint explainLine(bool isRow, int line);

private:
    struct LineRef {
        bool isRow;
        int index;
    };
    struct Candidate {
        Hint hint;
        std::tuple<int, int, int, int, int> rank;  // simplest first
    };

    int lineLength(const LineRef& l) const { return l.isRow ? b_.width : b_.height; }
    int cellOf(const LineRef& l, int i) const { return l.isRow ? l.index * b_.width + i : i * b_.width + l.index; }
    int positionOf(const LineRef& l, int cell) const { return l.isRow ? cell % b_.width : cell / b_.width; }
    const LineClues& cluesOf(const LineRef& l) const { return l.isRow ? rowClues_[l.index] : colClues_[l.index]; }

    std::string lineName(const LineRef& l) const {
        return std::string(l.isRow ? "Row " : "Column ") + std::to_string(l.index + 1);
    }
    std::string crossName(const LineRef& l, bool many) const {
        return l.isRow ? (many ? "columns" : "column") : (many ? "rows" : "row");
    }
    std::string valueName(int value) const {
        if (value == 0) return "blank";
        if (size_t(value) < b_.colorNames.size() && !b_.colorNames[value].empty()) return b_.colorNames[value];
        return "colour " + std::to_string(value);
    }
    std::string clueName(const Clue& c) const { return valueName(c.color) + " " + std::to_string(c.length); }
    std::string clueList(const LineClues& clues) const {
        std::string out;
        for (size_t j = 0; j < clues.size(); ++j) out += (j ? ", " : "") + clueName(clues[j]);
        return out;
    }
    // "the columns 3-5 and 8" / "column 4" of some cells of the line.
    std::string placeOf(const LineRef& l, const std::vector<HintCell>& cells) const {
        std::vector<int> positions;
        for (const HintCell& c : cells) positions.push_back(positionOf(l, c.index));
        return crossName(l, positions.size() > 1) + " " + positionList(positions);
    }
    // "3 cells are red" / "4 cells are settled: 2 red, 1 blue and 1 blank".
    std::string outcome(const std::vector<HintCell>& cells) const {
        std::map<int, int> byValue;
        for (const HintCell& c : cells) ++byValue[c.value == 0 ? 1 << 30 : c.value];  // blank last
        if (byValue.size() == 1) {
            const int n = int(cells.size());
            const int v = byValue.begin()->first == 1 << 30 ? 0 : byValue.begin()->first;
            return plural(n, "cell is ", "cells are ") + valueName(v);
        }
        std::string out = std::to_string(cells.size()) + " cells are settled: ";
        size_t i = 0;
        for (const auto& [key, n] : byValue) {
            if (i > 0) out += i + 1 == byValue.size() ? " and " : ", ";
            out += std::to_string(n) + " " + valueName(key == 1 << 30 ? 0 : key);
            ++i;
        }
        return out;
    }

    bool checkBoard(Hint& out);
    bool findMistake(Hint& out) const;
    // The simplest step of one line on `sets`, when it settles an empty cell.
    // Simple: the steps that need no solver (empty, full or finished line,
    // one clue's overlap); Solve: line logic on the line; Chained: line
    // logic on sets narrowed by other lines.
    enum class StepMode { Simple, Solve, Chained };
    bool lineStep(const LineRef& l, const std::vector<ColorSet>& sets, StepMode mode, Candidate& out);
    // Line logic to a fixed point from the dirty lines; false (and `failed`)
    // on a contradiction or when the budget runs out (`failed.index` -1).
    // With `settles`, stops after the first line that settles an empty cell
    // of the player's and names it there.
    bool propagate(std::vector<ColorSet>& sets, std::deque<LineRef> queue, long& budget, LineRef& failed,
                   LineRef* settles = nullptr);
    bool probe(std::vector<ColorSet>& sets, Hint& out);

    const AssistantBoard& b_;
    AssistantLimits limits_;
    std::vector<LineClues> rowClues_, colClues_;
    ColorSet full_ = 1;
    LineSolver solver_;
    std::vector<ColorSet> lineBuf_;
    // While the line-logic pass runs: the sets as narrowed by every line so
    // far, the lines crossing a narrowed cell, and whether a line failed.
    std::vector<ColorSet>* narrowed_ = nullptr;
    std::vector<LineRef> narrowedCrossings_;
    bool solveFailed_ = false;
};

bool Reasoner::checkBoard(Hint& out) {
    const size_t cells = size_t(std::max(b_.width, 0)) * size_t(std::max(b_.height, 0));
    if (b_.width <= 0 || b_.height <= 0 || b_.solution.size() != cells || b_.cells.size() != cells) {
        out.kind = HintKind::Unavailable;
        out.text = "The assistant cannot read this board.";
        return false;
    }
    for (size_t i = 0; i < cells; ++i) {
        const int s = b_.solution[i];
        if (s < 0 || s >= kMaxColors) {
            out.kind = HintKind::Unavailable;
            out.text = "The assistant handles puzzles of up to " + std::to_string(kMaxColors - 1) + " colours.";
            return false;
        }
        full_ |= colorBit(s);
    }
    rowClues_.resize(size_t(b_.height));
    colClues_.resize(size_t(b_.width));
    for (int r = 0; r < b_.height; ++r) rowClues_[r] = mosaro_solver::cluesOf(&b_.solution[size_t(r) * b_.width], b_.width);
    for (int c = 0; c < b_.width; ++c) colClues_[c] = mosaro_solver::cluesOf(&b_.solution[size_t(c)], b_.height, b_.width);
    return true;
}

bool Reasoner::findMistake(Hint& out) const {
    int first = -1, count = 0;
    for (size_t i = 0; i < b_.cells.size(); ++i) {
        if (b_.cells[i] < 0 || b_.cells[i] == b_.solution[i]) continue;
        if (first < 0) first = int(i);
        ++count;
    }
    if (first < 0) return false;
    out.kind = HintKind::Mistake;
    out.isRow = true;
    out.line = first / b_.width;
    out.text = lineName({true, out.line}) + " holds a mistake: a cell there does not belong to the picture" +
               (count > 1 ? " (" + std::to_string(count) + " mistakes in all)." : ".");
    return true;
}

bool Reasoner::lineStep(const LineRef& l, const std::vector<ColorSet>& sets, StepMode mode, Candidate& out) {
    const int n = lineLength(l);
    const LineClues& clues = cluesOf(l);
    int empties = 0;
    for (int i = 0; i < n; ++i)
        if (b_.cells[cellOf(l, i)] < 0) ++empties;
    if (empties == 0) return false;

    Hint& h = out.hint;
    h = Hint();
    h.isRow = l.isRow;
    h.line = l.index;
    const int k = int(clues.size());
    const std::string name = lineName(l);
    const int order = l.isRow ? 0 : 1;

    if (mode != StepMode::Simple) {
        lineBuf_.resize(size_t(n));
        for (int i = 0; i < n; ++i) lineBuf_[i] = sets[cellOf(l, i)];
        if (!solver_.solve(clues.data(), k, lineBuf_.data(), n)) {
            solveFailed_ = true;
            return false;
        }
        if (narrowed_) {
            // What the line rules out is kept for the chained step, which
            // then re-solves only the lines crossing a narrowed cell.
            for (int i = 0; i < n; ++i) {
                ColorSet& cell = (*narrowed_)[size_t(cellOf(l, i))];
                if ((cell & lineBuf_[i]) == cell) continue;
                cell &= lineBuf_[i];
                narrowedCrossings_.push_back(l.isRow ? LineRef{false, i} : LineRef{true, i});
            }
        }
        std::vector<HintCell> settled;
        for (int i = 0; i < n; ++i) {
            const int cell = cellOf(l, i);
            if (b_.cells[cell] < 0 && isFixed(lineBuf_[i])) settled.push_back({cell, fixedColor(lineBuf_[i])});
        }
        if (settled.empty()) return false;
        h.cells = settled;
        if (mode == StepMode::Chained) {
            h.kind = HintKind::Chain;
            h.text = name + ": with the colours its crossing " + crossName(l, true) + " rule out, the clues " +
                     clueList(clues) + " leave one choice for " + placeOf(l, settled) + ", so " + outcome(settled) +
                     ".";
            out.rank = {3, k, -int(settled.size()), order, l.index};
            return true;
        }
        h.kind = HintKind::Line;
        bool allBlank = true;
        for (const HintCell& c : settled) allBlank = allBlank && c.value == 0;
        if (allBlank)
            h.text = name + ": no run of the clues " + clueList(clues) + " can reach " + placeOf(l, settled) +
                     ", so " + outcome(settled) + ".";
        else
            h.text = name + ": every way the clues " + clueList(clues) + " fit the cells so far agrees on " +
                     placeOf(l, settled) + ", so " + outcome(settled) + ".";
        out.rank = {2, k, -int(settled.size()), order, l.index};
        return true;
    }

    // The simple steps need no solver. Where each clue can start at all,
    // whatever the cells: packed to the left and packed to the right.
    std::vector<int> left(static_cast<size_t>(k)), right(static_cast<size_t>(k));
    int minLength = 0;
    bool touching = false;
    for (int j = 0; j < k; ++j) {
        const bool gap = j > 0 && clues[j - 1].color == clues[j].color;
        if (j > 0 && !gap) touching = true;
        left[j] = minLength + (gap ? 1 : 0);
        minLength = left[j] + clues[j].length;
    }
    int end = n;
    for (int j = k - 1; j >= 0; --j) {
        right[j] = end - clues[j].length;
        end = right[j] - (j > 0 && clues[j - 1].color == clues[j].color ? 1 : 0);
    }
    // The empty cells of the line, each given the value `valueAt(i)`.
    auto emptiesAs = [&](auto valueAt) {
        std::vector<HintCell> cells;
        for (int i = 0; i < n; ++i)
            if (b_.cells[cellOf(l, i)] < 0) cells.push_back({cellOf(l, i), valueAt(i)});
        return cells;
    };

    if (k == 0) {
        h.kind = HintKind::EmptyLine;
        h.cells = emptiesAs([](int) { return 0; });
        h.text = name + " has no clues, so " + (empties == n ? "all its " : "its ") +
                 plural(empties, "empty cell is", "empty cells are") + " blank.";
        out.rank = {0, 0, -empties, order, l.index};
        return true;
    }
    if (minLength == n) {
        // The runs sit where the left packing puts them.
        std::vector<int> packed(static_cast<size_t>(n), 0);
        for (int j = 0; j < k; ++j)
            for (int i = left[j]; i < left[j] + clues[j].length; ++i) packed[i] = clues[j].color;
        h.kind = HintKind::FullLine;
        h.cells = emptiesAs([&](int i) { return packed[i]; });
        h.text = name + ": the clues " + clueList(clues) + " fill all " + std::to_string(n) + " cells" +
                 (touching ? " (runs of different colours may touch)" : "") + ", so " + outcome(h.cells) + ".";
        out.rank = {0, k, -empties, order, l.index};
        return true;
    }
    // The painted cells, with the empty ones read as blank, are the clues
    // already: every arrangement that holds the painted cells has each run
    // wholly painted, so the rest is blank.
    std::vector<int> read(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) read[i] = std::max(b_.cells[cellOf(l, i)], 0);
    if (mosaro_solver::cluesOf(read.data(), n) == clues) {
        h.kind = HintKind::LineDone;
        h.cells = emptiesAs([](int) { return 0; });
        h.text = name + ": its runs " + clueList(clues) + " are all in place, so the " +
                 plural(empties, "other cell is", "other cells are") + " blank.";
        out.rank = {0, k, -empties, order, l.index};
        return true;
    }
    // One clue's overlap: its leftmost and rightmost places share cells.
    int best = -1;
    std::vector<HintCell> bestCells;
    for (int j = 0; j < k; ++j) {
        std::vector<HintCell> covered;
        for (int i = right[j]; i < left[j] + clues[j].length; ++i)
            if (b_.cells[cellOf(l, i)] < 0) covered.push_back({cellOf(l, i), clues[j].color});
        if (covered.size() > bestCells.size()) {
            best = j;
            bestCells = std::move(covered);
        }
    }
    if (best < 0) return false;
    h.kind = HintKind::Overlap;
    h.cells = bestCells;
    const int from = right[best], to = left[best] + clues[best].length - 1;
    h.text = name + ": the " + clueName(clues[best]) + " must cover " + crossName(l, to > from) + " " +
             std::to_string(from + 1) + (to > from ? "-" + std::to_string(to + 1) : "") + ", so " +
             outcome(bestCells) + ".";
    out.rank = {1, k, -int(bestCells.size()), order, l.index};
    return true;
}

bool Reasoner::propagate(std::vector<ColorSet>& sets, std::deque<LineRef> queue, long& budget, LineRef& failed,
                         LineRef* settles) {
    std::vector<char> queued(size_t(b_.width + b_.height), 0);
    auto slot = [this](const LineRef& l) { return size_t(l.isRow ? l.index : b_.height + l.index); };
    for (const LineRef& l : queue) queued[slot(l)] = 1;
    while (!queue.empty()) {
        if (--budget < 0) {
            failed = {true, -1};
            return false;
        }
        const LineRef l = queue.front();
        queue.pop_front();
        queued[slot(l)] = 0;
        const int n = lineLength(l);
        const LineClues& clues = cluesOf(l);
        lineBuf_.resize(size_t(n));
        for (int i = 0; i < n; ++i) lineBuf_[i] = sets[cellOf(l, i)];
        if (!solver_.solve(clues.data(), int(clues.size()), lineBuf_.data(), n)) {
            failed = l;
            return false;
        }
        bool settled = false;
        for (int i = 0; i < n; ++i) {
            const int cell = cellOf(l, i);
            if (lineBuf_[i] == sets[cell]) continue;
            settled = settled || (b_.cells[cell] < 0 && isFixed(lineBuf_[i]) && !isFixed(sets[cell]));
            sets[cell] = lineBuf_[i];
            const LineRef cross = l.isRow ? LineRef{false, i} : LineRef{true, i};
            if (!queued[slot(cross)]) {
                queued[slot(cross)] = 1;
                queue.push_back(cross);
            }
        }
        if (settled && settles) {
            *settles = l;
            return true;
        }
    }
    if (settles) settles->index = -1;
    return true;
}

bool Reasoner::probe(std::vector<ColorSet>& sets, Hint& out) {
    long budget = limits_.maxProbeLineSolves;
    const int cells = b_.width * b_.height;
    // The cells of the most settled lines first: a wrong choice there
    // contradicts a line soonest.
    std::vector<int> openInRow(size_t(b_.height), 0), openInCol(size_t(b_.width), 0);
    std::vector<std::pair<int, int>> order;  // (open cells of its two lines, cell)
    for (int x = 0; x < cells; ++x)
        if (!isFixed(sets[x])) {
            ++openInRow[size_t(x / b_.width)];
            ++openInCol[size_t(x % b_.width)];
        }
    for (int x = 0; x < cells; ++x)
        if (b_.cells[x] < 0 && !isFixed(sets[x]))
            order.push_back({openInRow[size_t(x / b_.width)] + openInCol[size_t(x % b_.width)], x});
    std::sort(order.begin(), order.end());
    for (const auto& [open, x] : order) {
        (void)open;
        const int row = x / b_.width, col = x % b_.width;
        for (int c = 0; c < kMaxColors; ++c) {
            if (!(sets[x] & colorBit(c))) continue;
            std::vector<ColorSet> trial = sets;
            trial[x] = colorBit(c);
            LineRef failed{true, -1};
            if (propagate(trial, {{true, row}, {false, col}}, budget, failed)) continue;
            if (failed.index < 0) {
                out.kind = HintKind::Stuck;
                out.text = "No line settles another cell, and trying cells one by one found nothing in time.";
                return true;
            }
            // This choice cannot be: rule it out and see whether the cell is
            // settled (a cell of two choices always is).
            sets[x] &= ~colorBit(c);
            if (!isFixed(sets[x])) continue;
            const int value = fixedColor(sets[x]);
            out.kind = HintKind::Probe;
            out.isRow = failed.isRow;
            out.line = failed.index;
            out.probeCell = x;
            out.cells = {{x, value}};
            out.text = "Try row " + std::to_string(row + 1) + ", column " + std::to_string(col + 1) + ": as " +
                       (c == 0 ? std::string("blank") : valueName(c)) + " it would leave " +
                       lineName(failed) + " no way to fit its clues, so it is " + valueName(value) + ".";
            return true;
        }
    }
    out.kind = HintKind::Stuck;
    out.text = "No line and no single trial settles another cell: the next step needs a guess.";
    return true;
}

Hint Reasoner::run() {
    Hint hint;
    if (!checkBoard(hint)) return hint;
    if (findMistake(hint)) return hint;

    bool open = false;
    for (size_t i = 0; i < b_.cells.size(); ++i) open = open || (b_.cells[i] < 0 && b_.solution[i] != 0);
    if (!open) {
        hint.kind = HintKind::Solved;
        hint.text = "The puzzle is solved.";
        return hint;
    }

    std::vector<ColorSet> sets(b_.cells.size());
    for (size_t i = 0; i < sets.size(); ++i) sets[i] = b_.cells[i] < 0 ? full_ : colorBit(b_.cells[i]);

    // One line on the player's cells alone: the simple steps of every line,
    // and only when there are none, line logic, the lines with the fewest
    // clues first (the first clue count that settles something ends it).
    std::vector<LineRef> lines;
    for (int r = 0; r < b_.height; ++r) lines.push_back({true, r});
    for (int c = 0; c < b_.width; ++c) lines.push_back({false, c});
    bool found = false;
    Candidate best, candidate;
    for (const LineRef& l : lines) {
        if (!lineStep(l, sets, StepMode::Simple, candidate)) continue;
        if (!found || candidate.rank < best.rank) best = std::move(candidate);
        found = true;
    }
    if (found) return best.hint;
    std::vector<LineRef> byClues = lines;
    // Rows before columns, each in order, among lines of as many clues (a
    // plain sort with a total order: no temporary buffer).
    std::sort(byClues.begin(), byClues.end(), [this](const LineRef& a, const LineRef& b) {
        return std::make_tuple(cluesOf(a).size(), !a.isRow, a.index) <
               std::make_tuple(cluesOf(b).size(), !b.isRow, b.index);
    });
    size_t foundClues = 0;
    std::vector<ColorSet> narrowed = sets;
    narrowed_ = &narrowed;
    solveFailed_ = false;
    for (const LineRef& l : byClues) {
        if (found && cluesOf(l).size() > foundClues) break;
        if (!lineStep(l, sets, StepMode::Solve, candidate)) continue;
        foundClues = cluesOf(l).size();
        if (!found || candidate.rank < best.rank) best = std::move(candidate);
        found = true;
    }
    narrowed_ = nullptr;
    if (found) return best.hint;

    // Several lines: line logic with the colours the lines rule out for
    // each other, up to the first line that settles a cell. Every line was
    // solved once above: the chain goes on from what they ruled out.
    long budget = limits_.maxChainLineSolves;
    LineRef failed{true, -1}, settles{true, -1};
    std::deque<LineRef> queue;
    if (solveFailed_) {
        queue.assign(lines.begin(), lines.end());
    } else {
        sets = narrowed;
        std::vector<char> queued(size_t(b_.width + b_.height), 0);
        for (const LineRef& l : narrowedCrossings_) {
            char& q = queued[size_t(l.isRow ? l.index : b_.height + l.index)];
            if (!q) queue.push_back(l);
            q = 1;
        }
    }
    if (!propagate(sets, queue, budget, failed, &settles)) {
        hint.kind = HintKind::Stuck;
        hint.text = failed.index < 0 ? "The assistant found nothing in time."
                                     : lineName(failed) + " cannot be completed from the cells so far.";
        return hint;
    }
    // A cell two lines settled together (each ruling out some of its
    // colours) is named by its row.
    for (size_t i = 0; settles.index < 0 && i < sets.size(); ++i)
        if (b_.cells[i] < 0 && isFixed(sets[i])) settles = {true, int(i) / b_.width};
    if (settles.index >= 0) {
        // The line's step on the sets as they were when it was solved: its
        // own cells as narrowed by the lines before it.
        std::vector<ColorSet> narrowed = sets;
        if (lineStep(settles, narrowed, StepMode::Chained, candidate)) return candidate.hint;
    }

    probe(sets, hint);
    return hint;
}

Hint Reasoner::explainLine(bool isRow, int line) {
    Hint hint;
    if (!checkBoard(hint)) return hint;
    if (line < 0 || line >= (isRow ? b_.height : b_.width)) {
        hint.kind = HintKind::Unavailable;
        hint.text = "No such line.";
        return hint;
    }
    std::vector<ColorSet> sets(b_.cells.size());
    for (size_t i = 0; i < sets.size(); ++i) sets[i] = b_.cells[i] < 0 ? full_ : colorBit(b_.cells[i]);
    Candidate candidate;
    if (lineStep({isRow, line}, sets, StepMode::Simple, candidate) ||
        lineStep({isRow, line}, sets, StepMode::Solve, candidate))
        return candidate.hint;
    hint.kind = HintKind::Stuck;
    hint.isRow = isRow;
    hint.line = line;
    hint.text = lineName({isRow, line}) + " settles nothing on its own.";
    return hint;
}

}  // namespace

Hint explainLine(const AssistantBoard& board, bool isRow, int line) {
    Reasoner reasoner(board, AssistantLimits());
    return reasoner.explainLine(isRow, line);
}

Hint findHint(const AssistantBoard& board, const AssistantLimits& limits) {
    Reasoner reasoner(board, limits);
    return reasoner.run();
}

}  // namespace mosaro_solver
