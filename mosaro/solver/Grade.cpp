#include "mosaro/solver/Grade.h"

#include <algorithm>
#include <cmath>

namespace mosaro_solver {

namespace {

// Probing steps a grade-4 puzzle needs at most.
constexpr int kHardSteps = 3;

// Line logic over a grid of colour sets, sweep by sweep: the rows that need
// a look, then the columns.
class Replay {
public:
    explicit Replay(const Puzzle& p) : p_(p) {
        line_.resize(size_t(std::max(p.width, p.height)));
    }

    // Runs line logic to its fixed point from the lines marked in `dirty`
    // (rows first, then columns: height + width flags). False at a
    // contradiction. Counts the sweeps that changed a cell when `sweeps` is
    // given.
    bool propagate(std::vector<ColorSet>& cells, std::vector<uint8_t>& dirty, int* sweeps) {
        for (;;) {
            bool any = false, changed = false;
            for (int l = 0; l < p_.height + p_.width; ++l) {
                if (!dirty[size_t(l)]) continue;
                dirty[size_t(l)] = 0;
                any = true;
                if (!solveLine(cells, dirty, l, changed)) return false;
            }
            if (!any) return true;
            if (changed && sweeps) ++*sweeps;
        }
    }

    long lineSolves() const { return lineSolves_; }

private:
    bool solveLine(std::vector<ColorSet>& cells, std::vector<uint8_t>& dirty, int l, bool& changed) {
        const bool isRow = l < p_.height;
        const int n = isRow ? p_.width : p_.height;
        const size_t first = isRow ? size_t(l) * p_.width : size_t(l - p_.height);
        const size_t step = isRow ? 1 : size_t(p_.width);
        for (int i = 0; i < n; ++i) line_[size_t(i)] = cells[first + i * step];
        const LineClues& clues = isRow ? p_.rows[size_t(l)] : p_.columns[size_t(l - p_.height)];
        ++lineSolves_;
        if (!solver_.solve(clues.data(), int(clues.size()), line_.data(), n)) return false;
        for (int i = 0; i < n; ++i) {
            ColorSet& c = cells[first + i * step];
            if (c == line_[size_t(i)]) continue;
            c = line_[size_t(i)];
            changed = true;
            // The crossing line; a row found while sweeping columns waits for the next sweep.
            dirty[size_t(isRow ? p_.height + i : i)] = 1;
        }
        return true;
    }

    const Puzzle& p_;
    LineSolver solver_;
    std::vector<ColorSet> line_;
    long lineSolves_ = 0;
};

bool solvedGrid(const std::vector<ColorSet>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](ColorSet s) { return isFixed(s); });
}

int gradeOf(const GradeReport& r) {
    if (r.verdict != Verdict::LineSolvable && r.verdict != Verdict::UniqueWithGuessing) return 0;
    if (r.searched || r.probeSteps > kHardSteps) return 5;
    if (r.probeSteps > 0) return 4;
    if (r.effort > 18) return 3;
    if (r.effort > 6) return 2;
    return 1;
}

}  // namespace

GradeReport gradePuzzle(const Puzzle& p, const GradeLimits& limits) {
    GradeReport r;
    Replay replay(p);
    const ColorSet full = p.colors >= kMaxColors ? ~ColorSet(0) : (colorBit(p.colors) - 1);
    const size_t lines = size_t(p.width + p.height);
    std::vector<ColorSet> cells(size_t(p.width) * p.height, full);
    std::vector<uint8_t> dirty(lines, 1);
    if (!replay.propagate(cells, dirty, &r.sweeps)) {
        r.verdict = Verdict::NoSolution;
        return r;
    }
    r.lineSweeps = r.sweeps;
    r.effort = r.lineSweeps * std::sqrt(double(cells.size()) / 100) * (1 + (p.colors - 2) / 4.0);

    // Probing while line logic is stuck: cells are tried in turn, going on
    // from the last cell that gave something, and the first contradiction
    // found is used before line logic goes on, as a player would.
    std::vector<ColorSet> trial;
    std::vector<uint8_t> trialDirty(lines);
    size_t at = 0;
    bool capped = false;
    while (!solvedGrid(cells) && !capped) {
        bool found = false;
        for (size_t tried = 0; tried < cells.size() && !found && !capped; ++tried, at = (at + 1) % cells.size()) {
            const size_t c = at;
            if (isFixed(cells[c])) continue;
            ColorSet left = cells[c];
            for (ColorSet rest = cells[c]; rest; rest &= rest - 1) {
                if (r.probes >= limits.maxProbes) {
                    capped = true;
                    break;
                }
                ++r.probes;
                const ColorSet bit = rest & (~rest + 1);
                trial = cells;
                trial[c] = bit;
                std::fill(trialDirty.begin(), trialDirty.end(), 0);
                trialDirty[c / size_t(p.width)] = 1;
                trialDirty[size_t(p.height) + c % size_t(p.width)] = 1;
                if (!replay.propagate(trial, trialDirty, nullptr)) left &= ~bit;
            }
            if (left == cells[c]) continue;
            if (left == 0) {
                r.verdict = Verdict::NoSolution;
                return r;
            }
            r.eliminations += colorCount(cells[c]) - colorCount(left);
            cells[c] = left;
            dirty[c / size_t(p.width)] = 1;
            dirty[size_t(p.height) + c % size_t(p.width)] = 1;
            found = true;
        }
        if (!found) break;
        ++r.probeSteps;
        if (!replay.propagate(cells, dirty, &r.sweeps)) {
            r.verdict = Verdict::NoSolution;
            return r;
        }
    }
    if (solvedGrid(cells)) {
        // Every step ruled out only what no solution has, and what is left is
        // one grid that fits every line: the one solution.
        r.verdict = r.probeSteps == 0 ? Verdict::LineSolvable : Verdict::UniqueWithGuessing;
    } else {
        r.searched = true;
        r.verdict = solvePuzzle(p, limits.solver).verdict;
    }
    r.grade = gradeOf(r);
    return r;
}

int difficultyOfGrade(int grade) {
    static const int values[kGradeCount + 1] = {0, 2, 3, 4, 6, 7};
    return grade >= 1 && grade <= kGradeCount ? values[grade] : 0;
}

int gradeOfDifficulty(int difficulty) {
    for (int g = 1; g <= kGradeCount; ++g)
        if (difficultyOfGrade(g) == difficulty) return g;
    return 0;
}

const char* gradeName(int grade) {
    static const char* const names[kGradeCount + 1] = {"", "Very easy", "Easy", "Medium", "Hard", "Very hard"};
    return grade >= 1 && grade <= kGradeCount ? names[grade] : "";
}

}  // namespace mosaro_solver
