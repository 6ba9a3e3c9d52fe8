#include "CDPropertyModifier.h"

#include "audio/CDLongAudioSource.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"

namespace audio {

CDPropertyModifier::CDPropertyModifier(int interpolationType, float startVal, float endVal)
    : startValue_(startVal), endValue_(endVal), interpolator_(interpolationType, startVal, endVal) {}

void CDPropertyModifier::modify(float t) {
    if (t < 1.0f) {
        _setTargetProperty(interpolator_.interpolate(t));
        return;
    }
    _setTargetProperty(endValue_);
    if (stopTargetWhenComplete_) _stopTarget();
}

void CDPropertyModifier::setStartValue(float value) {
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
    : CDPropertyModifier(type, startVal, endVal), target_(target) {}
void CDSoundEngineFader::_setTargetProperty(float value) { target_->setMasterGain(value); }
float CDSoundEngineFader::_getTargetProperty() const { return target_->masterGain(); }
void CDSoundEngineFader::_stopTarget() { target_->stopAllSounds(); }

CDLongAudioSourceFader::CDLongAudioSourceFader(CDLongAudioSource* target, int type, float startVal,
                                               float endVal)
    : CDPropertyModifier(type, startVal, endVal), target_(target) {}
void CDLongAudioSourceFader::_setTargetProperty(float value) { target_->setVolume(value); }
float CDLongAudioSourceFader::_getTargetProperty() const { return target_->volume(); }
void CDLongAudioSourceFader::_stopTarget() { target_->pause(); }

}  // namespace audio
