#pragma once
// Work that background threads hand back to the main thread, run by a call scheduled every frame.
#include <functional>

#include "CCObject.h"
#include "platform/TaskQueue.h"

namespace engine {
class CCScheduler;
}

class MainQueue : public engine::CCObject {
public:
    // Lives for the whole process, so a late background thread can still post.
    static MainQueue* sharedQueue();

    // Any thread.
    void post(std::function<void()> work);
    // Main thread: runs everything posted so far, in order; returns how many ran.
    std::size_t drain();
    void update(float dt) override { drain(); }

    // Start-up calls this with the director's scheduler so the queue drains once per frame.
    void attachToScheduler(engine::CCScheduler* scheduler);

private:
    platform::TaskQueue m_queue;
};
