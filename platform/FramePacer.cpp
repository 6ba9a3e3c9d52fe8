/*
 * Paces frames on the steady clock: the first call only starts the schedule, and later calls sleep
 * to the due time and advance it by one interval, or restart from now when already late.
 */
#include "FramePacer.h"

#include <thread>

namespace platform {

FramePacer::FramePacer(double interval) { setInterval(interval); }

void FramePacer::setInterval(double seconds) {
    // Written as !(seconds > 0) so that NaN, zero and negative values all fall back to 1/60 s.
    if (!(seconds > 0.0)) seconds = 1.0 / 60.0;
    interval_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

double FramePacer::interval() const { return std::chrono::duration<double>(interval_).count(); }

void FramePacer::waitForNextFrame() {
    auto now = std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        next_ = now + interval_;
        return;
    }
    if (now < next_) {
        std::this_thread::sleep_until(next_);
        next_ += interval_;
    } else {
        next_ = now + interval_;
    }
}

}  // namespace platform
