#pragma once
// The sound device's mixing clock, for workers that must know when a gain change has been heard.
// OpenAL Soft applies a change at the start of the next mix update it begins and spreads it across
// that update, so the change is heard in full once the device has mixed one whole update after it.
#include <chrono>

namespace audio {

class CDMixClock {
public:
    struct Deadline {
        long long mixed = 0;                          // device clock, ns
        std::chrono::steady_clock::time_point latest;  // a stalled device never holds a worker longer
    };

    // `device` is an OpenAL device; one without a clock is timed by the wall clock instead.
    explicit CDMixClock(void* device);

    // When a gain change made now will have been mixed in full.
    Deadline afterNextUpdate() const;
    bool passed(const Deadline& deadline) const;
    // The length of one mix update, ns.
    long long updateNanoseconds() const { return updateNs_; }
    // How much the device has mixed, ns from an arbitrary start (the wall clock without the device's).
    long long now() const;

private:

    void* device_;
    void* readClock_ = nullptr;
    long long updateNs_;
};

}  // namespace audio
