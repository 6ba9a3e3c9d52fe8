#pragma once
// A table keyed by object identity (the address, never equality) whose entries are also chained
// in insertion order: lookup, append and order-keeping removal. The scheduler and the action
// manager keep their per-target records in it and walk the chain every frame.
#include <cstddef>
#include <unordered_map>

namespace glimward {

template <class Value>
class ccIdentityTable {
public:
    struct Entry {
        const void* key;
        Value value;
        Entry* prev;
        Entry* next;
    };

    ccIdentityTable() = default;
    ccIdentityTable(const ccIdentityTable&) = delete;
    ccIdentityTable& operator=(const ccIdentityTable&) = delete;
    ~ccIdentityTable() {
        for (Entry* e = head_; e;) {
            Entry* next = e->next;
            delete e;
            e = next;
        }
    }

    Entry* find(const void* key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : it->second;
    }

    // The key must not be in the table yet; the new entry goes to the end of the chain.
    Entry* insert(const void* key) {
        Entry* e = new Entry{key, Value{}, tail_, nullptr};
        if (tail_) tail_->next = e; else head_ = e;
        tail_ = e;
        index_.emplace(key, e);
        return e;
    }

    void erase(Entry* e) {
        if (e->prev) e->prev->next = e->next; else head_ = e->next;
        if (e->next) e->next->prev = e->prev; else tail_ = e->prev;
        index_.erase(e->key);
        delete e;
    }

    Entry* first() const { return head_; }
    std::size_t size() const { return index_.size(); }

private:
    std::unordered_map<const void*, Entry*> index_;
    Entry* head_ = nullptr;
    Entry* tail_ = nullptr;
};

}  // namespace glimward
