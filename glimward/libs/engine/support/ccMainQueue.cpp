#include "support/ccMainQueue.h"

#include <thread>

namespace glimward {

namespace {
// Taken while static objects are built, which happens on the thread that runs main.
const std::thread::id mainThread_ = std::this_thread::get_id();
}  // namespace

bool ccIsMainThread() { return std::this_thread::get_id() == mainThread_; }

platform::TaskQueue& ccMainQueue() {
    // Never destroyed: a late loader thread may still post during exit.
    static platform::TaskQueue* queue = new platform::TaskQueue();
    return *queue;
}

}  // namespace glimward
