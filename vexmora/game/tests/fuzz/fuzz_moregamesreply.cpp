// Arbitrary server replies through the more-games parser: whatever it keeps must be codes of
// letters and digits joined by "_", since they become file names and URL paths.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CCAutoreleasePool.h"
#include "MoreGamesManager.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Downloads are only logged as started, and file checks look into an empty home.
    setenv("VEXMORA_SERVER_HOST", "", 1);
    static char home[] = "/tmp/fuzz-moregames-XXXXXX";
    if (mkdtemp(home)) {
        setenv("VEXMORA_HOME", home, 1);
        // Looking up the library folder creates it; every process would leave one behind.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(home, ignored);
        });
    }
    setenv("VEXMORA_BUNDLE", "/nonexistent-bundle", 1);
    platform::setLogToStderr(false);
    engine::CCPoolManager::sharedPoolManager()->push();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MoreGamesManager* manager = MoreGamesManager::sharedState();
    manager->setMoreGamesString(MoreGamesManager::kDefaultList);
    const bool accepted = manager->parseMoreGames(std::string(reinterpret_cast<const char*>(data), size));
    const std::string& kept = manager->getMoreGamesString();
    if (!accepted && kept != MoreGamesManager::kDefaultList) __builtin_trap();
    for (char c : kept)
        if (c != '_' && !std::isalnum(static_cast<unsigned char>(c))) __builtin_trap();
    manager->getMoreGames();
    engine::CCPoolManager::sharedPoolManager()->getCurReleasePool()->clear();
    return 0;
}
