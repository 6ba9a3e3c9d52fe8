#pragma once
// Moves one float property of an audio object along an interpolation as the caller's timer
// feeds it progress 0..1 (an engine action calls modify() each frame). The five kinds below
// name the property and what "stop" means for their target. The engine and music faders do not
// keep their target alive: once it is gone (the audio manager ended) they touch nothing.
#include "audio/CDFloatInterpolator.h"

#include <memory>

namespace audio {

class CDSoundSource;
class CDSoundEngine;
class CDLongAudioSource;

class CDPropertyModifier {
public:
    CDPropertyModifier(int interpolationType, float startVal, float endVal);
    virtual ~CDPropertyModifier() = default;

    // Below 1 sets the interpolated value; at 1 or more the end value, then stops the target
    // when asked to.
    void modify(float t);

    float startValue() const { return startValue_; }
    void setStartValue(float value);
    float endValue() const { return endValue_; }
    void setEndValue(float value);
    int interpolationType() const { return interpolator_.interpolationType(); }
    void setInterpolationType(int type) { interpolator_.setInterpolationType(type); }
    bool stopTargetWhenComplete() const { return stopTargetWhenComplete_; }
    void setStopTargetWhenComplete(bool stop) { stopTargetWhenComplete_ = stop; }

    virtual void _setTargetProperty(float value) {}
    virtual float _getTargetProperty() const { return 0.0f; }
    virtual void _stopTarget() {}
    // False once the target no longer exists; the modifier then changes nothing.
    virtual bool targetAlive() const { return true; }

private:
    float startValue_;
    float endValue_;
    CDFloatInterpolator interpolator_;
    bool stopTargetWhenComplete_ = false;
};

// Gain of a reserved sound source; stopping stops the source.
class CDSoundSourceFader : public CDPropertyModifier {
public:
    CDSoundSourceFader(std::shared_ptr<CDSoundSource> target, int type, float startVal, float endVal);
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;

private:
    std::shared_ptr<CDSoundSource> target_;
};

// Pan of a reserved sound source; stopping stops the source.
class CDSoundSourcePanner : public CDPropertyModifier {
public:
    CDSoundSourcePanner(std::shared_ptr<CDSoundSource> target, int type, float startVal, float endVal);
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;

private:
    std::shared_ptr<CDSoundSource> target_;
};

// Pitch of a reserved sound source; stopping stops the source.
class CDSoundSourcePitchBender : public CDPropertyModifier {
public:
    CDSoundSourcePitchBender(std::shared_ptr<CDSoundSource> target, int type, float startVal, float endVal);
    void _setTargetProperty(float value) override;
    float _getTargetProperty() const override;
    void _stopTarget() override;

private:
    std::shared_ptr<CDSoundSource> target_;
};

// Master gain of the effects engine (which lives as long as the audio manager); stopping stops
// every effect.
class CDSoundEngineFader : public CDPropertyModifier {
public:
    CDSoundEngineFader(CDSoundEngine* target, int type, float startVal, float endVal);
    void _setTargetProperty(float value) override;
    // 0 once the engine is gone.
    float _getTargetProperty() const override;
    void _stopTarget() override;
    bool targetAlive() const override { return !target_.expired(); }

private:
    std::weak_ptr<CDSoundEngine*> target_;
};

// Volume of a long audio source (music); stopping pauses it.
class CDLongAudioSourceFader : public CDPropertyModifier {
public:
    CDLongAudioSourceFader(CDLongAudioSource* target, int type, float startVal, float endVal);
    void _setTargetProperty(float value) override;
    // 0 once the source is gone.
    float _getTargetProperty() const override;
    void _stopTarget() override;
    bool targetAlive() const override { return !target_.expired(); }

private:
    std::weak_ptr<CDLongAudioSource*> target_;
};

}  // namespace audio
