#include "generic/format/QVGenFormat.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/RefPtr.h"

namespace {
bool fail(eng::String** error, const char* file, const char* item, const char* what) {
    if (error) *error = eng::String::createWithFormat("%s::%s: %s %s", file, "fromXML", item, what);
    return false;
}

// Canonical decimal texts of the numbers kCachedMin..kCachedMax ("-1", "0",
// "17", "-3"; no sign on 0, no leading zeros): one string object each, made
// the first time it is read and kept for the life of the process. Cells,
// colour ids and clue coordinates are such numbers, so a whole grid needs a
// handful of objects. Sharing is invisible to readers because a string
// object is never changed after it is made (its text is set once, right
// after `new`, and String has no other mutator). The table is never freed:
// objects handed out may outlive any static destructor order.
constexpr int kCachedMin = -1024;
constexpr int kCachedMax = 1023;

eng::String** cachedNumbers() {
    static eng::String** table = new eng::String*[kCachedMax - kCachedMin + 1]();
    return table;
}

// A new string (one reference) for the table above, which keeps it.
eng::String* newString(const char* start, size_t length) {
    auto* s = new eng::String();
    s->init(std::string(start, length));
    return s;
}

// Tokens that are not cached numbers, within one split: those of up to 7
// bytes are keyed by their bytes and length packed in one word; an
// open-addressing table maps a key to the string object made for its first
// occurrence (held by the array, so not retained here). The table is set up
// on the first such token: small on the stack for rows, larger for long
// lists. Once it is three quarters full, new texts get their own objects.
class OtherTokens {
public:
    explicit OtherTokens(size_t expected) : expected_(expected) {}

    // Appends the token at [start, start + length) to cells after the
    // batched objects [batch, out); returns the new end of the batch.
    [[gnu::noinline]] eng::Ref** add(eng::Array* cells, eng::Ref** batch, eng::Ref** out, const char* start,
                                     size_t length) {
        if (length > 7) return addNew(cells, batch, out, start, length);
        if (!slots_) setUp();
        uint64_t key = length;
        for (size_t i = 0; i < length; ++i) key |= uint64_t(static_cast<unsigned char>(start[i])) << (8 * (i + 1));
        unsigned h = static_cast<unsigned>((key * 0x9E3779B97F4A7C15ull) >> shift_);
        while (slots_[h].text && slots_[h].key != key) h = (h + 1) & mask_;
        if (slots_[h].text) {
            *out++ = slots_[h].text;
            return out;
        }
        if (shared_ >= maxShared_) return addNew(cells, batch, out, start, length);
        ++shared_;
        out = addNew(cells, batch, out, start, length);
        slots_[h] = {key, static_cast<eng::String*>(cells->lastObject())};
        return out;
    }

private:
    struct Slot {
        uint64_t key;
        eng::String* text;
    };
    static constexpr unsigned kSmall = 64, kLarge = 4096;

    // A new object of its own, appended after the batch: returns the empty
    // batch.
    static eng::Ref** addNew(eng::Array* cells, eng::Ref** batch, eng::Ref** out, const char* start, size_t length) {
        cells->addObjects(batch, static_cast<size_t>(out - batch));
        cells->addObject(eng::makeRef<eng::String>(std::string(start, length)));
        return batch;
    }

    void setUp() {
        if (expected_ > 4 * kSmall) {
            large_.assign(kLarge, Slot{0, nullptr});
            slots_ = large_.data();
            mask_ = kLarge - 1;
            shift_ = 52;
        } else {
            std::memset(small_, 0, sizeof small_);
            slots_ = small_;
            mask_ = kSmall - 1;
            shift_ = 58;
        }
        maxShared_ = (mask_ + 1) * 3 / 4;
    }

    size_t expected_;
    Slot small_[kSmall];
    std::vector<Slot> large_;
    Slot* slots_ = nullptr;
    unsigned mask_ = 0, shift_ = 0, maxShared_ = 0, shared_ = 0;
};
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

eng::Array* QVGenFormat::splitTokens(const char* text, size_t limit) {
    // A text of n bytes holds at most (n + 1) / 2 tokens; only a text long
    // enough to hold more than `limit` is counted first, so an oversized one
    // is refused before any token is made.
    size_t most = (std::strlen(text) + 1) / 2;
    if (most > limit) {
        most = countTokens(text, limit);
        if (most > limit) return nullptr;
    }

    // Shared objects are gathered in a batch and appended to the array in
    // one go when it is full, at the end, or before a token that gets a new
    // object of its own (so order is kept). The hot loop then touches only
    // locals, the text and the cached objects.
    eng::String** numbers = cachedNumbers();
    eng::Array* cells = eng::Array::createWithCapacity(most);
    OtherTokens others(most);
    constexpr size_t kBatch = 256;
    eng::Ref* batch[kBatch];
    eng::Ref** out = batch;
    eng::Ref** const batchEnd = batch + kBatch;
    const char* p = text;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        if (out == batchEnd) {
            cells->addObjects(batch, kBatch);
            out = batch;
        }
        const char* start = p;

        // Most cells are one digit: this path moves on by a fixed step, so
        // consecutive tokens do not wait on each other's bytes.
        unsigned digit0 = static_cast<unsigned>(static_cast<unsigned char>(p[0])) - '0';
        if (digit0 < 10 && (p[1] == ' ' || !p[1])) {
            eng::String*& s = numbers[static_cast<int>(digit0) - kCachedMin];
            if (!s) s = newString(start, 1);
            *out++ = s;
            ++p;
            continue;
        }

        // A canonical decimal number within the cache: optional '-', then
        // one to four digits without a leading zero (or a lone 0), then a
        // separator or the end.
        const char* q = p;
        bool negative = *q == '-';
        q += negative;
        unsigned value = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
        if (value < 10) {
            ++q;
            if (value != 0) {
                for (int i = 0; i < 3; ++i) {
                    unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
                    if (digit >= 10) break;
                    value = value * 10 + digit;
                    ++q;
                }
            }
            if ((*q == ' ' || !*q) && (negative ? value != 0 && value <= static_cast<unsigned>(-kCachedMin)
                                                : value <= static_cast<unsigned>(kCachedMax))) {
                int number = negative ? -static_cast<int>(value) : static_cast<int>(value);
                eng::String*& s = numbers[number - kCachedMin];
                if (!s) s = newString(start, static_cast<size_t>(q - start));
                *out++ = s;
                p = q;
                continue;
            }
        }

        while (*p && *p != ' ') ++p;
        out = others.add(cells, batch, out, start, static_cast<size_t>(p - start));
    }
    cells->addObjects(batch, static_cast<size_t>(out - batch));
    return cells;
}

eng::String* QVGenFormat::joinTokens(const eng::Array* array, const std::string& separator) {
    std::string out;
    if (array) {
        bool first = true;
        for (eng::Ref* item : *array) {
            if (!first) out += separator;
            first = false;
            if (auto* s = dynamic_cast<eng::String*>(item))
                out += s->getString();
            else if (auto* n = dynamic_cast<eng::Integer*>(item))
                out += std::to_string(n->getValue());
        }
    }
    return eng::String::create(out);
}

std::string QVGenFormat::joinedTokens(const char* text) {
    std::string out;
    const char* p = text;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* start = p;
        while (*p && *p != ' ') ++p;
        if (!out.empty()) out += ' ';
        out.append(start, static_cast<size_t>(p - start));
    }
    return out;
}
