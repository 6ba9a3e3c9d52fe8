#pragma once
// Controls the level's music and sounds: pauses the music and keeps it off across later resumes
// (until a death), turns it back on, starts or stops a looped sound by id, or plays one effect.
// Once-only when the level says "callOnlyOnce".
#include <string>

#include "TriggerEvent.h"

namespace glimward {

class TriggerEventSound : public TriggerEvent {
public:
    // "pauseBGMusic", "resumeBGMusic", "toggleON", "fade", "loop", "isBG", "duration",
    // "targetVolume", "soundName", "soundID", "callOnlyOnce".
    static TriggerEventSound* createSoundTrigger(const platform::PlistValue& element);
    bool initSoundTrigger(const platform::PlistValue& element);
    // The first case that applies: pause the music, resume it, start the loop unless its id plays,
    // stop the loop, or the effect once.
    void runEvent() override;

private:
    bool pauseBGMusic_ = false, resumeBGMusic_ = false, toggle_ = false, fade_ = false, loop_ = false, isBG_ = false;
    float duration_ = 0, volume_ = 0;
    std::string soundName_, soundID_;
};

}  // namespace glimward
