/*
 * Each slot of the vector owns one retain on its member: adding takes it, removing or replacing
 * gives it back, and reordering leaves the counts alone. The vector reaches its new state before
 * an old member is released, because that release may run a destructor. Null members and
 * out-of-range indices are ignored without an error, so the other methods can dereference a slot
 * unchecked.
 */
#include "engine/base/Array.h"

#include <algorithm>

namespace eng {

Array* Array::create() { return createWith<Array>(); }
Array* Array::createWithCapacity(size_t capacity) { return createWith<Array>(capacity); }

Array* Array::createWithArray(const Array* other) {
    Array* a = create();
    a->addObjectsFromArray(other);
    return a;
}

Array::~Array() { removeAllObjects(); }

void Array::addObjectsFromArray(const Array* other) {
    if (!other) return;
    if (other == this) {
        // Appending would move the members being read.
        std::vector<Ref*> members = items_;
        addObjects(members.data(), members.size());
        return;
    }
    addObjects(other->items_.data(), other->items_.size());
}

// `objects` must not point into this array's own storage, since growing the vector would
// invalidate it.
void Array::addObjects(Ref* const* objects, size_t count) {
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (objects[i]) {
            objects[i]->retain();
            ++kept;
        }
    }
    if (kept == count) {
        items_.insert(items_.end(), objects, objects + count);
        return;
    }
    // Some members were null: for {a, null, b}, `kept` is 2, so room for two is reserved and a, b
    // go in, in that order.
    items_.reserve(items_.size() + kept);
    for (size_t i = 0; i < count; ++i)
        if (objects[i]) items_.push_back(objects[i]);
}

void Array::insertObject(Ref* obj, size_t index) {
    if (!obj) return;
    obj->retain();
    if (index >= items_.size())
        items_.push_back(obj);
    else
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), obj);
}

void Array::replaceObjectAtIndex(size_t index, Ref* obj) {
    if (!obj || index >= items_.size()) return;
    // Retaining first keeps the object alive when the new and old members are the same and this
    // slot holds the last reference.
    obj->retain();
    Ref* old = items_[index];
    items_[index] = obj;
    old->release();
}

void Array::removeObjectAtIndex(size_t index) {
    if (index >= items_.size()) return;
    Ref* old = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    old->release();
}

// For an absent object the index is npos, the largest size_t, which the range check in
// removeObjectAtIndex turns away.
void Array::removeObject(Ref* obj) { removeObjectAtIndex(indexOfObject(obj)); }

void Array::removeLastObject() {
    if (!items_.empty()) removeObjectAtIndex(items_.size() - 1);
}

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    // The array is already empty when the first release runs, so a destructor that reaches back
    // here cannot disturb the loop.
    old.swap(items_);
    for (Ref* o : old) o->release();
}

void Array::exchangeObjectsAtIndex(size_t a, size_t b) {
    if (a >= items_.size() || b >= items_.size()) return;
    std::swap(items_[a], items_[b]);
}

void Array::reverseObjects() { std::reverse(items_.begin(), items_.end()); }

size_t Array::indexOfObject(const Ref* obj) const {
    auto it = std::find(items_.begin(), items_.end(), obj);
    return it == items_.end() ? npos : static_cast<size_t>(it - items_.begin());
}

bool Array::isEqual(const Ref* other) const {
    auto* o = dynamic_cast<const Array*>(other);
    if (!o) return false;
    if (o == this) return true;
    if (o->items_.size() != items_.size()) return false;
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i]->isEqual(o->items_[i])) return false;
    return true;
}

Ref* Array::copy() const {
    auto* a = new Array();
    a->addObjectsFromArray(this);
    return a;
}

}  // namespace eng
