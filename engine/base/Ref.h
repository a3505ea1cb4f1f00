// Reference-counted base object of the engine and the autorelease pool.
//
// Objects are made in two phases: `new`, then an `init...` call. A static
// `create` returns the object autoreleased (owned by the pool until the next
// drain), or null when `init` fails. `retain` adds an owner, `release` removes
// one and deletes the object when none is left.
#pragma once

#include <cassert>
#include <cstddef>
#include <vector>

namespace eng {

class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() {
        assert(refCount_ > 0);
        ++refCount_;
    }
    void release() {
        assert(refCount_ > 0);
        if (--refCount_ == 0) delete this;
    }
    // Hands one reference to the current autorelease pool; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }

    // Generic equality; the default is identity.
    virtual bool isEqual(const Ref* other) const { return other == this; }
    // A new object equal to this one, owned by the caller (reference count 1),
    // or null when the kind cannot be copied.
    virtual Ref* copy() const { return nullptr; }

private:
    unsigned refCount_ = 1;
};

// Typed autorelease: `return eng::autoreleased(obj);`
template <class T>
T* autoreleased(T* obj) {
    if (obj) obj->autorelease();
    return obj;
}

// An object that someone else holds, kept alive until the pool drains as
// well, so that the caller may use it after its holder lets it go.
template <class T>
T* keptUntilDrain(T* obj) {
    if (obj) obj->retain();
    return autoreleased(obj);
}

// Makes T with `new`, runs `init(args...)`; returns it autoreleased, or null
// (deleted) when init returns false. The `create` functions use it.
template <class T, class... Args>
T* createWith(Args&&... args) {
    T* obj = new T();
    if (!obj->init(static_cast<Args&&>(args)...)) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// The pool of autoreleased objects. The director drains it at the end of every
// frame; tests drain it explicitly. Objects added while draining are released
// in the same drain.
class AutoreleasePool {
public:
    static void add(Ref* obj);
    static void drain();
    static size_t pendingCount();
    // True while `obj` has at least one reference waiting in the pool.
    static bool contains(const Ref* obj);
};

}  // namespace eng
