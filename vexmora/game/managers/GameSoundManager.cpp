/*
 * Wraps the shared audio engine for the game. sharedManager builds one instance on first use, and
 * its init creates two empty dictionaries and preloads the music and the five effects. setupOnce
 * uses a file-level flag so that setup sets full volumes only once. init clears that flag, so a
 * manager rebuilt after purgeSharedManager runs setup again. Music volume changes go to the engine
 * and are also kept in m_fBGMusicVolume. resumeAllLoopedSounds reads effect ids from the string
 * keys of the looped-sounds dictionary.
 */
#include "GameSoundManager.h"

#include <cstdlib>

#include "CCDictionary.h"
#include "CCString.h"
#include "audio/AudioHooks.h"
#include "audio/SimpleAudioEngine.h"

using engine::CCDictionary;

namespace {

GameSoundManager* gSharedManager = nullptr;
// Reset by every init and set by the first setupOnce after it.
bool gSetupDone = false;

audio::SimpleAudioEngine* facade() { return audio::SimpleAudioEngine::sharedEngine(); }

}  // namespace

const char* const GameSoundManager::kMusicFile = "VXMusic.ogg";
const char* const GameSoundManager::kEffectFiles[5] = {"getAch001.caf", "showTutorial.caf", "click08.caf",
                                                       "click05.caf", "vxStar.caf"};

GameSoundManager* GameSoundManager::sharedManager() {
    if (!gSharedManager) {
        gSharedManager = new GameSoundManager();
        gSharedManager->init();
    }
    return gSharedManager;
}

void GameSoundManager::purgeSharedManager() {
    // The pointer is cleared even when release does not destroy the object, so the next
    // sharedManager call builds a new one.
    if (gSharedManager) gSharedManager->release();
    gSharedManager = nullptr;
}

GameSoundManager::~GameSoundManager() {
    if (m_pLoopedSounds) m_pLoopedSounds->release();
    if (m_pUnusedSounds) m_pUnusedSounds->release();
    if (gSharedManager == this) gSharedManager = nullptr;
}

bool GameSoundManager::init() {
    m_pLoopedSounds = new CCDictionary();
    m_pUnusedSounds = new CCDictionary();
    gSetupDone = false;
    preload();
    return true;
}

void GameSoundManager::preload() {
    // Only the music path goes through resolvePath; the effects are passed by bare file name.
    facade()->preloadBackgroundMusic(audio::resolvePath(kMusicFile));
    for (const char* effect : kEffectFiles) facade()->preloadEffect(effect);
}

void GameSoundManager::setup() {
    preload();
    facade()->setEffectsVolume(1.0f);
    facade()->setBackgroundMusicVolume(1.0f);
    // Keeps the stored volume in step with the engine's.
    m_fBGMusicVolume = 1.0f;
}

void GameSoundManager::setupOnce() {
    if (gSetupDone) return;
    gSetupDone = true;
    setup();
}

void GameSoundManager::setBGMusicVolume(float volume) {
    facade()->setBackgroundMusicVolume(volume);
    m_fBGMusicVolume = volume;
}

unsigned GameSoundManager::playEffect(const char* file, float pitch, float pan, float gain) {
    return facade()->playEffect(file, false, pitch, pan, gain);
}

void GameSoundManager::resumeAllLoopedSounds() {
    CCDICT_FOREACH(m_pLoopedSounds, element) {
        // Each key is an effect id held as decimal text, so "17" resumes effect 17; a key with no
        // leading digits becomes 0.
        facade()->resumeEffect(static_cast<unsigned>(std::strtoul(element->getStrKey(), nullptr, 10)));
    }
}
