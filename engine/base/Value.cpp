/*
 * Formats printf-style text and implements the creation, comparison and copying of the value
 * objects. The create functions go through createWith and return autoreleased objects, while the
 * copy methods use plain new and init, so their caller owns the one reference. Integer::shared
 * instead hands out objects from a table that lives as long as the process.
 */
#include "engine/base/Value.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace eng {

std::string formatStringV(const char* format, va_list args) {
    // Most texts fit the stack buffer and are formatted once.
    char stackBuf[512];
    // vsnprintf uses up the va_list it reads, so the first pass works on a copy and leaves args
    // intact for a possible second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, format, copy);
    va_end(copy);
    // Negative means a formatting error and zero an empty result; both give an empty string.
    if (n <= 0) return std::string();
    // n leaves out the terminator: 511 characters fit here, while 512 need the second pass with a
    // 513-byte buffer.
    if (static_cast<size_t>(n) < sizeof stackBuf) return std::string(stackBuf, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), format, args);
    // Drops the terminator that vsnprintf wrote, so size() equals the text length.
    out.resize(static_cast<size_t>(n));
    return out;
}

std::string formatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string out = formatStringV(format, args);
    va_end(args);
    return out;
}

String* String::create(const std::string& text) { return createWith<String>(text); }

String* String::createWithFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = formatStringV(format, args);
    va_end(args);
    return create(text);
}

int String::intValue() const { return std::atoi(text_.c_str()); }

bool String::boolValue() const {
    if (text_.empty()) return false;
    char c = text_[0];
    // Only the first character decides: "10" is true, but "01", "-1" and " 1" are false.
    return (c >= '1' && c <= '9') || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// dynamic_cast gives null for a null pointer or another kind of object, so both compare unequal.
bool String::isEqual(const Ref* other) const {
    auto* s = dynamic_cast<const String*>(other);
    return s && s->text_ == text_;
}

Ref* String::copy() const {
    auto* s = new String();
    s->init(text_);
    return s;
}

Integer* Integer::create(int value) { return createWith<Integer>(value); }

// The result is borrowed: the table keeps the only reference made here, so a caller may release it
// only after a retain of its own.
Integer* Integer::shared(int value) {
    if (value < kSharedMin || value > kSharedMax) return nullptr;
    // Made whole on first use (one reference each, kept for the process).
    static Integer** const objects = [] {
        // The range is inclusive, hence the + 1: 1025 slots, with value -1 at index 0 and 1023 at
        // index 1024.
        auto** made = new Integer*[kSharedMax - kSharedMin + 1];
        for (int v = kSharedMin; v <= kSharedMax; ++v) {
            // Made without autorelease, so a pool drain does not take away the table's reference.
            made[v - kSharedMin] = new Integer();
            made[v - kSharedMin]->init(v);
        }
        return made;
    }();
    return objects[value - kSharedMin];
}
// The kind must match as well as the number: Integer 1 does not equal Bool true or Float 1.
bool Integer::isEqual(const Ref* other) const {
    auto* o = dynamic_cast<const Integer*>(other);
    return o && o->value_ == value_;
}
Ref* Integer::copy() const {
    auto* o = new Integer();
    o->init(value_);
    return o;
}

Bool* Bool::create(bool value) { return createWith<Bool>(value); }
bool Bool::isEqual(const Ref* other) const {
    auto* o = dynamic_cast<const Bool*>(other);
    return o && o->value_ == value_;
}
Ref* Bool::copy() const {
    auto* o = new Bool();
    o->init(value_);
    return o;
}

Float* Float::create(float value) { return createWith<Float>(value); }
bool Float::isEqual(const Ref* other) const {
    auto* o = dynamic_cast<const Float*>(other);
    // Exact float comparison: 0 equals -0, and a NaN is unequal even to itself.
    return o && o->value_ == value_;
}
Ref* Float::copy() const {
    auto* o = new Float();
    o->init(value_);
    return o;
}

}  // namespace eng
