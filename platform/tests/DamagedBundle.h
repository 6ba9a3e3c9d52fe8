#pragma once
// For tests of either game that damage one file of its bundle: a copy of the bundle folder whose
// files are links to the originals, but for the one file, which is cut to its first half or left out.
#include <filesystem>
#include <string>

#include "platform/FileIO.h"

namespace platform::test {

enum class Damage { kNone, kCut, kRemoved };

// The copy at `to` (made anew); false when the damaged file cannot be read or written.
inline bool copyBundleWithDamage(const std::string& from, const std::string& to, const std::string& file,
                                 Damage damage) {
    namespace fs = std::filesystem;
    fs::remove_all(to);
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from))
        fs::create_symlink(entry.path(), fs::path(to) / entry.path().filename());
    if (damage == Damage::kNone) return true;
    const std::string path = (fs::path(to) / file).string();
    std::string bytes;
    if (!readFile(path, bytes, 64u << 20)) return false;
    fs::remove(path);
    return damage == Damage::kRemoved || writeFileAtomically(path, bytes.substr(0, bytes.size() / 2), 0644);
}

}  // namespace platform::test
