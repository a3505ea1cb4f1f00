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
    for (int x = 0; x < width; ++x) p.columns.push_back(cluesOf(&grid[size_t(x)], height, width));
    return p;
}

namespace {

// Cells a clue list needs at least: the runs and a gap between two runs of
// one colour.
long minimumLength(const LineClues& clues) {
    long n = 0;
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
    void undoTo(size_t mark) {
        while (trail_.size() > mark) {
            cells_[trail_.back().first] = trail_.back().second;
            trail_.pop_back();
        }
    }
    // Narrows one cell to one colour and queues its row and column.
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
                queued_[l] = 0;
                if ((stats_.lineSolves & 63) == 0 && std::chrono::steady_clock::now() > deadline_) timedOut_ = true;
                if (timedOut_ || !solveLine(l, fixed, changed)) {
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

    // The unfixed cell with the fewest colours left, or -1 when all are fixed.
    int pickCell() const {
        int best = -1, bestCount = kMaxColors + 1;
        for (size_t i = 0; i < cells_.size(); ++i) {
            const int n = colorCount(cells_[i]);
            if (n > 1 && n < bestCount) {
                best = int(i);
                bestCount = n;
                if (n == 2) break;
            }
        }
        return best;
    }

    std::vector<int> solution() const {
        std::vector<int> out(cells_.size());
        for (size_t i = 0; i < cells_.size(); ++i) out[i] = fixedColor(cells_[i]);
        return out;
    }

private:
    void enqueue(int line) {
        if (queued_[line]) return;
        queued_[line] = 1;
        (inPass_ ? next_ : current_).push_back(line);
    }
    void set(int cell, ColorSet value) {
        if (trailing_) trail_.emplace_back(cell, cells_[cell]);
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
};

}  // namespace

SolveResult solvePuzzle(const Puzzle& puzzle, const SolveLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };

    SolveResult result;
    Grid grid(puzzle, result.stats);
    grid.setDeadline(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(limits.maxSeconds, 1e7))));
    const bool consistent = grid.propagate(true);
    result.lineLogic = grid.cells();
    if (!consistent) {
        result.verdict = grid.timedOut() ? Verdict::Undecided : Verdict::NoSolution;
        result.stats.seconds = elapsed();
        return result;
    }
    int cell = grid.pickCell();
    if (cell < 0) {
        result.verdict = Verdict::LineSolvable;
        result.solutions.push_back(grid.solution());
        result.stats.seconds = elapsed();
        return result;
    }

    // Depth-first search over the colours of the most constrained cell,
    // line logic after every trial, until two solutions or the tree ends.
    struct Frame {
        int cell;
        ColorSet left;
        size_t mark;
    };
    grid.setTrailing(true);
    std::vector<Frame> stack{{cell, grid.cells()[size_t(cell)], grid.trailMark()}};
    bool limited = false;
    while (!stack.empty() && result.solutions.size() < 2) {
        Frame& f = stack.back();
        if (f.left == 0) {
            grid.undoTo(f.mark);
            stack.pop_back();
            continue;
        }
        if (result.stats.probes >= limits.maxNodes || elapsed() > limits.maxSeconds) {
            limited = true;
            break;
        }
        const ColorSet bit = f.left & (~f.left + 1);
        f.left &= ~bit;
        const int at = f.cell;
        grid.undoTo(f.mark);
        ++result.stats.probes;
        grid.assign(at, bit);
        if (!grid.propagate(false)) {
            if (grid.timedOut()) {
                limited = true;
                break;
            }
            continue;
        }
        const int next = grid.pickCell();
        if (next < 0) {
            result.solutions.push_back(grid.solution());
            continue;
        }
        stack.push_back({next, grid.cells()[size_t(next)], grid.trailMark()});
    }
    if (result.solutions.size() >= 2) result.verdict = Verdict::MultipleSolutions;
    else if (limited) result.verdict = Verdict::Undecided;
    else result.verdict = result.solutions.empty() ? Verdict::NoSolution : Verdict::UniqueWithGuessing;
    result.stats.seconds = elapsed();
    return result;
}

}  // namespace mosaro_solver
