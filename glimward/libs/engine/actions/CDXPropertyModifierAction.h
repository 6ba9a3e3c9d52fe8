#pragma once
// Drives one of the audio engine's property modifiers (master gain of the effects, gain of one
// sound source, music volume) from the action manager: every frame the modifier gets the
// action's normalised time. A fade ends itself when another party changed the property since
// the fade last set it, and when its audio object is gone. Fades run in real time and are not
// tied to any scene.
#include <memory>

#include "actions/CCActionInterval.h"

namespace audio {
class CDPropertyModifier;
class CDSoundSource;
}  // namespace audio

namespace glimward {

// The action manager keys its targets by engine object; this stands in for one audio object
// there. One handle per audio object, found by the object's address, alive while a fade of that
// object runs; removing the handle's actions removes the object's fades.
class CDXAudioHandle : public NSObject {
public:
    // Finds the object's handle or makes one (autoreleased).
    static CDXAudioHandle* handleFor(const void* audioObject);
    // Null when no fade of the object runs.
    static CDXAudioHandle* existingHandle(const void* audioObject);
    ~CDXAudioHandle() override;
    const void* audioObject() const { return audioObject_; }

private:
    explicit CDXAudioHandle(const void* audioObject) : audioObject_(audioObject) {}
    const void* audioObject_;
};

class CDXPropertyModifierAction : public CCActionInterval {
public:
    // Autoreleased. Copies share the modifier.
    static CDXPropertyModifierAction* actionWithDuration(float duration,
                                                         std::shared_ptr<audio::CDPropertyModifier> modifier);
    bool initWithDuration(float duration, std::shared_ptr<audio::CDPropertyModifier> modifier);
    CDXPropertyModifierAction* copy() const override;
    void update(float t) override;

    const std::shared_ptr<audio::CDPropertyModifier>& modifier() const { return modifier_; }

    // Each starts a fade of the shared audio manager's object from its current value to
    // finalVolume along the curve (0 linear, 1 smoothstep, 2 exponential); with shouldStop the
    // object is stopped at the end (effects stopped, the source stopped, the music paused).
    static void fadeSoundEffects(float duration, float finalVolume, int curveType, bool shouldStop);
    static void fadeSoundEffect(float duration, float finalVolume, int curveType, bool shouldStop,
                                std::shared_ptr<audio::CDSoundSource> effect);
    static void fadeBackgroundMusic(float duration, float finalVolume, int curveType, bool shouldStop);

private:
    static void startFade(float duration, std::shared_ptr<audio::CDPropertyModifier> modifier, bool shouldStop,
                          const void* audioObject);

    std::shared_ptr<audio::CDPropertyModifier> modifier_;
    float lastSetValue_ = 0;
};

}  // namespace glimward
