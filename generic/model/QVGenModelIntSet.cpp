/*
 * Builds integer sets from masks, digit strings of a number and arrays, and does the bulk, ordered
 * and comparing work on them. Members sit in two stores, the bitmap words_ and the tree sparse_,
 * and ascending order runs through the negative part of sparse_, then words_, then the large part
 * of sparse_. firstFrom and lastBefore join these ranges, and the set's iterators step through
 * them, so the range loops here depend on both. Code that changes words_ must change denseCount_
 * by the same number of bits, because count(), empty() and isEqualToSet trust it.
 */
#include "generic/model/QVGenModelIntSet.h"

#include <algorithm>

#include "engine/base/Value.h"

namespace {

int popcount(uint64_t word) { return __builtin_popcountll(word); }
// Needs a nonzero word, as does highestBit: the builtins are undefined for 0, so callers test the
// word first.
int lowestBit(uint64_t word) { return __builtin_ctzll(word); }
int highestBit(uint64_t word) { return 63 - __builtin_clzll(word); }

}  // namespace

QVGenModelIntSet* QVGenModelIntSet::create() { return eng::createWith<QVGenModelIntSet>(); }

QVGenModelIntSet* QVGenModelIntSet::createFromIntegerMask(int32_t mask) {
    QVGenModelIntSet* set = create();
    // Stops at 30 so that the shifted 1 stays a positive int32_t; a mask of -1 gives 0 to 30.
    for (int32_t bit = 0; bit <= 30; ++bit)
        if (mask & (int32_t(1) << bit)) set->addValue(bit);
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::createFromDecimalIntegerMask(int32_t number) {
    QVGenModelIntSet* set = create();
    // Digits come off from the right, zeros are skipped and repeats collapse: 3053 gives {3, 5}.
    for (int32_t n = number; n > 0; n /= 10)
        if (n % 10 > 0) set->addValue(n % 10);
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::createFromArray(const eng::Array* array) {
    QVGenModelIntSet* set = create();
    if (!array) return set;
    for (eng::Ref* member : *array) {
        // Members of other types are skipped without notice.
        if (auto* s = dynamic_cast<eng::String*>(member))
            set->addValue(s->intValue());
        else if (auto* i = dynamic_cast<eng::Integer*>(member))
            set->addValue(i->getValue());
    }
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::copy() const {
    auto* set = new QVGenModelIntSet();
    set->words_ = words_;
    set->denseCount_ = denseCount_;
    set->sparse_ = sparse_;
    return set;
}

void QVGenModelIntSet::addValues(const QVGenModelIntSet* other) {
    if (!other || other == this) return;
    if (other->words_.size() > words_.size()) words_.resize(other->words_.size(), 0);
    for (size_t w = 0; w < other->words_.size(); ++w) {
        const uint64_t merged = words_[w] | other->words_[w];
        // Only bits that were not there yet count: merging 0011 into 0110 gives 0111, so the count
        // rises by 3 - 2 = 1.
        denseCount_ += popcount(merged) - popcount(words_[w]);
        words_[w] = merged;
    }
    sparse_.insert(other->sparse_.begin(), other->sparse_.end());
}

void QVGenModelIntSet::removeValues(const QVGenModelIntSet* other) {
    if (!other) return;
    // Handled apart because the loop over other->sparse_ below would otherwise erase from the tree
    // it is walking.
    if (other == this) {
        removeAllValues();
        return;
    }
    const size_t shared = std::min(words_.size(), other->words_.size());
    for (size_t w = 0; w < shared; ++w) {
        const uint64_t kept = words_[w] & ~other->words_[w];
        denseCount_ -= popcount(words_[w]) - popcount(kept);
        words_[w] = kept;
    }
    for (int32_t v : other->sparse_) sparse_.erase(v);
}

void QVGenModelIntSet::removeAllValues() {
    // clear() keeps the capacity: a set that is filled and emptied over and
    // over allocates once.
    words_.clear();
    denseCount_ = 0;
    sparse_.clear();
}

int64_t QVGenModelIntSet::firstFrom(int64_t from) const {
    // The tree also holds members above the bitmap, so a hit counts here only if it is negative;
    // otherwise the bitmap has to be searched first.
    if (from < 0) {
        auto it = sparse_.lower_bound(static_cast<int32_t>(std::max<int64_t>(from, INT32_MIN)));
        if (it != sparse_.end() && *it < 0) return *it;
        from = 0;
    }
    if (from < kDenseLimit) {
        size_t w = static_cast<size_t>(from) >> 6;
        if (w < words_.size()) {
            // Clears the bits below from in its word: for from = 70, w is 1 and bits 0 to 5
            // (members 64 to 69) drop out.
            uint64_t bits = words_[w] & (~uint64_t(0) << (from & 63));
            for (;;) {
                if (bits) return int64_t(w) * 64 + lowestBit(bits);
                if (++w >= words_.size()) break;
                bits = words_[w];
            }
        }
        from = kDenseLimit;
    }
    // from is 64 bits wide so that stepping past a member INT32_MAX ends here instead of
    // overflowing.
    if (from > INT32_MAX) return kEnd;
    auto it = sparse_.lower_bound(static_cast<int32_t>(from));
    return it == sparse_.end() ? kEnd : *it;
}

int64_t QVGenModelIntSet::lastBefore(int64_t before) const {
    // Mirror of firstFrom, from the top down. Stepping back from end() passes kEnd, which does not
    // fit the tree's key type, hence the test against INT32_MAX.
    if (before > kDenseLimit) {
        auto it = before > INT32_MAX ? sparse_.end() : sparse_.lower_bound(static_cast<int32_t>(before));
        if (it != sparse_.begin() && *std::prev(it) >= kDenseLimit) return *std::prev(it);
        before = kDenseLimit;
    }
    if (before > 0 && !words_.empty()) {
        // Clamped to the last bit the bitmap has. For before = 70 and two words, last is 69, and
        // the shift by 58 keeps bits 0 to 5 of word 1, members 64 to 69.
        const int64_t last = std::min<int64_t>(before - 1, int64_t(words_.size()) * 64 - 1);
        size_t w = static_cast<size_t>(last) >> 6;
        uint64_t bits = words_[w] & (~uint64_t(0) >> (63 - (last & 63)));
        for (;;) {
            if (bits) return int64_t(w) * 64 + highestBit(bits);
            if (w == 0) break;
            bits = words_[--w];
        }
    }
    if (before > 0) before = 0;
    // No member can be smaller than INT32_MIN, so begin() has no predecessor to look for.
    if (before <= INT32_MIN) return kEnd;
    auto it = sparse_.lower_bound(static_cast<int32_t>(before));
    return it == sparse_.begin() ? kEnd : *std::prev(it);
}

int32_t QVGenModelIntSet::valueAtIndex(int32_t i) const {
    if (i < 0 || i >= count()) return -1;
    // Negative members first, then the bitmap, then the large members.
    auto it = sparse_.begin();
    for (; it != sparse_.end() && *it < 0; ++it, --i)
        if (i == 0) return *it;
    for (size_t w = 0; w < words_.size(); ++w) {
        uint64_t bits = words_[w];
        const int n = popcount(bits);
        if (i >= n) {
            i -= n;
            continue;
        }
        // Each round clears the lowest set bit: 10110 with i = 2 becomes 10100, then 10000, and
        // the answer is bit 4 of this word.
        for (; i > 0; --i) bits &= bits - 1;  // drop the lowest members
        return static_cast<int32_t>(int64_t(w) * 64 + lowestBit(bits));
    }
    for (; it != sparse_.end(); ++it, --i)
        if (i == 0) return *it;
    return -1;
}

bool QVGenModelIntSet::isEqualToSet(const QVGenModelIntSet* other) const {
    if (!other) return false;
    if (other == this) return true;
    if (denseCount_ != other->denseCount_ || sparse_ != other->sparse_) return false;
    // The bitmaps may differ in length; the longer one's tail must be empty.
    const std::vector<uint64_t>& a = words_.size() <= other->words_.size() ? words_ : other->words_;
    const std::vector<uint64_t>& b = words_.size() <= other->words_.size() ? other->words_ : words_;
    if (!std::equal(a.begin(), a.end(), b.begin())) return false;
    return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(a.size()), b.end(), [](uint64_t w) { return w == 0; });
}

int32_t QVGenModelIntSet::integerMask() const {
    int32_t mask = 0;
    for (int32_t v : *this) {
        // Members are distinct, so each adds its own bit, and all of 0 to 30 together give exactly
        // INT32_MAX.
        if (v < 0 || v > 30) return -1;
        mask += int32_t(1) << v;
    }
    return mask;
}

int32_t QVGenModelIntSet::decimalIntegerMask() const {
    // Unsigned arithmetic wraps instead of overflowing.
    uint32_t result = 0;
    // Members above 9 are not split into digits but carry over: {1, 12} gives 1 * 10 + 12 = 22.
    for (int32_t v : *this) result = result * 10u + static_cast<uint32_t>(v);
    return static_cast<int32_t>(result);
}
