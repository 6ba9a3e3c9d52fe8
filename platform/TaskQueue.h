#pragma once
// Work that other threads hand to one thread (the main thread, once per frame). Posting is
// thread-safe; drain() runs everything posted so far, in order, on the calling thread.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

class TaskQueue {
public:
    void post(std::function<void()> work);
    // Work posted while draining runs at the next drain. Returns how many ran.
    std::size_t drain();
    // Drops what was not run yet.
    void clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace platform
