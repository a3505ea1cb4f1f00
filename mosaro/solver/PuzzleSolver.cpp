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

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The grid being solved, its queue of lines to look at again, and the trail
// of changes that lets the search step back. Every change made outside a
// trial (see setTrial) stamps its row and column, so that probing knows which
// cells have new surroundings since they were last probed.
class Grid {
public:
    Grid(const Puzzle& p, SolveStats& stats) : p_(p), stats_(stats) {
        const ColorSet full = p.colors >= kMaxColors ? ~ColorSet(0) : (colorBit(p.colors) - 1);
        cells_.assign(size_t(p.width) * p.height, full);
        queued_.assign(size_t(p.width + p.height), 0);
        stamp_.assign(size_t(p.width + p.height), 0);
        line_.resize(size_t(std::max(p.width, p.height)));
        current_.reserve(size_t(p.width + p.height));
        next_.reserve(size_t(p.width + p.height));
        for (int l = 0; l < p.width + p.height; ++l) enqueue(l);
    }
    // Line results are cached once the search has looked at this many
    // lines (the first line logic meets each state once, and a search that
    // ends at once does not pay for the table).
    void startCaching(long afterLines) { cacheFrom_ = looked_ + afterLines; }

    const std::vector<ColorSet>& cells() const { return cells_; }
    ColorSet cell(int c) const { return cells_[size_t(c)]; }
    int width() const { return p_.width; }
    int height() const { return p_.height; }
    // Line logic stops (reporting a contradiction) once this moment passes;
    // timedOut() then tells the two apart. The clock is read once per 64
    // line solves, never inside one.
    void setDeadline(Clock::time_point t) { deadline_ = t; }
    bool timedOut() const { return timedOut_; }
    void setTrailing(bool on) { trailing_ = on; }
    // Trial changes are undone before anything else looks at the grid: they
    // stamp no lines.
    void setTrial(bool on) { trial_ = on; }
    size_t trailMark() const { return trail_.size(); }
    int trailCell(size_t i) const { return trail_[i].first; }
    void undoTo(size_t mark) {
        while (trail_.size() > mark) {
            const int c = trail_.back().first;
            fixed_ += int(isFixed(trail_.back().second)) - int(isFixed(cells_[size_t(c)]));
            cells_[size_t(c)] = trail_.back().second;
            trail_.pop_back();
            if (!trial_) stampLines(c);
        }
    }
    // The last change (outside trials) to the row or the column of a cell.
    long linesChangedAt(int c) const {
        return std::max(stamp_[size_t(c / p_.width)], stamp_[size_t(p_.height + c % p_.width)]);
    }
    long epoch() const { return epoch_; }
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
                queued_[size_t(l)] = 0;
                if ((++looked_ & 63) == 0 && Clock::now() > deadline_) timedOut_ = true;
                if (timedOut_ || !solveLine(l, fixed, changed)) {
                    for (size_t r = q + 1; r < current_.size(); ++r) queued_[size_t(current_[r])] = 0;
                    for (int r : next_) queued_[size_t(r)] = 0;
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
    void enqueue(int line) {
        if (queued_[size_t(line)]) return;
        queued_[size_t(line)] = 1;
        (inPass_ ? next_ : current_).push_back(line);
    }
    void stampLines(int c) {
        ++epoch_;
        stamp_[size_t(c / p_.width)] = epoch_;
        stamp_[size_t(p_.height + c % p_.width)] = epoch_;
    }
    void set(int cell, ColorSet value) {
        if (trailing_) trail_.emplace_back(cell, cells_[size_t(cell)]);
        fixed_ += int(isFixed(value)) - int(isFixed(cells_[size_t(cell)]));
        cells_[size_t(cell)] = value;
        if (!trial_) stampLines(cell);
    }

    bool solveLine(int l, int& fixed, int& changed) {
        const bool isRow = l < p_.height;
        const int n = isRow ? p_.width : p_.height;
        const size_t first = isRow ? size_t(l) * p_.width : size_t(l - p_.height);
        const size_t step = isRow ? 1 : size_t(p_.width);
        for (int i = 0; i < n; ++i) line_[size_t(i)] = cells_[first + i * step];
        inPass_ = true;
        const bool ok = cachedSolve(l, n);
        if (ok) {
            for (int i = 0; i < n; ++i) {
                const size_t c = first + i * step;
                if (line_[size_t(i)] == cells_[c]) continue;
                set(int(c), line_[size_t(i)]);
                ++changed;
                if (isFixed(line_[size_t(i)])) ++fixed;
                enqueue(isRow ? p_.height + i : i);
            }
        }
        inPass_ = false;
        return ok;
    }

    // The line solver behind a direct-mapped cache of (line, cells) ->
    // result: probing and search meet the same line states again and again.
    // The cache is sized once, about 8 MB at most (lines up to 1024 cells).
    void makeCache() {
        const size_t n = line_.size();
        if (n > 1024) return;
        const size_t perSlot = 2 * n * sizeof(ColorSet) + sizeof(uint64_t) + sizeof(int);
        size_t slots = 1024;
        while (slots < 65536 && 2 * slots * perSlot <= (size_t(8) << 20)) slots *= 2;
        cacheMask_ = slots - 1;
        cacheHash_.assign(slots, 0);
        cacheLine_.assign(slots, -1);
        cachePool_.assign(slots * 2 * n, 0);
    }
    bool cachedSolve(int l, int n) {
        const LineClues& clues = l < p_.height ? p_.rows[size_t(l)] : p_.columns[size_t(l - p_.height)];
        if (cacheLine_.empty()) {
            if (looked_ == cacheFrom_) makeCache();
            ++stats_.lineSolves;
            return solver_.solve(clues.data(), int(clues.size()), line_.data(), n);
        }
        // Two lanes of two cells each per step, so the multiplications
        // overlap.
        uint64_t h = uint64_t(l) * 0x9E3779B97F4A7C15ull + 1, g = 0x2545F4914F6CDD1Dull;
        const ColorSet* v = line_.data();
        int i = 0;
        for (; i + 4 <= n; i += 4) {
            h = (h ^ (uint64_t(v[i]) | uint64_t(v[i + 1]) << 32)) * 0x100000001B3ull;
            g = (g ^ (uint64_t(v[i + 2]) | uint64_t(v[i + 3]) << 32)) * 0xC2B2AE3D27D4EB4Full;
        }
        for (; i < n; ++i) h = (h ^ v[i]) * 0x100000001B3ull;
        h ^= g + (h >> 29);
        h = (h ^ (h >> 32)) * 0xD6E8FEB86659FD93ull;
        h |= 1;  // 0 marks an empty slot
        const size_t slot = size_t(h >> 20) & cacheMask_;
        const size_t width = line_.size();
        ColorSet* in = &cachePool_[slot * 2 * width];
        ColorSet* out = in + width;
        if (cacheHash_[slot] == h && cacheLine_[slot] == l && std::equal(in, in + n, line_.data())) {
            ++stats_.lineCacheHits;
            if (out[0] == 0) return false;  // a result never empties a cell: the mark of a contradiction
            std::copy(out, out + n, line_.data());
            return true;
        }
        ++stats_.lineSolves;
        std::copy(line_.data(), line_.data() + n, in);
        const bool ok = solver_.solve(clues.data(), int(clues.size()), line_.data(), n);
        if (ok) std::copy(line_.data(), line_.data() + n, out);
        else out[0] = 0;
        cacheHash_[slot] = h;
        cacheLine_[slot] = l;
        return ok;
    }

    const Puzzle& p_;
    SolveStats& stats_;
    LineSolver solver_;
    std::vector<ColorSet> cells_;
    std::vector<ColorSet> line_;
    std::vector<uint8_t> queued_;
    std::vector<int> current_, next_;
    size_t cacheMask_ = 0;
    std::vector<uint64_t> cacheHash_;  // per slot: the hash of its line state, 0 when empty
    std::vector<int> cacheLine_;       // and its line
    std::vector<ColorSet> cachePool_;  // per slot: the cells given, then the result (first cell 0: contradiction)
    std::vector<long> stamp_;  // per line: the epoch of its last change outside trials
    long epoch_ = 0;
    long looked_ = -1;  // lines looked at, for the clock
    long cacheFrom_ = -2;  // and when the cache is made
    bool inPass_ = false;
    bool timedOut_ = false;
    Clock::time_point deadline_ = Clock::time_point::max();
    bool trailing_ = false;
    bool trial_ = false;
    std::vector<std::pair<int, ColorSet>> trail_;
    int fixed_ = 0;  // cells with one colour left
};

// Probing at one node of the search: each colour of an open cell is tried
// with line logic after it. A colour that leads to a contradiction is ruled
// out at once; when the others all propagate, every cell on which all of
// them agree (its colours narrowed to the union of what each branch left) is
// narrowed at the node. Both are sound: no solution of the node is lost. A
// cell is probed again only when its row or column changed since, the cells
// beside fixed ones first; a trial that fills the grid is a solution.
class Prober {
public:
    enum Outcome { Contradiction, Solved, Branch, Limit };

    Prober(Grid& grid, SolveStats& stats, const SolveLimits& limits, Clock::time_point start,
           std::vector<std::vector<int>>& solutions)
        : grid_(grid), stats_(stats), limits_(limits), start_(start), solutions_(solutions) {
        const size_t n = grid.cells().size();
        probedAt_.assign(n, -1);
        score_.assign(n, -1);
        bestBit_.assign(n, 0);
        accValue_.assign(n, 0);
        accCount_.assign(n, 0);
        accProbe_.assign(n, 0);
        seenIn_.assign(n, 0);
        impliedNode_.assign(n, 0);
        impliedBits_.assign(n, 0);
    }

    // Probes to a fixed point; on Branch, `cell` and `bit` name the choice
    // to try first.
    Outcome probe(int& cell, ColorSet& bit) {
        const int cells = int(grid_.cells().size());
        ++node_;
        for (;;) {
            if (grid_.solved()) {
                record();
                return Solved;
            }
            for (auto& b : buckets_) b.clear();
            for (int c = 0; c < cells; ++c)
                if (!isFixed(grid_.cell(c)) && grid_.linesChangedAt(c) > probedAt_[size_t(c)])
                    buckets_[size_t(fixedNeighbours(c))].push_back(c);
            bool any = false;
            for (int b = 4; b >= 0; --b) {
                for (int c : buckets_[size_t(b)]) {
                    if (isFixed(grid_.cell(c)) || grid_.linesChangedAt(c) <= probedAt_[size_t(c)]) continue;
                    any = true;
                    const Outcome o = probeCell(c);
                    if (o != Branch) return o;
                }
            }
            if (!any) break;
        }
        cell = -1;
        long best = -2;
        for (int c = 0; c < cells; ++c)
            if (!isFixed(grid_.cell(c)) && score_[size_t(c)] > best) {
                best = score_[size_t(c)];
                cell = c;
            }
        bit = preferredBit(cell);
        return Branch;
    }

    bool outOfLimits() const {
        return (limits_.maxNodes >= 0 && stats_.probes >= limits_.maxNodes) || secondsSince(start_) > limits_.maxSeconds;
    }
    bool enoughSolutions() const { return solutions_.size() >= 2; }
    // The colour to try first on cell c: once a solution is known, one it
    // does not have there; then the one whose probe fixed most.
    ColorSet preferredBit(int c) const {
        ColorSet open = grid_.cell(c);
        if (!solutions_.empty()) {
            const ColorSet other = open & ~colorBit(solutions_[0][size_t(c)]);
            if (other) open = other;
        }
        return (bestBit_[size_t(c)] & open) ? bestBit_[size_t(c)] : (open & (~open + 1));
    }

    // Keeps the grid's solution unless it is one already found; false once
    // two are known (nothing more to look for).
    bool record() {
        std::vector<int> s = grid_.solution();
        if (std::find(solutions_.begin(), solutions_.end(), s) == solutions_.end()) solutions_.push_back(std::move(s));
        return !enoughSolutions();
    }

private:
    int fixedNeighbours(int c) const {
        const int w = grid_.width(), h = grid_.height(), x = c % w, y = c / w;
        auto fixedAt = [&](int xx, int yy) {
            return xx < 0 || yy < 0 || xx >= w || yy >= h || isFixed(grid_.cell(yy * w + xx));
        };
        return int(fixedAt(x - 1, y)) + int(fixedAt(x + 1, y)) + int(fixedAt(x, y - 1)) + int(fixedAt(x, y + 1));
    }

    // Tries every colour of cell c. Branch: the node is consistent so far
    // (learned cells are in and propagated); Solved: two solutions known.
    Outcome probeCell(int c) {
        probedAt_[size_t(c)] = grid_.epoch();
        const ColorSet open = grid_.cell(c);
        const int cells = int(grid_.cells().size());
        ColorSet left = open;
        int successes = 0, worst = cells, total = 0, most = -1;
        ColorSet mostBit = 0;
        const long probe = ++probeCount_;
        touched_.clear();
        bool skipped = false;
        for (ColorSet rest = open; rest; rest &= rest - 1) {
            const ColorSet bit = rest & (~rest + 1);
            // A colour an earlier trial at this node forced on this cell is
            // not tried: that trial's state was narrower than this one's
            // and held, so this one would hardly contradict. Skipping
            // deduces nothing; it only gives up the agreement of this cell.
            if (impliedNode_[size_t(c)] == node_ && (impliedBits_[size_t(c)] & bit)) {
                skipped = true;
                continue;
            }
            if (outOfLimits()) return Limit;
            ++stats_.probes;
            const size_t mark = grid_.trailMark();
            const int before = grid_.fixedCells();
            grid_.setTrial(true);
            grid_.assign(c, bit);
            const bool ok = grid_.propagate(false);
            if (grid_.timedOut()) {
                grid_.undoTo(mark);
                grid_.setTrial(false);
                return Limit;
            }
            if (ok) {
                const int gained = grid_.fixedCells() - before;
                worst = std::min(worst, gained);
                total += gained;
                if (gained > most) {
                    most = gained;
                    mostBit = bit;
                }
                if (grid_.solved() && !record()) {
                    grid_.undoTo(mark);
                    grid_.setTrial(false);
                    return Solved;
                }
                accumulate(mark, successes, probe);
                ++successes;
            } else {
                left &= ~bit;
                ++stats_.contradictions;
            }
            grid_.undoTo(mark);
            grid_.setTrial(false);
        }
        if (!left) return Contradiction;
        if (skipped) {
            if (left == open) return Branch;
            grid_.assign(c, left);
            ++stats_.learnedCells;
            return grid_.propagate(false) ? Branch : grid_.timedOut() ? Limit : Contradiction;
        }
        // The branch to take: the cell whose weakest colour still fixes
        // the most, then the most over all its colours.
        score_[size_t(c)] = long(worst) * (long(cells) + 1) * 32 + total;
        bestBit_[size_t(c)] = mostBit;
        // Cells every successful branch narrowed (the probed cell among
        // them: to the colours that did not contradict).
        bool learned = false;
        for (int x : touched_) {
            if (accCount_[size_t(x)] != successes || accProbe_[size_t(x)] != probe) continue;
            const ColorSet v = accValue_[size_t(x)] & grid_.cell(x);
            if (v == grid_.cell(x)) continue;
            grid_.assign(x, v);
            ++stats_.learnedCells;
            learned = true;
        }
        if (learned) {
            if (!grid_.propagate(false)) return grid_.timedOut() ? Limit : Contradiction;
        }
        return Branch;
    }

    // Joins what the successful branch `k` of a probe left in each cell it
    // changed; a cell some branch did not change drops out.
    void accumulate(size_t mark, int k, long probe) {
        const long visit = ++visitCount_;
        const size_t end = grid_.trailMark();
        for (size_t i = mark; i < end; ++i) {
            const int x = grid_.trailCell(i);
            if (seenIn_[size_t(x)] == visit) continue;
            seenIn_[size_t(x)] = visit;
            if (isFixed(grid_.cell(x))) {
                if (impliedNode_[size_t(x)] != node_) {
                    impliedNode_[size_t(x)] = node_;
                    impliedBits_[size_t(x)] = 0;
                }
                impliedBits_[size_t(x)] |= grid_.cell(x);
            }
            if (k == 0) {
                accProbe_[size_t(x)] = probe;
                accCount_[size_t(x)] = 1;
                accValue_[size_t(x)] = grid_.cell(x);
                touched_.push_back(x);
            } else if (accProbe_[size_t(x)] == probe && accCount_[size_t(x)] == k) {
                ++accCount_[size_t(x)];
                accValue_[size_t(x)] |= grid_.cell(x);
            }
        }
    }

    Grid& grid_;
    SolveStats& stats_;
    const SolveLimits& limits_;
    Clock::time_point start_;
    std::vector<std::vector<int>>& solutions_;
    std::vector<long> probedAt_;  // the grid's epoch when each cell was last probed
    std::vector<long> score_;     // what its last probe gained: the worst branch, then all of them
    std::vector<ColorSet> bestBit_;  // and its branch that gained most
    // The join of the probe's branches per cell, how many branches changed
    // it, and for which probe.
    std::vector<ColorSet> accValue_;
    std::vector<int> accCount_;
    std::vector<long> accProbe_;
    std::vector<long> seenIn_;
    std::vector<int> touched_;
    // Colours trials at the current node forced on each cell.
    std::vector<long> impliedNode_;
    std::vector<ColorSet> impliedBits_;
    long node_ = 0;
    long probeCount_ = 0, visitCount_ = 0;
    std::vector<int> buckets_[5];
};

}  // namespace

SolveResult solvePuzzle(const Puzzle& puzzle, const SolveLimits& limits) {
    const Clock::time_point start = Clock::now();
    SolveResult result;
    SolveStats& stats = result.stats;
    Grid grid(puzzle, stats);
    grid.setDeadline(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(std::min(limits.maxSeconds, 1e7))));
    const bool consistent = grid.propagate(true);
    result.lineLogic = grid.cells();
    stats.lineLogicSeconds = secondsSince(start);
    auto finish = [&](Verdict v) {
        result.verdict = v;
        stats.seconds = secondsSince(start);
        if (stats.nodes > 0) stats.searchSeconds = std::max(0.0, stats.seconds - stats.lineLogicSeconds - stats.probeSeconds);
        return result;
    };
    if (!consistent) return finish(grid.timedOut() ? Verdict::Undecided : Verdict::NoSolution);
    if (grid.solved()) {
        result.solutions.push_back(grid.solution());
        return finish(Verdict::LineSolvable);
    }

    // Depth-first search over binary choices: a cell takes one colour, or
    // (once that side is done) any of its others. Both sides are probed to
    // a fixed point; every solution lies on exactly one side, so a finished
    // search has counted them all (up to two).
    struct Frame {
        int cell;
        ColorSet bit;
        size_t mark;
    };
    grid.setTrailing(true);
    grid.startCaching(4096);
    Prober prober(grid, stats, limits, start, result.solutions);
    std::vector<Frame> stack;
    int cell = -1;
    ColorSet bit = 0;
    stats.nodes = 1;
    Prober::Outcome o = prober.probe(cell, bit);
    stats.probeSeconds = secondsSince(start) - stats.lineLogicSeconds;
    for (;;) {
        if (o == Prober::Limit || prober.enoughSolutions()) break;
        if (o == Prober::Branch) {
            if (prober.outOfLimits()) {
                o = Prober::Limit;
                break;
            }
            stack.push_back({cell, bit, grid.trailMark()});
            stats.maxDepth = std::max(stats.maxDepth, int(stack.size()));
            ++stats.nodes;
            ++stats.probes;
            grid.assign(cell, bit);
        } else {
            // This side is done: take the other side of the nearest choice.
            if (stack.empty()) break;
            ++stats.backtracks;
            const Frame f = stack.back();
            stack.pop_back();
            grid.undoTo(f.mark);
            ++stats.nodes;
            ++stats.probes;
            grid.assign(f.cell, grid.cell(f.cell) & ~f.bit);
        }
        if (!grid.propagate(false)) {
            o = grid.timedOut() ? Prober::Limit : Prober::Contradiction;
            continue;
        }
        o = prober.probe(cell, bit);
    }
    if (result.solutions.size() >= 2) return finish(Verdict::MultipleSolutions);
    if (o == Prober::Limit) return finish(Verdict::Undecided);
    return finish(result.solutions.empty() ? Verdict::NoSolution : Verdict::UniqueWithGuessing);
}

}  // namespace mosaro_solver
