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
// The line is kept as plain integers while the ranges are narrowed, with a
// running count of blanks so that "does this window hold a blank" costs the
// same for every window length; the public range-narrowing operations take
// the engine arrays and run the same code.

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/Value.h"
#include "mosaro/QVMosModelBoard.h"

namespace {

// One line of cell values with the count of blanks before every position.
class LineCells {
public:
    explicit LineCells(std::vector<int> values) : values_(std::move(values)) { recount(); }

    int size() const { return static_cast<int>(values_.size()); }
    bool inside(int k) const { return k >= 0 && k < size(); }
    // The value of a cell inside the line; outside, a value that is no colour
    // and no blank, so that tests on it fail.
    int at(int k) const { return inside(k) ? values_[k] : kOutside; }
    bool isColour(int k, int colour) const { return inside(k) && values_[k] == colour; }

    // The window of `length` cells at `pos` reaches outside the line or
    // holds a blank.
    bool blockedAt(int pos, int length) const {
        if (pos < 0 || length < 0 || pos > size() - length) return true;
        return blanksBefore_[pos + length] != blanksBefore_[pos];
    }
    // The window of `length` cells ending just before `pos`.
    bool blockedEndingAt(int pos, int length) const { return blockedAt(pos - length, length); }

    // The first cell at or after `pos` with this colour (size() when none),
    // and the last one before `pos` (-1 when none).
    int nextOfColour(int pos, int colour) const {
        const std::vector<int>& at = positionsOf(colour);
        auto it = std::lower_bound(at.begin(), at.end(), pos);
        return it == at.end() ? size() : *it;
    }
    int previousOfColour(int pos, int colour) const {
        const std::vector<int>& at = positionsOf(colour);
        auto it = std::lower_bound(at.begin(), at.end(), pos);
        return it == at.begin() ? -1 : *(it - 1);
    }

    const std::vector<int>& values() const { return values_; }
    // Only used once the ranges are settled (the colour positions are not
    // kept up to date).
    void set(int k, int value) { values_[k] = value; }

private:
    static constexpr int kOutside = -2;

    void recount() {
        blanksBefore_.assign(values_.size() + 1, 0);
        for (size_t k = 0; k < values_.size(); ++k) blanksBefore_[k + 1] = blanksBefore_[k] + (values_[k] == 0);
    }

    // Cells of each colour in line order, made on first use.
    const std::vector<int>& positionsOf(int colour) const {
        for (const auto& entry : positions_) {
            if (entry.first == colour) return entry.second;
        }
        std::vector<int> at;
        for (int k = 0; k < size(); ++k) {
            if (values_[k] == colour) at.push_back(k);
        }
        positions_.emplace_back(colour, std::move(at));
        return positions_.back().second;
    }

    std::vector<int> values_;
    std::vector<int> blanksBefore_;
    mutable std::vector<std::pair<int, std::vector<int>>> positions_;
};

using Clues = std::vector<QVMosModelHintData*>;

int valueOf(const eng::Ref* object) {
    if (!object) return -1;
    if (typeid(*object) == typeid(eng::Integer)) return static_cast<const eng::Integer*>(object)->getValue();
    const auto* number = dynamic_cast<const eng::Integer*>(object);
    return number ? number->getValue() : -1;
}

// The value objects the write-back hands to the board: one shared object for
// blank and one for empty (value objects never change), any other value new.
eng::Ref* valueObject(int value) {
    static eng::RefPtr<eng::Integer> blank = eng::adoptRef(new eng::Integer());
    static eng::RefPtr<eng::Integer> empty = eng::adoptRef(new eng::Integer());
    static const bool ready = (blank->init(0), empty->init(-1), true);
    (void)ready;
    if (value == 0) return blank;
    if (value == -1) return empty;
    return eng::Integer::create(value);
}

Clues cluesOf(const eng::Array* clues) {
    Clues list;
    if (!clues) return list;
    list.reserve(clues->count());
    for (eng::Ref* member : *clues) {
        if (auto* clue = dynamic_cast<QVMosModelHintData*>(member)) list.push_back(clue);
    }
    return list;
}

LineCells cellsOf(const eng::Array* line) {
    std::vector<int> values;
    if (line) {
        values.reserve(line->count());
        for (eng::Ref* member : *line) values.push_back(valueOf(member));
    }
    return LineCells(std::move(values));
}

// Packs every clue against both ends of the line; two neighbouring runs of
// one colour need a gap.
bool packAll(const Clues& clues, const LineCells& line) {
    bool changed = false;
    int pos = 0;
    int previous = -1;
    for (QVMosModelHintData* clue : clues) {
        if (clue->getColor() == previous) pos += 1;
        if (pos > clue->getStart()) {
            clue->setStart(pos);
            changed = true;
        }
        pos = clue->getStart() + clue->getLength();
        previous = clue->getColor();
    }
    pos = line.size();
    previous = -1;
    for (auto it = clues.rbegin(); it != clues.rend(); ++it) {
        QVMosModelHintData* clue = *it;
        if (clue->getColor() == previous) pos -= 1;
        if (pos < clue->getEnd()) {
            clue->setEnd(pos);
            changed = true;
        }
        pos = clue->getEnd() - clue->getLength();
        previous = clue->getColor();
    }
    return changed;
}

// The four passes over the clues of one colour.
bool packLayer(const Clues& layer, const LineCells& line) {
    if (layer.empty()) return false;
    const int colour = layer.front()->getColor();
    const int size = line.size();
    bool changed = false;

    // 1. Leftmost starts.
    int pos = 0;
    for (QVMosModelHintData* clue : layer) {
        const int length = clue->getLength();
        pos = std::max(pos, clue->getStart());
        while (line.isColour(pos + length, colour) || line.blockedAt(pos, length)) {
            if (pos > clue->getEnd() - length) return false;
            pos += 1;
        }
        if (pos > clue->getStart()) {
            clue->setStart(pos);
            changed = true;
        }
        pos = pos + length + 1;
    }

    // 2. Rightmost ends.
    pos = size;
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        QVMosModelHintData* clue = *it;
        const int length = clue->getLength();
        pos = std::min(pos, clue->getEnd());
        while (line.isColour(pos - length - 1, colour) || line.blockedEndingAt(pos, length)) {
            if (pos < clue->getStart() + length) return false;
            pos -= 1;
        }
        if (pos < clue->getEnd()) {
            clue->setEnd(pos);
            changed = true;
        }
        pos = pos - length - 1;
    }

    // 3. Ends from painted cells: a clue ends at most its length after the
    // first cell of its colour that it can still reach.
    pos = 0;
    for (QVMosModelHintData* clue : layer) {
        const int length = clue->getLength();
        pos = std::max(pos, clue->getStart());
        // Up to the first cell of the colour, but not past end - length.
        if (pos < clue->getEnd() - length) pos = std::min(line.nextOfColour(pos, colour), clue->getEnd() - length);
        pos = std::min(clue->getEnd(), pos + length);
        while (line.isColour(pos, colour) || line.blockedEndingAt(pos, length)) {
            if (pos < clue->getStart() + length) return false;
            pos -= 1;
        }
        if (pos < clue->getEnd()) {
            clue->setEnd(pos);
            changed = true;
        }
        pos += 1;
    }

    // 4. Starts from painted cells, from the right.
    pos = size;
    for (auto it = layer.rbegin(); it != layer.rend(); ++it) {
        QVMosModelHintData* clue = *it;
        const int length = clue->getLength();
        pos = std::min(pos, clue->getEnd());
        // Back to just after the last cell of the colour, but not before
        // start + length.
        if (pos > clue->getStart() + length) {
            pos = std::max(line.previousOfColour(pos, colour) + 1, clue->getStart() + length);
        }
        pos = std::max(clue->getStart(), pos - length);
        while ((pos > 0 && line.isColour(pos - 1, colour)) || line.blockedAt(pos, length)) {
            if (pos > clue->getEnd() - length) return false;
            pos += 1;
        }
        if (pos > clue->getStart()) {
            clue->setStart(pos);
            changed = true;
        }
        pos -= 1;
    }
    return changed;
}

// The clue's range is exactly one run of its colour.
bool isComplete(const QVMosModelHintData* clue, const LineCells& line) {
    const int s = clue->getStart();
    const int e = clue->getEnd();
    const int length = clue->getLength();
    const int colour = clue->getColor();
    if (e - s != length) return false;
    if (s != 0 && line.isColour(s - 1, colour)) return false;
    if (e != line.size() && line.isColour(e, colour)) return false;
    for (int k = s; k < s + length; ++k) {
        if (!line.isColour(k, colour)) return false;
    }
    return true;
}

// Narrows every range until nothing moves; sets complete[i] for the clues
// that are certainly in place.
void locate(const Clues& clues, const LineCells& line, std::vector<char>& complete) {
    for (QVMosModelHintData* clue : clues) {
        clue->setStart(0);
        clue->setEnd(line.size());
    }
    packAll(clues, line);

    std::vector<int> colours;
    std::vector<Clues> groups;
    bool changed;
    do {
        changed = false;
        colours.clear();
        for (Clues& group : groups) group.clear();
        for (size_t i = 0; i < clues.size(); ++i) {
            if (complete[i]) continue;
            const int colour = clues[i]->getColor();
            size_t g = 0;
            while (g < colours.size() && colours[g] != colour) ++g;
            if (g == colours.size()) {
                colours.push_back(colour);
                if (groups.size() < colours.size()) groups.emplace_back();
            }
            groups[g].push_back(clues[i]);
        }
        for (size_t g = 0; g < colours.size(); ++g) changed |= packLayer(groups[g], line);
        changed |= packAll(clues, line);
        for (size_t i = 0; i < clues.size(); ++i) {
            if (!complete[i] && isComplete(clues[i], line)) {
                complete[i] = 1;
                changed = true;
            }
        }
    } while (changed);
}

// Blanks implied by the ranges and the complete clues, written into line.
void markBlanks(const Clues& clues, const std::vector<char>& complete, LineCells& line) {
    const int size = line.size();
    const int count = static_cast<int>(clues.size());

    // free[k]: empty or blank, and in no clue's range (coverage counted with
    // a difference array, so long ranges cost no more than short ones).
    std::vector<int> cover(size + 1, 0);
    for (QVMosModelHintData* clue : clues) {
        const int s = std::max(0, clue->getStart());
        const int e = std::min(size, clue->getEnd());
        if (s < e) {
            cover[s] += 1;
            cover[e] -= 1;
        }
    }
    std::vector<char> isFree(size, 0);
    std::vector<int> notFreeBefore(size + 1, 0);  // cells that are not free before k
    int covered = 0;
    for (int k = 0; k < size; ++k) {
        covered += cover[k];
        isFree[k] = line.at(k) <= 0 && covered == 0;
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
        const int start = clues[j]->getStart();
        const int end = clues[j]->getEnd();
        const int prevEnd = j == 0 ? 0 : clues[j - 1]->getEnd();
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
        if (line.at(p) <= 0) {
            while (p < size && line.at(p) <= 0) ++p;
            continue;
        }
        const int v = line.at(p);
        int q = 1;
        while (p + q < size && line.at(p + q) == v) ++q;

        while (first < count && clues[first]->getEnd() < p) ++first;
        bool left = true;
        bool right = true;
        bool found = false;
        for (int i = first; i < count && (left || right); ++i) {
            const QVMosModelHintData* clue = clues[i];
            const int start = clue->getStart();
            const int end = clue->getEnd();
            if (start > p + q) break;  // this and every later range lie past the run
            if (clue->getColor() == v) {
                if (start <= p && p + q <= end) {
                    if (clue->getLength() > q) left = right = false;
                    if (clue->getLength() == q) found = true;
                }
            } else {
                if (!(p - 1 < start || p - 1 >= end)) left = false;
                if (!(p + q < start || p + q >= end)) right = false;
            }
        }
        if (found) {
            if (p > 0 && left && line.at(p - 1) == -1) line.set(p - 1, 0);
            if (p < size - 1 && right && line.inside(p + q) && line.at(p + q) == -1) line.set(p + q, 0);
        }
        p += q;
    }
}

}  // namespace

namespace {

// Where the clues of one line begin in the hints array, found by halving:
// row clues come first, by row, then column clues, by column, each line's
// clues from the grid outward. -1 when the array holds no clue of the line.
int32_t firstClueOfLine(const eng::Array* hints, bool isRow, int32_t line) {
    if (!hints) return -1;
    auto key = [](const QVMosModelHintData* clue) {
        return clue->getRow() >= 0 ? std::make_pair(0, clue->getRow()) : std::make_pair(1, clue->getCol());
    };
    const std::pair<int, int32_t> wanted(isRow ? 0 : 1, line);
    size_t lo = 0;
    size_t hi = hints->count();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        const auto* clue = static_cast<const QVMosModelHintData*>(hints->objectAtIndex(mid));
        if (key(clue) < wanted) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo >= hints->count()) return -1;
    return key(static_cast<const QVMosModelHintData*>(hints->objectAtIndex(lo))) == wanted ? static_cast<int32_t>(lo)
                                                                                           : -1;
}

// The index of the clue at (row, col): the same as hintIndex(row, col), found
// from the order of the hints array without building a text key; a clue
// that is not where that order puts it is looked up by its key.
int32_t lineClueIndex(QVMosModelBoard* board, int32_t first, int32_t row, int32_t col) {
    const int32_t k = row >= 0 ? -col : -row;
    if (first >= 0 && k >= 1) {
        const int32_t index = first + k - 1;
        const QVMosModelHintData* clue = board->hintData(index);
        if (clue && clue->getRow() == row && clue->getCol() == col) return index;
    }
    return board->hintIndex(row, col);
}

}  // namespace

void QVMosModelBoard::updateRowHintsAndBlanks(int32_t row, bool checkOff, bool markBlanks, bool record) {
    if (row < 0 || row >= getRowsCount()) return;
    const int32_t count = getRowHintsCount(row);
    const int32_t first = firstClueOfLine(hints_, true, row);
    eng::RefPtr<eng::Array> clues = eng::Array::createWithCapacity(static_cast<size_t>(std::max(count, 0)));
    for (int32_t k = count; k >= 1; --k) {
        if (QVMosModelHintData* clue = hintData(lineClueIndex(this, first, row, -k))) clues->addObject(clue);
    }
    updateHints(clues, checkOff, markBlanks, record);
}

void QVMosModelBoard::updateColHintsAndBlanks(int32_t col, bool checkOff, bool markBlanks, bool record) {
    if (col < 0 || col >= getColsCount()) return;
    const int32_t count = getColHintsCount(col);
    const int32_t first = firstClueOfLine(hints_, false, col);
    eng::RefPtr<eng::Array> clues = eng::Array::createWithCapacity(static_cast<size_t>(std::max(count, 0)));
    for (int32_t k = count; k >= 1; --k) {
        if (QVMosModelHintData* clue = hintData(lineClueIndex(this, first, -k, col))) clues->addObject(clue);
    }
    updateHints(clues, checkOff, markBlanks, record);
}

bool QVMosModelBoard::updateAllHintsLocation(eng::Array* clues, eng::Array* line) {
    return packAll(cluesOf(clues), cellsOf(line));
}

bool QVMosModelBoard::updateLayerHintsLocation(eng::Array* clues, eng::Array* line) {
    return packLayer(cluesOf(clues), cellsOf(line));
}

void QVMosModelBoard::updateHints(eng::Array* clueArray, bool checkOff, bool markBlanks, bool record) {
    const Clues clues = cluesOf(clueArray);
    if (clues.empty()) return;

    const bool isRow = clues.front()->getRow() >= 0;
    const int32_t fixed = isRow ? clues.front()->getRow() : clues.front()->getCol();
    const int32_t size = isRow ? getColsCount() : getRowsCount();
    if (size <= 0) return;
    std::vector<char> complete(clues.size(), 0);
    inAlgoUpdate_ = true;

    // The line as the player fixed it: blanks that an earlier run placed
    // count as empty and must be implied again, those of the present chain
    // of runs count as fixed. Only blanks: undo and redo leave autoCells as
    // it is, so a cell of it may hold a colour the player's undone change
    // brought back, and that colour is the player's.
    std::vector<int32_t> cellIndex(static_cast<size_t>(size));
    std::vector<eng::Ref*> objects(static_cast<size_t>(size), nullptr);
    std::vector<int> values(static_cast<size_t>(size));
    const bool anyAuto = autoCells_ && !autoCells_->empty();
    for (int32_t k = 0; k < size; ++k) {
        const int32_t index = isRow ? getCellIndex(fixed, k) : getCellIndex(k, fixed);
        cellIndex[k] = index;
        objects[k] = getCellCurrentObject(index);
        values[k] = valueOf(objects[k]);
        if (values[k] == 0 && anyAuto && autoCells_->containsValue(index) &&
            !(algoTouched_ && algoTouched_->containsValue(index))) {
            values[k] = -1;
            objects[k] = nullptr;
        }
    }
    LineCells line(std::move(values));

    locate(clues, line, complete);

    if (checkOff) {
        const int32_t first = firstClueOfLine(hints_, isRow, fixed);
        for (size_t i = 0; i < clues.size(); ++i) {
            setHintPositive(complete[i] != 0, lineClueIndex(this, first, clues[i]->getRow(), clues[i]->getCol()), record);
        }
    }

    if (markBlanks) {
        const std::vector<int> before = line.values();
        ::markBlanks(clues, complete, line);
        for (int32_t k = 0; k < size; ++k) {
            const int value = line.at(k);
            // A cell whose working value is still its own current object is
            // handed back as that object (nothing changes); the others get a
            // new value object.
            eng::Ref* object = objects[k];
            if (!object || value != before[k]) object = valueObject(value);
            setCellCurrentObject(cellIndex[k], object, record, nullptr);
        }
    }

    inAlgoUpdate_ = false;
}
