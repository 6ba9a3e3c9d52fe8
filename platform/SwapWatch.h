#pragma once
// Tells from the times a window's buffer swaps return whether they wait for the display's refresh.
// A driver may accept a swap interval and never wait (Mesa's software renderer on X11): a game that
// trusted it would draw flat out. The first swaps are timed, and the watch goes on while they seem
// to wait; once most swaps of a run of them come back well inside a refresh period, they are taken
// not to wait for good, and the window paces its frames itself.
namespace platform {

class SwapWatch {
public:
    // Swaps in a run judged together, and the part of a refresh period inside which the time from
    // one swap's return to the next one's shows the second did not wait.
    static constexpr int kSwapsPerRun = 10;
    static constexpr double kQuickPart = 0.75;

    explicit SwapWatch(double refreshSeconds);
    // After each swap: when it returned, in seconds of a monotonic clock.
    void swapReturned(double seconds);
    // True until the swaps have been seen to come back at once.
    bool swapWaits() const { return waits_; }

private:
    double quickSeconds_;
    double lastReturn_ = 0.0;
    bool timing_ = false;
    int swapsInRun_ = 0, quickInRun_ = 0;
    bool waits_ = true;
};

}  // namespace platform
