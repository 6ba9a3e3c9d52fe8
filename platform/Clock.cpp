/*
 * MonotonicClock counts seconds from its construction on the steady clock. tick returns the time
 * since the previous tick, and the first tick counts from construction.
 */
#include "Clock.h"

#include <chrono>

namespace platform {
namespace {
long long steadyNanos() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
}  // namespace

MonotonicClock::MonotonicClock() : startNanos_(steadyNanos()) {}

double MonotonicClock::now() const { return static_cast<double>(steadyNanos() - startNanos_) * 1e-9; }

double MonotonicClock::tick() {
    const double t = now();
    const double delta = t - lastTick_;
    lastTick_ = t;
    return delta;
}

}  // namespace platform
