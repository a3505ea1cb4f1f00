// Difficulty values of the puzzle header and their display names.
#pragma once

#include "engine/base/Array.h"

class QVGenFormatDifficulty {
public:
    static int getMinValue() { return 1; }
    static int getMaxValue() { return 7; }
    // Eight string objects, the name of value i at position i (0 is "Not
    // available"); built on first use and kept for the life of the process.
    static eng::Array* getNames();
};
