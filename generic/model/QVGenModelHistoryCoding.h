// Helpers shared by the readers and writers of the history file: the error
// texts, strict decimal integers, and shared value objects so that loading a
// long history does not make one string per data type and one integer object
// per value.
#pragma once

#include <cstddef>

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"

namespace qvhistory {

// Sets *error (when error is not null) to "<file>::initWithCoder: <name>
// empty"; returns false.
bool missing(eng::String** error, const char* file, const char* name);
// The same with "<name> invalid", for a value that is not a decimal integer.
bool invalid(eng::String** error, const char* file, const char* name);

// A whole decimal integer: optional sign, digits, within 32 bits, nothing
// else (no spaces, no hexadecimal, no fraction).
bool parseDecimal(const char* text, int* value);

// The attributes a history node reads, found in one walk over the element's
// attributes (the first of each name counts, as with a lookup by name).
struct NodeFields {
    pugi::xml_attribute dataType;
    pugi::xml_attribute cellIndex;
    pugi::xml_attribute fromValue;
    pugi::xml_attribute toValue;
    pugi::xml_attribute nodeClass;
};
NodeFields gatherFields(const pugi::xml_node& element);

// A string object holding the data type: one shared object for each of the
// kinds in use, a new one for any other text.
eng::RefPtr<eng::String> internDataType(const char* text, size_t length);
// Makes `target` hold an integer object with `value` (shared for small
// values, new otherwise).
void assignInteger(eng::RefPtr<eng::Ref>& target, int value);
// An integer object with `value`: shared for small values, new otherwise.
eng::RefPtr<eng::Integer> integerObject(int value);

}  // namespace qvhistory
