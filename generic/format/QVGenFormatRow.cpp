#include "generic/format/QVGenFormatRow.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "generic/format/QVGenFormat.h"

namespace {

bool isLittleEndian() {
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

#if defined(__SSE2__)
// Cells of up to three digits, with or without a '-' (a save's -1 among its
// colour ids, a clue's coordinates), sixteen bytes a step: each lane finds
// whether a number ends there and which, from the three bytes before it, so
// the tokens of a step are read side by side instead of one after another.
// Reads from p, which is not inside a token, while at least sixteen bytes
// are left and o has room for eight more numbers (as many as end in sixteen
// bytes); stops before sixteen bytes that hold anything else (a byte that is
// not a digit, space or '-', a misplaced '-', a leading zero, a fourth
// digit), leaving those to the reader one token at a time. Writes the
// numbers at o and moves it past them, folds their largest into *most, and
// returns where it stopped, again not inside a token.
const char* readShortNumbers(const char* text, const char* p, const char* textEnd, int32_t*& o, const int32_t* end,
                             int32_t* most) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i spaces = _mm_set1_epi8(' ');
    const __m128i minus = _mm_set1_epi8('-');
    const __m128i nines = _mm_set1_epi8(9);
    const __m128i zeros = _mm_set1_epi8('0');
    auto digitMask = [&](__m128i digits) { return _mm_cmpeq_epi8(_mm_subs_epu8(digits, nines), zero); };
    __m128i runMost = _mm_set1_epi16(INT16_MIN);
    bool read = false;
    int16_t values[17] = {};
    // One step: `cur` the sixteen bytes, `next` the sixteen after the first
    // of them. False, with nothing written, when they hold anything else;
    // else *steps has a bit for each space and each lane a number ends in.
    auto step = [&](const __m128i cur, const __m128i next, unsigned* steps) {
        // The bytes before the first read as spaces: it is not inside a token.
        const __m128i prev1 = _mm_or_si128(_mm_slli_si128(cur, 1), _mm_srli_si128(spaces, 15));
        const __m128i prev2 = _mm_or_si128(_mm_slli_si128(cur, 2), _mm_srli_si128(spaces, 14));
        const __m128i prev3 = _mm_or_si128(_mm_slli_si128(cur, 3), _mm_srli_si128(spaces, 13));
        const __m128i d0 = _mm_sub_epi8(cur, zeros), d1 = _mm_sub_epi8(prev1, zeros), d2 = _mm_sub_epi8(prev2, zeros);
        const __m128i digit0 = digitMask(d0), digit1 = digitMask(d1), digit2 = digitMask(d2);
        const __m128i digit3 = digitMask(_mm_sub_epi8(prev3, zeros));
        const __m128i digitNext = digitMask(_mm_sub_epi8(next, zeros));
        const __m128i space0 = _mm_cmpeq_epi8(cur, spaces), minus0 = _mm_cmpeq_epi8(cur, minus);
        const __m128i minus1 = _mm_cmpeq_epi8(prev1, minus);
        const __m128i minus2 = _mm_cmpeq_epi8(prev2, minus);
        const __m128i minus3 = _mm_cmpeq_epi8(prev3, minus);
        const __m128i spaceNext = _mm_cmpeq_epi8(next, spaces), nulNext = _mm_cmpeq_epi8(next, zero);
        // Anything that is not a plain number of up to three digits.
        __m128i bad = _mm_cmpeq_epi8(_mm_or_si128(_mm_or_si128(digit0, space0), minus0), zero);
        bad = _mm_or_si128(bad, _mm_andnot_si128(_mm_cmpeq_epi8(prev1, spaces), minus0));  // "1-"
        const __m128i nonZeroNext = _mm_andnot_si128(_mm_cmpeq_epi8(next, zeros), digitNext);
        bad = _mm_or_si128(bad, _mm_andnot_si128(nonZeroNext, minus0));               // "-", "-0", "--"
        bad = _mm_or_si128(bad, _mm_and_si128(digit0, _mm_cmpeq_epi8(next, minus)));  // "1-2"
        bad = _mm_or_si128(bad, _mm_and_si128(_mm_and_si128(digit0, digit1), _mm_and_si128(digit2, digit3)));
        const __m128i leadingZero = _mm_andnot_si128(digit1, _mm_cmpeq_epi8(cur, zeros));
        bad = _mm_or_si128(bad, _mm_and_si128(leadingZero, digitNext));  // "05"
        if (_mm_movemask_epi8(bad)) return false;
        const __m128i endLanes = _mm_and_si128(digit0, _mm_or_si128(spaceNext, nulNext));
        const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(endLanes));
        *steps = ends | static_cast<unsigned>(_mm_movemask_epi8(space0));
        if (!*steps) return false;  // one token fills the sixteen bytes

        // The number ending in each lane: its digit, the one before times
        // ten and the one before that times a hundred when they are digits,
        // negated when a '-' comes before them.
        const __m128i tens = _mm_and_si128(d1, digit1);
        const __m128i hundreds = _mm_and_si128(d2, _mm_and_si128(digit1, digit2));
        const __m128i negative =
            _mm_or_si128(minus1, _mm_and_si128(digit1, _mm_or_si128(minus2, _mm_and_si128(digit2, minus3))));
        for (int h = 0; h < 2; ++h) {
            auto widen = [&](__m128i x) { return h ? _mm_unpackhi_epi8(x, zero) : _mm_unpacklo_epi8(x, zero); };
            __m128i v = _mm_add_epi16(widen(d0), _mm_add_epi16(_mm_mullo_epi16(widen(tens), _mm_set1_epi16(10)),
                                                               _mm_mullo_epi16(widen(hundreds), _mm_set1_epi16(100))));
            const __m128i sign = h ? _mm_unpackhi_epi8(negative, negative) : _mm_unpacklo_epi8(negative, negative);
            v = _mm_sub_epi16(_mm_xor_si128(v, sign), sign);
            const __m128i ended = h ? _mm_unpackhi_epi8(endLanes, endLanes) : _mm_unpacklo_epi8(endLanes, endLanes);
            runMost = _mm_max_epi16(
                runMost, _mm_or_si128(_mm_and_si128(ended, v), _mm_andnot_si128(ended, _mm_set1_epi16(INT16_MIN))));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(values + 8 * h), v);
        }
        // Eight places written whatever the count: no branch on it.
        unsigned left = ends;
        for (int j = 0; j < 8; ++j) {
            o[j] = values[__builtin_ctz(left | 0x10000u)];
            left &= left - 1;
        }
        // The count: the lanes' ones summed.
        const __m128i sums = _mm_sad_epu8(_mm_and_si128(endLanes, _mm_set1_epi8(1)), zero);
        o += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
        read = true;
        return true;
    };

    unsigned steps = 0;
    while (textEnd - p >= 16 && end - o >= 8) {
        const __m128i cur = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));  // ends at the NUL at most
        if (!step(cur, next, &steps)) break;
        p += 32 - __builtin_clz(steps);
    }
    // The last fewer than sixteen bytes, from the sixteen that end with the
    // final NUL (read as a space), those before p read as spaces.
    const ptrdiff_t rest = textEnd - p;
    if (rest > 0 && rest < 16 && textEnd - text >= 15 && end - o >= 8) {
        static const int8_t kFrom[32] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
                                         -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        const __m128i keep = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kFrom + 1 + rest));  // lanes from p on
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(textEnd - 15));
        __m128i cur = _mm_or_si128(_mm_and_si128(keep, raw), _mm_andnot_si128(keep, spaces));
        cur = _mm_or_si128(cur, _mm_slli_si128(_mm_srli_si128(spaces, 15), 15));
        if (step(cur, _mm_srli_si128(cur, 1), &steps)) p = textEnd;
    }
    if (read) {
        runMost = _mm_max_epi16(runMost, _mm_srli_si128(runMost, 8));
        runMost = _mm_max_epi16(runMost, _mm_srli_si128(runMost, 4));
        runMost = _mm_max_epi16(runMost, _mm_srli_si128(runMost, 2));
        *most = std::max(*most, static_cast<int32_t>(static_cast<int16_t>(_mm_cvtsi128_si32(runMost) & 0xFFFF)));
    }
    return p;
}
#endif

// Room for the numbers of a text of `length` bytes, at most `limit`: a text
// of n bytes holds at most (n + 1) / 2 tokens.
size_t numberRoom(size_t length, size_t limit) { return std::min((length + 1) / 2, limit); }

// Reads the tokens of `text` (`length` bytes, then a NUL) as plain decimal
// 32-bit numbers into `out`, which has room for numberRoom(length, limit);
// *count is how many were read. False as soon as a token is anything else
// (so that the row keeps the text of its tokens exactly), or when there are
// more than `limit` tokens (*tooMany then tells which). *largest is the
// largest number read.
bool parseNumbers(const char* text, size_t length, size_t limit, int32_t* out, size_t* count, int32_t* largest,
                  bool* tooMany) {
    *tooMany = false;
    const size_t room = numberRoom(length, limit);
    int32_t* const first = out;
    int32_t* o = first;
    int32_t* const end = first + room;
    const char* p = text;
    const char* const textEnd = text + length;
    int32_t most = INT32_MIN;
#if defined(__SSE2__)
    bool wide = true;
#endif
    for (;;) {
        // Most cells are one digit, each followed by one space: eight (or
        // four) of them are read from sixteen (or eight) bytes at once while
        // they last.
#if defined(__SSE2__)
        if (textEnd - p >= 16 && end - o >= 8) {
            // The largest digit of the run, as bytes, folded into `most`
            // when the run ends.
            __m128i runMost = _mm_setzero_si128();
            const int32_t* const runStart = o;
            // Thirty-two bytes a step while they last: one test for both
            // halves. Only until the first step that fails: a row of other
            // cells among the one-digit ones would fail it again and again.
            while (wide && textEnd - p >= 32 && end - o >= 16) {
                const __m128i digits0 =
                    _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), _mm_set1_epi16(0x2030));
                const __m128i digits1 =
                    _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), _mm_set1_epi16(0x2030));
                const __m128i excess = _mm_or_si128(_mm_subs_epu8(digits0, _mm_set1_epi16(0x0009)),
                                                    _mm_subs_epu8(digits1, _mm_set1_epi16(0x0009)));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128())) != 0xFFFF) {
                    wide = false;
                    break;
                }
                runMost = _mm_max_epu8(runMost, _mm_max_epu8(digits0, digits1));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi16(digits0, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 4), _mm_unpackhi_epi16(digits0, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpacklo_epi16(digits1, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 12), _mm_unpackhi_epi16(digits1, _mm_setzero_si128()));
                o += 16;
                p += 32;
            }
            while (textEnd - p >= 16 && end - o >= 8) {
                // Digit, space, digit, space...: xor with "0 0 0 ..." leaves the
                // digit values in the even bytes and zero in the odd ones, and
                // a saturating subtract of 9 (even) or 0 (odd) is zero only
                // where that is so.
                const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i digits = _mm_xor_si128(bytes, _mm_set1_epi16(0x2030));
                const __m128i excess = _mm_subs_epu8(digits, _mm_set1_epi16(0x0009));
                if (_mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128())) != 0xFFFF) break;
                runMost = _mm_max_epu8(runMost, digits);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi16(digits, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 4), _mm_unpackhi_epi16(digits, _mm_setzero_si128()));
                o += 8;
                p += 16;
            }
            if (o != runStart) {
                runMost = _mm_max_epu8(runMost, _mm_srli_si128(runMost, 8));
                runMost = _mm_max_epu8(runMost, _mm_srli_si128(runMost, 4));
                runMost = _mm_max_epu8(runMost, _mm_srli_si128(runMost, 2));
                most = std::max(most, _mm_cvtsi128_si32(runMost) & 0xFF);
            }
        }
        // The last fewer than sixteen bytes of such cells, up to the final
        // NUL (read as a space), from the sixteen bytes that end there: the
        // cells before p among them are the ones last read, so their values
        // are written again in place.
        const size_t rest = static_cast<size_t>(textEnd - p);
        const size_t fresh = (rest + 1) / 2;
        if (rest > 0 && rest < 16 && (rest & 1) && length >= 15 && (p == text || p[-1] == ' ') &&
            static_cast<size_t>(o - first) + fresh >= 8 && static_cast<size_t>(end - o) >= fresh) {
            const __m128i bytes = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(textEnd - 15)),
                                               _mm_set_epi8(0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0));
            const __m128i digits = _mm_xor_si128(bytes, _mm_set1_epi16(0x2030));
            const __m128i excess = _mm_subs_epu8(digits, _mm_set1_epi16(0x0009));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128())) == 0xFFFF) {
                int32_t* const at = o + fresh - 8;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_unpacklo_epi16(digits, _mm_setzero_si128()));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(at + 4), _mm_unpackhi_epi16(digits, _mm_setzero_si128()));
                __m128i tailMost = _mm_max_epu8(digits, _mm_srli_si128(digits, 8));
                tailMost = _mm_max_epu8(tailMost, _mm_srli_si128(tailMost, 4));
                tailMost = _mm_max_epu8(tailMost, _mm_srli_si128(tailMost, 2));
                most = std::max(most, _mm_cvtsi128_si32(tailMost) & 0xFF);
                o += fresh;
                p = textEnd;
            }
        }
        p = readShortNumbers(text, p, textEnd, o, end, &most);
#endif
        while (textEnd - p >= 8 && end - o >= 4) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if (!isLittleEndian() || (word & 0xFF00FF00FF00FF00u) != 0x2000200020002000u) break;
            const uint64_t digits = (word & 0x00FF00FF00FF00FFu) - 0x0030003000300030u;
            // A byte below '0' borrows into the byte above it; one above '9'
            // reaches the top bit of its own byte.
            if ((digits & 0xFF80FF80FF80FF80u) != 0 || ((digits + 0x0076007600760076u) & 0x0080008000800080u) != 0)
                break;
            o[0] = static_cast<int32_t>(digits & 0xFF);
            o[1] = static_cast<int32_t>((digits >> 16) & 0xFF);
            o[2] = static_cast<int32_t>((digits >> 32) & 0xFF);
            o[3] = static_cast<int32_t>((digits >> 48) & 0xFF);
            most = std::max({most, o[0], o[1], o[2], o[3]});
            o += 4;
            p += 8;
        }
        while (*p == ' ') ++p;
        if (!*p) break;
        if (o == end) {
            *tooMany = true;  // room is only short of the text's tokens at the limit
            return false;
        }
        const unsigned digit0 = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
        if (digit0 < 10 && (p[1] == ' ' || !p[1])) {
            *o++ = static_cast<int32_t>(digit0);
            most = std::max(most, static_cast<int32_t>(digit0));
            ++p;
            continue;
        }
        const bool negative = *p == '-';
        const char* q = p + negative;
        const unsigned lead = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
        if (lead == 0 || lead >= 10) return false;  // no digit, a leading zero, or "-0"
        int64_t value = 0;
        int digits = 0;
        for (;;) {
            const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
            if (digit >= 10) break;
            if (++digits > 10) return false;
            value = value * 10 + digit;
            ++q;
        }
        if (*q != ' ' && *q) return false;
        if (negative) value = -value;
        if (value < INT32_MIN || value > INT32_MAX) return false;
        *o++ = static_cast<int32_t>(value);
        most = std::max(most, static_cast<int32_t>(value));
        p = q;
    }
    *count = static_cast<size_t>(o - first);
    *largest = most;
    return true;
}

// The size of a new block for an item of `need` bytes after one of
// `previous` bytes (0 for the first): room for 16 such items, then twice the
// one before, up to some pages, so that a grid's rows share a handful of
// blocks, a small grid has a small one, and none outgrows what the allocator
// reuses as any other.
size_t blockBytes(size_t need, size_t previous) {
    constexpr size_t kMostBytes = 65536;
    return std::max(need, std::min(std::max(16 * need, 2 * previous), kMostBytes));
}
}  // namespace

QVGenFormatRow* QVGenFormatRow::create() { return eng::createWith<QVGenFormatRow>(); }

QVGenFormatRow* QVGenFormatRow::create(const eng::Array* cells) { return eng::createWith<QVGenFormatRow>(cells); }

QVGenFormatRow* QVGenFormatRow::createWithValues(std::vector<int32_t> values) {
    auto* row = new QVGenFormatRow();
    row->initWithValues(std::move(values));
    return eng::autoreleased(row);
}

bool QVGenFormatRow::init() {
    // No cells: no integers.
    unsplit_ = false;
    cells_ = nullptr;
    dropValues();
    return true;
}

bool QVGenFormatRow::init(const eng::Array* cells) {
    if (!cells) return init();
    unsplit_ = false;
    cells_ = eng::adoptRef(static_cast<eng::Array*>(cells->copy()));
    dropValues();
    return true;
}

bool QVGenFormatRow::initWithValues(std::vector<int32_t> values) {
    unsplit_ = false;
    cells_ = nullptr;
    dropValues();
    ownValues_ = std::move(values);
    values_ = ownValues_.data();
    count_ = ownValues_.size();
    for (int32_t v : ownValues_) largest_ = std::max(largest_, v);
    return true;
}

void QVGenFormatRow::dropValues() const {
    block_.reset();
    std::vector<int32_t>().swap(ownValues_);
    values_ = nullptr;
    count_ = 0;
    largest_ = INT32_MIN;
}

eng::Array* QVGenFormatRow::getCells() const {
    split();
    if (!cells_) {
        // The object form a reader makes: the tokens as string objects.
        cells_ = QVGenFormat::splitTokens(joinedValues().c_str(), count_);
        dropValues();
    }
    return cells_;
}

std::string QVGenFormatRow::joinedValues() const {
    std::string joined;
    joined.reserve(count_ * 3);
    char text[16];
    for (size_t k = 0; k < count_; ++k) {
        if (k) joined += ' ';
        joined.append(text, std::to_chars(text, text + sizeof text, values_[k]).ptr);
    }
    return joined;
}

void QVGenFormatRow::setCells(eng::Array* cells) {
    unsplit_ = false;
    if (cells)
        cells_ = cells;
    else
        cells_ = eng::adoptRef(new eng::Array());
    dropValues();
}

int64_t QVGenFormatRow::objectCellWideValue(size_t k, int64_t fallback) const {
    if (k >= cells_->count()) return fallback;
    eng::Ref* cell = cells_->objectAtIndex(k);
    if (auto* s = dynamic_cast<eng::String*>(cell)) return std::strtoll(s->getCString(), nullptr, 10);
    if (auto* i = dynamic_cast<eng::Integer*>(cell)) return i->getValue();
    return fallback;
}

int32_t QVGenFormatRow::objectCellValue(size_t k, int32_t fallback) const {
    if (k >= cells_->count()) return fallback;
    eng::Ref* cell = cells_->objectAtIndex(k);
    if (auto* s = dynamic_cast<eng::String*>(cell)) return s->intValue();
    if (auto* i = dynamic_cast<eng::Integer*>(cell)) return i->getValue();
    return fallback;
}

int64_t QVGenFormatRow::largestCellValue(int64_t fallback) const {
    split();
    if (!cells_) return count_ == 0 ? fallback : largest_;
    int64_t most = fallback;
    for (size_t k = 0; k < cells_->count(); ++k)
        most = k ? std::max(most, cellWideValue(k, fallback)) : cellWideValue(k, fallback);
    return most;
}

bool QVGenFormatRow::fromXML(pugi::xml_node node, eng::String** error) { return read(node, error, nullptr, true); }

bool QVGenFormatRow::fromXML(pugi::xml_node node, eng::String** error, eng::RefPtr<Block>& block, bool split) {
    return read(node, error, &block, split);
}

bool QVGenFormatRow::read(pugi::xml_node node, eng::String** error, eng::RefPtr<Block>* block, bool split) {
    // Rows written by us carry `y` as their only attribute: look there first.
    pugi::xml_attribute y = node.first_attribute();
    const char* yName = y.name();  // "" for none
    if (!(yName[0] == 'y' && yName[1] == '\0')) y = node.attribute("y");
    readY_ = static_cast<bool>(y);
    if (readY_) y_ = y.as_int();
    // The text node found once: its value is the text.
    const pugi::xml_node data = node.text().data();
    if (!data) return QVGenFormat::missing(error, __FILE__, "text()");
    const char* chars = data.value();
    const size_t length = std::strlen(chars);
    if (QVGenFormat::hasMoreTokensThan(chars, length, static_cast<size_t>(QVGenFormat::MAX_COLUMNS)))
        return QVGenFormat::outOfRange(error, __FILE__, "text()");
    unsplit_ = false;
    cells_ = nullptr;
    dropValues();
    if (split) {
        takeCells(chars, length, block);
        return true;
    }
    eng::RefPtr<Block>& into = *block;
    if (!into || into->text.size() + length + 1 > into->text.capacity()) {
        const size_t bytes = blockBytes(length + 1, into ? into->text.capacity() : 0);
        into = eng::adoptRef(new Block());
        into->text.reserve(bytes);
    }
    textAt_ = into->text.size();
    textLength_ = length;
    into->text.append(chars, length + 1);  // with its NUL
    block_ = into;
    unsplit_ = true;
    return true;
}

void QVGenFormatRow::splitText() const {
    unsplit_ = false;
    const eng::RefPtr<Block> block = std::move(block_);
    takeCells(block->text.data() + textAt_, textLength_, nullptr);
}

void QVGenFormatRow::takeCells(const char* text, size_t length, eng::RefPtr<Block>* block) const {
    const size_t room = numberRoom(length, QVGenFormat::MAX_COLUMNS);
    int32_t* out;
    if (block) {
        eng::RefPtr<Block>& into = *block;
        if (!into || into->room - into->used < room) {
            const size_t bytes = blockBytes(room * sizeof(int32_t), into ? into->room * sizeof(int32_t) : 0);
            into = eng::adoptRef(new Block());
            into->room = bytes / sizeof(int32_t);
            into->values.reset(new int32_t[into->room]);
        }
        out = into->values.get() + into->used;
    } else {
        ownValues_.resize(room);
        out = ownValues_.data();
    }
    size_t count = 0;
    int32_t largest = INT32_MIN;
    bool tooMany = false;
    if (parseNumbers(text, length, QVGenFormat::MAX_COLUMNS, out, &count, &largest, &tooMany)) {
        if (block) {
            (*block)->used += count;
            block_ = *block;
        } else {
            ownValues_.resize(count);
        }
        values_ = out;
        count_ = count;
        largest_ = largest;
        return;
    }
    // Not only integers: the tokens as objects. The read counted them, so
    // they are never too many.
    eng::Array* cells = QVGenFormat::splitTokens(text, QVGenFormat::MAX_COLUMNS);
    cells_ = cells ? cells : eng::Array::create();
    dropValues();
}

bool QVGenFormatRow::toXML(pugi::xml_node node) {
    if (!node.append_attribute("y").set_value(y_)) return false;
    if (unsplit_) {
        // Unsplit: its tokens as splitting and joining would write them.
        const std::string joined = QVGenFormat::joinedTokens(block_->text.data() + textAt_);
        return node.append_child(pugi::node_pcdata).set_value(joined.c_str());
    }
    if (cells_) {
        eng::String* joined = QVGenFormat::joinTokens(cells_, " ");
        return node.append_child(pugi::node_pcdata).set_value(joined->getCString());
    }
    return node.append_child(pugi::node_pcdata).set_value(joinedValues().c_str());
}
