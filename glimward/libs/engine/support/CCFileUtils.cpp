/*
 * Resolves resource names to files under the bundle folder and, at content scale 2 or on an iPad,
 * to their suffixed variants. Its settings live in function-local statics and a plain flag that
 * every caller shares. A lookup runs bundleLookup, then getPath with the screen's suffix, then
 * falls back to the unsuffixed path. Loaders that find a variant damaged or unpaired record it in
 * the passedOver set, which has its own mutex. getPath skips recorded names until
 * forgetDamagedVariants clears them, and claim lets each variant be recorded and logged only once.
 */
#include "support/CCFileUtils.h"

#include <sys/stat.h>

#include <mutex>
#include <set>

#include "base/ccMacros.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "base/ccTypes.h"

namespace glimward {

namespace {

// Built on first call rather than at static initialisation, so static initialisers in other files
// can use these strings in any order.
std::string& bundle() {
    static std::string path;
    return path;
}
std::string& hdSuffix() {
    static std::string suffix = "-hd";
    return suffix;
}
std::string& padSuffix() {
    static std::string suffix = "-ipad";
    return suffix;
}
bool padDevice = false;
std::string& documents() {
    static std::string path;
    return path;
}

// Only an existing regular file counts; a directory of that name or a failing stat gives false.
bool isFile(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Splits "dir/name.ext" at the last slash.
void splitDirectory(const std::string& path, std::string& directory, std::string& last) {
    // The directory part keeps its trailing slash: "a/b.png" gives "a/" and "b.png", while a path
    // with no slash gives "" and the whole path.
    size_t slash = path.rfind('/');
    directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    last = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension of the last component without its dot; empty when none.
std::string extensionOf(const std::string& path) {
    std::string directory, last;
    splitDirectory(path, directory, last);
    size_t dot = last.rfind('.');
    // A leading dot is no extension, so ".plist" gives "", and "a.b/c" gives "" because only the
    // last component is searched.
    return dot == std::string::npos || dot == 0 ? "" : last.substr(dot + 1);
}

std::string withoutExtension(const std::string& path) {
    std::string ext = extensionOf(path);
    // Drops the extension and its dot: "a/b.png" gives "a/b"; a path with no extension comes back
    // whole.
    return ext.empty() ? path : path.substr(0, path.size() - ext.size() - 1);
}

// A relative name is looked up in the bundle only: one that climbs out is refused (empty), and one
// that is not there names its place in the bundle, so a reader never opens it from elsewhere.
std::string bundleLookup(const std::string& path) {
    // Absolute paths, empty names and an unset bundle pass through unchanged; nothing here checks
    // that the file exists.
    if (path.empty() || path[0] == '/' || bundle().empty()) return path;
    if (!platform::isSafeRelativeName(path)) {
        platform::logLine("CCFileUtils: \"" + path + "\" leaves the bundle; refused");
        return std::string();
    }
    return bundle() + "/" + path;
}

// "-hd" and "-ipad" files a loader found damaged: passed over by every later lookup.
std::mutex passedOverLock;
// Shared by every thread; passedOverLock guards each read and write of it.
std::set<std::string>& passedOver() {
    static std::set<std::string> files;
    return files;
}

bool isPassedOver(const std::string& path) {
    std::lock_guard<std::mutex> guard(passedOverLock);
    return passedOver().count(path) != 0;
}

// The name of path's variant with the suffix, whether or not such a file exists; path itself when
// its last component holds the suffix already.
std::string suffixedName(const std::string& path, const std::string& suffix) {
    // With "-hd", "a/sheet.plist" gives "a/sheet-hd.plist", and "a/tex.pvr.ccz" takes its inner
    // extension along, giving "a/tex-hd.pvr.ccz".
    std::string base = withoutExtension(path);
    std::string directory, last;
    splitDirectory(base, directory, last);
    // The suffix found anywhere in the last component counts as already present, not only just
    // before the extension.
    if (last.find(suffix) != std::string::npos) return path;
    std::string ext = extensionOf(path);
    if (ext == "ccz" || ext == "gz") {
        std::string inner = extensionOf(base);
        if (!inner.empty()) {
            ext = inner + "." + ext;
            base = withoutExtension(base);
        }
    }
    return base + suffix + (ext.empty() ? "" : "." + ext);
}

}  // namespace

void CCFileUtils::setBundlePath(const std::string& path) { bundle() = path; }
const std::string& CCFileUtils::bundlePath() { return bundle(); }
void CCFileUtils::setIsIpad(bool isIpad) { padDevice = isIpad; }
bool CCFileUtils::isIpad() { return padDevice; }
void CCFileUtils::setRetinaDisplaySuffix(const std::string& suffix) { hdSuffix() = suffix; }
void CCFileUtils::setiPadSuffix(const std::string& suffix) { padSuffix() = suffix; }

std::string CCFileUtils::getPath(const std::string& path, const std::string& suffix) {
    // An empty suffix, or a path that already carries it, is returned without checking that the
    // file exists; only a newly built candidate is tested.
    if (suffix.empty()) return path;
    const std::string candidate = suffixedName(path, suffix);
    if (candidate == path) return path;
    // A passed-over variant reads as absent, which sends fullPathFromRelativePath on to the
    // standard file.
    return isFile(candidate) && !isPassedOver(candidate) ? candidate : std::string();
}

namespace {

// Records path as passed over; false when it is no variant or was passed over already.
bool claim(const std::string& path) {
    // On a standard non-iPad screen removeSuffixFromFile changes nothing, so no path is ever
    // claimed there; insert gives false for a repeat, which keeps each variant to one log line.
    if (CCFileUtils::removeSuffixFromFile(path) == path) return false;
    std::lock_guard<std::mutex> guard(passedOverLock);
    return passedOver().insert(path).second;
}

void sayPassedOver(const std::string& path, const std::string& why, const std::string& reason) {
    platform::logLine("CCFileUtils: " + path + " " + why + "; the standard-resolution " +
                      CCFileUtils::removeSuffixFromFile(path) + " is used instead" +
                      (reason.empty() ? std::string() : " (" + reason + ")"));
}

bool passOver(const std::string& path, const std::string& why, const std::string& reason, bool quietly) {
    if (!claim(path)) return false;
    if (!quietly) sayPassedOver(path, why, reason);
    return true;
}

bool isVariant(const std::string& path) { return CCFileUtils::removeSuffixFromFile(path) != path; }

}  // namespace

bool CCFileUtils::fallBackFromVariant(const std::string& path, const std::string& reason) {
    return passOver(path, "is damaged", reason, false);
}

bool CCFileUtils::fallBackFromVariant(const std::string& path, platform::LogHold& reasons) {
    // Without a claim the hold is released rather than taken, so its lines are not folded into a
    // fallback line.
    if (!claim(path)) {
        reasons.release();
        return false;
    }
    sayPassedOver(path, "is damaged", reasons.take());
    return true;
}

// The claim result is dropped: a path already recorded, or one that is no variant, is left as it
// is.
void CCFileUtils::passOverQuietly(const std::string& path) { claim(path); }

bool CCFileUtils::fallBackFromUnpairedVariant(const std::string& dataPath, const std::string& pictureName) {
    if (pictureName.empty()) return false;
    // The picture name is stripped of its suffix and looked up afresh, so the lookup itself picks
    // the variant when that exists and is not passed over; it resolves against the bundle, not the
    // data file's folder.
    const std::string picture = fullPathFromRelativePath(removeSuffixFromFile(pictureName));
    // A refused picture name, or two files of one resolution, means the pair matches and nothing
    // changes.
    if (picture.empty() || isVariant(dataPath) == isVariant(picture)) return false;
    // At scale 2 with bundle "/b", the sheet "/b/sheet-hd.plist" names "sheet-hd.png" and only
    // "/b/sheet.png" exists. The sheet is claimed, and the log says "/b/sheet-hd.png is missing"
    // and that "/b/sheet.png" is used instead.
    const std::string& variant = isVariant(dataPath) ? dataPath : picture;
    const std::string& standard = isVariant(dataPath) ? picture : dataPath;
    // A variant claimed before gives false, so a caller that reloads after a true return does not
    // loop.
    if (!claim(variant)) return false;
    // The standard half stands in because its own variant is missing, or was passed over with a line.
    const std::string twin = suffixedName(standard, __ccContentScaleFactor == 2 ? hdSuffix() : padSuffix());
    if (!isPassedOver(twin)) sayPassedOver(twin, "is missing", "");
    return true;
}

void CCFileUtils::forgetDamagedVariants() {
    std::lock_guard<std::mutex> guard(passedOverLock);
    // After clearing, later lookups try every variant again, and each can be claimed and logged
    // again.
    passedOver().clear();
}

std::string CCFileUtils::fullPathFromRelativePath(const std::string& path) {
    return fullPathFromRelativePath(path, nullptr);
}

std::string CCFileUtils::fullPathFromRelativePath(const std::string& path, ccResolutionType* type) {
    // Past the assert, an empty path comes back as "" with standard resolution, since bundleLookup
    // passes it through.
    NSAssert(!path.empty(), "CCFileUtils: Invalid path");
    // Absolute paths also go through the variant lookup below; only the bundle prefix is skipped
    // for them.
    std::string full = bundleLookup(path);
    if (full.empty()) {
        if (type) *type = kCCResolutionStandard;
        return full;
    }
    // Scale 2 wins over the iPad flag, so an iPad at scale 2 gets "-hd" files and never "-ipad"
    // ones. At scale 2 with bundle "/b", "ui.png" gives "/b/ui-hd.png" when that file exists and
    // is not passed over, else "/b/ui.png".
    if (__ccContentScaleFactor == 2) {
        std::string variant = getPath(full, hdSuffix());
        if (!variant.empty()) {
            if (type) *type = kCCResolutionRetinaDisplay;
            return variant;
        }
    } else if (isIpad()) {
        std::string variant = getPath(full, padSuffix());
        if (!variant.empty()) {
            if (type) *type = kCCResolutioniPad;
            return variant;
        }
    }
    if (type) *type = kCCResolutionStandard;
    return full;
}

std::string CCFileUtils::removeSuffix(const std::string& suffix, const std::string& path) {
    if (suffix.empty()) return path;
    std::string directory, last;
    splitDirectory(path, directory, last);
    if (last.find(suffix) == std::string::npos) return path;
    size_t at;
    while ((at = last.find(suffix)) != std::string::npos) last.erase(at, suffix.size());
    return directory + last;
}

std::string CCFileUtils::removeSuffixFromFile(const std::string& path) {
    // The same screen test as fullPathFromRelativePath, so on a standard non-iPad screen each path
    // is its own standard file and isVariant is false.
    if (__ccContentScaleFactor == 2) return removeSuffix(hdSuffix(), path);
    if (isIpad()) return removeSuffix(padSuffix(), path);
    return path;
}

bool CCFileUtils::fileExistsAtPath(const std::string& path, const std::string& suffix) {
    std::string found = getPath(bundleLookup(path), suffix);
    // The isFile test covers the cases getPath leaves unchecked, an empty suffix or a path already
    // carrying it; a passed-over variant counts as absent.
    return !found.empty() && isFile(found);
}

bool CCFileUtils::iPadFileExistsAtPath(const std::string& path) { return fileExistsAtPath(path, padSuffix()); }
bool CCFileUtils::retinaDisplayFileExistsAtPath(const std::string& path) {
    return fileExistsAtPath(path, hdSuffix());
}

void CCFileUtils::setDocumentsPath(const std::string& path) { documents() = path; }

std::string CCFileUtils::documentsPath() {
    // Without a set folder the platform default is returned as resolved; a set folder is passed to
    // makeDirectories on every call before it is returned.
    if (documents().empty()) return platform::DataFolders::resolve("glimward").documents();
    platform::makeDirectories(documents());
    return documents();
}

}  // namespace glimward
