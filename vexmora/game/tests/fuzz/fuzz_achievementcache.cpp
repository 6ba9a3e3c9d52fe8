// Library holds two property lists the game reads back: the cached-achievements archive and the
// local game service's store. The first byte picks which one gets the rest of the input; the
// helper then loads, signs in and delivers its cache (now and then also reports and resets),
// never crashing.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CCAutoreleasePool.h"
#include "GameKitHelper.h"
#include "GameManager.h"
#include "GameFolders.h"
#include "platform/Log.h"

namespace {

// Scratch files live in memory where there is a tmpfs: a disk file per input costs more than the parse.
std::string scratchFolder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

std::string g_home;
std::string g_library;

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string home = scratchFolder() + "/fuzz_achievementcache_" + std::to_string(::getpid());
    setenv("VEXMORA_HOME", home.c_str(), 1);
    g_home = home;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_home, ignored);
    });
    setenv("VEXMORA_BUNDLE", (home + "/bundle").c_str(), 1);
    setenv("ALSOFT_DRIVERS", "null", 0);
    platform::setLogToStderr(false);
    engine::CCPoolManager::sharedPoolManager()->push();
    g_library = GameFolders::libraryDirectory();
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

    GameKitHelper::resetForTesting();
    GameKitHelper* helper = GameKitHelper::sharedInstance();
    const std::size_t cached = helper->cachedAchievementCount();
    helper->authenticateLocalPlayer();
    if (!helper->isLocalPlayerAuthenticated()) std::abort();
    // Signing in delivers the cache to the service, which takes every entry.
    if (helper->cachedAchievementCount() > cached) std::abort();
    // Reporting and resetting rewrite both files without reading anything new; one input in
    // sixteen takes that path so the readers get the time.
    if ((data[0] >> 1) % 16 == 0) {
        helper->reportAchievementWithID("vexmora.ach.area.01", 50.0f);
        helper->cachedPercentFor("vexmora.ach.area.01");
        helper->loadAchievements();
        helper->resetAchievements();
    }
    GameKitHelper::purgeSharedInstance();
    engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    return 0;
}
