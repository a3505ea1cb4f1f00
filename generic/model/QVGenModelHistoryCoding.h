// Helpers shared by the readers and writers of the history file: the error
// texts, strict decimal integers, and shared value objects so that loading a
// long history does not make one string per data type and one integer object
// per value. The hand-tuned parts (shared objects, unrolled compares, one
// walk over a node's attributes) are measured by bench/bench_history.cpp
// (BM_HistoryLoad against BM_HistoryBareParse, and BM_HistorySave).
#pragma once

#include <cstddef>
#include <utility>

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/model/QVGenModelHistoryMarkers.h"

namespace qvhistory {

// Sets *error (when error is not null) to "<file>::initWithCoder: <name>
// empty"; returns false.
bool missing(eng::String** error, const char* file, const char* name);
// The same with "<name> invalid", for a value that is not a decimal integer.
bool invalid(eng::String** error, const char* file, const char* name);

// A whole decimal integer: optional sign, digits, within 32 bits, nothing
// else (no spaces, no hexadecimal, no fraction).
inline bool parseDecimal(const char* text, int* value) {
    if (!text) return false;
    // Values are mostly one digit or -1: those without the loop.
    const unsigned first = static_cast<unsigned>(text[0] - '0');
    if (first <= 9 && text[1] == 0) {
        *value = static_cast<int>(first);
        return true;
    }
    if (text[0] == '-' && text[1] == '1' && text[2] == 0) {
        *value = -1;
        return true;
    }
    const char* p = text;
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    long long n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > 2147483648LL) return false;
    }
    if (*p) return false;
    if (negative) n = -n;
    if (n > 2147483647LL || n < -2147483648LL) return false;
    *value = static_cast<int>(n);
    return true;
}

// The texts of the attributes a history node reads, found in one walk over
// the element's attributes (the first of each name counts, as with a lookup
// by name); null for an attribute the element does not have.
enum class NodeClass { Unknown, Cell, Base };
struct NodeFields {
    const char* dataType = nullptr;
    const char* cellIndex = nullptr;
    const char* fromValue = nullptr;
    const char* toValue = nullptr;
    const char* nodeClass = nullptr;
    NodeClass kind = NodeClass::Unknown;  // what nodeClass names
};
// Which of the fields the reader uses: a base node reads the data type, a
// cell node also its index and values; the loader reads the class first and
// lets it decide. The walk ends as soon as every field in use is found (a
// later attribute of the same name would not count anyway).
enum class FieldsInUse { Base, Cell, ByClass };
NodeFields gatherFields(const pugi::xml_node& element, FieldsInUse inUse);

// A string object holding the data type: one shared object for each of the
// kinds in use, a new one for any other text.
eng::RefPtr<eng::String> internDataType(const char* text, size_t length);

// Equal texts, `text` ending in a zero byte. The literal's length is known,
// so this unrolls into a few compares; it stops at the first difference and
// so never reads past the end of `text`.
template <size_t N, size_t... I>
inline bool sameTextAt(const char* text, const char (&literal)[N], std::index_sequence<I...>) {
    return ((text[I] == literal[I]) && ...);
}
template <size_t N>
inline bool sameText(const char* text, const char (&literal)[N]) {
    return sameTextAt(text, literal, std::make_index_sequence<N>());
}

// The node class a "class" value names: "CellHistoryNode" or "HistoryNode"
// (none and any other text: Unknown).
inline NodeClass classOf(const char* name) {
    if (!name) return NodeClass::Unknown;
    if (name[0] == 'C' && sameText(name, "CellHistoryNode")) return NodeClass::Cell;
    if (name[0] == 'H' && sameText(name, "HistoryNode")) return NodeClass::Base;
    return NodeClass::Unknown;
}

// The data types in use, shared; made on first use, kept for the run. (Small
// integer values are shared through eng::Integer::shared.)
struct SharedValues {
    eng::RefPtr<eng::String> kinds[5];
    SharedValues();
};
inline SharedValues& shared() {
    static SharedValues values;
    return values;
}

// Makes `target` hold a string object with the data type `text` (ending in
// a zero byte): the shared object of a kind in use, a new one otherwise.
void assignNewDataType(eng::RefPtr<eng::String>& target, const char* text);
inline void assignDataType(eng::RefPtr<eng::String>& target, const char* text) {
    // The kinds in use, told apart by their first letter.
    int kind = -1;
    switch (text[0]) {
        case 'd': kind = sameText(text, "default") ? 0 : -1; break;
        case 'h': kind = sameText(text, "hint") ? 1 : -1; break;
        case 'm': kind = sameText(text, "mark") ? 2 : -1; break;
        case 'g':
            kind = sameText(text, HISTORY_GROUP_START) ? 3 : sameText(text, HISTORY_GROUP_END) ? 4 : -1;
            break;
        default: break;
    }
    if (kind < 0) {
        assignNewDataType(target, text);
        return;
    }
    target = shared().kinds[kind].get();
}

// Makes `target` hold an integer object with `value` (shared for small
// values, new otherwise).
inline void assignInteger(eng::RefPtr<eng::Ref>& target, int value) {
    if (eng::Integer* common = eng::Integer::shared(value)) {
        target = common;
        return;
    }
    auto* fresh = new eng::Integer();
    fresh->init(value);
    target.adopt(fresh);
}

}  // namespace qvhistory
