/*
 * Builds a sound event from a level element, reading every key at creation. runEvent then picks
 * exactly one action by a fixed priority: music pause, music resume, looped start, looped stop,
 * single effect.
 */
#include "TriggerEventSound.h"

#include "GameSoundManager.h"
#include "LevelSource.h"
#include "LevelValues.h"
#include "PlayWorld.h"
#include "base/ccCreate.h"

namespace glimward {

TriggerEventSound* TriggerEventSound::createSoundTrigger(const platform::PlistValue& element) {
    TriggerEventSound* event = new TriggerEventSound();
    return ccAutoreleased(event, event->initSoundTrigger(element));
}

bool TriggerEventSound::initSoundTrigger(const platform::PlistValue& element) {
    if (!initTriggerEvent()) return false;
    setCallOnlyOnce(levelBool(element, "callOnlyOnce"));
    pauseBGMusic_ = levelBool(element, "pauseBGMusic");
    resumeBGMusic_ = levelBool(element, "resumeBGMusic");
    toggle_ = levelBool(element, "toggleON");
    fade_ = levelBool(element, "fade");
    loop_ = levelBool(element, "loop");
    isBG_ = levelBool(element, "isBG");
    duration_ = levelReal(element, "duration");
    volume_ = levelReal(element, "targetVolume");
    soundName_ = LevelSource::bundleName(levelString(element, "soundName"), "soundName");
    soundID_ = levelString(element, "soundID");
    return true;
}

void TriggerEventSound::runEvent() {
    GameSoundManager* sound = GameSoundManager::sharedManager();
    PlayWorld* layer = playWorld();
    if (pauseBGMusic_) {
        // The music commands need a play world; without one they do nothing.
        if (!layer) return;
        // The fade flag is passed inverted to both pauseBGMusic and resumeBGMusic.
        layer->pauseBGMusic(!fade_);
        layer->setBGMusicOn(false);
    } else if (resumeBGMusic_) {
        if (!layer) return;
        layer->setBGMusicOn(true);
        layer->resumeBGMusic(!fade_);
    } else if (loop_ && toggle_) {
        // An empty name, or an id whose loop is already playing, keeps a repeated activation from
        // starting the same loop twice.
        if (soundName_.empty() || sound->isLoopedSoundPlaying(soundID_)) return;
        sound->playLoopedSound(soundName_, soundID_, duration_, volume_, fade_, false, isBG_);
    } else if (loop_) {
        // Stopping needs only the id, so a loop with no name can still be stopped.
        sound->stopLoopedSound(soundID_, fade_);
    } else if (!soundName_.empty()) {
        sound->playEffect(soundName_, 1.0f, 0, volume_);
    }
}

}  // namespace glimward
