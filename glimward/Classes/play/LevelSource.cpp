#include "LevelSource.h"

#include "support/CCFileUtils.h"
#include "GameSettings.h"
#include "platform/DataFolders.h"
#include "platform/FileIO.h"
#include "platform/HttpFetch.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

namespace {

// rfind starting at position 0 can match only at the very start, so this is a prefix test without
// scanning the rest of the text.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool LevelSource::isBundleName(const std::string& name) { return platform::isSafeRelativeName(name); }

std::string LevelSource::bundleName(const std::string& name, const char* key) {
    // An empty name passes through without a log line, so an absent or blank key stays empty
    // rather than counting as refused.
    if (name.empty() || isBundleName(name)) return name;
    platform::logLine(std::string("Level: ") + key + " \"" + name + "\" is not a bundle name; refused");
    return std::string();
}

bool LevelSource::readFromBundle(const std::string& name, platform::PlistValue* level) {
    // The name is checked before it is resolved, so a refused name never reaches the file system.
    if (!isBundleName(name)) {
        platform::logLine("Level: \"" + name + "\" is not a bundle name");
        return false;
    }
    std::string bytes;
    const std::string path = CCFileUtils::fullPathFromRelativePath(name);
    if (!platform::readFile(path, bytes, kMaxLevelBytes)) {
        platform::logLine("Level: " + name + " cannot be read or is too large");
        return false;
    }
    return platform::Plist::readData(bytes, *level, path);
}

bool LevelSource::readFromURL(const std::string& url, platform::PlistValue* level,
                              const std::function<bool()>& cancelled) {
    // The setting is checked before the scheme, so with it off nothing is read or fetched,
    // whatever the address.
    if (!GameSettings::shared().getBool("developerFeatures", false)) {
        platform::logLine("Level: test levels from an address need the developerFeatures setting");
        return false;
    }
    std::string bytes;
    if (startsWith(url, "file://")) {
        // Regular files only, within the cap: a device or a pipe never grows memory or blocks the loader.
        if (!platform::readFile(url.substr(7), bytes, kMaxLevelBytes)) {
            platform::logLine("Level: the test level file cannot be read or is too large");
            return false;
        }
    } else if (startsWith(url, "https://")) {
        platform::HttpFetchOptions options;
        // The fetch keeps the same size cap as a file, and the two time-outs bound a server that
        // stalls while connecting or while sending.
        options.protocols = "https";
        options.maxBytes = kMaxLevelBytes;
        options.timeoutSeconds = 20;
        options.connectTimeoutSeconds = 10;
        options.cancelled = cancelled;
        std::string error;
        if (!platform::fetchUrl(url, options, bytes, &error)) {
            platform::logLine("Level: the test level cannot be fetched: " + error);
            return false;
        }
    } else {
        // Any other scheme, plain http included, is refused here.
        platform::logLine("Level: test level addresses must be https or file");
        return false;
    }
    return platform::Plist::readData(bytes, *level, "test level");
}

}  // namespace glimward
