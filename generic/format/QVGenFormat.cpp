#include "generic/format/QVGenFormat.h"

#include <cstdint>
#include <vector>

namespace {
bool fail(eng::String** error, const char* file, const char* item, const char* what) {
    if (error) *error = eng::String::createWithFormat("%s::%s: %s %s", file, "fromXML", item, what);
    return false;
}
}  // namespace

bool QVGenFormat::missing(eng::String** error, const char* file, const char* item) {
    return fail(error, file, item, "empty");
}

bool QVGenFormat::outOfRange(eng::String** error, const char* file, const char* item) {
    return fail(error, file, item, "out of range");
}

size_t QVGenFormat::countTokens(const char* text, size_t limit) {
    size_t count = 0;
    bool inToken = false;
    for (const char* p = text; *p; ++p) {
        if (*p == ' ') {
            inToken = false;
        } else if (!inToken) {
            inToken = true;
            if (++count > limit) break;
        }
    }
    return count;
}

eng::Array* QVGenFormat::splitTokens(const char* text, size_t expected) {
    // Tokens of up to 7 bytes are keyed by their bytes and length packed in
    // one word; an open-addressing table maps a key to the string object made
    // for its first occurrence (held by the array, so not retained here).
    // Rows use a small table on the stack; long lists (hints, marks), whose
    // numbers repeat less, a larger one. Once a table is three quarters
    // full, new texts get their own objects.
    struct Slot {
        uint64_t key;
        eng::String* text;
    };
    constexpr unsigned kSmall = 64, kLarge = 4096;
    Slot small[kSmall] = {};
    std::vector<Slot> large;
    Slot* slots = small;
    unsigned mask = kSmall - 1, shift = 58;
    if (expected > 4 * kSmall) {
        large.resize(kLarge);
        slots = large.data();
        mask = kLarge - 1;
        shift = 52;
    }
    const unsigned maxShared = (mask + 1) * 3 / 4;
    unsigned shared = 0;

    eng::Array* cells = eng::Array::createWithCapacity(expected);
    auto make = [cells](const char* start, size_t length) {
        auto* s = new eng::String();
        s->init(std::string(start, length));
        cells->addObject(s);
        s->release();
        return s;
    };
    const char* p = text;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ' ') ++p;
        size_t length = static_cast<size_t>(p - start);
        if (length > 7) {
            make(start, length);
            continue;
        }
        uint64_t key = length;
        for (size_t i = 0; i < length; ++i) key |= uint64_t(static_cast<unsigned char>(start[i])) << (8 * (i + 1));
        unsigned h = static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> shift);
        while (slots[h].text && slots[h].key != key) h = (h + 1) & mask;
        if (slots[h].text) {
            cells->addObject(slots[h].text);
        } else if (shared < maxShared) {
            slots[h] = {key, make(start, length)};
            ++shared;
        } else {
            make(start, length);
        }
    }
    return cells;
}
