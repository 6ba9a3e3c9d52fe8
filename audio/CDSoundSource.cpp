/*
 * Wraps one OpenAL source that the engine handed out. Each setter and transport call goes through
 * the engine while it is alive, and falls back to plain OpenAL calls once it is gone; engine()
 * decides which path runs. Nearly every call ends in check(), which keeps the latest OpenAL error
 * in lastError_. Mute and enabled state live only here.
 */
#include "CDSoundSource.h"

#include "audio/AudioHooks.h"
#include "audio/CDSoundEngine.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace audio {

CDSoundSource::CDSoundSource(unsigned sourceId, int sourceIndex, std::weak_ptr<CDSoundEngine*> engine)
    : sourceId_(sourceId), sourceIndex_(sourceIndex), engine_(std::move(engine)) {}

CDSoundSource::~CDSoundSource() {
    // Only a live engine is told, and the slot is released with lockSource(sourceIndex_, false).
    if (CDSoundEngine* e = engine()) e->lockSource(sourceIndex_, false);
}

CDSoundEngine* CDSoundSource::engine() const {
    // engine_ watches a shared pointer that the engine owns. Once that pointer has expired, lock()
    // is empty and callers get null, so they talk to OpenAL directly.
    std::shared_ptr<CDSoundEngine*> alive = engine_.lock();
    return alive ? *alive : nullptr;
}

bool CDSoundSource::check() const {
    lastError_ = alGetError();
    return lastError_ == AL_NO_ERROR;
}

void CDSoundSource::setPitch(float pitch) {
    alSourcef(sourceId_, AL_PITCH, pitch);
    check();
}

float CDSoundSource::pitch() const {
    ALfloat value = 0.0f;
    alGetSourcef(sourceId_, AL_PITCH, &value);
    check();
    return value;
}

void CDSoundSource::setGain(float gain) {
    // While muted the source stays at 0 and the new gain is kept for unmuting. Example: muted at
    // 0.6, setGain(0.3), then unmuting applies 0.3.
    if (mute_) {
        preMuteGain_ = gain;
        return;
    }
    applyGain(gain);
}

// The engine scales the gain by its master gain as it sets it on the source.
void CDSoundSource::applyGain(float gain) {
    if (CDSoundEngine* e = engine())
        e->setSourceGain(sourceIndex_, gain);
    else
        alSourcef(sourceId_, AL_GAIN, gain);
    check();
}

float CDSoundSource::gain() const {
    if (mute_) return preMuteGain_;
    if (CDSoundEngine* e = engine()) return e->sources_[sourceIndex_].gain;
    ALfloat value = 0.0f;
    alGetSourcef(sourceId_, AL_GAIN, &value);
    check();
    return value;
}

void CDSoundSource::setPan(float pan) {
    alSource3f(sourceId_, AL_POSITION, pan, 0.0f, 0.0f);
    check();
}

float CDSoundSource::pan() const {
    ALfloat x = 0.0f, y = 0.0f, z = 0.0f;
    alGetSource3f(sourceId_, AL_POSITION, &x, &y, &z);
    check();
    return x;
}

void CDSoundSource::setLooping(bool looping) {
    alSourcei(sourceId_, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    check();
}

bool CDSoundSource::looping() const {
    ALint value = 0;
    alGetSourcei(sourceId_, AL_LOOPING, &value);
    check();
    return value == AL_TRUE;
}

bool CDSoundSource::isPlaying() const {
    ALint state = 0;
    alGetSourcei(sourceId_, AL_SOURCE_STATE, &state);
    check();
    CDSoundEngine* e = engine();
    // A source the engine is fading out still reads AL_PLAYING, but it counts as stopped.
    return state == AL_PLAYING && !(e && e->fadingOut(sourceId_));
}

// Played again while it fades out, the sound starts over at its gain.
void CDSoundSource::endFadeOut() {
    if (CDSoundEngine* e = engine(); e && e->fadingOut(sourceId_)) e->haltSource(sourceId_);
}

bool CDSoundSource::play() {
    if (!enabled_) return false;
    endFadeOut();
    // Clears any earlier error so that check() reports only what alSourcePlay raised.
    alGetError();
    alSourcePlay(sourceId_);
    bool ok = check();
    // A failure with no current context is posted as kCDN_BadAlContext; other failures show only
    // in lastError_.
    if (!ok && !alcGetCurrentContext()) postNotification(kCDN_BadAlContext);
    return ok;
}

bool CDSoundSource::stop() {
    alGetError();
    if (CDSoundEngine* e = engine())
        e->stopSound(sourceId_);
    else
        alSourceStop(sourceId_);
    return check();
}

bool CDSoundSource::pause() {
    alGetError();
    if (CDSoundEngine* e = engine())
        e->pauseSound(sourceId_);
    else
        alSourcePause(sourceId_);
    return check();
}

bool CDSoundSource::rewind() {
    endFadeOut();
    alGetError();
    alSourceRewind(sourceId_);
    return check();
}

bool CDSoundSource::setSoundId(int soundId) {
    CDSoundEngine* e = engine();
    if (!e) return false;
    unsigned bufferName = 0;
    {
        // The buffer table is read under the engine's load lock, and an id outside it fails before
        // the source is touched.
        std::lock_guard<std::recursive_mutex> lock(e->bufferLoadMutex_);
        if (soundId < 0 || soundId >= static_cast<int>(e->buffers_.size())) return false;
        bufferName = e->buffers_[soundId].bufferId;
    }
    alGetError();
    // Any fade is ended at once, so the source is stopped when its buffer is bound.
    e->haltSource(sourceId_);
    alSourcei(sourceId_, AL_BUFFER, static_cast<ALint>(bufferName));
    if (!check()) return false;
    // The engine's record and soundId_ change only after OpenAL accepted the buffer.
    e->sources_[sourceIndex_].attachedBufferId = bufferName;
    soundId_ = soundId;
    return true;
}

float CDSoundSource::durationInSeconds() const {
    CDSoundEngine* e = engine();
    // Gives -1 when the engine is gone.
    return e ? e->bufferDurationInSeconds(soundId_) : -1.0f;
}

void CDSoundSource::setMute(bool mute) {
    if (mute == mute_) return;
    if (mute) {
        // gain() still reads the unmuted gain here because mute_ is set after it. applyGain is
        // used instead of setGain, which would only store 0 while muted.
        preMuteGain_ = gain();
        mute_ = true;
        applyGain(0.0f);
    } else {
        // The flag is cleared first, so setGain applies the stored gain instead of storing it
        // again.
        mute_ = false;
        setGain(preMuteGain_);
    }
}

void CDSoundSource::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Disabling also stops the source; enabling again does not restart it.
    if (!enabled) stop();
}

}  // namespace audio
