// An ordered set of distinct 32-bit integers (sets of cells, sets of lines).
// As an engine object a set equals only itself; compare contents with
// isEqualToSet.
//
// The members are cell indexes and line numbers almost always, so values
// 0 .. kDenseLimit - 1 live in a bitmap (membership, insertion and removal
// in constant time, ascending and descending order by scanning words); any
// other value (negative or huge) lives in a search tree beside it. The
// bitmap grows only as far as the largest member it has held since the set
// was last emptied. The check-off records the cells it touches in such sets;
// bench/bench_checkoff.cpp (BM_FullBoardRecheck) measures that.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <set>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"

class QVGenModelIntSet : public eng::Ref {
public:
    // Values below this (and not negative) are kept in the bitmap: every
    // cell index of the largest board fits.
    static constexpr int32_t kDenseLimit = int32_t(1) << 20;

    // Ascending iteration over the members. An iterator holds the member it
    // is at, so adding or removing other members does not invalidate it.
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = int32_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const int32_t*;
        using reference = int32_t;

        const_iterator() = default;
        int32_t operator*() const { return static_cast<int32_t>(at_); }
        const_iterator& operator++() {
            if (at_ != kEnd) at_ = set_->firstFrom(at_ + 1);
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        const_iterator& operator--() {
            at_ = set_->lastBefore(at_);
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --*this;
            return before;
        }
        bool operator==(const const_iterator& other) const { return at_ == other.at_ && set_ == other.set_; }
        bool operator!=(const const_iterator& other) const { return !(*this == other); }

    private:
        friend class QVGenModelIntSet;
        const_iterator(const QVGenModelIntSet* set, int64_t at) : set_(set), at_(at) {}
        const QVGenModelIntSet* set_ = nullptr;
        int64_t at_ = kEnd;  // the member, or kEnd past the last one
    };
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // New empty set, autoreleased.
    static QVGenModelIntSet* create();
    // Every bit number 0..30 set in `mask` (bit 31 ignored), autoreleased.
    static QVGenModelIntSet* createFromIntegerMask(int32_t mask);
    // Every decimal digit of `number` above 0; a negative number gives the
    // empty set. Autoreleased.
    static QVGenModelIntSet* createFromDecimalIntegerMask(int32_t number);
    // From an array of string objects (their integer value) or integer
    // objects; none gives the empty set. Autoreleased.
    static QVGenModelIntSet* createFromArray(const eng::Array* array);

    bool init() { return true; }

    // A new set with the same members, owned by the caller (not autoreleased).
    QVGenModelIntSet* copy() const override;
    QVGenModelIntSet* mutableCopy() const { return copy(); }

    int32_t count() const { return static_cast<int32_t>(static_cast<size_t>(denseCount_) + sparse_.size()); }
    bool empty() const { return denseCount_ == 0 && sparse_.empty(); }
    void addValue(int32_t v) {
        if (isDense(v)) {
            const size_t w = static_cast<size_t>(v) >> 6;
            if (w >= words_.size()) words_.resize(w + 1, 0);
            const uint64_t bit = uint64_t(1) << (v & 63);
            if (!(words_[w] & bit)) {
                words_[w] |= bit;
                ++denseCount_;
            }
        } else {
            sparse_.insert(v);
        }
    }
    void removeValue(int32_t v) {
        if (isDense(v)) {
            const size_t w = static_cast<size_t>(v) >> 6;
            const uint64_t bit = uint64_t(1) << (v & 63);
            if (w < words_.size() && (words_[w] & bit)) {
                words_[w] &= ~bit;
                --denseCount_;
            }
        } else {
            sparse_.erase(v);
        }
    }
    void addValues(const QVGenModelIntSet* other);
    void removeValues(const QVGenModelIntSet* other);
    void removeAllValues();
    bool containsValue(int32_t v) const {
        if (isDense(v)) {
            const size_t w = static_cast<size_t>(v) >> 6;
            return w < words_.size() && ((words_[w] >> (v & 63)) & 1u) != 0;
        }
        return sparse_.count(v) != 0;
    }

    const_iterator begin() const { return const_iterator(this, firstFrom(kBeforeAll)); }
    const_iterator end() const { return const_iterator(this, kEnd); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    // The i-th smallest member from 0; -1 when i is out of range.
    int32_t valueAtIndex(int32_t i) const;
    bool isEqualToSet(const QVGenModelIntSet* other) const;
    // Sum of 2^v over the members; -1 when a member is outside 0..30.
    int32_t integerMask() const;
    // Members read as decimal digits, the largest as the units digit:
    // {1, 2, 3} gives 123. Wraps around like 32-bit arithmetic on overflow.
    int32_t decimalIntegerMask() const;

private:
    static constexpr int64_t kEnd = INT64_MAX;
    static constexpr int64_t kBeforeAll = int64_t(INT32_MIN);

    static bool isDense(int32_t v) { return v >= 0 && v < kDenseLimit; }
    // The smallest member >= from, or kEnd.
    int64_t firstFrom(int64_t from) const;
    // The largest member < before, or kEnd when there is none.
    int64_t lastBefore(int64_t before) const;

    std::vector<uint64_t> words_;  // bit v of the members 0 .. kDenseLimit - 1
    int32_t denseCount_ = 0;       // members in words_
    std::set<int32_t> sparse_;     // the other members
};
