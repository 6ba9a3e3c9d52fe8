/*
 * A mutex-guarded list of callbacks that drain empties and runs in posting order.
 */
#include "TaskQueue.h"

namespace platform {

void TaskQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
}

std::size_t TaskQueue::drain() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (pending_.empty()) return 0;
        // Swapping under the lock lets work run unlocked, so work that posts more cannot deadlock
        // and waits for the next drain.
        running.swap(pending_);
    }
    for (auto& work : running) work();
    return running.size();
}

void TaskQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.clear();
}

}  // namespace platform
