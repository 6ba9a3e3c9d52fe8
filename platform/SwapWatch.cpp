#include "SwapWatch.h"

namespace platform {

SwapWatch::SwapWatch(double refreshSeconds)
    : quickSeconds_(kQuickPart * (refreshSeconds > 0.0 ? refreshSeconds : 1.0 / 60.0)) {}

void SwapWatch::swapReturned(double seconds) {
    if (!waits_) return;
    if (timing_) {
        ++swapsInRun_;
        if (seconds - lastReturn_ < quickSeconds_) ++quickInRun_;
        if (swapsInRun_ == kSwapsPerRun) {
            // A swap that waits may still return at once now and then, while a queued buffer is free.
            waits_ = 2 * quickInRun_ <= kSwapsPerRun;
            swapsInRun_ = quickInRun_ = 0;
        }
    }
    timing_ = true;
    lastReturn_ = seconds;
}

}  // namespace platform
