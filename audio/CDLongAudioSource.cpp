/*
 * Wraps one streaming player per loaded file and keeps volume, mute, loop count and enabled state
 * in the source, so they are reapplied to each new player after a load. The player's finished
 * callback arrives on its own thread and is relayed through runOnMainThread, where a weak handle
 * and a generation number drop notices from a destroyed source or a replaced player. Finished and
 * file-changed events go to the delegate.
 */
#include "CDLongAudioSource.h"

#include "audio/AudioHooks.h"
#include "audio/CDAudioManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDStreamingPlayer.h"
#include "audio/CDUtilities.h"

namespace audio {

CDLongAudioSource::CDLongAudioSource(CDSoundEngine* output)
    : output_(output), self_(std::make_shared<CDLongAudioSource*>(this)) {}

CDLongAudioSource::~CDLongAudioSource() {
    // Expired before the player goes, so any finished notice still queued finds the weak handle
    // empty and does nothing.
    self_.reset();
    audioSourcePlayer_.reset();
}

void CDLongAudioSource::load(const std::string& filePath) {
    // A name and its resolved path are the same file: its player is kept, not built again.
    const std::string path = CDUtilities::fullPathFromRelativePath(filePath);
    if (state_ == kLASLoaded && path == CDUtilities::fullPathFromRelativePath(audioSourceFilePath_)) {
        if (audioSourcePlayer_) {
            audioSourcePlayer_->pause();
            audioSourcePlayer_->setCurrentTime(0.0);
        }
    } else {
        audioSourcePlayer_.reset();
        // Each new player gets a new generation, so a notice from the player just dropped no
        // longer matches.
        ++playerGeneration_;
        audioSourceFilePath_ = filePath;
        // Without a sound device there is nothing to play on; the engine has said so already.
        if (output_ && output_->functioning())
            audioSourcePlayer_ = CDStreamingPlayer::create(path, output_->openALContext());
        if (audioSourcePlayer_) {
            audioSourcePlayer_->prepareToPlay();
            std::weak_ptr<CDLongAudioSource*> weak = self_;
            int generation = playerGeneration_;
            audioSourcePlayer_->setFinishedHandler([weak, generation] {
                runOnMainThread([weak, generation] {
                    std::shared_ptr<CDLongAudioSource*> alive = weak.lock();
                    if (alive && (*alive)->playerGeneration_ == generation)
                        (*alive)->audioPlayerDidFinishPlaying(true);
                });
            });
            if (delegate_) delegate_->cdAudioSourceFileDidChange(this);
        }
    }
    if (audioSourcePlayer_) {
        // Applied on both branches, so a reused player also picks up the current volume, mute and
        // loop count.
        audioSourcePlayer_->setVolume(mute_ ? 0.0f : volume_);
        audioSourcePlayer_->setNumberOfLoops(numberOfLoops_);
    }
    // Marked loaded even when no player was built; the playback calls then change only the flags.
    state_ = kLASLoaded;
}

void CDLongAudioSource::play() {
    // A disabled source refuses to start; setEnabled(false) has already paused and rewound its
    // player.
    if (!enabled_) return;
    paused_ = false;
    systemPaused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void CDLongAudioSource::stop() {
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->stop();
}

void CDLongAudioSource::pause() {
    paused_ = true;
    if (audioSourcePlayer_) audioSourcePlayer_->pause();
}

void CDLongAudioSource::resume() {
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

void CDLongAudioSource::rewind() {
    paused_ = false;
    if (audioSourcePlayer_) audioSourcePlayer_->setCurrentTime(0.0);
}

void CDLongAudioSource::setCurrentTime(double seconds) {
    if (audioSourcePlayer_) audioSourcePlayer_->setCurrentTime(seconds);
}

bool CDLongAudioSource::isPlaying() const {
    return state_ == kLASLoaded && audioSourcePlayer_ && audioSourcePlayer_->isPlaying();
}

void CDLongAudioSource::setVolume(float volume) {
    volume_ = volume;
    // The volume is always stored, but while muted the player stays at 0 until setMute(false)
    // applies the stored value.
    if (state_ == kLASLoaded && !mute_ && audioSourcePlayer_) audioSourcePlayer_->setVolume(volume);
}

void CDLongAudioSource::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    if (audioSourcePlayer_) audioSourcePlayer_->setVolume(mute ? 0.0f : volume_);
}

void CDLongAudioSource::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled && audioSourcePlayer_) {
        audioSourcePlayer_->pause();
        audioSourcePlayer_->setCurrentTime(0.0);
    }
}

void CDLongAudioSource::setNumberOfLoops(int loops) {
    if (audioSourcePlayer_) audioSourcePlayer_->setNumberOfLoops(loops);
    numberOfLoops_ = loops;
}

void CDLongAudioSource::audioPlayerDidFinishPlaying(bool) {
    if (delegate_) delegate_->cdAudioSourceDidFinishPlaying(this);
}

void CDLongAudioSource::audioPlayerEndInterruption() {
    CDAudioManager* manager = CDAudioManager::existingManager();
    // Background music does not restart after an interruption when the manager's mode does not
    // allow music.
    if (backgroundMusic_ && manager && !manager->willPlayBackgroundMusic()) return;
    if (audioSourcePlayer_) audioSourcePlayer_->play();
}

}  // namespace audio
