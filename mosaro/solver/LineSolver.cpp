#include "mosaro/solver/LineSolver.h"

#include <algorithm>
#include <cstring>

namespace mosaro_solver {

int fixedColor(ColorSet s) {
    if (!isFixed(s)) return -1;
    return __builtin_ctz(s);
}

int colorCount(ColorSet s) { return __builtin_popcount(s); }

LineClues cluesOf(const int* cells, int n, int stride) {
    LineClues out;
    for (int i = 0; i < n;) {
        int c = cells[size_t(i) * stride];
        if (c <= 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && cells[size_t(j) * stride] == c) ++j;
        out.push_back({j - i, c});
        i = j;
    }
    return out;
}

bool LineSolver::solve(const Clue* clues, int k, ColorSet* cells, int n) {
    if (n < 0 || k < 0) return false;
    for (int j = 0; j < k; ++j)
        if (clues[j].length < 1 || clues[j].color < 1 || clues[j].color >= kMaxColors) return false;

    // A fixed stretch at either end, cut after (before) its last (first)
    // background cell, holds complete runs: they must be the first (last)
    // clues exactly, and the rest of the line is solved on its own. Lines
    // that are mostly solved cost little that way.
    int a = 0, m = 0;  // cells [0, a) fixed, ending in background; clues [0, m) are theirs
    for (int i = 0, j = 0; i < n && isFixed(cells[i]);) {
        const ColorSet v = cells[i];
        if (v == 1) {
            a = ++i;
            m = j;
            continue;
        }
        int r = i + 1;
        while (r < n && cells[r] == v) ++r;
        if (r < n && !isFixed(cells[r])) break;  // the run may go on
        if (j >= k || clues[j].length != r - i || colorBit(clues[j].color) != v) return false;
        ++j;
        i = r;
        if (i == n) {
            if (j != k) return false;
            a = n;
            m = k;
        }
    }
    int b = n, m2 = 0;  // cells [b, n) fixed, starting with background; the last m2 clues are theirs
    for (int i = n - 1, j = k - 1; i >= a && isFixed(cells[i]);) {
        const ColorSet v = cells[i];
        if (v == 1) {
            b = i--;
            m2 = k - 1 - j;
            continue;
        }
        int r = i - 1;
        while (r >= a && cells[r] == v) --r;
        if (r >= a && !isFixed(cells[r])) break;
        if (j < m || clues[j].length != i - r || colorBit(clues[j].color) != v) return false;
        --j;
        i = r;
    }
    if (m > k - m2) return false;
    if (a == 0 && b == n) return solveRange(clues, k, cells, n);
    return solveRange(clues + m, k - m - m2, cells + a, b - a);
}

bool LineSolver::solveRange(const Clue* clues, int k, ColorSet* cells, int n) {
    n_ = n;
    const size_t width = size_t(n) + 1;
    auto sameAsPrevious = [&](int j) { return j > 0 && clues[j - 1].color == clues[j].color; };

    // Where a state "j clues placed, the next one starts at i or later" can
    // be at all, whatever the cells say: packed to the left and to the right.
    lo_.resize(size_t(k) + 1);
    hi_.resize(size_t(k) + 1);
    lo_[0] = 0;
    for (int j = 0; j < k; ++j) lo_[j + 1] = lo_[j] + (sameAsPrevious(j) ? 1 : 0) + clues[j].length;
    if (lo_[k] > n) return false;
    hi_[k] = n;
    for (int j = k - 1; j >= 0; --j) hi_[j] = hi_[j + 1] - clues[j].length - (j + 1 < k && sameAsPrevious(j + 1) ? 1 : 0);

    // One prefix-count table per colour the clues use.
    int slotOfColor[kMaxColors];
    std::fill(std::begin(slotOfColor), std::end(slotOfColor), -1);
    slotOf_.resize(size_t(k));
    int slots = 0;
    for (int j = 0; j < k; ++j) {
        int& s = slotOfColor[clues[j].color];
        if (s < 0) s = slots++;
        slotOf_[j] = s;
    }
    blocked_.resize(size_t(slots) * width);
    for (int c = 0; c < kMaxColors; ++c) {
        int s = slotOfColor[c];
        if (s < 0) continue;
        int* p = &blocked_[size_t(s) * width];
        const ColorSet bit = colorBit(c);
        p[0] = 0;
        for (int i = 0; i < n; ++i) p[i + 1] = p[i] + ((cells[i] & bit) ? 0 : 1);
    }

    const size_t states = width * (size_t(k) + 1);
    forward_.resize(states);
    backward_.resize(states);
    std::memset(forward_.data(), 0, states);
    std::memset(backward_.data(), 0, states);
    uint8_t* F = forward_.data();
    uint8_t* B = backward_.data();
    auto at = [width](int i, int j) { return size_t(j) * width + size_t(i); };

    // Forward: which (i, j) the first j clues can reach, and how the last
    // cell before i was filled.
    for (int j = 0; j <= k; ++j) {
        for (int i = lo_[j]; i <= hi_[j]; ++i) {
            uint8_t f = (i == 0 && j == 0) ? 1 : 0;
            if (i > lo_[j] && (cells[i - 1] & 1) && F[at(i - 1, j)]) f |= 1;
            if (j > 0) {
                const int start = i - clues[j - 1].length;
                if (start >= lo_[j - 1] && blocked(slotOf_[j - 1], start, i) == 0) {
                    uint8_t prev = F[at(start, j - 1)];
                    if ((prev & 1) || ((prev & 2) && !sameAsPrevious(j - 1))) f |= 2;
                }
            }
            F[at(i, j)] = f;
        }
    }
    if (!F[at(n, k)]) return false;

    // Backward: from which (i, j) the remaining clues can be finished; bit 1
    // when the cell before i ends clue j-1, which forbids a same-coloured
    // clue j at i.
    for (int j = k; j >= 0; --j) {
        for (int i = hi_[j]; i >= lo_[j]; --i) {
            if (j == k && i == n) {
                B[at(i, j)] = 3;
                continue;
            }
            bool background = i < n && (cells[i] & 1) && (B[at(i + 1, j)] & 1);
            bool clue = false;
            if (j < k) {
                const int end = i + clues[j].length;
                clue = end <= n && blocked(slotOf_[j], i, end) == 0 && (B[at(end, j + 1)] & 2);
            }
            B[at(i, j)] = uint8_t(((background || clue) ? 1 : 0) | ((background || (clue && !sameAsPrevious(j))) ? 2 : 0));
        }
    }

    // Every move that joins a reachable state to a finishing one paints its
    // cells with its colour.
    out_.assign(size_t(n), 0);
    for (int j = 0; j <= k; ++j) {
        int covered = 0;
        for (int i = lo_[j]; i <= hi_[j]; ++i) {
            const uint8_t f = F[at(i, j)];
            if (!f) continue;
            if (i < n && (cells[i] & 1) && (B[at(i + 1, j)] & 1)) out_[i] |= 1;
            if (j < k && ((f & 1) || !sameAsPrevious(j))) {
                const int end = i + clues[j].length;
                if (end <= n && blocked(slotOf_[j], i, end) == 0 && (B[at(end, j + 1)] & 2)) {
                    const ColorSet bit = colorBit(clues[j].color);
                    for (int x = std::max(i, covered); x < end; ++x) out_[x] |= bit;
                    covered = end;
                }
            }
        }
    }
    std::copy(out_.begin(), out_.end(), cells);
    return true;
}

}  // namespace mosaro_solver
