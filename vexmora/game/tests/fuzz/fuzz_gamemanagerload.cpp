// A save document that parses can still hold anything under its keys: the game manager must take
// it, answer every question the screens ask, and save it again, never crashing.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AchievementManager.h"
#include "CCAutoreleasePool.h"
#include "GameManager.h"
#include "PlistDictionary.h"
#include "platform/Log.h"

// Runs once per process. It points the game's home and bundle at a folder under /tmp named by the
// process id, and picks the null sound driver only when none is set, because setenv's last
// argument 0 keeps an existing value. It also silences the log and pushes the autorelease pool
// that each input clears at its end.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string home = "/tmp/fuzz_gamemanagerload_" + std::to_string(::getpid());
    setenv("VEXMORA_HOME", home.c_str(), 1);
    setenv("VEXMORA_BUNDLE", (home + "/bundle").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    platform::setLogToStderr(false);
    engine::CCPoolManager::sharedPoolManager()->push();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlistDictionary document;
    // Bytes that don't parse as a document are skipped here, so only parsed documents reach the
    // game manager.
    if (!document.loadRootSubDictFromString(std::string(reinterpret_cast<const char*>(data), size))) return 0;
    GameManager* game = GameManager::sharedState();
    game->dataLoaded(&document);
    for (int mode = 1; mode <= 7; ++mode) {
        const int highest = game->getHighestLevel(mode);
        // Whatever the document held, each mode from 1 to 7 must report a highest level of at
        // least 1000; anything lower aborts.
        if (highest < 1000) std::abort();
        game->getNextLevel(highest, mode);
        const std::vector<int>& sizes = GameManager::areaSizesForMode(mode);
        for (std::size_t area = 1; area <= sizes.size(); ++area) {
            // Level ids are the area times 1000 plus the level's place in it, so area 2 with 12
            // levels spans 2001 to first + 12 - 1 = 2012.
            const int first = static_cast<int>(area) * 1000 + 1;
            const int stars = game->getStarsForLevelRange(first, first + sizes[area - 1] - 1, mode);
            if (stars < 0 || stars > game->getMaxStarsForLevelRange(first, first + sizes[area - 1] - 1)) std::abort();
            game->getBestTime(first, mode);
        }
        game->checkStarAchievements(mode);
    }
    game->shouldShowTutorial(2);
    // Completing a level and encoding again runs the write path over whatever state the fuzzed
    // document left behind.
    game->completedLevel(1001, 3.5f, 1);
    game->getBGMusicVolume();
    PlistDictionary saved;
    game->encodeDataTo(&saved);
    saved.saveRootSubDictToString();
    // Purging both shared states and clearing the pool ends each input; the next input starts by
    // calling sharedState again.
    GameManager::purgeSharedState();
    AchievementManager::purgeSharedState();
    engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    return 0;
}
