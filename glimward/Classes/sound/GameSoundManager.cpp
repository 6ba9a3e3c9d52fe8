/*
 * Owns the game's audio through a single process-wide manager. setup starts the audio manager on
 * its own thread, polls it until it is ready or gives up, and then publishes the
 * SimpleAudioEngine. Until then soundEngine_ is null, and playing, fading and looping do nothing.
 * Music fades and looped-sound timers are actions on the shared action manager, keyed to each
 * audio object's handle, so cancelActionsOf can drop a sound's pending fade, pause or stop.
 * activeSounds_ maps caller IDs to looping sources, one source per ID.
 */
#include "GameSoundManager.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionManager.h"
#include "support/CCFileUtils.h"
#include "CCSendMessages.h"
#include "actions/CDXPropertyModifierAction.h"
#include "GameManager.h"
#include "audio/AudioHooks.h"
#include "audio/CDAudioManager.h"
#include "audio/CDLongAudioSource.h"
#include "audio/CDSoundEngine.h"
#include "audio/CDSoundSource.h"
#include "audio/SimpleAudioEngine.h"
#include "support/ccMainQueue.h"
#include "platform/Log.h"

namespace glimward {

const char* const GameSoundManager::kMusicFile = "loop_17.ogg";

namespace {

// Empty until setGameManagerLoadedQuery sets it, and then finishSetup skips the volume update.
std::function<bool()>& gameManagerLoadedQuery() {
    static std::function<bool()> query;
    return query;
}

// Audio names resolve inside the bundle even when missing, so the engine's fallback extensions
// (".mp3" asked, ".ogg" shipped) are tried there.
std::string resolveAudioPath(const std::string& name) {
    // Empty and absolute names are passed through unchanged.
    if (name.empty() || name[0] == '/') return name;
    std::string path = CCFileUtils::fullPathFromRelativePath(name);
    // Empty: the name climbs out of the bundle and was refused.
    if (path.empty() || path[0] == '/' || CCFileUtils::bundlePath().empty()) return path;
    return CCFileUtils::bundlePath() + "/" + name;
}

}  // namespace

const std::vector<std::string>& GameSoundManager::commonEffects() {
    static const std::vector<std::string> effects{
        "Fireball_cast.caf", "Fireball_hit.caf",    "FireStance.caf",      "FrostStance.caf",   "Land.caf",
        "PlayerDamage.caf",  "Frostbolt_hit.caf",   "switch_on.caf",       "switch_off.caf",    "PauseMenu_Open.caf",
        "PauseMenu_Close.caf", "PauseMenu_Tab.caf", "MV_StartButton.caf",  "MV_Select.caf",     "PauseMenu_Sound2.caf",
        "pot_shatter.caf",   "fireflyPickup.caf",   "gem01.caf"};
    return effects;
}

GameSoundManager* GameSoundManager::sharedManager() {
    // A function-local static runs this initializer once, and C++11 makes that initialization
    // thread-safe.
    static GameSoundManager* const instance = [] {
        auto* manager = new GameSoundManager();
        manager->init();
        return manager;
    }();
    return instance;
}

void GameSoundManager::setGameManagerLoadedQuery(std::function<bool()> query) {
    gameManagerLoadedQuery() = std::move(query);
}

GameSoundManager::GameSoundManager() : GameSoundManager(AudioStartup()) {}

GameSoundManager::GameSoundManager(AudioStartup startup) : startup_(std::move(startup)) {
    // An AudioStartup given by the caller can replace either hook; each empty hook falls back to
    // the CDAudioManager call.
    if (!startup_.start)
        startup_.start = [] { audio::CDAudioManager::initAsynchronously(audio::kCDAudioModeFxPlusMusicIfNoOtherAudio); };
    if (!startup_.managerState) startup_.managerState = [] { return audio::CDAudioManager::sharedManagerState(); };
}

GameSoundManager::~GameSoundManager() {
    if (setupThread_.joinable()) setupThread_.join();
}

bool GameSoundManager::init() {
    soundEngine_ = nullptr;
    state_ = kStateCreated;
    activeSounds_.clear();
    setupStarted_ = false;
    // soundEngine_ is null at this point, so this preload does nothing; the real one runs at the
    // end of asynchronousSetup.
    preload();
    return true;
}

void GameSoundManager::setup() {
    // Makes setup one-shot; the thread is joined in the destructor.
    if (setupStarted_) return;
    setupStarted_ = true;
    setupThread_ = std::thread([this] { asynchronousSetup(); });
}

void GameSoundManager::setUpAudioManager() {
    state_ = kStateSetupStarted;
    // The resolver and sample rate are set before start, so the manager has them from its first
    // load.
    audio::setPathResolver(resolveAudioPath);
    audio::CDSoundEngine::setMixerSampleRate(kMixerSampleRate);
    startup_.start();
}

void GameSoundManager::asynchronousSetup() {
    setUpAudioManager();
    int polls = 0;
    // Waits at most maxPolls sleeps of poll each before giving up.
    while (startup_.managerState() != audio::kCDManagerInitialised) {
        // An audio manager that never reports back leaves the game silent instead of waiting for ever.
        if (++polls > startup_.maxPolls) {
            platform::logLine("GameSoundManager: the audio manager never got ready; the game runs without sound");
            state_ = kStateFailed;
            return;
        }
        std::this_thread::sleep_for(startup_.poll);
    }
    state_ = kStateManagerInitialised;
    audio::CDAudioManager* manager = audio::CDAudioManager::existingManager();
    if (!manager || !manager->soundEngine() || !manager->soundEngine()->functioning()) {
        state_ = kStateFailed;
        return;
    }
    manager->setResignBehavior(audio::kCDResignStopPlay, false);
    state_ = kStateEngineWorks;
    // The engine is stored before the state becomes kStateReady, so a reader who sees ready also
    // finds the engine. The preload that follows now loads the music.
    soundEngine_ = audio::SimpleAudioEngine::sharedEngine();
    preload();
    state_ = kStateReady;
    finishSetup();
}

void GameSoundManager::finishSetup() {
    // Volumes read before the engine was ready go to it now, on the main thread with the actions.
    const std::function<bool()>& loaded = gameManagerLoadedQuery();
    // Posted to the main queue because this code runs on setupThread_.
    if (loaded && loaded()) ccMainQueue().post([] { GameManager::sharedState()->updateVolume(); });
}

audio::SimpleAudioEngine* GameSoundManager::soundEngine() const {
    // Blocks the caller for up to maxPolls polls. It returns null on failure, or if setup is still
    // not ready after that time.
    for (int polls = 0; state_ != kStateReady && state_ != kStateFailed && polls < startup_.maxPolls; ++polls)
        std::this_thread::sleep_for(startup_.poll);
    return state_ == kStateReady ? soundEngine_.load() : nullptr;
}

void GameSoundManager::preload() {
    // Loads music only; effects wait for preloadEffects.
    if (audio::SimpleAudioEngine* engine = soundEngine_) engine->preloadBackgroundMusic(kMusicFile);
}

void GameSoundManager::preloadEffects() {
    audio::SimpleAudioEngine* engine = soundEngine_;
    // effectsLoaded_ stays false while there is no engine, so a later call tries again.
    if (effectsLoaded_ || !engine) return;
    for (const std::string& effect : commonEffects()) engine->preloadEffect(effect);
    effectsLoaded_ = true;
}

unsigned GameSoundManager::playEffect(const std::string& file, float pitch, float pan, float gain) {
    audio::SimpleAudioEngine* engine = soundEngine_;
    return engine ? engine->playEffect(file, pitch, pan, gain) : 0;
}

// ---- music ----

audio::CDLongAudioSource* GameSoundManager::musicSource() const {
    audio::SimpleAudioEngine* engine = soundEngine_;
    // Channel 0 of the audio manager is the source this class fades and pauses as the music.
    return engine ? engine->audioManager()->audioSourceForChannel(0) : nullptr;
}

void GameSoundManager::cancelActionsOf(const void* audioObject) {
    // existingHandle finds a handle only if one already exists, so cancelling never creates one.
    if (CDXAudioHandle* handle = CDXAudioHandle::existingHandle(audioObject))
        CCActionManager::sharedManager()->removeAllActionsFromTarget(handle);
}

void GameSoundManager::setBGMusicVolume(float volume) {
    BGMusicVolume_ = volume;
    audio::SimpleAudioEngine* engine = soundEngine_;
    if (!engine) return;
    engine->setBackgroundMusicVolume(volume);
    // Cancelling stops a running fade from overwriting the volume just set.
    cancelActionsOf(musicSource());
}

void GameSoundManager::fadeOutMusic(bool atOnce) {
    audio::SimpleAudioEngine* engine = soundEngine_;
    if (!engine) return;
    audio::CDLongAudioSource* music = musicSource();
    cancelActionsOf(music);
    if (atOnce) {
        engine->pauseBackgroundMusic();
        return;
    }
    // The volume fades to 0, and a pause keyed to the music's handle follows after the same
    // duration. fadeInMusic's cancel drops that pending pause.
    CDXPropertyModifierAction::fadeBackgroundMusic(kFadeSeconds, 0, kFadeCurve, false);
    CCActionManager::sharedManager()->addAction(
        CCSequence::actions(CCDelayTime::actionWithDuration(kFadeSeconds),
                            CCCallBlock::actionWithBlock([engine] { engine->pauseBackgroundMusic(); })),
        CDXAudioHandle::handleFor(music), false);
}

void GameSoundManager::fadeInMusic(bool withoutFade) {
    audio::SimpleAudioEngine* engine = soundEngine_;
    if (!engine) return;
    cancelActionsOf(musicSource());
    engine->resumeBackgroundMusic();
    // The music fades back to BGMusicVolume_, the last volume set.
    if (!withoutFade) CDXPropertyModifierAction::fadeBackgroundMusic(kFadeSeconds, BGMusicVolume_, kFadeCurve, false);
}

// ---- looped sounds ----

std::shared_ptr<audio::CDSoundSource> GameSoundManager::activeSound(const std::string& soundID) const {
    auto it = activeSounds_.find(soundID);
    return it == activeSounds_.end() ? nullptr : it->second;
}

void GameSoundManager::playLoopedSound(const std::string& file, const std::string& soundID, float duration,
                                       float gain, bool fadeIn, bool fadeOut, bool bg) {
    // A second play with the same ID replaces the first sound.
    if (isLoopedSoundPlaying(soundID)) removeLoopedSound(soundID);
    audio::SimpleAudioEngine* engine = soundEngine_;
    std::shared_ptr<audio::CDSoundSource> source = engine ? engine->soundSourceForFile(file) : nullptr;
    if (!source) return;
    source->setLooping(true);
    source->play();
    // A background sound is scaled by the music volume; a gain of 0.5 with a music volume of 0.6
    // gives 0.3.
    if (bg) gain *= BGMusicVolume_;
    if (fadeIn) {
        source->setGain(0);
        CDXPropertyModifierAction::fadeSoundEffect(kFadeSeconds, gain, kFadeCurve, false, source);
    } else {
        source->setGain(gain);
    }
    activeSounds_[soundID] = source;
    // A duration of zero or less loops until the sound is stopped.
    if (duration > 0) {
        auto* stop = CCSendMessages::actionWithTarget(this);
        stop->addMessage().call(&GameSoundManager::stopLoopedSound, soundID, fadeOut);
        CCActionManager::sharedManager()->addAction(
            CCSequence::actions(CCDelayTime::actionWithDuration(duration), stop),
            CDXAudioHandle::handleFor(source.get()), false);
    }
}

void GameSoundManager::stopLoopedSound(const std::string& soundID, bool fadeOut) {
    std::shared_ptr<audio::CDSoundSource> source = activeSound(soundID);
    if (!source) return;
    if (!fadeOut) {
        removeLoopedSound(soundID);
        return;
    }
    // Cancelling drops the pending auto-stop. The entry stays in activeSounds_ until the delayed
    // remove runs, and a play with the same ID in the meantime replaces it.
    cancelActionsOf(source.get());
    CDXPropertyModifierAction::fadeSoundEffect(kFadeSeconds, 0, kFadeCurve, true, source);
    auto* remove = CCSendMessages::actionWithTarget(this);
    remove->addMessage().call(&GameSoundManager::removeLoopedSound, soundID);
    CCActionManager::sharedManager()->addAction(
        CCSequence::actions(CCDelayTime::actionWithDuration(kFadeSeconds), remove),
        CDXAudioHandle::handleFor(source.get()), false);
}

void GameSoundManager::updateLoopedVolume(const std::string& soundID, float gain) {
    if (std::shared_ptr<audio::CDSoundSource> source = activeSound(soundID)) source->setGain(gain);
}

void GameSoundManager::removeLoopedSound(const std::string& soundID) {
    auto it = activeSounds_.find(soundID);
    if (it == activeSounds_.end()) return;
    // The shared_ptr is copied before the erase, so the source is still held for stop().
    std::shared_ptr<audio::CDSoundSource> source = it->second;
    activeSounds_.erase(it);
    cancelActionsOf(source.get());
    source->stop();
}

void GameSoundManager::stopAllLoopedSounds() {
    std::map<std::string, std::shared_ptr<audio::CDSoundSource>> sounds;
    // Swapping first leaves activeSounds_ empty before any sound is stopped.
    sounds.swap(activeSounds_);
    for (auto& entry : sounds) {
        cancelActionsOf(entry.second.get());
        entry.second->stop();
    }
}

void GameSoundManager::pauseAllLoopedSounds() {
    for (auto& entry : activeSounds_) {
        // Pausing the handle's actions freezes its pending fades and stops along with the sound.
        if (CDXAudioHandle* handle = CDXAudioHandle::existingHandle(entry.second.get()))
            CCActionManager::sharedManager()->pauseTarget(handle);
        entry.second->pause();
    }
}

void GameSoundManager::resumeAllLoopedSounds() {
    for (auto& entry : activeSounds_) {
        if (CDXAudioHandle* handle = CDXAudioHandle::existingHandle(entry.second.get()))
            CCActionManager::sharedManager()->resumeTarget(handle);
        entry.second->play();
    }
}

}  // namespace glimward
