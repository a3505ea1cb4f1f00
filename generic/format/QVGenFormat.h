// What every format object of the puzzle and save files shares: the error
// texts of the readers and the bounds that hostile files are held to.
//
// A reader returns false and sets its error out-parameter (when one is given)
// to a new autoreleased string "<source file>::fromXML: <item> empty" when a
// required element, attribute or text is missing, or "<source file>::fromXML:
// <item> out of range" when a value lies outside the bounds below.
//
// Bounds. A file is parsed from untrusted storage, and the sizes it declares
// decide how much the board model and the display allocate (cells, sprites,
// clue textures), so they are checked before anything sized by them exists:
//
// - MAX_ROWS, MAX_COLUMNS = 1000: ten times the largest grids that are
//   still playable on a phone, so no real puzzle comes near them, while a
//   full board (one million cells, a value object each in the puzzle and in
//   the save) stays well within a device's memory. 0 rows or columns is out
//   of range too: an empty board cannot be played and cell index arithmetic
//   divides by the width.
// - MAX_COLORS = 256: cell values are colour ids; 256 covers any palette a
//   player can tell apart and keeps ids within one byte.
// - MAX_HINT_TOKENS = 4 * MAX_ROWS * MAX_COLUMNS: a line of n cells has at
//   most n runs, so a board has at most 2 * rows * columns clues, two
//   numbers each.
// - MAX_MARK_TOKENS = 2 * MAX_ROWS * MAX_COLUMNS: one marker per cell, two
//   numbers each.
//
// A token list long enough to exceed its bound is counted before it is split,
// so an oversized row or list is refused without making its tokens.
#pragma once

#include <cstddef>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/Value.h"

class QVGenFormat {
public:
    static constexpr int MAX_ROWS = 1000;
    static constexpr int MAX_COLUMNS = 1000;
    static constexpr int MAX_COLORS = 256;
    static constexpr size_t MAX_HINT_TOKENS = 4u * MAX_ROWS * MAX_COLUMNS;
    static constexpr size_t MAX_MARK_TOKENS = 2u * MAX_ROWS * MAX_COLUMNS;

    // Sets *error (when error is not null) to "<file>::fromXML: <item> empty"
    // and returns false, so a reader can `return missing(...)`.
    static bool missing(eng::String** error, const char* file, const char* item);
    // The same with "<file>::fromXML: <item> out of range".
    static bool outOfRange(eng::String** error, const char* file, const char* item);

    // Number of non-empty pieces of `text` between single spaces, counting
    // no further than limit + 1 (enough to know it is over the limit).
    static size_t countTokens(const char* text, size_t limit);
    // `text` (`length` bytes) holds more than `limit` tokens. A text of n
    // bytes holds at most (n + 1) / 2 of them: only a longer one is counted.
    static bool hasMoreTokensThan(const char* text, size_t length, size_t limit) {
        return (length + 1) / 2 > limit && countTokens(text, limit) > limit;
    }

    // The pieces of `text` between single spaces, empty pieces dropped, as
    // string objects: the same pieces as
    // QVAppUtils::stringComponentsSeparatedByString(text, " "). Equal tokens
    // may be one shared string object, retained once per place: the decimal
    // numbers -1024..1023 in their canonical form are one object each for
    // the whole process, and another short token that repeats within the
    // text is one object. String objects are never changed after they are
    // made, so sharing is invisible to readers, and a grid of colour ids
    // costs one pointer per cell instead of one object. None when the text
    // holds more than `limit` tokens (then no token is made). Autoreleased.
    // The save's hints and marks are split with it when they are asked for
    // (bench/bench_format.cpp, BM_FormatSave_FullReadCells), and so are
    // rows whose tokens are not all plain numbers.
    static eng::Array* splitTokens(const char* text, size_t limit);
    // String objects as they are, integer objects in decimal, other objects
    // as nothing, joined by `separator` (autoreleased). The writers' token
    // lists; QVAppUtils::arrayComponentsJoinedByString is this.
    static eng::String* joinTokens(const eng::Array* array, const std::string& separator);
    // The pieces of `text` between single spaces, empty pieces dropped,
    // joined by single spaces: what joinTokens(splitTokens(text), " ")
    // writes, without making the tokens.
    static std::string joinedTokens(const char* text);
};
