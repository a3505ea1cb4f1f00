// An ordered list that holds one reference to each of its members: inserting
// retains, erasing and destruction release. It reads as the plain
// std::vector<T*> it keeps (raw()), so a class can hand out its members as
// pointers while the list owns them. A copy holds its own references (a
// snapshot that keeps the members alive while the original changes).
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& other) : items_(other.items_) {
        for (T* item : items_) item->retain();
    }
    RefVector& operator=(const RefVector&) = delete;
    ~RefVector() { clear([](T*) {}); }

    const std::vector<T*>& raw() const { return items_; }
    bool empty() const { return items_.empty(); }
    size_t size() const { return items_.size(); }

    // Inserts `item` before position `index` and retains it.
    void insert(size_t index, T* item) {
        item->retain();
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    // Takes the member at `index` out and releases it.
    void erase(size_t index) {
        T* item = items_[index];
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    // Takes every member out; then, member by member, runs `removed(member)`
    // and releases it.
    template <class Removed>
    void clear(Removed removed) {
        std::vector<T*> old;
        old.swap(items_);
        for (T* item : old) {
            removed(item);
            item->release();
        }
    }
    // Takes out, keeping the order of the rest, every member for which
    // `drop(member)` is true; then, for each, runs `removed(member)` and
    // releases it.
    template <class Drop, class Removed>
    void removeIf(Drop drop, Removed removed) {
        std::vector<T*> stay, dropped;
        for (T* item : items_) (drop(item) ? dropped : stay).push_back(item);
        items_.swap(stay);
        for (T* item : dropped) {
            removed(item);
            item->release();
        }
    }

private:
    std::vector<T*> items_;
};

}  // namespace eng
