#pragma once
// First-in first-out list of engine objects (retained while queued), and Stack, the same list used
// last-in first-out. Popping or reading the top of an empty list does nothing and gives null.
#include <cstdint>

#include "base/NSObject.h"

namespace glimward {

class CCArray;

class Queue : public NSObject {
public:
    // Autoreleased, empty.
    static Queue* queue();
    bool init() override;
    ~Queue() override;

    void push(NSObject* object);
    // Removes the first.
    virtual void pop();
    // The first; null when empty.
    virtual NSObject* top() const;
    bool isEmpty() const;
    void purge();
    uint32_t count() const;
    CCArray* getInternal() const { return array_; }

protected:
    CCArray* array_ = nullptr;  // owned
};

class Stack : public Queue {
public:
    // Autoreleased, empty.
    static Stack* stack();
    // Removes the last.
    void pop() override;
    // The last; null when empty.
    NSObject* top() const override;
};

}  // namespace glimward
