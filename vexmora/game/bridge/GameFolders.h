#pragma once
// Where the game's files live: Documents and Library under the game's home, and the bundle.
#include <string>

class GameFolders {
public:
    // The --home folder, else VEXMORA_HOME, else $XDG_DATA_HOME (or ~/.local/share)/vexmora, each with
    // Documents and Library; both are created on first use.
    static void setHomeFolder(const std::string& home);
    static std::string documentsDirectory();
    static std::string libraryDirectory();
    // VEXMORA_BUNDLE, else the folder vexmora-bundle beside the executable.
    static std::string bundleDirectory();
};
