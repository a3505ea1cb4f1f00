#include "engine/base/Ref.h"

#include <algorithm>

namespace eng {

namespace {
std::vector<Ref*>& pool() {
    static std::vector<Ref*>* objects = new std::vector<Ref*>();  // lives for the process
    return *objects;
}
}  // namespace

Ref::~Ref() = default;

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* obj) {
    if (obj) pool().push_back(obj);
}

void AutoreleasePool::drain() {
    // Releasing may delete objects whose destructors autorelease others: keep
    // going until the pool is empty.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* obj : batch) obj->release();
    }
}

size_t AutoreleasePool::pendingCount() { return pool().size(); }

bool AutoreleasePool::contains(const Ref* obj) {
    const auto& p = pool();
    return std::find(p.begin(), p.end(), obj) != p.end();
}

}  // namespace eng
