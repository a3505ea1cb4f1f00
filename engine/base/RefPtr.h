// Owning holder of a reference-counted object. Assigning retains the new
// object and releases the old one; assigning the object already held does
// nothing, so a setter written with it never drops its own object.
#pragma once

#include <utility>

#include "engine/base/Ref.h"

namespace eng {

template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* obj) : ptr_(obj) {  // NOLINT: implicit by design
        if (ptr_) ptr_->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other.ptr_) {}
    RefPtr(RefPtr&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
    ~RefPtr() { reset(); }

    RefPtr& operator=(T* obj) {
        if (obj == ptr_) return *this;
        if (obj) obj->retain();
        T* old = ptr_;
        ptr_ = obj;
        if (old) old->release();
        return *this;
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.ptr_; }
    RefPtr& operator=(RefPtr&& other) noexcept {
        if (this != &other) {
            T* old = ptr_;
            ptr_ = other.ptr_;
            other.ptr_ = nullptr;
            if (old) old->release();
        }
        return *this;
    }

    // Takes over one reference the caller already owns (no retain).
    void adopt(T* obj) {
        T* old = ptr_;
        ptr_ = obj;
        if (old) old->release();  // also right when old == obj: one reference stays
    }
    void reset() { *this = static_cast<T*>(nullptr); }

    T* get() const { return ptr_; }
    T* operator->() const { return ptr_; }
    T& operator*() const { return *ptr_; }
    explicit operator bool() const { return ptr_ != nullptr; }
    operator T*() const { return ptr_; }  // NOLINT: reads like a plain pointer

private:
    T* ptr_ = nullptr;
};

// Wraps an object made with `new` (count 1) without adding a reference.
template <class T>
RefPtr<T> adoptRef(T* obj) {
    RefPtr<T> p;
    p.adopt(obj);
    return p;
}
// A holder already owns its reference: adopting what it converts to would
// release the object once too often.
template <class T>
RefPtr<T> adoptRef(const RefPtr<T>&) = delete;

// Makes T with `new` and runs `init(args...)`, as createWith does, but hands
// the object over in a holder instead of the autorelease pool; null when init
// returns false. For loops that make many objects and for objects that must
// not wait for the next drain.
template <class T, class... Args>
RefPtr<T> makeRef(Args&&... args) {
    RefPtr<T> obj = adoptRef(new T());
    if (!obj->init(std::forward<Args>(args)...)) return RefPtr<T>();
    return obj;
}

}  // namespace eng
