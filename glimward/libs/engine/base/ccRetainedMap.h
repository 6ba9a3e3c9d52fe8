/*
 * Maps names to engine objects and owns one retain on each stored value: set retains, and every
 * way out (replace, erase, eraseIf, clear, destruction) releases. find hands out the stored
 * pointer without taking an owner.
 */
#pragma once
// Engine objects by name, each retained while the map holds it: the caches' dictionaries.
#include <string>
#include <unordered_map>

namespace glimward {

template <class T>
class ccRetainedMap {
public:
    // Only presizes the buckets; it sets no limit.
    explicit ccRetainedMap(size_t capacity) { map_.reserve(capacity); }
    ccRetainedMap(const ccRetainedMap&) = delete;
    ccRetainedMap& operator=(const ccRetainedMap&) = delete;
    ~ccRetainedMap() { clear(); }

    // Replaces (and releases) an object stored under the name.
    void set(const std::string& name, T* object) {
        // Retaining before releasing the old value keeps alive an object that is stored again
        // under its own name.
        object->retain();
        auto [it, inserted] = map_.emplace(name, object);
        if (!inserted) {
            it->second->release();
            it->second = object;
        }
    }
    T* find(const std::string& name) const {
        auto it = map_.find(name);
        return it == map_.end() ? nullptr : it->second;
    }
    void erase(const std::string& name) {
        auto it = map_.find(name);
        if (it == map_.end()) return;
        it->second->release();
        map_.erase(it);
    }
    template <class Predicate>
    void eraseIf(Predicate matches) {
        for (auto it = map_.begin(); it != map_.end();) {
            if (matches(it->second)) {
                it->second->release();
                // erase returns the next iterator, so the walk carries on past the removed entry.
                it = map_.erase(it);
            } else {
                ++it;
            }
        }
    }
    void clear() {
        eraseIf([](T*) { return true; });
    }
    size_t size() const { return map_.size(); }

private:
    std::unordered_map<std::string, T*> map_;
};

}  // namespace glimward
