// Dictionaries of engine objects keyed by text or by integer. They retain
// their values; keys are iterated in ascending order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

// Each stored value carries one reference owned by the map, taken in setObject and given back when
// the entry is replaced or removed or the dictionary is destroyed. The map is brought to its new
// state before an old value is released, because that release may run a destructor that uses this
// dictionary again. Lookups return the stored pointer without retaining it.
template <class Key>
class BasicDictionary : public Ref {
public:
    using Map = std::map<Key, Ref*>;

    bool init() { return true; }
    ~BasicDictionary() override { removeAllObjects(); }

    size_t count() const { return map_.size(); }
    // Null when the key is absent.
    Ref* objectForKey(const Key& key) const {
        auto it = map_.find(key);
        return it == map_.end() ? nullptr : it->second;
    }
    template <class T>
    T* objectFor(const Key& key) const {
        // Null means either that the key is absent or that the value is of another type.
        return dynamic_cast<T*>(objectForKey(key));
    }
    // A null object removes the key.
    void setObject(Ref* obj, const Key& key) {
        if (!obj) {
            removeObjectForKey(key);
            return;
        }
        // Retaining first matters when obj is already stored under this key: its count goes from 1
        // to 2 and back to 1, instead of reaching 0 and deleting it.
        obj->retain();
        auto it = map_.find(key);
        if (it == map_.end()) {
            map_.emplace(key, obj);
        } else {
            Ref* old = it->second;
            it->second = obj;
            old->release();
        }
    }
    void removeObjectForKey(const Key& key) {
        auto it = map_.find(key);
        if (it == map_.end()) return;
        Ref* old = it->second;
        map_.erase(it);
        old->release();
    }
    void removeAllObjects() {
        Map old;
        old.swap(map_);
        for (auto& kv : old) kv.second->release();
    }
    // The keys are copied, so a caller can remove entries while walking the result; erasing during
    // begin()/end() iteration would invalidate the current iterator.
    std::vector<Key> allKeys() const {
        std::vector<Key> keys;
        keys.reserve(map_.size());
        for (auto& kv : map_) keys.push_back(kv.first);
        return keys;
    }
    typename Map::const_iterator begin() const { return map_.begin(); }
    typename Map::const_iterator end() const { return map_.end(); }

private:
    Map map_;
};

class Dictionary : public BasicDictionary<std::string> {
public:
    static Dictionary* create() { return createWith<Dictionary>(); }
};

class IntDictionary : public BasicDictionary<std::intptr_t> {
public:
    static IntDictionary* create() { return createWith<IntDictionary>(); }
};

}  // namespace eng
