/*
 * Creates, moves, compares and copies board positions. The shared null position is recognised by
 * its address, not by its numbers, and add() refuses to change it, while offset() and copy() build
 * separate objects that may be changed freely.
 */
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
        // init() writes the fields directly. setRow() would call nullPosition() again through
        // isShared() while this static is still being initialised.
        p->init(kNullCoordinate, kNullCoordinate);
        return p;
    }();
    return shared;
}

eng::String* QVGenModelPosition::mapKey(int32_t row, int32_t col) {
    return QVGenModelUtils::generateMapKey(row, col);
}

eng::String* QVGenModelPosition::mapKey() const { return QVGenModelUtils::generateMapKey(row_, col_); }

namespace {
int32_t wrappingAdd(int32_t a, int32_t b) {
    // The sum is formed unsigned because signed overflow is undefined: INT32_MIN plus -1 gives
    // INT32_MAX.
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

QVGenModelPosition* QVGenModelPosition::offset(int32_t dRow, int32_t dCol) const {
    return create(wrappingAdd(row_, dRow), wrappingAdd(col_, dCol));
}

void QVGenModelPosition::add(int32_t dRow, int32_t dCol) {
    if (isShared()) return;
    row_ = wrappingAdd(row_, dRow);
    col_ = wrappingAdd(col_, dCol);
}

bool QVGenModelPosition::isEqual(const eng::Ref* other) const {
    return isEqualToPosition(dynamic_cast<const QVGenModelPosition*>(other));
}

eng::Ref* QVGenModelPosition::copy() const {
    auto* p = new QVGenModelPosition();
    p->init(row_, col_);
    return p;
}
