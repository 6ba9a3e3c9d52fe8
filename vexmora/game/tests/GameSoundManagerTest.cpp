// The sound manager's volumes and playback reach the audio facade.
#include <gtest/gtest.h>

#include "GameStateTestFixture.h"

class GameSoundManagerTest : public GameStateTestFixture {
protected:
    audio::SimpleAudioEngine* facade() { return audio::SimpleAudioEngine::sharedEngine(); }
    GameSoundManager* sounds() { return GameSoundManager::sharedManager(); }
};

TEST_F(GameSoundManagerTest, SetupRunsOncePerProcess) {
    // Before setup the kept music volume reads zero.
    EXPECT_FLOAT_EQ(sounds()->BGMusicVolume(), 0.0f);
    sounds()->setupOnce();
    EXPECT_FLOAT_EQ(sounds()->BGMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(facade()->backgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(facade()->effectsVolume(), 1.0f);
    sounds()->setBGMusicVolume(0.3f);
    facade()->setEffectsVolume(0.6f);
    // A second call leaves the volumes as set since the first, so setup does not restore full
    // volume.
    sounds()->setupOnce();
    EXPECT_FLOAT_EQ(sounds()->BGMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(facade()->backgroundMusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(facade()->effectsVolume(), 0.6f);
}

TEST_F(GameSoundManagerTest, MusicVolumeReachesTheFacadeAndTheKeptValue) {
    struct Case {
        float volume;
        bool touchesEngine;
    };
    // Each case first sets the engine to 0.9, so the check can tell whether the call reached it:
    // setBGMusicVolume moves both values, setBGMusicVolumeValue only the kept one.
    for (const Case& c : {Case{0.0f, true}, {0.75f, true}, {0.4f, false}}) {
        facade()->setBackgroundMusicVolume(0.9f);
        if (c.touchesEngine)
            sounds()->setBGMusicVolume(c.volume);
        else
            sounds()->setBGMusicVolumeValue(c.volume);
        EXPECT_FLOAT_EQ(sounds()->BGMusicVolume(), c.volume);
        EXPECT_FLOAT_EQ(facade()->backgroundMusicVolume(), c.touchesEngine ? c.volume : 0.9f);
    }
}

TEST_F(GameSoundManagerTest, SilencedMusicIsWhatTheNextSaveStores) {
    GameManager::sharedState()->setup();
    // Silenced through the sound manager, never through the game manager, yet the save picks it
    // up.
    sounds()->setBGMusicVolume(0.0f);
    GameManager::sharedState()->save();
    restartGame();
    GameManager::sharedState()->setup();
    EXPECT_FLOAT_EQ(GameManager::sharedState()->getBGMusicVolume(), 0.0f);
    EXPECT_FLOAT_EQ(facade()->backgroundMusicVolume(), 0.0f);
}

TEST_F(GameSoundManagerTest, EffectsOfMissingFilesPlayNothingAndResumingNothingIsHarmless) {
    // click05.caf is not in the test bundle, so the play finds no file.
    unsigned id = sounds()->playEffect("click05.caf", 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(id, 0xFEEDBABu);  // the test bundle has no sounds
    // Nothing is looping, so the call has nothing to resume and must just return.
    sounds()->resumeAllLoopedSounds();
}
