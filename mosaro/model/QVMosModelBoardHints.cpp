// Clue check-off and automatic blanks of one line.
//
// For every clue of the line the algorithm narrows the range of cells in
// which its run can lie (start ... end - 1), using only the cells the player
// fixed and the order of the clues: a packing of all clues from both ends,
// and four passes per colour that also look at blanks and painted cells. A
// clue whose range has shrunk to exactly its own run of correctly coloured
// cells is complete. Cells that no range covers, and the neighbours of runs
// that can only be a whole clue, can be marked blank. The only value it ever
// writes is blank (0); blanks it placed earlier that are no longer implied go
// back to empty.
//
// The work is done on plain integers: the line's values are read once into a
// buffer, each clue's length, colour and range are copied into a small
// record, and only at the end are the ranges stored back into the clue
// objects and the cells whose value changed written through the board's
// setter. The buffers live in a scratch area that successive calls reuse. A
// running count of blanks makes "does this window hold a blank" cost the
// same for every window length. The public range-narrowing operations take
// the engine arrays and run the same code.

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/base/Value.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace {

// One clue while the line is worked on.
struct Clue {
    int length;
    int colour;
    int start;
    int end;
};

// The cells of one colour in a line, in line order, as [from, to).
struct ColourSpan {
    const int* from;
    const int* to;
    int size;  // of the line

    // The first cell at or after `pos` (size when none), and the last one
    // before `pos` (-1 when none).
    int nextAt(int pos) const {
        const int* it = std::lower_bound(from, to, pos);
        return it == to ? size : *it;
    }
    int previousBefore(int pos) const {
        const int* it = std::lower_bound(from, to, pos);
        return it == from ? -1 : *(it - 1);
    }
};

// One line of cell values with the count of blanks before every position and
// the positions of each value.
class LineCells {
public:
    // Takes the values in `values` (swapped in, so that both buffers are
    // kept for the next line).
    void reset(std::vector<int>& values) {
        values_.swap(values);
        size_ = static_cast<int>(values_.size());
        blanksBefore_.resize(values_.size() + 1);
        blanksBefore_[0] = 0;
        int lowest = 0;
        int highest = -1;
        for (int k = 0; k < size_; ++k) {
            const int v = values_[k];
            blanksBefore_[k + 1] = blanksBefore_[k] + (v == 0);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
        lowest_ = lowest;
        highest_ = highest;
        positionsReady_ = false;
    }

    int size() const { return size_; }
    bool inside(int k) const { return static_cast<unsigned>(k) < static_cast<unsigned>(size_); }
    // The value of a cell inside the line; outside, a value that is no colour
    // and no blank, so that tests on it fail.
    int at(int k) const { return inside(k) ? values_[k] : kOutside; }
    bool isColour(int k, int colour) const { return inside(k) && values_[k] == colour; }

    // The window of `length` cells at `pos` reaches outside the line or
    // holds a blank.
    bool blockedAt(int pos, int length) const {
        // pos and length both within 0 ... size, in one compare each.
        if (static_cast<unsigned>(pos) > static_cast<unsigned>(size_) ||
            static_cast<unsigned>(length) > static_cast<unsigned>(size_ - pos))
            return true;
        return blanksBefore_[pos + length] != blanksBefore_[pos];
    }
    // The window of `length` cells ending just before `pos`.
    bool blockedEndingAt(int pos, int length) const { return blockedAt(pos - length, length); }

    // The values lie close enough together to be sorted by counting (a
    // board's values do; a line handed in from outside may hold any).
    bool sortable() const { return static_cast<int64_t>(highest_) - lowest_ < kMostSortedValues; }
    // Where the cells of `colour` lie (sorted on the first call in a line);
    // only for a sortable line.
    ColourSpan span(int colour) const {
        ColourSpan span{nullptr, nullptr, size_};
        positionsOf(colour, &span.from, &span.to);
        return span;
    }
    // The same, gathered into `buffer` in one pass over the line: cheaper
    // than sorting every value when only a few colours are asked for.
    ColourSpan collect(int colour, std::vector<int>& buffer) const {
        buffer.resize(static_cast<size_t>(size_));
        int* const out = buffer.data();
        size_t n = 0;
        for (int k = 0; k < size_; ++k) {
            out[n] = k;
            n += values_[k] == colour;
        }
        return ColourSpan{out, out + n, size_};
    }

    const std::vector<int>& values() const { return values_; }
    // Only used once the ranges are settled (the blank counts and colour
    // positions are not kept up to date).
    void set(int k, int value) { values_[k] = value; }

private:
    static constexpr int kOutside = -2;
    static constexpr int64_t kMostSortedValues = 1 << 16;

    // The cells holding `value`, in line order, as [*from, *to); false when
    // there are none. All values are sorted into place in one pass on the
    // first use in a line.
    bool positionsOf(int value, const int** from, const int** to) const {
        if (!positionsReady_) sortPositions();
        const int slot = value - lowest_;
        if (slot < 0 || slot >= static_cast<int>(firstOf_.size()) - 1) {
            *from = *to = order_.data();
            return false;
        }
        *from = order_.data() + firstOf_[slot];
        *to = order_.data() + firstOf_[slot + 1];
        return *from != *to;
    }
    void sortPositions() const {
        const int slots = highest_ - lowest_ + 1;
        firstOf_.assign(static_cast<size_t>(std::max(slots, 0)) + 1, 0);
        for (int v : values_) firstOf_[v - lowest_ + 1] += 1;
        for (size_t s = 1; s < firstOf_.size(); ++s) firstOf_[s] += firstOf_[s - 1];
        order_.resize(values_.size());
        fill_.assign(firstOf_.begin(), firstOf_.end());
        for (int k = 0; k < size_; ++k) order_[fill_[values_[k] - lowest_]++] = k;
        positionsReady_ = true;
    }

    std::vector<int> values_;
    int size_ = 0;
    std::vector<int> blanksBefore_;
    mutable bool positionsReady_ = false;
    int lowest_ = 0;  // the range of the values, 0 and -1 included
    int highest_ = -1;
    mutable std::vector<int> firstOf_;  // per value: where its cells begin in order_
    mutable std::vector<int> order_;    // cell positions sorted by value, then position
    mutable std::vector<int> fill_;
};

// The clues of one colour, in line order, and what became of the last run
// of the four passes over them.
struct Layer {
    int colour = 0;
    std::vector<int> members;  // places in the clue list
    // The last run moved no bound and found room: run again on the same
    // members with the same bounds it would do the same, so it is skipped.
    bool settled = false;
    size_t settledCount = 0;
    ColourSpan cells{nullptr, nullptr, 0};  // the colour's cells in the line
    std::vector<int> positions;             // where cells points when gathered for this layer
};

// Buffers of one line's work, reused from call to call.
struct Scratch {
    std::vector<Clue> clues;
    std::vector<char> complete;
    std::vector<int> values;
    LineCells line;
    std::vector<int32_t> cellIndex;
    std::vector<int> current;
    std::vector<Layer> layers;
    std::vector<Clue> settledAt;
    std::vector<int> cover;
    std::vector<char> isFree;
    std::vector<int> notFreeBefore;
    bool busy = false;
};

// The scratch area of this thread, or a fresh one when a call is already
// using it (an observer of the write-back may run another line).
class ScratchUse {
public:
    ScratchUse() : scratch_(shared().busy ? own_.emplace_back() : shared()) { scratch_.busy = true; }
    ~ScratchUse() { scratch_.busy = false; }
    ScratchUse(const ScratchUse&) = delete;
    ScratchUse& operator=(const ScratchUse&) = delete;
    Scratch& operator*() { return scratch_; }
    Scratch* operator->() { return &scratch_; }

private:
    static Scratch& shared() {
        thread_local Scratch scratch;
        return scratch;
    }
    std::vector<Scratch> own_;
    Scratch& scratch_;
};

// Packs every clue against both ends of the line; two neighbouring runs of
// one colour need a gap.
bool packAll(std::vector<Clue>& clues, int size) {
    bool changed = false;
    int pos = 0;
    int previous = -1;
    for (Clue& clue : clues) {
        if (clue.colour == previous) pos += 1;
        if (pos > clue.start) {
            clue.start = pos;
            changed = true;
        }
        pos = clue.start + clue.length;
        previous = clue.colour;
    }
    pos = size;
    previous = -1;
    for (auto it = clues.rbegin(); it != clues.rend(); ++it) {
        Clue& clue = *it;
        if (clue.colour == previous) pos -= 1;
        if (pos < clue.end) {
            clue.end = pos;
            changed = true;
        }
        pos = clue.end - clue.length;
        previous = clue.colour;
    }
    return changed;
}

// The four passes over the clues of one colour: `layer` holds their places
// in `clues`, in line order.
bool packLayer(std::vector<Clue>& clues, const std::vector<int>& layer, const LineCells& line,
               const ColourSpan& cells) {
    if (layer.empty()) return false;
    const int colour = clues[layer.front()].colour;
    const int size = line.size();
    bool changed = false;

    // 1. Leftmost starts.
    int pos = 0;
    for (int i : layer) {
        Clue& clue = clues[i];
        const int length = clue.length;
        pos = std::max(pos, clue.start);
        while (line.isColour(pos + length, colour) || line.blockedAt(pos, length)) {
            if (pos > clue.end - length) return false;
            pos += 1;
        }
        if (pos > clue.start) {
            clue.start = pos;
            changed = true;
        }
        pos = pos + length + 1;
    }

    // 2. Rightmost ends.
    pos = size;
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        Clue& clue = clues[*it];
        const int length = clue.length;
        pos = std::min(pos, clue.end);
        while (line.isColour(pos - length - 1, colour) || line.blockedEndingAt(pos, length)) {
            if (pos < clue.start + length) return false;
            pos -= 1;
        }
        if (pos < clue.end) {
            clue.end = pos;
            changed = true;
        }
        pos = pos - length - 1;
    }

    // 3. Ends from painted cells: a clue ends at most its length after the
    // first cell of its colour that it can still reach.
    pos = 0;
    for (int i : layer) {
        Clue& clue = clues[i];
        const int length = clue.length;
        pos = std::max(pos, clue.start);
        // Up to the first cell of the colour, but not past end - length.
        if (pos < clue.end - length) pos = std::min(cells.nextAt(pos), clue.end - length);
        pos = std::min(clue.end, pos + length);
        while (line.isColour(pos, colour) || line.blockedEndingAt(pos, length)) {
            if (pos < clue.start + length) return false;
            pos -= 1;
        }
        if (pos < clue.end) {
            clue.end = pos;
            changed = true;
        }
        pos += 1;
    }

    // 4. Starts from painted cells, from the right.
    pos = size;
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        Clue& clue = clues[*it];
        const int length = clue.length;
        pos = std::min(pos, clue.end);
        // Back to just after the last cell of the colour, but not before
        // start + length.
        if (pos > clue.start + length) pos = std::max(cells.previousBefore(pos) + 1, clue.start + length);
        pos = std::max(clue.start, pos - length);
        while ((pos > 0 && line.isColour(pos - 1, colour)) || line.blockedAt(pos, length)) {
            if (pos > clue.end - length) return false;
            pos += 1;
        }
        if (pos > clue.start) {
            clue.start = pos;
            changed = true;
        }
        pos -= 1;
    }
    return changed;
}

// The clue's range is exactly one run of its colour.
bool isComplete(const Clue& clue, const LineCells& line) {
    const int s = clue.start;
    const int e = clue.end;
    if (e - s != clue.length) return false;
    if (s != 0 && line.isColour(s - 1, clue.colour)) return false;
    if (e != line.size() && line.isColour(e, clue.colour)) return false;
    for (int k = s; k < s + clue.length; ++k) {
        if (!line.isColour(k, clue.colour)) return false;
    }
    return true;
}

// Narrows every range until nothing moves; sets complete[i] for the clues
// that are certainly in place.
//
// The passes of one colour read the line and the bounds of that colour's
// clues and write only those bounds, so the colours do not depend on one
// another within a round; a colour whose clues kept their bounds since a
// run that changed nothing is not run again.
void locate(Scratch& work) {
    std::vector<Clue>& clues = work.clues;
    const LineCells& line = work.line;
    std::vector<char>& complete = work.complete;
    for (Clue& clue : clues) {
        clue.start = 0;
        clue.end = line.size();
    }
    packAll(clues, line.size());

    // Layers in the order of their colour's first clue.
    std::vector<Layer>& layers = work.layers;
    size_t layerCount = 0;
    for (size_t i = 0; i < clues.size(); ++i) {
        const int colour = clues[i].colour;
        size_t g = 0;
        while (g < layerCount && layers[g].colour != colour) ++g;
        if (g == layerCount) {
            if (layers.size() == layerCount) layers.emplace_back();
            Layer& layer = layers[layerCount++];
            layer.colour = colour;
            layer.members.clear();
            layer.settled = false;
        }
        layers[g].members.push_back(static_cast<int>(i));
    }
    // A pass over the line per colour, or one sort of all values for many.
    constexpr size_t kGatherUpTo = 4;
    for (size_t g = 0; g < layerCount; ++g) {
        Layer& layer = layers[g];
        layer.cells = layerCount <= kGatherUpTo || !line.sortable() ? line.collect(layer.colour, layer.positions)
                                                                     : line.span(layer.colour);
    }
    std::vector<Clue>& settledAt = work.settledAt;  // bounds at each layer's settled run
    settledAt.resize(clues.size());

    // The rounds stay this plain on purpose: the schedules that look cheaper
    // (finer skips, passes without branches, jumps over blocked windows, a
    // plain copy of the cells) gave the same bounds and were not measurably
    // faster. The figures are in bench/README.md, beside the benchmark.
    bool changed;
    bool checked = false;  // complete clues have been looked for since the bounds last moved
    do {
        changed = false;
        bool boundsMoved = false;  // some layer's run changed a bound
        for (size_t g = 0; g < layerCount; ++g) {
            Layer& layer = layers[g];
            std::vector<int>& members = layer.members;
            members.erase(std::remove_if(members.begin(), members.end(), [&](int i) { return complete[i] != 0; }),
                          members.end());
            if (members.empty()) continue;
            bool same = layer.settled && layer.settledCount == members.size();
            for (size_t m = 0; same && m < members.size(); ++m) {
                const Clue& now = clues[members[m]];
                const Clue& then = settledAt[members[m]];
                same = now.start == then.start && now.end == then.end;
            }
            if (same) continue;
            for (int i : members) settledAt[i] = clues[i];
            const bool moved = packLayer(clues, members, line, layer.cells);
            changed |= moved;
            bool kept = !moved;
            for (size_t m = 0; kept && m < members.size(); ++m) {
                const Clue& now = clues[members[m]];
                const Clue& then = settledAt[members[m]];
                kept = now.start == then.start && now.end == then.end;
            }
            layer.settled = kept;
            layer.settledCount = members.size();
            boundsMoved |= !kept;
        }
        // With every bound as the last packing left it, and complete clues
        // already looked for at these bounds, packing again and looking again
        // would find nothing new (a packing of its own result changes
        // nothing, and completeness depends only on the bounds and the line):
        // this is the last round.
        if (!boundsMoved && checked) break;
        changed |= packAll(clues, line.size());
        for (size_t i = 0; i < clues.size(); ++i) {
            if (!complete[i] && isComplete(clues[i], line)) {
                complete[i] = 1;
                changed = true;
            }
        }
        checked = true;
    } while (changed);
}

// Blanks implied by the ranges and the complete clues, written into the line.
void markBlanks(Scratch& work) {
    const std::vector<Clue>& clues = work.clues;
    const std::vector<char>& complete = work.complete;
    LineCells& line = work.line;
    const int size = line.size();
    const int count = static_cast<int>(clues.size());
    // The cells inside the line, for the walks over every cell (set() below
    // writes into the same buffer).
    const int* const cells = line.values().data();

    // free[k]: empty or blank, and in no clue's range (coverage counted with
    // a difference array, so long ranges cost no more than short ones).
    std::vector<int>& cover = work.cover;
    cover.assign(static_cast<size_t>(size) + 1, 0);
    for (const Clue& clue : clues) {
        const int s = std::max(0, clue.start);
        const int e = std::min(size, clue.end);
        if (s < e) {
            cover[s] += 1;
            cover[e] -= 1;
        }
    }
    std::vector<char>& isFree = work.isFree;
    std::vector<int>& notFreeBefore = work.notFreeBefore;  // cells that are not free before k
    isFree.assign(static_cast<size_t>(size), 0);
    notFreeBefore.assign(static_cast<size_t>(size) + 1, 0);
    int covered = 0;
    for (int k = 0; k < size; ++k) {
        covered += cover[k];
        isFree[k] = cells[k] <= 0 && covered == 0;
        notFreeBefore[k + 1] = notFreeBefore[k] + !isFree[k];
    }
    auto allFree = [&](int from, int to) {  // cells from ... to - 1
        from = std::max(from, 0);
        to = std::min(to, size);
        return from >= to || notFreeBefore[to] == notFreeBefore[from];
    };
    auto blankIfEmpty = [&](int k) {
        if (line.inside(k) && line.at(k) == -1) line.set(k, 0);
    };

    // Around complete clues.
    for (int j = 0; j < count; ++j) {
        if (!complete[j]) continue;
        const int start = clues[j].start;
        const int end = clues[j].end;
        const int prevEnd = j == 0 ? 0 : clues[j - 1].end;
        if (start > 0 && isFree[start - 1] && line.at(start - 1) == -1) line.set(start - 1, 0);
        if (end < size - 1 && line.inside(end) && isFree[end] && line.at(end) == -1) line.set(end, 0);
        if ((j == 0 || complete[j - 1]) && allFree(prevEnd, start)) {
            for (int k = std::max(prevEnd, 0); k < std::min(start, size); ++k) blankIfEmpty(k);
        }
        if (j == count - 1 && allFree(end, size)) {
            for (int k = std::max(end, 0); k < size; ++k) blankIfEmpty(k);
        }
    }

    // Runs that can only be one whole clue get blank neighbours. The ranges
    // come out of the packing ordered (starts and ends both rise along the
    // line), so the clues whose range meets cells p - 1 ... p + q form one
    // stretch of the list; the others change nothing in the walk below.
    int first = 0;  // first clue whose range ends after p - 1
    int p = 0;
    while (p < size) {
        if (cells[p] <= 0) {
            while (p < size && cells[p] <= 0) ++p;
            continue;
        }
        const int v = cells[p];
        int q = 1;
        while (p + q < size && cells[p + q] == v) ++q;

        while (first < count && clues[first].end < p) ++first;
        bool left = true;
        bool right = true;
        bool found = false;
        for (int i = first; i < count && (left || right); ++i) {
            const Clue& clue = clues[i];
            if (clue.start > p + q) break;  // this and every later range lie past the run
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
            if (p > 0 && left && line.at(p - 1) == -1) line.set(p - 1, 0);
            if (p < size - 1 && right && line.inside(p + q) && line.at(p + q) == -1) line.set(p + q, 0);
        }
        p += q;
    }
}

// The working records of these clue objects.
void readClues(const std::vector<QVMosModelHintData*>& objects, std::vector<Clue>& clues) {
    clues.clear();
    clues.reserve(objects.size());
    for (const QVMosModelHintData* clue : objects)
        clues.push_back({clue->getLength(), clue->getColor(), clue->getStart(), clue->getEnd()});
}

void storeRanges(const std::vector<Clue>& clues, const std::vector<QVMosModelHintData*>& objects) {
    for (size_t i = 0; i < objects.size(); ++i) {
        objects[i]->setStart(clues[i].start);
        objects[i]->setEnd(clues[i].end);
    }
}

std::vector<QVMosModelHintData*> cluesOf(const eng::Array* clues) {
    std::vector<QVMosModelHintData*> list;
    if (!clues) return list;
    list.reserve(clues->count());
    for (eng::Ref* member : *clues) {
        if (auto* clue = dynamic_cast<QVMosModelHintData*>(member)) list.push_back(clue);
    }
    return list;
}

void readLine(const eng::Array* line, Scratch& work) {
    work.values.clear();
    if (line) {
        for (eng::Ref* member : *line) work.values.push_back(QVMosModelBoard::cellNumber(member, -1));
    }
    work.line.reset(work.values);
}

// The value objects the write-back hands to the board: the shared objects of
// blank and empty (value objects never change). Those are the only values
// the write-back ever changes a cell to.
eng::Ref* valueObject(int value) {
    eng::Integer* shared = eng::Integer::shared(value);
    return shared ? shared : eng::Integer::create(value);
}

}  // namespace

void QVMosModelBoard::updateRowHintsAndBlanks(int32_t row, bool checkOff, bool markBlanks, bool record) {
    if (row < 0 || row >= getRowsCount()) return;
    updateLineHints(true, row, checkOff, markBlanks, record);
}

void QVMosModelBoard::updateColHintsAndBlanks(int32_t col, bool checkOff, bool markBlanks, bool record) {
    if (col < 0 || col >= getColsCount()) return;
    updateLineHints(false, col, checkOff, markBlanks, record);
}

void QVMosModelBoard::updateLineHints(bool isRow, int32_t line, bool checkOff, bool markBlanks, bool record) {
    const std::vector<int32_t>& firsts = isRow ? rowHintFirst_ : colHintFirst_;
    const std::vector<int32_t>& counts = isRow ? rowHintCounts_ : colHintCounts_;
    if (line < 0 || static_cast<size_t>(line) >= counts.size()) return;
    // The line's clues lie together in the hints array from the grid
    // outward; the line order is the other way round.
    const int32_t count = counts[static_cast<size_t>(line)];
    const int32_t first = firsts[static_cast<size_t>(line)];
    std::vector<QVMosModelHintData*> clues;
    std::vector<int32_t> indexes;
    clues.reserve(static_cast<size_t>(count));
    indexes.reserve(static_cast<size_t>(count));
    for (int32_t index = first + count - 1; index >= first; --index) {
        clues.push_back(static_cast<QVMosModelHintData*>(hints_->objectAtIndex(static_cast<size_t>(index))));
        indexes.push_back(index);
    }
    runCheckOff(clues, indexes.data(), checkOff, markBlanks, record);
}

bool QVMosModelBoard::updateAllHintsLocation(eng::Array* clueArray, eng::Array* lineArray) {
    ScratchUse work;
    const std::vector<QVMosModelHintData*> objects = cluesOf(clueArray);
    readClues(objects, work->clues);
    const int size = lineArray ? static_cast<int>(lineArray->count()) : 0;
    const bool changed = packAll(work->clues, size);
    storeRanges(work->clues, objects);
    return changed;
}

bool QVMosModelBoard::updateLayerHintsLocation(eng::Array* clueArray, eng::Array* lineArray) {
    ScratchUse work;
    const std::vector<QVMosModelHintData*> objects = cluesOf(clueArray);
    readClues(objects, work->clues);
    readLine(lineArray, *work);
    std::vector<int> layer(objects.size());
    for (size_t i = 0; i < layer.size(); ++i) layer[i] = static_cast<int>(i);
    std::vector<int> positions;
    const ColourSpan cells = work->line.collect(work->clues.empty() ? 0 : work->clues.front().colour, positions);
    const bool changed = packLayer(work->clues, layer, work->line, cells);
    storeRanges(work->clues, objects);
    return changed;
}

void QVMosModelBoard::updateHints(eng::Array* clueArray, bool checkOff, bool markBlanks, bool record) {
    runCheckOff(cluesOf(clueArray), nullptr, checkOff, markBlanks, record);
}

void QVMosModelBoard::runCheckOff(const std::vector<QVMosModelHintData*>& clues, const int32_t* indexes, bool checkOff,
                                  bool markBlanks, bool record) {
    if (clues.empty()) return;

    const bool isRow = clues.front()->getRow() >= 0;
    const int32_t fixed = isRow ? clues.front()->getRow() : clues.front()->getCol();
    const int32_t rows = getRowsCount();
    const int32_t cols = getColsCount();
    const int32_t size = isRow ? cols : rows;
    if (size <= 0) return;
    // A line the board does not have reads as empty cells and writes nothing.
    const bool onBoard = fixed >= 0 && fixed < (isRow ? rows : cols);

    ScratchUse work;
    work->complete.assign(clues.size(), 0);
    readClues(clues, work->clues);
    inAlgoUpdate_ = true;

    // The line as the player fixed it: blanks that an earlier run placed
    // count as empty and must be implied again, those of the present chain
    // of runs count as fixed. Only blanks: undo and redo leave autoCells as
    // it is, so a cell of it may hold a colour the player's undone change
    // brought back, and that colour is the player's. Cells are numbered row
    // by row (initCells).
    std::vector<int32_t>& cellIndex = work->cellIndex;
    std::vector<int>& current = work->current;
    std::vector<int>& values = work->values;
    cellIndex.resize(static_cast<size_t>(size));
    current.resize(static_cast<size_t>(size));
    values.resize(static_cast<size_t>(size));
    const bool anyAuto = autoCells_ && !autoCells_->empty();
    const bool anyTouched = algoTouched_ && !algoTouched_->empty();
    // On the board every index of the line is a cell of current_ (checked
    // once here rather than for every cell).
    const bool allCells = onBoard && current_ && current_->count() >= static_cast<size_t>(rows) * cols;
    const int32_t step = isRow ? 1 : cols;
    int32_t next = !onBoard ? 0 : isRow ? fixed * cols : fixed;
    for (int32_t k = 0; k < size; ++k, next += step) {
        const int32_t index = onBoard ? next : kNullIndex;
        cellIndex[k] = index;
        int value = -1;
        if (allCells || isCellIndex(index)) {
            // Cells hold integer objects; cellNumber covers anything else.
            const eng::Ref* cell = current_->objectAtIndex(static_cast<size_t>(index));
            value = cell && typeid(*cell) == typeid(eng::Integer) ? static_cast<const eng::Integer*>(cell)->getValue()
                                                                  : cellNumber(cell, -1);
        }
        current[k] = value;
        values[k] = value;
        if (value == 0 && anyAuto && autoCells_->containsValue(index) &&
            !(anyTouched && algoTouched_->containsValue(index))) {
            values[k] = -1;
        }
    }
    work->line.reset(values);

    locate(*work);
    storeRanges(work->clues, clues);

    if (checkOff) {
        for (size_t i = 0; i < clues.size(); ++i) {
            const bool complete = work->complete[i] != 0;
            // A clue of the board's own list is the one at its index; one of
            // another list stands for the board's clue at its place.
            if (indexes)
                setClueFlag(clues[i], complete, indexes[i], record);
            else
                setHintPositive(complete, hintIndex(clues[i]->getRow(), clues[i]->getCol()), record);
        }
    }

    if (markBlanks && onBoard) {
        ::markBlanks(*work);
        const std::vector<int>& after = work->line.values();
        for (int32_t k = 0; k < size; ++k) {
            const int32_t index = cellIndex[k];
            const int value = after[k];
            if (value != current[k]) {
                setCellCurrentObject(index, valueObject(value), record, nullptr);
                continue;
            }
            // The cell keeps its value: the setter would record and post
            // nothing, and only note that this run wrote the cell.
            if (!isCellIndex(index)) continue;
            algoTouched_->addValue(index);
            if (value < 0) autoCells_->removeValue(index);
        }
    }

    inAlgoUpdate_ = false;
}
