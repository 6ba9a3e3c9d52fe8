#pragma once
// Where a game keeps its files. Documents and Library sit in $XDG_DATA_HOME/<game>/ (default
// ~/.local/share/<game>/); <GAME>_HOME (e.g. VEXMORA_HOME) moves both, and --home wins over it.
// The bundle is the folder <game>-bundle beside the executable unless <GAME>_BUNDLE names another.
#include <string>

namespace platform {

class DataFolders {
public:
    // `game` is the lower-case game name ("vexmora"); `homeOverride` is --home (empty when absent).
    static DataFolders resolve(const std::string& game, const std::string& homeOverride = "");

    // Both folders are created (with their parents) the first time they are asked for;
    // a folder that cannot be made is logged and its path still returned.
    const std::string& documents() const;
    const std::string& library() const;
    const std::string& bundle() const { return bundle_; }
    const std::string& root() const { return root_; }

private:
    std::string root_, documents_, library_, bundle_;
};

// A name that stays inside the folder it is joined to: not empty, not absolute, no ".." part.
bool isSafeRelativeName(const std::string& name);

// Makes `path` and every missing parent; true when it exists as a folder afterwards.
bool makeDirectories(const std::string& path);

// Folder of the running executable (empty when it cannot be found).
std::string executableDirectory();

}  // namespace platform
