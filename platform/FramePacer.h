#pragma once
// Stands in for the display link when the buffer swap does not wait for vsync: sleeps until
// the next frame is due. A frame that ran late starts a new schedule instead of a burst of catch-up frames.
#include <chrono>

namespace platform {

class FramePacer {
public:
    explicit FramePacer(double interval = 1.0 / 60.0);
    void setInterval(double seconds);
    double interval() const;
    // Blocks until the next frame is due.
    void waitForNextFrame();

private:
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point next_;
    bool started_ = false;
};

}  // namespace platform
