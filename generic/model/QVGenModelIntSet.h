// An ordered set of distinct 32-bit integers (sets of cells, sets of lines).
// As an engine object a set equals only itself; compare contents with
// isEqualToSet.
#pragma once

#include <cstdint>
#include <set>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"

class QVGenModelIntSet : public eng::Ref {
public:
    using const_iterator = std::set<int32_t>::const_iterator;
    using const_reverse_iterator = std::set<int32_t>::const_reverse_iterator;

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

    int32_t count() const { return static_cast<int32_t>(values_.size()); }
    bool empty() const { return values_.empty(); }
    void addValue(int32_t v) { values_.insert(v); }
    void removeValue(int32_t v) { values_.erase(v); }
    void addValues(const QVGenModelIntSet* other);
    void removeValues(const QVGenModelIntSet* other);
    void removeAllValues() { values_.clear(); }
    bool containsValue(int32_t v) const { return values_.count(v) != 0; }

    const_iterator begin() const { return values_.begin(); }
    const_iterator end() const { return values_.end(); }
    const_reverse_iterator rbegin() const { return values_.rbegin(); }
    const_reverse_iterator rend() const { return values_.rend(); }

    // The i-th smallest member from 0; -1 when i is out of range.
    int32_t valueAtIndex(int32_t i) const;
    bool isEqualToSet(const QVGenModelIntSet* other) const;
    // Sum of 2^v over the members; -1 when a member is outside 0..30.
    int32_t integerMask() const;
    // Members read as decimal digits, the largest as the units digit:
    // {1, 2, 3} gives 123. Wraps around like 32-bit arithmetic on overflow.
    int32_t decimalIntegerMask() const;

private:
    std::set<int32_t> values_;
};
