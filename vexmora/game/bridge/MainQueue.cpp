/*
 * Keeps one process-wide queue that any thread may post to; once attached to a scheduler, its
 * per-frame update drains it.
 */
#include "MainQueue.h"

#include "CCScheduler.h"

MainQueue* MainQueue::sharedQueue() {
    static MainQueue* queue = new MainQueue();
    return queue;
}

void MainQueue::post(std::function<void()> work) { m_queue.post(std::move(work)); }

std::size_t MainQueue::drain() { return m_queue.drain(); }

void MainQueue::attachToScheduler(engine::CCScheduler* scheduler) {
    if (scheduler) scheduler->scheduleUpdateForTarget(this, 0, false);
}
