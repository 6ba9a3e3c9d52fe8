#pragma once
// For the game manager, achievement and game-service tests: a fresh home (from SaveTestFixture),
// the real achievement descriptions in the bundle, a silent audio device, and every singleton of
// the game's state dropped after each test, as at the end of a run.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "AchievementManager.h"
#include "AchievementNotifier.h"
#include "CCEngineServices.h"
#include "CCScheduler.h"
#include "GameKitHelper.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "SaveTestFixture.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/GameService.h"

class GameStateTestFixture : public SaveTestFixture {
protected:
    void SetUp() override {
        // OpenAL reads its driver list once per process: a device that discards its output.
        setenv("ALSOFT_DRIVERS", "null", 0);
        SaveTestFixture::SetUp();
        std::filesystem::create_directories(home + "/bundle");
        installDescriptions(std::string(TEST_SOURCE_DIR) + "/../../resources/AchievementsDesc.plist");
        GameKitHelper::resetForTesting();
    }
    void TearDown() override {
        restartGame();
        GameKitHelper::resetForTesting();
        audio::SimpleAudioEngine::end();
        engine::CCEngineServices::purge();
        SaveTestFixture::TearDown();
    }

    void installDescriptions(const std::string& source) {
        std::filesystem::copy_file(source, home + "/bundle/AchievementsDesc.plist",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Ends the run's state as quitting does; the save file and Library stay.
    void restartGame() {
        AchievementNotifier::purgeSharedState();
        GameManager::purgeSharedState();
        AchievementManager::purgeSharedState();
        GameSoundManager::purgeSharedManager();
        GameKitHelper::purgeSharedInstance();
    }

    // Game Center on and signed in, so every report reaches the local service.
    void signInToGameService() {
        GameManager::sharedState()->setGameCenterEnabled(true);
        GameKitHelper::sharedInstance()->authenticateLocalPlayer();
        ASSERT_TRUE(GameKitHelper::sharedInstance()->isLocalPlayerAuthenticated());
    }

    double servicePercent(const std::string& id) {
        std::map<std::string, double> stored;
        std::string error;
        platform::GameService::shared().loadAchievements(stored, error);
        auto found = stored.find(id);
        return found == stored.end() ? 0.0 : found->second;
    }

    void stepScheduler(float seconds, float step = 0.1f) {
        for (float t = 0; t < seconds - 1e-4f; t += step) engine::CCEngineServices::sharedScheduler()->update(step);
    }
};
