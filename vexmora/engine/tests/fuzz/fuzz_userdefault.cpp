// The user-default store is a file in the writable folder: any bytes there must load (as far as
// they are readable), save back and tear down, never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CCFileUtils.h"
#include "CCUserDefault.h"
#include "platform/Log.h"

namespace {

// Scratch files live in memory where there is a tmpfs: a disk file per input costs more than the parse.
std::string scratchFolder() { return ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp"; }

// Outlives the exit handler that removes it (constructed before the handler is registered).
std::string g_folder;

const std::string& folder() {
    static const std::string path = [] {
        const std::string made = scratchFolder() + "/fuzz_userdefault_" + std::to_string(::getpid());
        std::filesystem::create_directories(made);
        g_folder = made;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(g_folder, ignored);
        });
        engine::CCFileUtils::setWritablePath(made);
        return made;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (platform::setLogToStderr(false), true);
    (void)quiet;
    const std::string path = folder() + "/UserDefault.xml";
    if (engine::CCUserDefault::getXMLFilePath() != path)
        std::abort();
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    engine::CCUserDefault* store = engine::CCUserDefault::sharedUserDefault();
    if (!store)
        std::abort();
    // Tearing down saves the store back, so no separate flush.
    engine::CCUserDefault::purgeSharedUserDefault();
    std::remove(path.c_str());
    return 0;
}
