#include "generic/model/QVGenModelUtils.h"

#include <algorithm>

#include "generic/model/QVGenModelIntSet.h"

namespace {

// Compares `count(a)` members of a, read forwards or backwards, with the
// members of b starting at `offset`.
bool compareRun(const eng::Array* a, const eng::Array* b, size_t offset, bool reversed) {
    // The caller must make sure that b has at least offset + n members; nothing is checked here.
    size_t n = a->count();
    for (size_t i = 0; i < n; ++i) {
        const eng::Ref* left = a->objectAtIndex(reversed ? n - 1 - i : i);
        if (!QVGenModelUtils::isObjectsEqual(left, b->objectAtIndex(offset + i))) return false;
    }
    return true;
}

// A missing or empty a is part of anything, even of a missing b. The length test also keeps the
// subtraction below from wrapping; with 2 members in a and 5 in b, a tail comparison starts at 3.
bool isPart(const eng::Array* a, const eng::Array* b, bool tail, bool reversed) {
    if (!a || a->count() == 0) return true;
    if (!b || b->count() < a->count()) return false;
    return compareRun(a, b, tail ? b->count() - a->count() : 0, reversed);
}
}  // namespace

eng::Ref* QVGenModelUtils::placeholder() {
    // Kept for the whole run; nobody releases it.
    static eng::Ref* const shared = new eng::Ref();
    return shared;
}

namespace {
// Made when the library starts rather than at first use.
[[maybe_unused]] eng::Ref* const gPlaceholderAtStart = QVGenModelUtils::placeholder();
}  // namespace

eng::String* QVGenModelUtils::generateMapKey(int32_t a) { return eng::String::createWithFormat("%d", a); }

// The comma keeps pairs apart: (1, 23) and (12, 3) would otherwise give the same key.
eng::String* QVGenModelUtils::generateMapKey(int32_t a, int32_t b) {
    return eng::String::createWithFormat("%d,%d", a, b);
}

eng::String* QVGenModelUtils::generateMapKey(int32_t a, int32_t b, int32_t c) {
    return eng::String::createWithFormat("%d,%d,%d", a, b, c);
}

void QVGenModelUtils::safeArrayInsertObject(eng::Array* array, eng::Ref* object, int32_t index) {
    safeArrayInsertObject(array, object, index, placeholder());
}

void QVGenModelUtils::safeArrayInsertObject(eng::Array* array, eng::Ref* object, int32_t index, eng::Ref* filler) {
    if (!array || index < 0) return;
    if (!filler) filler = placeholder();
    // Index 5 in an array of 3 adds fillers at 3, 4 and 5, and the one at 5 is then replaced.
    size_t at = static_cast<size_t>(index);
    while (at >= array->count()) array->addObject(filler);
    array->replaceObjectAtIndex(at, object ? object : filler);
}

eng::Ref* QVGenModelUtils::safeArrayObjectAtIndex(const eng::Array* array, int32_t index) {
    if (!array || index < 0) return nullptr;
    eng::Ref* member = array->objectAtIndex(static_cast<size_t>(index));
    // Only the shared placeholder reads as none; a filler the caller chose comes back as an
    // ordinary member.
    return member == placeholder() ? nullptr : member;
}

void QVGenModelUtils::safeArraySwitchObjects(eng::Array* array, int32_t a, int32_t b) {
    safeArraySwitchObjects(array, a, b, placeholder());
}

void QVGenModelUtils::safeArraySwitchObjects(eng::Array* array, int32_t a, int32_t b, eng::Ref* filler) {
    if (!array || a < 0 || b < 0) return;
    if (!filler) filler = placeholder();
    // Padding to the larger index makes both places exist: switching 1 and 4 in an array of 2 adds
    // three fillers, then the member from 1 lands at 4 and a filler at 1.
    size_t top = static_cast<size_t>(std::max(a, b));
    while (top >= array->count()) array->addObject(filler);
    array->exchangeObjectsAtIndex(static_cast<size_t>(a), static_cast<size_t>(b));
}

eng::Array* QVGenModelUtils::duplicateArray(const eng::Array* array) {
    return array ? eng::Array::createWithArray(array) : nullptr;
}

eng::Array* QVGenModelUtils::reversedArray(const eng::Array* array) {
    if (!array) return nullptr;
    eng::Array* result = eng::Array::createWithArray(array);
    // Turns round the new array only, so the argument keeps its order.
    result->reverseObjects();
    return result;
}

bool QVGenModelUtils::isObjectsEqual(const eng::Ref* a, const eng::Ref* b) {
    // Two missing objects are not equal here, whereas the whole-array comparisons below call two
    // missing arrays equal.
    if (!a || !b) return false;
    if (a == b) return true;
    auto* ia = dynamic_cast<const eng::Integer*>(a);
    auto* ib = dynamic_cast<const eng::Integer*>(b);
    // Two integer objects are settled by value; in any other pairing the class of a decides, so
    // the order of the arguments can matter.
    if (ia && ib) return ia->getValue() == ib->getValue();
    return a->isEqual(b);
}

bool QVGenModelUtils::isArrayEqualToArray(const eng::Array* a, const eng::Array* b) {
    if (!a || !b) return !a && !b;
    return a->count() == b->count() && compareRun(a, b, 0, false);
}

bool QVGenModelUtils::isArrayEqualToArrayReversed(const eng::Array* a, const eng::Array* b) {
    if (!a || !b) return !a && !b;
    // Equal counts let a, read from its end, cover b completely: {1, 2, 3} matches {3, 2, 1}.
    return a->count() == b->count() && compareRun(a, b, 0, true);
}

bool QVGenModelUtils::isArrayHeadOfArray(const eng::Array* a, const eng::Array* b) { return isPart(a, b, false, false); }
bool QVGenModelUtils::isArrayTailOfArray(const eng::Array* a, const eng::Array* b) { return isPart(a, b, true, false); }
bool QVGenModelUtils::isArrayHeadOfArrayReversed(const eng::Array* a, const eng::Array* b) {
    // a is read backwards, b is not: {1, 2} matches the head of {2, 1, 5}.
    return isPart(a, b, false, true);
}
bool QVGenModelUtils::isArrayTailOfArrayReversed(const eng::Array* a, const eng::Array* b) {
    // Likewise at the other end: {1, 2} matches the tail of {5, 2, 1}.
    return isPart(a, b, true, true);
}

bool QVGenModelUtils::isArrayTrailingArray(const eng::Array* a, const eng::Array* b) {
    // A missing or empty a already passes the first test.
    return isArrayHeadOfArray(a, b) || isArrayTailOfArray(a, b) || isArrayHeadOfArrayReversed(a, b) ||
           isArrayTailOfArrayReversed(a, b);
}

eng::Ref* QVGenModelUtils::findArrayEqualObject(const eng::Array* array, const eng::Ref* object) {
    if (!array || !object) return nullptr;
    for (eng::Ref* member : *array)
        if (isObjectsEqual(member, object)) return member;
    return nullptr;
}

eng::Array* QVGenModelUtils::createArrayFromIndexSet(const QVGenModelIntSet* set) {
    eng::Array* result = eng::Array::create();
    // No set gives an empty array rather than none, unlike duplicateArray and reversedArray.
    if (!set) return result;
    for (int32_t v : *set) result->addObject(eng::Integer::create(v));
    return result;
}

bool QVGenModelUtils::isArrayOfIntsHasValue(const eng::Array* array, int32_t value) {
    if (!array) return false;
    for (eng::Ref* member : *array) {
        auto* i = dynamic_cast<eng::Integer*>(member);
        // Members that are not integer objects, gap fillers among them, are passed over.
        if (i && i->getValue() == value) return true;
    }
    return false;
}
