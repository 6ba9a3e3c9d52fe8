#include "MainQueue.h"

#include "CCScheduler.h"

MainQueue* MainQueue::sharedQueue() {
    static MainQueue* queue = new MainQueue();
    return queue;
}

void MainQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(work));
}

std::size_t MainQueue::drain() {
    std::vector<std::function<void()>> running;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pending.empty()) return 0;
        running.swap(m_pending);
    }
    // Work may post more work (or drain again); new work runs on a later drain.
    for (auto& work : running) work();
    return running.size();
}

void MainQueue::attachToScheduler(engine::CCScheduler* scheduler) {
    if (scheduler) scheduler->scheduleUpdateForTarget(this, 0, false);
}
