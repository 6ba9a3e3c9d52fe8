#pragma once
// Stops the sound engine's sources without a click. A playing source first goes to gain 0, which
// the device's mixer spreads over its next update; a worker stops it once that update is mixed
// and gives it back the gain it had. Every call returns at once.
#include "audio/CDMixClock.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audio {

class CDSourceStopper {
public:
    // `context` is the sound engine's OpenAL context, which must outlive the stopper.
    explicit CDSourceStopper(void* context);
    // Sources still fading out are stopped at once.
    ~CDSourceStopper();
    CDSourceStopper(const CDSourceStopper&) = delete;
    CDSourceStopper& operator=(const CDSourceStopper&) = delete;

    // A playing source fades out and stops; any other stops at once.
    void stop(unsigned source);
    // Ends the source's fade out, if it has one, by stopping it now with its gain back (for a source
    // about to be played or bound again); true when it was fading.
    bool halt(unsigned source);
    // Whether the source is fading out to a stop.
    bool stopping(unsigned source) const;
    // While the source fades out, the gain it gets back when stopped, and true; otherwise false,
    // and the caller sets the gain itself.
    bool setGainAfterStop(unsigned source, float gain);

private:
    struct Fading {
        unsigned source;
        float gain;  // given back once stopped
        CDMixClock::Deadline mixed;
    };

    void run(void* context);
    std::vector<Fading>::iterator find(unsigned source);
    static void stopNow(const Fading& fading);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::unique_ptr<CDMixClock> clock_;
    std::vector<Fading> fading_;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace audio
