#pragma once
// What the games talk to: one background-music track and any number of short effects, each
// addressed by file name. Created on first use; runs on the main thread.
#include <memory>
#include <string>

namespace audio {

class CDAudioManager;
class CDBufferManager;
class CDSoundEngine;
class CDSoundSource;

class SimpleAudioEngine {
public:
    static SimpleAudioEngine* sharedEngine();
    // Ends the audio manager and forgets the shared engine; the next sharedEngine() starts anew.
    static void end();

    CDAudioManager* audioManager() const;

    void preloadBackgroundMusic(const std::string& filePath);
    void playBackgroundMusic(const std::string& filePath);  // loops
    void playBackgroundMusic(const std::string& filePath, bool loop);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    void setBackgroundMusicTime(double seconds);
    bool isBackgroundMusicPlaying() const;
    bool willPlayBackgroundMusic() const;
    float backgroundMusicVolume() const;
    void setBackgroundMusicVolume(float volume);  // clamped to 0..1

    float effectsVolume() const;
    void setEffectsVolume(float volume);  // clamped to 0..1

    // The playing source's id, or 0xFEEDBAB (not loaded or refused) / 0xFEEDFAC (no source).
    unsigned playEffect(const std::string& filePath);
    unsigned playEffect(const std::string& filePath, bool loop);
    unsigned playEffect(const std::string& filePath, float pitch, float pan, float gain);
    unsigned playEffect(const std::string& filePath, bool loop, float pitch, float pan, float gain);
    void stopEffect(unsigned soundId);
    void pauseEffect(unsigned soundId);
    void resumeEffect(unsigned soundId);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& filePath);
    void unloadEffect(const std::string& filePath);

    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // A source of group 0 bound to the file's sound, or null when the file cannot be loaded.
    std::shared_ptr<CDSoundSource> soundSourceForFile(const std::string& filePath);

    ~SimpleAudioEngine();

private:
    SimpleAudioEngine();

    CDAudioManager* manager_;
    CDSoundEngine* soundEngine_;
    std::unique_ptr<CDBufferManager> bufferManager_;
    bool mute_ = false;
    bool enabled_ = true;
};

}  // namespace audio
