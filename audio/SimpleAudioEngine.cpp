/*
 * Routes the game-facing calls to the shared audio manager, for music, and to its sound engine,
 * for effects, while a buffer manager turns file names into sound ids. One engine lives in a
 * function-local unique_ptr guarded by a mutex: sharedEngine() creates it on first use, and end()
 * takes it out under the lock and destroys it before ending the manager. Volume setters clamp to
 * 0..1. Mute and enabled reach the manager only when their value changes.
 */
#include "SimpleAudioEngine.h"

#include "audio/CDAudioManager.h"
#include "audio/CDBufferManager.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"

#include <algorithm>
#include <mutex>

namespace audio {
namespace {

// Function-local statics are built on first call, and C++11 makes that first build thread-safe, so
// the mutex and the instance exist before any caller uses them.
std::mutex& classMutex() {
    static std::mutex m;
    return m;
}
std::unique_ptr<SimpleAudioEngine>& sharedInstance() {
    static std::unique_ptr<SimpleAudioEngine> instance;
    return instance;
}
// For example, 1.3 becomes 1.0, -0.2 becomes 0.0 and 0.4 stays 0.4.
float clampVolume(float volume) { return std::max(std::min(volume, 1.0f), 0.0f); }

}  // namespace

SimpleAudioEngine* SimpleAudioEngine::sharedEngine() {
    std::lock_guard<std::mutex> lock(classMutex());
    if (!sharedInstance()) sharedInstance().reset(new SimpleAudioEngine());
    return sharedInstance().get();
}

// The engine is moved out under the lock but destroyed after the lock is released, so its
// destructor never runs while holding the mutex. It is destroyed before CDAudioManager::end(),
// because it keeps raw pointers into the manager and its sound engine.
void SimpleAudioEngine::end() {
    std::unique_ptr<SimpleAudioEngine> ending;
    {
        std::lock_guard<std::mutex> lock(classMutex());
        ending = std::move(sharedInstance());
    }
    ending.reset();
    CDAudioManager::end();
}

// Members initialise in declaration order, and each one here needs the one before it: the manager
// first, then its sound engine, then a buffer manager built on that engine.
SimpleAudioEngine::SimpleAudioEngine()
    : manager_(CDAudioManager::sharedManager()),
      soundEngine_(manager_->soundEngine()),
      bufferManager_(std::make_unique<CDBufferManager>(soundEngine_)) {}

// Defaulted here, where CDBufferManager is a complete type, because the header only
// forward-declares it and unique_ptr must see the full type to delete it.
SimpleAudioEngine::~SimpleAudioEngine() = default;

CDAudioManager* SimpleAudioEngine::audioManager() const { return manager_; }

void SimpleAudioEngine::preloadBackgroundMusic(const std::string& filePath) {
    manager_->preloadBackgroundMusic(filePath);
}
// The one-argument form always loops.
void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath) {
    manager_->playBackgroundMusic(filePath, true);
}
void SimpleAudioEngine::playBackgroundMusic(const std::string& filePath, bool loop) {
    manager_->playBackgroundMusic(filePath, loop);
}
void SimpleAudioEngine::stopBackgroundMusic() { manager_->stopBackgroundMusic(); }
void SimpleAudioEngine::pauseBackgroundMusic() { manager_->pauseBackgroundMusic(); }
void SimpleAudioEngine::resumeBackgroundMusic() { manager_->resumeBackgroundMusic(); }
void SimpleAudioEngine::rewindBackgroundMusic() { manager_->rewindBackgroundMusic(); }
void SimpleAudioEngine::setBackgroundMusicTime(double seconds) { manager_->setBackgroundMusicTime(seconds); }
bool SimpleAudioEngine::isBackgroundMusicPlaying() const { return manager_->isBackgroundMusicPlaying(); }
bool SimpleAudioEngine::willPlayBackgroundMusic() const { return manager_->willPlayBackgroundMusic(); }

// The music volume is not stored here; it is read from and written to the manager's background
// music source.
float SimpleAudioEngine::backgroundMusicVolume() const { return manager_->backgroundMusic()->volume(); }
void SimpleAudioEngine::setBackgroundMusicVolume(float volume) {
    manager_->backgroundMusic()->setVolume(clampVolume(volume));
}

// The effects volume is the sound engine's master gain, so it scales every effect at once.
float SimpleAudioEngine::effectsVolume() const { return soundEngine_->masterGain(); }
void SimpleAudioEngine::setEffectsVolume(float volume) { soundEngine_->setMasterGain(clampVolume(volume)); }

unsigned SimpleAudioEngine::playEffect(const std::string& filePath) {
    return playEffect(filePath, false, 1.0f, 0.0f, 1.0f);
}
unsigned SimpleAudioEngine::playEffect(const std::string& filePath, bool loop) {
    return playEffect(filePath, loop, 1.0f, 0.0f, 1.0f);
}
unsigned SimpleAudioEngine::playEffect(const std::string& filePath, float pitch, float pan, float gain) {
    return playEffect(filePath, false, pitch, pan, gain);
}
// bufferForFile returns -1 when the file cannot be loaded, and the caller then gets kCDMuteResult
// instead of a source id. The 0 passed to playSound is the source group, the same group
// soundSourceForFile uses.
unsigned SimpleAudioEngine::playEffect(const std::string& filePath, bool loop, float pitch, float pan,
                                       float gain) {
    int soundId = bufferManager_->bufferForFile(filePath, true);
    if (soundId == -1) return kCDMuteResult;
    return soundEngine_->playSound(soundId, 0, pitch, pan, gain, loop);
}

void SimpleAudioEngine::stopEffect(unsigned soundId) { soundEngine_->stopSound(soundId); }
void SimpleAudioEngine::pauseEffect(unsigned soundId) { soundEngine_->pauseSound(soundId); }
void SimpleAudioEngine::resumeEffect(unsigned soundId) { soundEngine_->resumeSound(soundId); }
void SimpleAudioEngine::pauseAllEffects() { soundEngine_->pauseAllSounds(); }
void SimpleAudioEngine::resumeAllEffects() { soundEngine_->resumeAllSounds(); }
void SimpleAudioEngine::stopAllEffects() { soundEngine_->stopAllSounds(); }

// Makes the same bufferForFile call as playEffect, so a later playEffect of this file can find its
// buffer already there.
void SimpleAudioEngine::preloadEffect(const std::string& filePath) {
    bufferManager_->bufferForFile(filePath, true);
}
void SimpleAudioEngine::unloadEffect(const std::string& filePath) {
    bufferManager_->releaseBufferForFile(filePath);
}

// Repeating the current value returns early, so the manager is told only about real changes.
void SimpleAudioEngine::setMute(bool mute) {
    if (mute == mute_) return;
    mute_ = mute;
    manager_->setMute(mute);
}

void SimpleAudioEngine::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    manager_->setEnabled(enabled);
}

// Returns null on the same -1 load failure that makes playEffect return kCDMuteResult.
std::shared_ptr<CDSoundSource> SimpleAudioEngine::soundSourceForFile(const std::string& filePath) {
    int soundId = bufferManager_->bufferForFile(filePath, true);
    if (soundId == -1) return nullptr;
    return soundEngine_->soundSourceForSound(soundId, 0);
}

}  // namespace audio
