#include "generic/format/QVGenFormatRow.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "generic/app/QVAppUtils.h"
#include "generic/format/QVGenFormat.h"

namespace {

// Reads the tokens of `text` as plain decimal 32-bit numbers into `out`.
// False as soon as a token is anything else (so that the row keeps the text
// of its tokens exactly), or when there are more than `limit` tokens
// (*tooMany then tells which).
bool parseNumbers(const char* text, size_t limit, std::vector<int32_t>& out, bool* tooMany) {
    *tooMany = false;
    out.clear();
    const char* p = text;
    for (;;) {
        while (*p == ' ') ++p;
        if (!*p) return true;
        if (out.size() == limit) {
            *tooMany = true;
            return false;
        }
        // Most cells are one digit.
        const unsigned digit0 = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
        if (digit0 < 10 && (p[1] == ' ' || !p[1])) {
            out.push_back(static_cast<int32_t>(digit0));
            ++p;
            continue;
        }
        const bool negative = *p == '-';
        const char* q = p + negative;
        const unsigned first = static_cast<unsigned>(static_cast<unsigned char>(*q)) - '0';
        if (first == 0 || first >= 10) return false;  // no digit, a leading zero, or "-0"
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
        out.push_back(static_cast<int32_t>(value));
        p = q;
    }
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

size_t QVGenFormatRow::getCellsCount() const { return cells_ ? cells_->count() : values_.size(); }

int64_t QVGenFormatRow::cellWideValue(size_t k, int64_t fallback) const {
    if (!cells_) return k < values_.size() ? values_[k] : fallback;
    if (k >= cells_->count()) return fallback;
    eng::Ref* cell = cells_->objectAtIndex(k);
    if (auto* s = dynamic_cast<eng::String*>(cell)) return std::strtoll(s->getCString(), nullptr, 10);
    if (auto* i = dynamic_cast<eng::Integer*>(cell)) return i->getValue();
    return fallback;
}

int32_t QVGenFormatRow::cellValue(size_t k, int32_t fallback) const {
    if (!cells_) return k < values_.size() ? values_[k] : fallback;
    if (k >= cells_->count()) return fallback;
    eng::Ref* cell = cells_->objectAtIndex(k);
    if (auto* s = dynamic_cast<eng::String*>(cell)) return s->intValue();
    if (auto* i = dynamic_cast<eng::Integer*>(cell)) return i->getValue();
    return fallback;
}

bool QVGenFormatRow::fromXML(pugi::xml_node node, eng::String** error) {
    if (pugi::xml_attribute y = node.attribute("y")) y_ = y.as_int();
    pugi::xml_text text = node.text();
    if (!text) return QVGenFormat::missing(error, __FILE__, "text()");
    std::vector<int32_t> values;
    bool tooMany = false;
    if (parseNumbers(text.get(), QVGenFormat::MAX_COLUMNS, values, &tooMany)) {
        cells_ = nullptr;
        values_ = std::move(values);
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
        eng::String* joined = QVAppUtils::arrayComponentsJoinedByString(cells_, " ");
        return node.append_child(pugi::node_pcdata).set_value(joined->getCString());
    }
    return node.append_child(pugi::node_pcdata).set_value(joinedValues().c_str());
}
