/*
 * Solves a colour picture-logic puzzle by narrowing a set of possible colours per cell, and tells
 * whether the solution is unique. solvePuzzle drives a Grid, which re-solves queued rows and
 * columns until nothing changes; if cells stay open, a Prober tries colours on that same Grid and
 * picks a cell to branch on. Trials are taken back through the Grid's trail, so trailing must be
 * on before probing or branching. A failed propagation means a contradiction or a passed deadline,
 * and callers ask timedOut() which it was.
 */
#include "mosaro/solver/PuzzleSolver.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace mosaro_solver {

Puzzle puzzleOfGrid(const std::vector<int>& grid, int width, int height, int colors) {
    Puzzle p;
    p.width = width;
    p.height = height;
    p.colors = colors;
    for (int y = 0; y < height; ++y) p.rows.push_back(cluesOf(&grid[size_t(y) * width], width));
    // Columns are read in place by stepping a whole row at a time: in a 3 x 3 grid, column 1 takes
    // cells 1, 4 and 7. The grid must hold width * height entries.
    for (int x = 0; x < width; ++x) p.columns.push_back(cluesOf(&grid[size_t(x)], height, width));
    return p;
}

namespace {

// Cells a clue list needs at least: the runs and a gap between two runs of
// one colour.
long minimumLength(const LineClues& clues) {
    long n = 0;
    // Runs of 2 and 3 in one colour followed by 1 in another need 2 + 3 + 1 + 1 = 7 cells, one of
    // them the gap between the first two.
    for (size_t j = 0; j < clues.size(); ++j) n += clues[j].length + (j > 0 && clues[j - 1].color == clues[j].color);
    return n;
}

std::string checkLines(const std::vector<LineClues>& lines, int length, int colors, const char* kind) {
    for (size_t l = 0; l < lines.size(); ++l) {
        for (const Clue& c : lines[l]) {
            if (c.length < 1) return std::string(kind) + " " + std::to_string(l + 1) + " has a run shorter than 1";
            if (c.color < 1 || c.color >= colors)
                return std::string(kind) + " " + std::to_string(l + 1) + " names colour " + std::to_string(c.color) +
                       " outside the palette";
        }
        if (minimumLength(lines[l]) > length)
            return std::string(kind) + " " + std::to_string(l + 1) + " has clues longer than the line";
    }
    return {};
}

}  // namespace

std::string checkPuzzle(const Puzzle& p) {
    if (p.width < 1 || p.height < 1) return "the grid is empty";
    if (p.width > 1000 || p.height > 1000) return "the grid is larger than 1000 x 1000";
    if (p.colors < 2 || p.colors > kMaxColors)
        return "the palette needs 1 to " + std::to_string(kMaxColors - 1) + " colours besides the background";
    if (int(p.rows.size()) != p.height) return "expected " + std::to_string(p.height) + " row clues";
    if (int(p.columns.size()) != p.width) return "expected " + std::to_string(p.width) + " column clues";
    std::string e = checkLines(p.rows, p.width, p.colors, "row");
    if (e.empty()) e = checkLines(p.columns, p.height, p.colors, "column");
    if (!e.empty()) return e;
    long rowCells = 0, columnCells = 0;
    for (const LineClues& l : p.rows)
        for (const Clue& c : l) rowCells += c.length;
    for (const LineClues& l : p.columns)
        for (const Clue& c : l) columnCells += c.length;
    // Both directions paint the same cells, so their totals must agree. Colours are not compared
    // one by one; a mismatch there is left for the solver to refute.
    if (rowCells != columnCells)
        return "the row clues paint " + std::to_string(rowCells) + " cells, the column clues " + std::to_string(columnCells);
    return {};
}

const char* verdictName(Verdict v) {
    switch (v) {
        case Verdict::LineSolvable: return "line-solvable";
        case Verdict::UniqueWithGuessing: return "unique with guessing";
        case Verdict::MultipleSolutions: return "multiple solutions";
        case Verdict::NoSolution: return "no solution";
        case Verdict::Undecided: return "undecided";
    }
    return "undecided";
}

namespace {

// The grid being solved, its queue of lines to look at again, and the trail
// of changes that lets the search step back.
class Grid {
public:
    Grid(const Puzzle& p, SolveStats& stats) : p_(p), stats_(stats) {
        // Three colours give (1 << 3) - 1 = 7, bits 0 to 2. Shifting a 32-bit set by 32 is
        // undefined, so a full palette takes all ones directly.
        const ColorSet full = p.colors >= kMaxColors ? ~ColorSet(0) : (colorBit(p.colors) - 1);
        cells_.assign(size_t(p.width) * p.height, full);
        queued_.assign(size_t(p.width + p.height), 0);
        line_.resize(size_t(std::max(p.width, p.height)));
        for (int l = 0; l < p.width + p.height; ++l) enqueue(l);
    }

    std::vector<ColorSet>& cells() { return cells_; }
    // Line logic stops (reporting a contradiction) once this moment passes;
    // timedOut() then tells the two apart.
    void setDeadline(std::chrono::steady_clock::time_point t) { deadline_ = t; }
    bool timedOut() const { return timedOut_; }
    void setTrailing(bool on) { trailing_ = on; }
    size_t trailMark() const { return trail_.size(); }
    // Restores newest first, so a cell changed several times ends with its value at the mark. The
    // queue is not restored; it must be empty, as propagate leaves it.
    void undoTo(size_t mark) {
        while (trail_.size() > mark) {
            ColorSet& c = cells_[size_t(trail_.back().first)];
            fixed_ += int(isFixed(trail_.back().second)) - int(isFixed(c));
            c = trail_.back().second;
            trail_.pop_back();
        }
    }
    int fixedCells() const { return fixed_; }
    bool solved() const { return size_t(fixed_) == cells_.size(); }
    // Narrows one cell and queues its row and column.
    void assign(int cell, ColorSet value) {
        set(cell, value);
        enqueue(cell / p_.width);
        enqueue(p_.height + cell % p_.width);
    }

    // Solves queued lines until none changes; false at a contradiction
    // (the queue is then empty). With `countPasses`, each generation of
    // queued lines that changes a cell is one pass in the statistics (the
    // last generation, which only finds that nothing changes, is not).
    bool propagate(bool countPasses) {
        while (!current_.empty()) {
            int fixed = 0, changed = 0;
            for (size_t q = 0; q < current_.size(); ++q) {
                const int l = current_[q];
                // Cleared before solving, so a crossing line solved later in this generation can
                // queue this one again.
                queued_[l] = 0;
                // The clock is read only when the solve count is a multiple of 64. Once set, the
                // flag stays set, so later calls with queued lines fail too.
                if ((stats_.lineSolves & 63) == 0 && std::chrono::steady_clock::now() > deadline_) timedOut_ = true;
                if (timedOut_ || !solveLine(l, fixed, changed)) {
                    // A flag left at 1 would keep its line from being queued again, so the flags
                    // go together with both lists. Cells already narrowed stay so until the caller
                    // undoes them.
                    for (size_t r = q + 1; r < current_.size(); ++r) queued_[current_[r]] = 0;
                    for (int r : next_) queued_[r] = 0;
                    current_.clear();
                    next_.clear();
                    return false;
                }
            }
            std::swap(current_, next_);
            next_.clear();
            if (countPasses && changed > 0) {
                ++stats_.passes;
                stats_.cellsFixedPerPass.push_back(fixed);
            }
        }
        return true;
    }

    std::vector<int> solution() const {
        std::vector<int> out(cells_.size());
        for (size_t i = 0; i < cells_.size(); ++i) out[i] = fixedColor(cells_[i]);
        return out;
    }

private:
    // A line waits at most once. Changes found while a line is being solved go to the next
    // generation; an assignment from outside goes to the current one.
    void enqueue(int line) {
        if (queued_[line]) return;
        queued_[line] = 1;
        (inPass_ ? next_ : current_).push_back(line);
    }
    void set(int cell, ColorSet value) {
        // The old value is saved before it is overwritten. Cell changes go through here or undoTo,
        // which keep fixed_ equal to the number of fixed cells.
        if (trailing_) trail_.emplace_back(cell, cells_[cell]);
        fixed_ += int(isFixed(value)) - int(isFixed(cells_[cell]));
        cells_[cell] = value;
    }

    bool solveLine(int l, int& fixed, int& changed) {
        const bool isRow = l < p_.height;
        const int n = isRow ? p_.width : p_.height;
        const size_t first = isRow ? size_t(l) * p_.width : size_t(l - p_.height);
        const size_t step = isRow ? 1 : size_t(p_.width);
        for (int i = 0; i < n; ++i) line_[i] = cells_[first + i * step];
        const LineClues& clues = isRow ? p_.rows[l] : p_.columns[l - p_.height];
        ++stats_.lineSolves;
        inPass_ = true;
        const auto start = std::chrono::steady_clock::now();
        const bool ok = solver_.solve(clues.data(), int(clues.size()), line_.data(), n);
        stats_.lineSolverSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (ok) {
            for (int i = 0; i < n; ++i) {
                const size_t c = first + i * step;
                // Only narrowed cells are written back and passed on to their crossing line. A
                // cell that was already fixed cannot differ here, so a fixed value below means
                // newly fixed.
                if (line_[i] == cells_[c]) continue;
                set(int(c), line_[i]);
                ++changed;
                if (isFixed(line_[i])) ++fixed;
                enqueue(isRow ? p_.height + i : i);
            }
        }
        inPass_ = false;
        return ok;
    }

    const Puzzle& p_;
    SolveStats& stats_;
    LineSolver solver_;
    std::vector<ColorSet> cells_;
    std::vector<ColorSet> line_;
    std::vector<uint8_t> queued_;
    std::vector<int> current_, next_;
    bool inPass_ = false;
    bool timedOut_ = false;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    bool trailing_ = false;
    std::vector<std::pair<int, ColorSet>> trail_;
    int fixed_ = 0;  // cells with one colour left
};

// Probing: every colour of every open cell is tried with line logic after
// it. A colour that leads to a contradiction is ruled out (a sound
// deduction, so no solution is lost), and the rounds repeat while that
// happens. The open cell whose worst colour fixes the most other cells is
// the one to branch on.
class Prober {
public:
    enum Outcome { Contradiction, Solved, Branch, Limit };

    Prober(Grid& grid, SolveStats& stats, const SolveLimits& limits, std::chrono::steady_clock::time_point start)
        : grid_(grid), stats_(stats), limits_(limits), start_(start) {}

    // Needs trailing on and an empty queue. Each repeated round has removed at least one colour,
    // so the rounds end. Deductions stay in the grid whatever the outcome, for the caller to undo.
    Outcome probe(int& branch) {
        for (;;) {
            bool ruledOut = false;
            int best = -1, bestScore = -1;
            const int cells = int(grid_.cells().size());
            for (int c = 0; c < cells; ++c) {
                const ColorSet open = grid_.cells()[size_t(c)];
                if (isFixed(open)) continue;
                ColorSet left = open;
                int worst = cells;
                for (ColorSet rest = open; rest; rest &= rest - 1) {
                    const ColorSet bit = rest & (~rest + 1);
                    if (outOfLimits()) return Limit;
                    ++stats_.probes;
                    const size_t mark = grid_.trailMark();
                    const int before = grid_.fixedCells();
                    grid_.assign(c, bit);
                    const bool ok = grid_.propagate(false);
                    const int gained = grid_.fixedCells() - before;
                    grid_.undoTo(mark);
                    // Asked before ok is used: a failure caused by the deadline proves nothing
                    // about the colour and must not rule it out.
                    if (grid_.timedOut()) return Limit;
                    // If a cell's two colours fix 3 and 8 cells, itself included, it scores 3 and
                    // loses to a cell with 5 and 6. Ties keep the earlier cell.
                    if (ok) worst = std::min(worst, gained);
                    else left &= ~bit;
                }
                if (left != open) {
                    ruledOut = true;
                    if (!left) return Contradiction;
                    grid_.assign(c, left);
                    if (!grid_.propagate(false)) return grid_.timedOut() ? Limit : Contradiction;
                    if (grid_.solved()) return Solved;
                } else if (worst > bestScore) {
                    best = c;
                    bestScore = worst;
                }
            }
            if (grid_.solved()) return Solved;
            // The branch cell comes only from a round that ruled nothing out, so its score fits
            // the present grid. best is set by then: some cell is open, and each of its colours
            // fixed at least that cell.
            if (!ruledOut) {
                branch = best;
                return Branch;
            }
        }
    }

    bool outOfLimits() const {
        return stats_.probes >= limits_.maxNodes ||
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count() > limits_.maxSeconds;
    }

private:
    Grid& grid_;
    SolveStats& stats_;
    const SolveLimits& limits_;
    std::chrono::steady_clock::time_point start_;
};

}  // namespace

SolveResult solvePuzzle(const Puzzle& puzzle, const SolveLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    SolveResult result;
    Grid grid(puzzle, result.stats);
    // The cap keeps a very large limit from overflowing the clock's integer ticks in the
    // conversion.
    grid.setDeadline(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(limits.maxSeconds, 1e7))));
    const bool consistent = grid.propagate(true);
    result.lineLogic = grid.cells();
    if (!consistent) {
        result.verdict = grid.timedOut() ? Verdict::Undecided : Verdict::NoSolution;
        result.stats.seconds = elapsed();
        return result;
    }
    if (grid.solved()) {
        result.verdict = Verdict::LineSolvable;
        result.solutions.push_back(grid.solution());
        result.stats.seconds = elapsed();
        return result;
    }

    // Depth-first search: probe, then branch on the colours of the chosen
    // cell, probing again below each, until two solutions or the tree ends.
    struct Frame {
        int cell;
        ColorSet left;
        // Trail length once probing has chosen the cell, so each of its colours starts from the
        // same deductions.
        size_t mark;
    };
    grid.setTrailing(true);
    Prober prober(grid, result.stats, limits, start);
    std::vector<Frame> stack;
    bool limited = false;
    // What probing made of the current node: a solution, a contradiction, a
    // cell to branch on; false when a limit ended it.
    auto explore = [&]() {
        int branch = -1;
        switch (prober.probe(branch)) {
            case Prober::Limit: return false;
            // Nothing is pushed here or for a solution, so the loop returns to the parent frame,
            // if there is one, whose next step undoes this node's changes.
            case Prober::Contradiction: break;
            case Prober::Solved: result.solutions.push_back(grid.solution()); break;
            case Prober::Branch: stack.push_back({branch, grid.cells()[size_t(branch)], grid.trailMark()}); break;
        }
        return true;
    };
    limited = !explore();
    while (!limited && !stack.empty() && result.solutions.size() < 2) {
        Frame& f = stack.back();
        if (f.left == 0) {
            grid.undoTo(f.mark);
            stack.pop_back();
            continue;
        }
        if (prober.outOfLimits()) {
            limited = true;
            break;
        }
        const ColorSet bit = f.left & (~f.left + 1);
        f.left &= ~bit;
        const int at = f.cell;
        // Undoing at the start of a try clears whatever the previous colour left behind, be it a
        // contradiction, a solution or a whole subtree.
        grid.undoTo(f.mark);
        ++result.stats.probes;
        grid.assign(at, bit);
        if (!grid.propagate(false)) {
            limited = grid.timedOut();
            continue;
        }
        if (grid.solved()) {
            result.solutions.push_back(grid.solution());
            continue;
        }
        // May push a frame and move the stack's storage, so f must not be used after this.
        limited = !explore();
    }
    // Two solutions decide the verdict even when a limit was hit. One solution with a limit stays
    // undecided, since the unsearched part could hold another.
    if (result.solutions.size() >= 2) result.verdict = Verdict::MultipleSolutions;
    else if (limited) result.verdict = Verdict::Undecided;
    else result.verdict = result.solutions.empty() ? Verdict::NoSolution : Verdict::UniqueWithGuessing;
    result.stats.seconds = elapsed();
    return result;
}

}  // namespace mosaro_solver
