/*
 * Keeps a list of sources fading to silence, and a worker thread that stops each one once the
 * device clock says the zero gain has been mixed, then restores its saved gain. Every access to
 * the list, from callers or the worker, holds mutex_. wake_ rouses the worker when a fade is added
 * or the stopper quits.
 */
#include "CDSourceStopper.h"

#include "audio/CDThreadContext.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <chrono>

namespace audio {
namespace {

// How often the worker looks at the device clock while sources fade.
constexpr std::chrono::milliseconds kPoll{5};

}  // namespace

CDSourceStopper::CDSourceStopper(void* context)
    : clock_(std::make_unique<CDMixClock>(alcGetContextsDevice(static_cast<ALCcontext*>(context)))) {
    fading_.reserve(32);
    worker_ = std::thread([this, context] { run(context); });
}

CDSourceStopper::~CDSourceStopper() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // quit_ is set under the lock so the worker cannot miss it between its check and its wait.
        quit_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // The worker has been joined, so the fades it left are finished here without the lock, and
    // each source gets its gain back.
    for (const Fading& fading : fading_) stopNow(fading);
}

void CDSourceStopper::stopNow(const Fading& fading) {
    alSourceStop(fading.source);
    alSourcef(fading.source, AL_GAIN, fading.gain);
}

std::vector<CDSourceStopper::Fading>::iterator CDSourceStopper::find(unsigned source) {
    return std::find_if(fading_.begin(), fading_.end(), [source](const Fading& f) { return f.source == source; });
}

void CDSourceStopper::stop(unsigned source) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second stop on a fading source keeps the first fade and its saved gain.
    if (find(source) != fading_.end()) return;
    ALint state = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING) {
        alSourceStop(source);
        return;
    }
    Fading fading{source, 1.0f, {}};
    alGetSourcef(source, AL_GAIN, &fading.gain);
    alSourcef(source, AL_GAIN, 0.0f);
    // Timed from after the change: an update the device began between a reading before it and the
    // change would not carry it.
    fading.mixed = clock_->afterNextUpdate();
    fading_.push_back(fading);
    wake_.notify_all();
}

bool CDSourceStopper::halt(unsigned source) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = find(source);
    if (it == fading_.end()) return false;
    stopNow(*it);
    fading_.erase(it);
    return true;
}

bool CDSourceStopper::stopping(unsigned source) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(fading_.begin(), fading_.end(), [source](const Fading& f) { return f.source == source; });
}

bool CDSourceStopper::setGainAfterStop(unsigned source, float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = find(source);
    if (it == fading_.end()) return false;
    it->gain = gain;
    return true;
}

void CDSourceStopper::run(void* context) {
    CDThreadContext threadContext(context);
    std::unique_lock<std::mutex> lock(mutex_);
    while (!quit_) {
        if (fading_.empty()) {
            wake_.wait(lock);
            continue;
        }
        // Walking from the end lets erase remove an entry without skipping the next one.
        for (size_t i = fading_.size(); i-- > 0;) {
            if (!clock_->passed(fading_[i].mixed)) continue;
            stopNow(fading_[i]);
            fading_.erase(fading_.begin() + static_cast<long>(i));
        }
        // Between polls the lock is released so callers can add or halt fades.
        wake_.wait_for(lock, kPoll);
    }
}

}  // namespace audio
