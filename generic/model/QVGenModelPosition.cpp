#include "generic/model/QVGenModelPosition.h"

#include "generic/model/QVGenModelUtils.h"

QVGenModelPosition* QVGenModelPosition::create() { return eng::createWith<QVGenModelPosition>(); }

QVGenModelPosition* QVGenModelPosition::create(int32_t row, int32_t col) {
    return eng::createWith<QVGenModelPosition>(row, col);
}

QVGenModelPosition* QVGenModelPosition::nullPosition() {
    // Lives for the whole run; nobody releases it.
    static QVGenModelPosition* const shared = [] {
        auto* p = new QVGenModelPosition();
        p->init(kNullCoordinate, kNullCoordinate);
        return p;
    }();
    return shared;
}

eng::String* QVGenModelPosition::mapKey(int32_t row, int32_t col) {
    return QVGenModelUtils::generateMapKey(row, col);
}

eng::String* QVGenModelPosition::mapKey() const { return QVGenModelUtils::generateMapKey(row_, col_); }

QVGenModelPosition* QVGenModelPosition::offset(int32_t dRow, int32_t dCol) const {
    return create(row_ + dRow, col_ + dCol);
}

bool QVGenModelPosition::isEqual(const eng::Ref* other) const {
    return isEqualToPosition(dynamic_cast<const QVGenModelPosition*>(other));
}

eng::Ref* QVGenModelPosition::copy() const {
    auto* p = new QVGenModelPosition();
    p->init(row_, col_);
    return p;
}
