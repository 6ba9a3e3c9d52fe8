/*
 * Turns resource names into file paths, reads files and property lists, and gives the writable
 * folder. Names resolve against the bundle folder, trying localised subfolders. While the content
 * or iPad scale factor is exactly 2, a "-hd" file beside the chosen one is preferred. Loaders that
 * find a "-hd" file unusable report it through fallBackFromVariant or passOverUnpairedVariant, and
 * later resolutions skip that file. The instance, scale factors, folders and passed-over set are
 * file-scope statics; purgeSharedFileUtils clears only the instance and the set.
 */
#include "CCFileUtils.h"

#include "CCArray.h"
#include "CCContentManager.h"
#include "CCDictionary.h"
#include "CCLog.h"
#include "CCString.h"

#include "platform/DataFolders.h"
#include "platform/FileIO.h"
#include "platform/Plist.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <system_error>

namespace engine {

namespace {

const char* const kResolutionSuffix = "-hd";

CCFileUtils* s_sharedFileUtils = nullptr;
float s_contentScaleFactor = 1.0f;
float s_iPadScaleFactor = 1.0f;
std::string s_bundlePath;
std::string s_writablePath;  // without the trailing "/"
// "-hd" files a loader found damaged: looked over from then on.
std::set<std::string> s_passedOver;

// The comparison is exact, so a factor of 1.5 or 3 picks standard files.
bool wantsHighResolution() {
    return s_contentScaleFactor == 2.0f || s_iPadScaleFactor == 2.0f;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The game's folders follow the platform's one set of rules (<GAME>_BUNDLE, --home, <GAME>_HOME, XDG).
platform::DataFolders gameFolders() { return platform::DataFolders::resolve("vexmora"); }

// Example: "ui/ok.png" tries bundle/ui/ok.png, then bundle/ui/en.lproj/ok.png, then
// bundle/ui/Base.lproj/ok.png. The result is empty when none of these is a regular file or
// isSafeRelativeName rejects the name.
std::string bundleResource(const std::string& name) {
    if (!platform::isSafeRelativeName(name)) {
        return std::string();
    }
    const std::string& bundle = CCFileUtils::getBundlePath();
    const std::size_t slash = name.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
    for (const char* localised : {"", "en.lproj/", "Base.lproj/"}) {
        const std::string candidate = bundle + "/" + folder + localised + file;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::string();
}

// "sheet.pvr.ccz" -> "sheet-hd.pvr.ccz"; empty when the variant does not exist.
std::string suffixedVariant(const std::string& path, const std::string& suffix) {
    if (suffix.empty()) {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // A dot in a folder name is not an extension: for "maps.v2/level" the suffix goes at the end,
    // giving "maps.v2/level-hd".
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart) {
        dot = path.size();
    }
    // A name that already carries the suffix is returned as it is, so "-hd" is never doubled.
    if (path.substr(nameStart, dot - nameStart).find(suffix) != std::string::npos) {
        return path;
    }
    std::string extension = dot < path.size() ? path.substr(dot + 1) : std::string();
    std::string stem = path.substr(0, dot);
    // Compressed files keep their inner extension, so "sheet.pvr.ccz" becomes "sheet-hd.pvr.ccz"
    // and not "sheet.pvr-hd.ccz".
    if (extension == "ccz" || extension == "gz") {
        const std::size_t inner = stem.rfind('.');
        if (inner != std::string::npos && inner >= nameStart) {
            extension = stem.substr(inner + 1) + "." + extension;
            stem.erase(inner);
        }
    }
    const std::string candidate = stem + suffix + (dot < path.size() ? "." + extension : std::string());
    // A variant recorded as passed over counts as missing, which sends the caller back to the
    // standard file.
    return isRegularFile(candidate) && !s_passedOver.count(candidate) ? candidate : std::string();
}

CCObject* convertValue(const platform::PlistValue& value);

CCDictionary* convertDictionary(const platform::PlistValue& dict) {
    CCDictionary* result = new CCDictionary();
    for (std::size_t i = 0; i < dict.size(); ++i) {
        // Values that convert to null are dropped together with their keys. Each converted object
        // starts at count 1, and the release leaves only the container's reference.
        if (CCObject* converted = convertValue(dict.at(i))) {
            result->setObject(converted, dict.keyAt(i));
            converted->release();
        }
    }
    return result;
}

CCArray* convertArray(const platform::PlistValue& array) {
    CCArray* result = new CCArray();
    result->initWithCapacity(static_cast<unsigned int>(array.size()));
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (CCObject* converted = convertValue(array.at(i))) {
            result->addObject(converted);
            converted->release();
        }
    }
    return result;
}

// A new object (count 1), or NULL for data and dates, which the engine leaves out.
CCObject* convertValue(const platform::PlistValue& value) {
    switch (value.type()) {
        case platform::PlistValue::Type::String:
        case platform::PlistValue::Type::Integer:
        case platform::PlistValue::Type::Real:
        case platform::PlistValue::Type::Boolean:
            // Numbers and booleans are kept in their text form, not as separate number objects.
            return new CCString(value.toText());
        case platform::PlistValue::Type::Dict:
            return convertDictionary(value);
        case platform::PlistValue::Type::Array:
            return convertArray(value);
        default:
            return nullptr;
    }
}

// The property list at path when its root is a dictionary; false (logged) otherwise.
bool readDictionary(const std::string& path, platform::PlistValue& root) {
    if (!platform::Plist::readFile(path, root)) {
        return false;
    }
    if (!root.isDict()) {
        CCLog("Property list %s holds no dictionary at its root", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

CCFileUtils* CCFileUtils::sharedFileUtils() {
    if (!s_sharedFileUtils) {
        s_sharedFileUtils = new CCFileUtils();
    }
    return s_sharedFileUtils;
}

void CCFileUtils::purgeSharedFileUtils() {
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
    // Clearing the set lets a later instance try previously passed-over variants again.
    s_passedOver.clear();
}

void CCFileUtils::setContentScaleFactor(float factor) { s_contentScaleFactor = factor; }

void CCFileUtils::setIPadScaleFactor(float factor) { s_iPadScaleFactor = factor; }

void CCFileUtils::setBundlePath(const std::string& path) { s_bundlePath = path; }

const std::string& CCFileUtils::getBundlePath() {
    if (s_bundlePath.empty()) {
        // Filled once from the platform's folder rules, then kept until setBundlePath changes it.
        s_bundlePath = gameFolders().bundle();
    }
    return s_bundlePath;
}

void CCFileUtils::setWritablePath(const std::string& path) {
    s_writablePath = path;
    while (s_writablePath.size() > 1 && s_writablePath.back() == '/') {
        s_writablePath.pop_back();
    }
}

const char* CCFileUtils::fullPathFromRelativePath(const char* name) {
    return CCContentManager::sharedManager()->fullPathForFile(name);
}

std::string CCFileUtils::resolveFullPath(const char* name) {
    int ignored = 0;
    return fullPathFromRelativePath(name, &ignored);
}

// Absolute names skip the bundle, and names not found there are returned as given. When high
// resolution is wanted, "ui/ok.png" gives bundle/ui/ok-hd.png and sets *resolutionType to 2 if
// that file exists and is not passed over; otherwise the type is 1.
std::string CCFileUtils::fullPathFromRelativePath(const char* name, int* resolutionType) {
    const std::string relative = name ? name : "";
    std::string base;
    if (!relative.empty() && relative[0] != '/') {
        base = bundleResource(relative);
    }
    if (base.empty()) {
        base = relative;
    }
    if (wantsHighResolution()) {
        const std::string variant = suffixedVariant(base, kResolutionSuffix);
        if (!variant.empty()) {
            if (resolutionType) {
                *resolutionType = 2;
            }
            return variant;
        }
    }
    if (resolutionType) {
        *resolutionType = 1;
    }
    return base;
}

// Refused names give an empty string. Example: "sheet.png" next to "ui/sheet.plist", resolved to
// /b/ui/sheet.plist, gives /b/ui/sheet.png. The returned text belongs to a CCString made by create
// and lasts only as long as that object.
const char* CCFileUtils::fullPathFromRelativeFile(const char* fileName, const char* relativeFile) {
    if (fileName && *fileName && !platform::isSafeRelativeName(fileName)) {
        CCLog("File name \"%s\" leaves the folder of %s; refused", fileName, relativeFile ? relativeFile : "");
        return CCString::create("")->getCString();
    }
    const std::string relative = fullPathFromRelativePath(relativeFile ? relativeFile : "");
    const std::size_t slash = relative.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash + 1);
    return CCString::create(folder + (fileName ? fileName : ""))->getCString();
}

// Changes path in place and returns it. Only the last component loses its suffixes, every one of
// them, so "art-hd/btn-hd-hd.png" becomes "art-hd/btn.png". Nothing changes while standard
// resolution is wanted.
std::string& CCFileUtils::removeSuffixFromFile(std::string& path) {
    if (!wantsHighResolution()) {
        return path;
    }
    const std::size_t slash = path.rfind('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::string component = path.substr(nameStart);
    if (component.find(kResolutionSuffix) == std::string::npos) {
        return path;
    }
    std::size_t at;
    while ((at = component.find(kResolutionSuffix)) != std::string::npos) {
        component.erase(at, 3);
    }
    path = path.substr(0, nameStart) + component;
    return path;
}

// True for a name without "-hd" while high resolution is wanted: "ok.png" gives true, "ok-hd.png"
// gives false.
bool CCFileUtils::standsInForVariant(const std::string& path) {
    std::string standard = path;
    return wantsHighResolution() && !path.empty() && removeSuffixFromFile(standard) == path;
}

// Records a "-hd" path once. The result is false when standard resolution is wanted, the path is
// already recorded or it carries no suffix. After a true result, resolving the same name gives the
// standard file.
bool CCFileUtils::fallBackFromVariant(const std::string& path) {
    if (!wantsHighResolution() || s_passedOver.count(path)) {
        return false;
    }
    std::string standard = path;
    removeSuffixFromFile(standard);
    if (standard == path) {
        return false;
    }
    s_passedOver.insert(path);
    CCLog("%s is passed over: the standard-resolution %s is used instead", path.c_str(), standard.c_str());
    return true;
}

bool CCFileUtils::isPassedOver(const std::string& path) const { return s_passedOver.count(path) != 0; }

bool CCFileUtils::passOverUnpairedVariant(const std::string& dataPath, int dataResolution,
                                          const std::string& picturePath, bool pictureLoaded) {
    if (!wantsHighResolution()) {
        return false;
    }
    std::string picture = picturePath;
    removeSuffixFromFile(picture);
    int pictureResolution = 1;
    // The picture is stripped to its standard name and resolved again, to learn whether a "-hd"
    // picture would be chosen.
    const std::string pictureFile = fullPathFromRelativePath(picture.c_str(), &pictureResolution);
    // A standard data file whose own "-hd" file is missing takes the standard picture too.
    const bool dataIsHd = dataResolution == 2 && !isPassedOver(dataPath);
    const bool pictureIsHd = pictureLoaded && pictureResolution == 2;
    // Only a mismatch acts. An "-hd" data file with a standard or failed picture passes over the
    // data file; a standard data file with an "-hd" picture passes over the picture.
    if (dataIsHd == pictureIsHd) {
        return false;
    }
    return fallBackFromVariant(dataIsHd ? dataPath : pictureFile);
}

// The caller owns the returned buffer and frees it with delete[]. A null path or mode, or a read
// that yields nothing, gives null with *size left at 0.
unsigned char* CCFileUtils::getFileData(const char* path, const char* mode, unsigned long* size) {
    if (size) {
        *size = 0;
    }
    std::size_t length = 0;
    std::unique_ptr<unsigned char[]> bytes =
        path && mode ? platform::readFileBuffer(path, platform::kMaxImageFileBytes, length) : nullptr;
    if (!bytes) {
        return nullptr;
    }
    if (size) {
        *size = length;
    }
    return bytes.release();
}

CCDictionary* CCFileUtils::dictionaryWithContentsOfFile(const char* name) {
    std::string path = fullPathFromRelativePath(name ? name : "");
    platform::PlistValue root;
    bool read = readDictionary(path, root);
    // A broken "-hd" file is passed over and the name is resolved again, which now gives the
    // standard file; a second failure ends there.
    if (!read && fallBackFromVariant(path)) {
        path = fullPathFromRelativePath(name ? name : "");
        read = readDictionary(path, root);
    }
    // Always a new dictionary at count 1; it is empty when no file could be read.
    return read ? convertDictionary(root) : new CCDictionary();
}

std::string CCFileUtils::getWritablePath() {
    if (s_writablePath.empty()) {
        s_writablePath = gameFolders().documents();
    }
    // The folder is created on every call. A failure to create it is not reported, and the path is
    // returned either way.
    std::error_code error;
    std::filesystem::create_directories(s_writablePath, error);
    return s_writablePath + "/";
}

}  // namespace engine
