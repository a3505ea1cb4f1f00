// Static helpers of the model: map keys, safe array access that tolerates
// gaps, and array comparisons.
//
// Engine arrays hold no empty slots, so the safe insert and switch operations
// fill gaps with one program-wide placeholder object; reading such a gap
// through safeArrayObjectAtIndex gives none.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

class QVGenModelIntSet;

class QVGenModelUtils {
public:
    QVGenModelUtils() = delete;

    // The program-wide gap filler; lives for the whole run.
    static eng::Ref* placeholder();

    // "%d", "%d,%d", "%d,%d,%d" as string objects (autoreleased).
    static eng::String* generateMapKey(int32_t a);
    static eng::String* generateMapKey(int32_t a, int32_t b);
    static eng::String* generateMapKey(int32_t a, int32_t b, int32_t c);

    // Pads with the filler (the placeholder by default) while index >= count,
    // then replaces the member at index. A negative index or no array does
    // nothing; a null object stores the filler.
    static void safeArrayInsertObject(eng::Array* array, eng::Ref* object, int32_t index);
    static void safeArrayInsertObject(eng::Array* array, eng::Ref* object, int32_t index, eng::Ref* filler);
    // None when index is out of range or the member is the placeholder.
    static eng::Ref* safeArrayObjectAtIndex(const eng::Array* array, int32_t index);
    // Pads up to the larger index, then swaps the two members.
    static void safeArraySwitchObjects(eng::Array* array, int32_t a, int32_t b);
    static void safeArraySwitchObjects(eng::Array* array, int32_t a, int32_t b, eng::Ref* filler);

    // New autoreleased arrays; none for none.
    static eng::Array* duplicateArray(const eng::Array* array);
    static eng::Array* reversedArray(const eng::Array* array);

    // False when either is none; identity; integer objects by value; else a's
    // generic equality with b.
    static bool isObjectsEqual(const eng::Ref* a, const eng::Ref* b);
    static bool isArrayEqualToArray(const eng::Array* a, const eng::Array* b);
    static bool isArrayEqualToArrayReversed(const eng::Array* a, const eng::Array* b);
    static bool isArrayHeadOfArray(const eng::Array* a, const eng::Array* b);
    static bool isArrayTailOfArray(const eng::Array* a, const eng::Array* b);
    static bool isArrayHeadOfArrayReversed(const eng::Array* a, const eng::Array* b);
    static bool isArrayTailOfArrayReversed(const eng::Array* a, const eng::Array* b);
    // Any of the four head / tail tests.
    static bool isArrayTrailingArray(const eng::Array* a, const eng::Array* b);
    // The first member equal to object by isObjectsEqual, or none.
    static eng::Ref* findArrayEqualObject(const eng::Array* array, const eng::Ref* object);
    // Integer objects of the set's members, ascending (autoreleased).
    static eng::Array* createArrayFromIndexSet(const QVGenModelIntSet* set);
    static bool isArrayOfIntsHasValue(const eng::Array* array, int32_t value);
};
