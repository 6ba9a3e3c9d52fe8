#pragma once
// Where a level file comes from: the bundle, or (for the developer's test level) an address. An
// address is refused unless the developer setting is on, and only https and file addresses are
// read, within time-outs and a size cap. Names a level gives for its files (sounds, music,
// pictures) are taken only when they stay inside the bundle.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/PlistValue.h"

namespace glimward {

class LevelSource {
public:
    // A level file is never larger than this.
    static constexpr std::size_t kMaxLevelBytes = 8 * 1024 * 1024;

    // The level file of that bundle name, read whole; false (one log line) when it cannot be.
    static bool readFromBundle(const std::string& name, platform::PlistValue* level);
    // The test level at the address; false (one log line) when the developer setting is off, the
    // address is not https or file, or the file cannot be fetched or read. A fetch stops soon after
    // cancelled answers true, so that a level left while loading is not waited for.
    static bool readFromURL(const std::string& url, platform::PlistValue* level,
                            const std::function<bool()>& cancelled = nullptr);

    // Relative, with no ".." part: a name that resolves inside the bundle.
    static bool isBundleName(const std::string& name);
    // A file name a level gives under that key: itself when it is a bundle name or empty, else ""
    // and one log line.
    static std::string bundleName(const std::string& name, const char* key);
};

}  // namespace glimward
