#include "LevelSource.h"

#include <fstream>
#include <iterator>

#include "CCFileUtils.h"
#include "GameSettings.h"
#include "platform/DataFolders.h"
#include "platform/HttpFetch.h"
#include "platform/Log.h"
#include "platform/Plist.h"

namespace glimward {

namespace {

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool readLocalFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0 || static_cast<std::size_t>(size) > LevelSource::kMaxLevelBytes) return false;
    in.seekg(0);
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

bool LevelSource::isBundleName(const std::string& name) { return platform::isSafeRelativeName(name); }

bool LevelSource::readFromBundle(const std::string& name, platform::PlistValue* level) {
    if (!isBundleName(name)) {
        platform::logLine("Level: \"" + name + "\" is not a bundle name");
        return false;
    }
    return platform::Plist::readFile(CCFileUtils::fullPathFromRelativePath(name), *level);
}

bool LevelSource::readFromURL(const std::string& url, platform::PlistValue* level,
                              const std::function<bool()>& cancelled) {
    if (!GameSettings::shared().getBool("developerFeatures", false)) {
        platform::logLine("Level: test levels from an address need the developerFeatures setting");
        return false;
    }
    std::string bytes;
    if (startsWith(url, "file://")) {
        if (!readLocalFile(url.substr(7), &bytes)) {
            platform::logLine("Level: the test level file cannot be read or is too large");
            return false;
        }
    } else if (startsWith(url, "https://")) {
        platform::HttpFetchOptions options;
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
        platform::logLine("Level: test level addresses must be https or file");
        return false;
    }
    return platform::Plist::readData(bytes, *level, "test level");
}

}  // namespace glimward
