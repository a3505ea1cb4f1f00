#include "mosaro/solver/LineSolver.h"

#include <algorithm>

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

// SEED: black-and-white lines (one clue colour) could be solved on bit masks,
// 64 cells a word, instead of the general programme; big two-colour boards
// spend nearly all their time here (the 200 x 200 corpus picture 88 %), and
// that is where the solver is still no faster than the best we measured.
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
    return solveRange(clues + m, k - m - m2, cells + a, b - a);
}

bool LineSolver::solveRange(const Clue* clues, int k, ColorSet* cells, int n) {
    const size_t width = size_t(n) + 1;

    // Per clue: whether it follows one of its colour (a gap between them),
    // and its colour's prefix-count table (cells refusing that colour).
    lo_.resize(size_t(k) + 1);
    hi_.resize(size_t(k) + 1);
    gap_.resize(size_t(k) + 1);
    int* const lo = lo_.data();
    int* const hi = hi_.data();
    int* const gap = gap_.data();
    for (int j = 0; j < k; ++j) gap[j] = j > 0 && clues[j - 1].color == clues[j].color;
    gap[k] = 0;

    // Where a state "j clues placed, the next one starts at i or later" can
    // be at all, whatever the cells say: packed to the left and to the right.
    lo[0] = 0;
    for (int j = 0; j < k; ++j) lo[j + 1] = lo[j] + gap[j] + clues[j].length;
    if (lo[k] > n) return false;
    hi[k] = n;
    for (int j = k - 1; j >= 0; --j) hi[j] = hi[j + 1] - clues[j].length - gap[j + 1];

    int slotOfColor[kMaxColors];
    std::fill(std::begin(slotOfColor), std::end(slotOfColor), -1);
    int colorOfSlot[kMaxColors];
    int slots = 0;
    for (int j = 0; j < k; ++j) {
        int& sl = slotOfColor[clues[j].color];
        if (sl < 0) {
            colorOfSlot[slots] = clues[j].color;
            sl = slots++;
        }
    }
    blocked_.resize(size_t(slots) * width);
    for (int sl = 0; sl < slots; ++sl) {
        int* p = &blocked_[size_t(sl) * width];
        const ColorSet bit = colorBit(colorOfSlot[sl]);
        p[0] = 0;
        for (int i = 0; i < n; ++i) p[i + 1] = p[i] + ((cells[i] & bit) ? 0 : 1);
    }
    const int* const blockedBase = blocked_.data();
    auto table = [&](int j) { return blockedBase + size_t(slotOfColor[clues[j].color]) * width; };

    const size_t states = width * (size_t(k) + 1);
    // Each pass reads only entries it or the pass before wrote (the
    // windows below), so the tables are not cleared.
    forward_.resize(states);
    backward_.resize(states);
    uint8_t* const F = forward_.data();
    uint8_t* const B = backward_.data();

    // Forward: which (i, j) the first j clues can reach, and how the last
    // cell before i was filled (bit 0: background or the start, bit 1: the
    // end of clue j-1). lo and hi then narrow to the states reached: the
    // other states cannot lie on an arrangement, so the backward pass and
    // the painting leave them out (as if 0).
    F[0] = 1;
    int last = 0;
    for (int i = 1; i <= hi[0] && (cells[i - 1] & 1); ++i) F[last = i] = 1;
    hi[0] = last;
    for (int j = 1; j <= k; ++j) {
        uint8_t* const row = F + size_t(j) * width;
        const uint8_t* const prevRow = F + size_t(j - 1) * width;
        const int len = clues[j - 1].length, to = hi[j], prevFrom = lo[j - 1], prevTo = hi[j - 1];
        const int from = std::max(lo[j], prevFrom + len);
        const bool same = gap[j - 1] != 0;
        const int* const p = table(j - 1);
        int first = -1;
        last = -1;
        for (int i = from; i <= to; ++i) {
            uint8_t f = (i > from && (cells[i - 1] & 1) && row[i - 1]) ? 1 : 0;
            const int st = i - len;
            if (st <= prevTo && p[i] == p[st]) {
                const uint8_t prev = prevRow[st];
                if ((prev & 1) || ((prev & 2) && !same)) f |= 2;
            }
            row[i] = f;
            if (f) {
                if (first < 0) first = i;
                last = i;
            } else if (st >= prevTo) {
                break;  // no clue can end further on, and the background chain is broken
            }
        }
        if (first < 0) return false;
        lo[j] = first;
        hi[j] = last;
    }
    if (hi[k] != n || !F[size_t(k) * width + size_t(n)]) return false;

    // Backward: from which (i, j) the remaining clues can be finished; bit 1
    // when that holds with the cell before i ending clue j-1, which forbids
    // a same-coloured clue j at i.
    for (int j = k; j >= 0; --j) {
        uint8_t* const row = B + size_t(j) * width;
        const uint8_t* const nextRow = j < k ? B + size_t(j + 1) * width : nullptr;
        const int from = lo[j], to = hi[j];
        const int len = j < k ? clues[j].length : 0;
        const int nextFrom = j < k ? lo[j + 1] : 0, nextTo = j < k ? hi[j + 1] : -1;
        const bool same = gap[j] != 0;
        const int* const p = j < k ? table(j) : nullptr;
        for (int i = to; i >= from; --i) {
            if (j == k && i == n) {
                row[i] = 3;
                continue;
            }
            const bool background = i < to && (cells[i] & 1) && (row[i + 1] & 1);
            bool clue = false;
            if (j < k) {
                const int end = i + len;
                clue = end >= nextFrom && end <= nextTo && p[end] == p[i] && (nextRow[end] & 2);
            }
            row[i] = uint8_t(((background || clue) ? 1 : 0) | ((background || (clue && !same)) ? 2 : 0));
        }
    }

    // Every move that joins a reachable state to a finishing one paints its
    // cells with its colour.
    out_.assign(size_t(n), 0);
    ColorSet* const out = out_.data();
    for (int j = 0; j <= k; ++j) {
        const uint8_t* const frow = F + size_t(j) * width;
        const uint8_t* const brow = B + size_t(j) * width;
        const uint8_t* const nextRow = j < k ? B + size_t(j + 1) * width : nullptr;
        const int from = lo[j], to = hi[j];
        const int len = j < k ? clues[j].length : 0;
        const int nextFrom = j < k ? lo[j + 1] : 0, nextTo = j < k ? hi[j + 1] : -1;
        const bool same = gap[j] != 0;
        const int* const p = j < k ? table(j) : nullptr;
        const ColorSet bit = j < k ? colorBit(clues[j].color) : 0;
        int covered = 0;
        for (int i = from; i <= to; ++i) {
            const uint8_t f = frow[i];
            if (!f) continue;
            if (i < to && (cells[i] & 1) && (brow[i + 1] & 1)) out[i] |= 1;
            if (j < k && ((f & 1) || !same)) {
                const int end = i + len;
                if (end >= nextFrom && end <= nextTo && p[end] == p[i] && (nextRow[end] & 2)) {
                    for (int x = std::max(i, covered); x < end; ++x) out[x] |= bit;
                    covered = end;
                }
            }
        }
    }
    std::copy(out, out + n, cells);
    return true;
}

}  // namespace mosaro_solver
