#include "ccMainQueue.h"

namespace glimward {

platform::TaskQueue& ccMainQueue() {
    // Never destroyed: a late loader thread may still post during exit.
    static platform::TaskQueue* queue = new platform::TaskQueue();
    return *queue;
}

}  // namespace glimward
