#include "GameFolders.h"

#include <mutex>

#include "platform/DataFolders.h"

namespace {

const char kGame[] = "vexmora";

std::mutex gHomeMutex;
std::string gHomeFolder;  // --home; guarded by gHomeMutex

// Resolved on every call: cheap, and a changed VEXMORA_HOME (tests) is seen at once.
platform::DataFolders folders() {
    std::string home;
    {
        std::lock_guard<std::mutex> lock(gHomeMutex);
        home = gHomeFolder;
    }
    return platform::DataFolders::resolve(kGame, home);
}

}  // namespace

void GameFolders::setHomeFolder(const std::string& home) {
    std::lock_guard<std::mutex> lock(gHomeMutex);
    gHomeFolder = home;
}

std::string GameFolders::documentsDirectory() { return folders().documents(); }

std::string GameFolders::libraryDirectory() { return folders().library(); }

std::string GameFolders::bundleDirectory() { return folders().bundle(); }
