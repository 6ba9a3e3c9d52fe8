#pragma once
// The game's sound service: sets the audio engine up on its own thread at start-up, hands out the
// engine's facade once it works, keeps the music volume, fades the music out and in, preloads the
// music and the common effects, and runs looped sounds by id with optional fades and durations.
// Fades and timed stops are actions of the shared action manager on the main thread.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/NSObject.h"

namespace audio {
class CDLongAudioSource;
class CDSoundSource;
class SimpleAudioEngine;
}  // namespace audio

namespace glimward {

class GameSoundManager : public NSObject {
public:
    enum State {
        kStateCreated = 0,
        kStateSetupStarted = 1,
        kStateManagerInitialised = 2,
        kStateEngineWorks = 3,
        kStateReady = 4,
        kStateFailed = 5,
    };

    // How the set-up reaches the audio manager and how long it waits for it; tests replace them.
    struct AudioStartup {
        std::function<void()> start;      // begin the audio manager's initialisation
        std::function<int()> managerState;  // 2 once it is initialised
        std::chrono::milliseconds poll{100};
        int maxPolls = 100;  // for the set-up's wait and for soundEngine()'s
    };

    static constexpr float kMixerSampleRate = 22050;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr int kFadeCurve = 1;
    static const char* const kMusicFile;
    // The 18 effects every level plays, in preload order.
    static const std::vector<std::string>& commonEffects();

    // Made on the first call; safe from several threads at once.
    static GameSoundManager* sharedManager();
    // Asked when the set-up finishes: whether the game manager has read its saved volumes; its
    // updateVolume then runs on the main thread.
    static void setGameManagerLoadedQuery(std::function<bool()> query);

    GameSoundManager();
    explicit GameSoundManager(AudioStartup startup);
    // Waits for a set-up still running.
    ~GameSoundManager() override;
    bool init() override;

    // The first call starts the set-up on its own thread and returns at once.
    void setup();
    void setUpAudioManager();
    void asynchronousSetup();
    // Waits while the set-up runs (maxPolls x poll at most); the facade when ready, else null.
    audio::SimpleAudioEngine* soundEngine() const;
    int state() const { return state_; }

    void preload();
    // Once, and only once the engine is ready.
    void preloadEffects();
    bool effectsLoaded() const { return effectsLoaded_; }
    // The facade's sound id; 0 without an engine.
    unsigned playEffect(const std::string& file, float pitch, float pan, float gain);

    // Also stops a running music fade.
    void setBGMusicVolume(float volume);
    float BGMusicVolume() const { return BGMusicVolume_; }
    // atOnce: pause now; else fade to 0 over a second, then pause.
    void fadeOutMusic(bool atOnce);
    // withoutFade: resume at the volume the music has; else fade to BGMusicVolume over a second.
    void fadeInMusic(bool withoutFade);

    // A second sound of the same id replaces the first. With a duration above 0 the sound stops
    // itself after it. bg scales the gain by BGMusicVolume.
    void playLoopedSound(const std::string& file, const std::string& soundID, float duration, float gain,
                         bool fadeIn, bool fadeOut, bool bg);
    void stopLoopedSound(const std::string& soundID, bool fadeOut);
    bool isLoopedSoundPlaying(const std::string& soundID) const { return activeSounds_.count(soundID) != 0; }
    void updateLoopedVolume(const std::string& soundID, float gain);
    void removeLoopedSound(const std::string& soundID);
    void stopAllLoopedSounds();
    void pauseAllLoopedSounds();
    void resumeAllLoopedSounds();
    // The source playing under the id, or null.
    std::shared_ptr<audio::CDSoundSource> activeSound(const std::string& soundID) const;

private:
    audio::CDLongAudioSource* musicSource() const;
    static void cancelActionsOf(const void* audioObject);
    void finishSetup();

    AudioStartup startup_;
    std::atomic<int> state_{kStateCreated};
    std::atomic<audio::SimpleAudioEngine*> soundEngine_{nullptr};
    std::map<std::string, std::shared_ptr<audio::CDSoundSource>> activeSounds_;
    float BGMusicVolume_ = 0;
    bool effectsLoaded_ = false;
    bool setupStarted_ = false;
    std::thread setupThread_;
};

}  // namespace glimward
