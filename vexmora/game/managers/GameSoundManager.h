#pragma once
// The game's front to the audio facade: preloads its music and effects, plays an effect with
// pitch, pan and gain, and keeps the music volume that the options and the save file use.
#include "CCNode.h"

namespace engine {
class CCDictionary;
}

class GameSoundManager : public engine::CCNode {
public:
    // Created and set up (init + preload) on first use; lives for the process.
    static GameSoundManager* sharedManager();
    // Frees the singleton so the next sharedManager() starts anew (tests, shutdown).
    static void purgeSharedManager();

    ~GameSoundManager() override;

    virtual float BGMusicVolume() { return m_fBGMusicVolume; }
    // Keeps the value without touching the audio engine.
    virtual void setBGMusicVolumeValue(float volume) { m_fBGMusicVolume = volume; }

    bool init();
    void preload();
    // Volumes to full; runs once per process through setupOnce.
    void setup();
    void setupOnce();
    void setBGMusicVolume(float volume);
    // Not looping; the id is the audio library's source name (or its refusal codes).
    unsigned playEffect(const char* file, float pitch, float pan, float gain);
    void resumeAllLoopedSounds();

    // The game's sounds; the music under the name the bundle ships it by.
    static const char* const kMusicFile;
    static const char* const kEffectFiles[5];

private:
    GameSoundManager() = default;

    engine::CCDictionary* m_pLoopedSounds = nullptr;
    engine::CCDictionary* m_pUnusedSounds = nullptr;
    float m_fBGMusicVolume = 0.0f;
};
