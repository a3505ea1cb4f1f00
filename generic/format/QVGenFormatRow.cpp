#include "generic/format/QVGenFormatRow.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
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

// Reads the tokens of `text` as plain decimal 32-bit numbers into `out`.
// False as soon as a token is anything else (so that the row keeps the text
// of its tokens exactly), or when there are more than `limit` tokens
// (*tooMany then tells which). *largest is the largest number read.
bool parseNumbers(const char* text, size_t limit, std::vector<int32_t>& out, int32_t* largest, bool* tooMany) {
    *tooMany = false;
    // A text of n bytes holds at most (n + 1) / 2 tokens.
    const size_t length = std::strlen(text);
    const size_t room = std::min((length + 1) / 2, limit);
    out.resize(room);
    int32_t* const first = out.data();
    int32_t* o = first;
    int32_t* const end = first + room;
    const char* p = text;
    const char* const textEnd = text + length;
    int32_t most = INT32_MIN;
#if defined(__SSE2__)
    __m128i mostDigits = _mm_set1_epi16(INT16_MIN);
#endif
    for (;;) {
        // Most cells are one digit, each followed by one space: eight (or
        // four) of them are read from sixteen (or eight) bytes at once while
        // they last.
#if defined(__SSE2__)
        while (textEnd - p >= 16 && end - o >= 8) {
            // Digit, space, digit, space...: xor with "0 0 0 ..." leaves the
            // digit values in the even bytes and zero in the odd ones, and
            // a saturating subtract of 9 (even) or 0 (odd) is zero only
            // where that is so.
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i digits = _mm_xor_si128(bytes, _mm_set1_epi16(0x2030));
            const __m128i excess = _mm_subs_epu8(digits, _mm_set1_epi16(0x0009));
            if (_mm_movemask_epi8(_mm_cmpeq_epi8(excess, _mm_setzero_si128())) != 0xFFFF) break;
            mostDigits = _mm_max_epi16(mostDigits, digits);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi16(digits, _mm_setzero_si128()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 4), _mm_unpackhi_epi16(digits, _mm_setzero_si128()));
            o += 8;
            p += 16;
        }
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
    out.resize(static_cast<size_t>(o - first));
#if defined(__SSE2__)
    int16_t lanes[8];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), mostDigits);
    for (int16_t lane : lanes) most = std::max(most, static_cast<int32_t>(lane));
#endif
    *largest = most;
    return true;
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
    // No cells: an empty list of integers.
    cells_ = nullptr;
    values_.clear();
    largest_ = INT32_MIN;
    return true;
}

bool QVGenFormatRow::init(const eng::Array* cells) {
    if (!cells) return init();
    cells_ = eng::adoptRef(static_cast<eng::Array*>(cells->copy()));
    values_.clear();
    return true;
}

bool QVGenFormatRow::initWithValues(std::vector<int32_t> values) {
    cells_ = nullptr;
    values_ = std::move(values);
    largest_ = INT32_MIN;
    for (int32_t v : values_) largest_ = std::max(largest_, v);
    return true;
}

eng::Array* QVGenFormatRow::getCells() const {
    if (!cells_) {
        // The object form a reader makes: the tokens as string objects.
        cells_ = QVGenFormat::splitTokens(joinedValues().c_str(), values_.size());
        values_.clear();
        values_.shrink_to_fit();
    }
    return cells_;
}

std::string QVGenFormatRow::joinedValues() const {
    std::string joined;
    joined.reserve(values_.size() * 3);
    char text[16];
    for (size_t k = 0; k < values_.size(); ++k) {
        if (k) joined += ' ';
        joined.append(text, std::to_chars(text, text + sizeof text, values_[k]).ptr);
    }
    return joined;
}

void QVGenFormatRow::setCells(eng::Array* cells) {
    if (cells)
        cells_ = cells;
    else
        cells_ = eng::adoptRef(new eng::Array());
    values_.clear();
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
    if (!cells_) return values_.empty() ? fallback : largest_;
    int64_t most = fallback;
    for (size_t k = 0; k < cells_->count(); ++k) most = k ? std::max(most, cellWideValue(k, fallback)) : cellWideValue(k, fallback);
    return most;
}

bool QVGenFormatRow::fromXML(pugi::xml_node node, eng::String** error) {
    // Rows written by us carry `y` as their only attribute: look there first.
    pugi::xml_attribute y = node.first_attribute();
    if (!(y && y.name()[0] == 'y' && y.name()[1] == '\0')) y = node.attribute("y");
    readY_ = static_cast<bool>(y);
    if (y) y_ = y.as_int();
    pugi::xml_text text = node.text();
    if (!text) return QVGenFormat::missing(error, __FILE__, "text()");
    std::vector<int32_t> values;
    int32_t largest = INT32_MIN;
    bool tooMany = false;
    if (parseNumbers(text.get(), QVGenFormat::MAX_COLUMNS, values, &largest, &tooMany)) {
        cells_ = nullptr;
        values_ = std::move(values);
        largest_ = largest;
        return true;
    }
    if (tooMany) return QVGenFormat::outOfRange(error, __FILE__, "text()");
    eng::Array* cells = QVGenFormat::splitTokens(text.get(), QVGenFormat::MAX_COLUMNS);
    if (!cells) return QVGenFormat::outOfRange(error, __FILE__, "text()");
    cells_ = cells;
    values_.clear();
    return true;
}

bool QVGenFormatRow::toXML(pugi::xml_node node) {
    if (!node.append_attribute("y").set_value(y_)) return false;
    if (cells_) {
        eng::String* joined = QVGenFormat::joinTokens(cells_, " ");
        return node.append_child(pugi::node_pcdata).set_value(joined->getCString());
    }
    return node.append_child(pugi::node_pcdata).set_value(joinedValues().c_str());
}
