#include "generic/model/QVGenModelIntSet.h"

#include <iterator>

#include "engine/base/Value.h"

QVGenModelIntSet* QVGenModelIntSet::create() { return eng::createWith<QVGenModelIntSet>(); }

QVGenModelIntSet* QVGenModelIntSet::createFromIntegerMask(int32_t mask) {
    QVGenModelIntSet* set = create();
    for (int32_t bit = 0; bit <= 30; ++bit)
        if (mask & (int32_t(1) << bit)) set->addValue(bit);
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::createFromDecimalIntegerMask(int32_t number) {
    QVGenModelIntSet* set = create();
    for (int32_t n = number; n > 0; n /= 10)
        if (n % 10 > 0) set->addValue(n % 10);
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::createFromArray(const eng::Array* array) {
    QVGenModelIntSet* set = create();
    if (!array) return set;
    for (eng::Ref* member : *array) {
        if (auto* s = dynamic_cast<eng::String*>(member))
            set->addValue(s->intValue());
        else if (auto* i = dynamic_cast<eng::Integer*>(member))
            set->addValue(i->getValue());
    }
    return set;
}

QVGenModelIntSet* QVGenModelIntSet::copy() const {
    auto* set = new QVGenModelIntSet();
    set->values_ = values_;
    return set;
}

void QVGenModelIntSet::addValues(const QVGenModelIntSet* other) {
    if (other && other != this) values_.insert(other->values_.begin(), other->values_.end());
}

void QVGenModelIntSet::removeValues(const QVGenModelIntSet* other) {
    if (!other) return;
    if (other == this) {
        values_.clear();
        return;
    }
    for (int32_t v : other->values_) values_.erase(v);
}

int32_t QVGenModelIntSet::valueAtIndex(int32_t i) const {
    if (i < 0 || i >= count()) return -1;
    // Walk from the nearer end.
    if (i < count() / 2) return *std::next(values_.begin(), i);
    return *std::next(values_.rbegin(), count() - 1 - i);
}

bool QVGenModelIntSet::isEqualToSet(const QVGenModelIntSet* other) const {
    return other && other->values_ == values_;
}

int32_t QVGenModelIntSet::integerMask() const {
    int32_t mask = 0;
    for (int32_t v : values_) {
        if (v < 0 || v > 30) return -1;
        mask += int32_t(1) << v;
    }
    return mask;
}

int32_t QVGenModelIntSet::decimalIntegerMask() const {
    // Unsigned arithmetic wraps instead of overflowing.
    uint32_t result = 0;
    for (int32_t v : values_) result = result * 10u + static_cast<uint32_t>(v);
    return static_cast<int32_t>(result);
}
