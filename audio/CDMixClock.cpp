#include "CDMixClock.h"

#include <AL/alc.h>
#include <AL/alext.h>

namespace audio {
namespace {

// Longest wait for a device whose clock stands still (disconnected, or its mixer starved).
constexpr std::chrono::seconds kStalledDeviceWait{1};

}  // namespace

CDMixClock::CDMixClock(void* device) : device_(device) {
    ALCdevice* alDevice = static_cast<ALCdevice*>(device);
    if (alDevice && alcIsExtensionPresent(alDevice, "ALC_SOFT_device_clock"))
        readClock_ = alcGetProcAddress(alDevice, "alcGetInteger64vSOFT");
    ALCint refresh = 0;
    if (alDevice) alcGetIntegerv(alDevice, ALC_REFRESH, 1, &refresh);
    // The refresh rate is rounded to whole updates a second; a missing one counts 50 ms updates.
    updateNs_ = refresh > 0 ? 1000000000LL / refresh : 50000000LL;
}

long long CDMixClock::now() const {
    if (readClock_) {
        ALCint64SOFT clock = 0;
        reinterpret_cast<LPALCGETINTEGER64VSOFT>(readClock_)(static_cast<ALCdevice*>(device_), ALC_DEVICE_CLOCK_SOFT, 1,
                                                             &clock);
        return clock;
    }
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

CDMixClock::Deadline CDMixClock::afterNextUpdate() const {
    // The device clock moves an update at a time: the update being mixed now may have missed the
    // change, the one after it carries it, so the clock must move twice. One and a half estimated
    // updates lands on the second move even when the estimate is a little off; the wall clock,
    // which moves smoothly, waits three.
    Deadline deadline;
    deadline.mixed = now() + (readClock_ ? updateNs_ * 3 / 2 : updateNs_ * 3);
    deadline.latest = std::chrono::steady_clock::now() + kStalledDeviceWait + std::chrono::nanoseconds(updateNs_ * 2);
    return deadline;
}

bool CDMixClock::passed(const Deadline& deadline) const {
    return now() >= deadline.mixed || std::chrono::steady_clock::now() >= deadline.latest;
}

}  // namespace audio
