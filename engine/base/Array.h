// Ordered array of engine objects. It retains every member while it holds it
// and holds no empty slots (a null member is refused).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class Array : public Ref {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    static Array* create();
    static Array* createWithCapacity(size_t capacity);
    // A new autoreleased array holding the members of `other` (none gives empty).
    static Array* createWithArray(const Array* other);

    bool init() { return true; }
    bool init(size_t capacity) {
        items_.reserve(capacity);
        return true;
    }
    ~Array() override;

    size_t count() const { return items_.size(); }
    // Makes room for `capacity` members without reallocating.
    void reserve(size_t capacity) { items_.reserve(capacity); }
    bool empty() const { return items_.empty(); }
    // Null for an index out of range.
    Ref* objectAtIndex(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }
    template <class T>
    T* objectAt(size_t index) const {
        return dynamic_cast<T*>(objectAtIndex(index));
    }

    void addObject(Ref* obj) {
        if (!obj) return;
        obj->retain();
        items_.push_back(obj);
    }
    void addObjectsFromArray(const Array* other);
    // Appends objects[0..count) in order, retaining each (null members are
    // skipped): one reservation and one copy instead of `count` appends.
    void addObjects(Ref* const* objects, size_t count);
    // Inserts before `index`; an index past the end appends.
    void insertObject(Ref* obj, size_t index);
    void replaceObjectAtIndex(size_t index, Ref* obj);
    void removeObjectAtIndex(size_t index);
    // Removes the first member that is `obj` (identity).
    void removeObject(Ref* obj);
    void removeLastObject();
    void removeAllObjects();
    void exchangeObjectsAtIndex(size_t a, size_t b);
    void reverseObjects();

    // Position of the first member that is `obj` (identity), or npos.
    size_t indexOfObject(const Ref* obj) const;
    bool containsObject(const Ref* obj) const { return indexOfObject(obj) != npos; }

    std::vector<Ref*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return items_.end(); }
    const std::vector<Ref*>& data() const { return items_; }

    // Same count and members equal one by one by their generic equality.
    bool isEqual(const Ref* other) const override;
    // A new array with the same members (shallow), owned by the caller.
    Ref* copy() const override;

private:
    std::vector<Ref*> items_;
};

}  // namespace eng
