/*
 * Applies one step of a property modifier and routes it to one of five targets. modify() turns
 * progress into a value, either through the interpolator or as the exact end value, and passes it
 * to the virtual _setTargetProperty. Each subclass sends that value to a single setter on its
 * target. The sound-source kinds share ownership of their source. The engine and long-source
 * faders hold weak handles, so once the handle has expired they skip every call and their getters
 * return 0.
 */
#include "CDPropertyModifier.h"

#include "audio/CDLongAudioSource.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"

namespace audio {

CDPropertyModifier::CDPropertyModifier(int interpolationType, float startVal, float endVal)
    : startValue_(startVal), endValue_(endVal), interpolator_(interpolationType, startVal, endVal) {}

void CDPropertyModifier::modify(float t) {
    // Below 1 the interpolator gives the value: t 0.5 with start 0 and end 1 sets
    // interpolate(0.5). At 1 or above, or for a NaN t, the exact end value is set, so rounding in
    // the interpolator cannot leave the target short. The stop then repeats on every call past the
    // end while the flag is set.
    if (t < 1.0f) {
        _setTargetProperty(interpolator_.interpolate(t));
        return;
    }
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_) _stopTarget();
}

void CDPropertyModifier::setStartValue(float value) {
    // The stored copy and the interpolator are kept in step, and startValue() reads the copy.
    startValue_ = value;
    interpolator_.setStart(value);
}

void CDPropertyModifier::setEndValue(float value) {
    endValue_ = value;
    interpolator_.setEnd(value);
}

CDSoundSourceFader::CDSoundSourceFader(std::shared_ptr<CDSoundSource> target, int type, float startVal,
                                       float endVal)
    : CDPropertyModifier(type, startVal, endVal), target_(std::move(target)) {}
void CDSoundSourceFader::_setTargetProperty(float value) { target_->setGain(value); }
float CDSoundSourceFader::_getTargetProperty() const { return target_->gain(); }
void CDSoundSourceFader::_stopTarget() { target_->stop(); }

CDSoundSourcePanner::CDSoundSourcePanner(std::shared_ptr<CDSoundSource> target, int type, float startVal,
                                         float endVal)
    : CDPropertyModifier(type, startVal, endVal), target_(std::move(target)) {}
void CDSoundSourcePanner::_setTargetProperty(float value) { target_->setPan(value); }
float CDSoundSourcePanner::_getTargetProperty() const { return target_->pan(); }
void CDSoundSourcePanner::_stopTarget() { target_->stop(); }

CDSoundSourcePitchBender::CDSoundSourcePitchBender(std::shared_ptr<CDSoundSource> target, int type,
                                                   float startVal, float endVal)
    : CDPropertyModifier(type, startVal, endVal), target_(std::move(target)) {}
void CDSoundSourcePitchBender::_setTargetProperty(float value) { target_->setPitch(value); }
float CDSoundSourcePitchBender::_getTargetProperty() const { return target_->pitch(); }
void CDSoundSourcePitchBender::_stopTarget() { target_->stop(); }

CDSoundEngineFader::CDSoundEngineFader(CDSoundEngine* target, int type, float startVal, float endVal)
    : CDPropertyModifier(type, startVal, endVal), target_(target->weakHandle()) {}
void CDSoundEngineFader::_setTargetProperty(float value) {
    // The lock yields the engine pointer only while the engine's handle lives; once the engine's
    // destructor has reset it, nothing is called.
    if (auto engine = target_.lock()) (*engine)->setMasterGain(value);
}
float CDSoundEngineFader::_getTargetProperty() const {
    auto engine = target_.lock();
    return engine ? (*engine)->masterGain() : 0.0f;
}
void CDSoundEngineFader::_stopTarget() {
    if (auto engine = target_.lock()) (*engine)->stopAllSounds();
}

CDLongAudioSourceFader::CDLongAudioSourceFader(CDLongAudioSource* target, int type, float startVal,
                                               float endVal)
    : CDPropertyModifier(type, startVal, endVal), target_(target->weakHandle()) {}
void CDLongAudioSourceFader::_setTargetProperty(float value) {
    if (auto source = target_.lock()) (*source)->setVolume(value);
}
float CDLongAudioSourceFader::_getTargetProperty() const {
    auto source = target_.lock();
    return source ? (*source)->volume() : 0.0f;
}
void CDLongAudioSourceFader::_stopTarget() {
    if (auto source = target_.lock()) (*source)->pause();
}

}  // namespace audio
