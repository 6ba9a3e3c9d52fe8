/*
 * Queue and Stack share one retained CCArray. push appends at the end; Queue reads and removes
 * index 0, and Stack reads and removes the last object, so only pop and top differ between them.
 */
#include "Queue.h"

#include "base/CCArray.h"
#include "base/ccCreate.h"

namespace glimward {

Queue* Queue::queue() {
    Queue* q = new Queue();
    return ccAutoreleased(q, q->init());
}

bool Queue::init() {
    // A second init keeps the existing array and its contents.
    if (!array_) {
        array_ = CCArray::array();
        array_->retain();
    }
    return true;
}

Queue::~Queue() {
    if (array_) array_->release();
}

void Queue::push(NSObject* object) {
    // Null is never queued, so top's null always means empty.
    if (object) array_->addObject(object);
}

void Queue::pop() {
    if (!isEmpty()) array_->removeObjectAtIndex(0);
}

NSObject* Queue::top() const { return isEmpty() ? nullptr : array_->objectAtIndex(0); }

// A queue whose init never ran counts as empty, and count gives 0 for it.
bool Queue::isEmpty() const { return !array_ || array_->count() == 0; }

void Queue::purge() {
    if (array_) array_->removeAllObjects();
}

uint32_t Queue::count() const { return array_ ? array_->count() : 0; }

Stack* Stack::stack() {
    Stack* s = new Stack();
    return ccAutoreleased(s, s->init());
}

void Stack::pop() {
    if (!isEmpty()) array_->removeLastObject();
}

NSObject* Stack::top() const { return isEmpty() ? nullptr : array_->lastObject(); }

}  // namespace glimward
