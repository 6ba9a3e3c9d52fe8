/*
 * Lets shell screens play an effect only once the sound manager reports ready.
 */
#include "ShellSounds.h"

#include "GameSoundManager.h"
#include "audio/SimpleAudioEngine.h"

namespace glimward {

audio::SimpleAudioEngine* readySoundEngine() {
    GameSoundManager* sounds = GameSoundManager::sharedManager();
    // state() is checked first, so soundEngine()'s polling wait is reached only once the state is
    // ready.
    return sounds->state() == GameSoundManager::kStateReady ? sounds->soundEngine() : nullptr;
}

void playShellEffect(const std::string& file) {
    if (audio::SimpleAudioEngine* engine = readySoundEngine()) engine->playEffect(file);
}

}  // namespace glimward
