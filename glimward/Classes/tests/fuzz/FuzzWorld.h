#pragma once
// What the game's file fuzzers share: a private folder (in memory where there is a tmpfs) that
// stands in for the bundle and Documents, so every input is read from a file the way the game reads
// it, and a play layer built without its GL parts for the objects an input makes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "actions/CCActionManager.h"
#include "support/CCFileUtils.h"
#include "director/CCScheduler.h"
#include "PlayLayer.h"
#include "platform/Log.h"

namespace glimward::fuzz {

inline const std::string& scratchFolder() {
    // Never destroyed: the exit handler that removes the folder runs after static destructors.
    static const std::string* const folder = [] {
        const std::string base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* path = new std::string(base + "/glimward_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(*path);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchFolder(), ignored);
        });
        return path;
    }();
    return *folder;
}

// Quiet logs, and the scratch folder as both the bundle and Documents.
inline bool setUpOnce() {
    platform::setLogToStderr(false);
    CCFileUtils::setBundlePath(scratchFolder());
    CCFileUtils::setDocumentsPath(scratchFolder());
    return true;
}

inline void writeScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(scratchFolder() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void removeScratch(const std::string& name) {
    std::error_code ignored;
    std::filesystem::remove(scratchFolder() + "/" + name, ignored);
}

// A 480 x 320 play layer with the player, HUD and parallax stand-ins, not yet holding a level;
// the caller releases it.
inline PlayLayer* bareLayer() {
    auto* layer = new PlayLayer();
    layer->init();
    layer->initVarsWithScreenSize(CGSizeMake(480, 320));
    layer->createPlayer();
    layer->createUI();
    layer->createParallax();
    return layer;
}

// One frame of the scheduler and so of the actions.
inline void tick(float dt) {
    CCActionManager::sharedManager();
    CCScheduler::sharedScheduler()->tick(dt);
}

}  // namespace glimward::fuzz
