// Library holds two property lists the game reads back: the cached-achievements archive and the
// local game service's store. The first byte picks which one gets the rest of the input; the
// helper then loads, signs in, delivers its cache, reports and writes back, never crashing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CCAutoreleasePool.h"
#include "GameKitHelper.h"
#include "GameManager.h"
#include "PlatformServices.h"
#include "platform/Log.h"

namespace {

std::string g_library;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string home = "/tmp/fuzz_achievementcache_" + std::to_string(::getpid());
    setenv("VEXMORA_HOME", home.c_str(), 1);
    setenv("VEXMORA_BUNDLE", (home + "/bundle").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    platform::setLogToStderr(false);
    engine::CCPoolManager::sharedPoolManager()->push();
    g_library = PlatformServices::libraryDirectory();
    std::filesystem::create_directories(g_library);
    GameManager::sharedState()->setGameCenterEnabled(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string archive = g_library + "/" + GameKitHelper::kCacheFileName;
    const std::string store = g_library + "/GameService.plist";
    std::remove(archive.c_str());
    std::remove(store.c_str());
    writeFile(data[0] % 2 ? store : archive, data + 1, size - 1);

    PlatformServices::resetGameServiceForTesting();
    GameKitHelper* helper = GameKitHelper::sharedInstance();
    const std::size_t cached = helper->cachedAchievementCount();
    helper->authenticateLocalPlayer();
    if (!helper->isLocalPlayerAuthenticated()) std::abort();
    // Signing in delivers the cache to the service, which takes every entry.
    if (helper->cachedAchievementCount() > cached) std::abort();
    helper->reportAchievementWithID("vexmora.ach.area.01", 50.0f);
    helper->cachedPercentFor("vexmora.ach.area.01");
    helper->loadAchievements();
    helper->resetAchievements();
    GameKitHelper::purgeSharedInstance();
    engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    return 0;
}
