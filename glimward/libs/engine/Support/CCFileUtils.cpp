/*
 * Resolves resource paths: a relative path is tried under the bundle directory, and then,
 * depending on the content scale or the pad flag, a variant with a suffix placed before the
 * extension is preferred when that file exists. The bundle path, the suffixes, the pad flag and
 * the documents path are process-wide settings held here, so their setters must run before the
 * lookups that rely on them. The suffix helpers work only on the last path component and leave
 * directories alone.
 */
#include "CCFileUtils.h"

#include <sys/stat.h>

#include "ccMacros.h"
#include "platform/DataFolders.h"
#include "ccTypes.h"

namespace glimward {

namespace {

// Settings live in function-local statics, so each one is constructed on first use, even when it
// is reached during other static initialisation.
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

bool isFile(const std::string& path) {
    struct stat info;
    // Directories and missing files both give false; only regular files pass.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Splits "dir/name.ext" at the last slash.
void splitDirectory(const std::string& path, std::string& directory, std::string& last) {
    size_t slash = path.rfind('/');
    // The directory keeps its trailing slash, so directory + last rebuilds the path; with no slash
    // the whole path is the last part.
    directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    last = slash == std::string::npos ? path : path.substr(slash + 1);
}

// The extension of the last component without its dot; empty when none.
std::string extensionOf(const std::string& path) {
    std::string directory, last;
    splitDirectory(path, directory, last);
    size_t dot = last.rfind('.');
    // A leading dot, as in ".profile", marks a hidden name, not an extension; "a.b/c" has no
    // extension because only the last part is searched.
    return dot == std::string::npos || dot == 0 ? "" : last.substr(dot + 1);
}

std::string withoutExtension(const std::string& path) {
    std::string ext = extensionOf(path);
    // Drops the extension together with its dot, so "x/a.png" becomes "x/a".
    return ext.empty() ? path : path.substr(0, path.size() - ext.size() - 1);
}

std::string bundleLookup(const std::string& path) {
    // An empty or absolute path, or an unset bundle, returns the path unchanged.
    if (path.empty() || path[0] == '/' || bundle().empty()) return path;
    std::string candidate = bundle() + "/" + path;
    // Falls back to the relative path when the bundle holds no such regular file.
    return isFile(candidate) ? candidate : path;
}

}  // namespace

void CCFileUtils::setBundlePath(const std::string& path) { bundle() = path; }
const std::string& CCFileUtils::bundlePath() { return bundle(); }
void CCFileUtils::setIsIpad(bool isIpad) { padDevice = isIpad; }
bool CCFileUtils::isIpad() { return padDevice; }
void CCFileUtils::setRetinaDisplaySuffix(const std::string& suffix) { hdSuffix() = suffix; }
void CCFileUtils::setiPadSuffix(const std::string& suffix) { padSuffix() = suffix; }

std::string CCFileUtils::getPath(const std::string& path, const std::string& suffix) {
    if (suffix.empty()) return path;
    std::string base = withoutExtension(path);
    std::string directory, last;
    splitDirectory(base, directory, last);
    // A name that already contains the suffix comes back unchanged, without an existence check.
    if (last.find(suffix) != std::string::npos) return path;
    std::string ext = extensionOf(path);
    // Compressed files keep their inner extension, so "map.plist.ccz" with "-hd" becomes
    // "map-hd.plist.ccz".
    if (ext == "ccz" || ext == "gz") {
        std::string inner = extensionOf(base);
        if (!inner.empty()) {
            ext = inner + "." + ext;
            base = withoutExtension(base);
        }
    }
    std::string candidate = base + suffix + (ext.empty() ? "" : "." + ext);
    // An empty result means there is no variant file; "img/hero.png" with "-hd" yields
    // "img/hero-hd.png" only if that file exists.
    return isFile(candidate) ? candidate : std::string();
}

std::string CCFileUtils::fullPathFromRelativePath(const std::string& path) {
    return fullPathFromRelativePath(path, nullptr);
}

std::string CCFileUtils::fullPathFromRelativePath(const std::string& path, ccResolutionType* type) {
    NSAssert(!path.empty(), "CCFileUtils: Invalid path");
    std::string full = bundleLookup(path);
    // The retina scale is checked first, so a pad device at scale 2 only ever has the retina
    // suffix tried.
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
    // Reached when no variant exists; type then reports the standard resolution.
    if (type) *type = kCCResolutionStandard;
    return full;
}

std::string CCFileUtils::removeSuffix(const std::string& suffix, const std::string& path) {
    if (suffix.empty()) return path;
    std::string directory, last;
    splitDirectory(path, directory, last);
    if (last.find(suffix) == std::string::npos) return path;
    // Removes every occurrence from the last component only, so "a-hd/b-hd-hd.png" with "-hd"
    // gives "a-hd/b.png".
    size_t at;
    while ((at = last.find(suffix)) != std::string::npos) last.erase(at, suffix.size());
    return directory + last;
}

std::string CCFileUtils::removeSuffixFromFile(const std::string& path) {
    // Chooses the suffix in the same order as fullPathFromRelativePath.
    if (__ccContentScaleFactor == 2) return removeSuffix(hdSuffix(), path);
    if (isIpad()) return removeSuffix(padSuffix(), path);
    return path;
}

bool CCFileUtils::fileExistsAtPath(const std::string& path, const std::string& suffix) {
    std::string found = getPath(bundleLookup(path), suffix);
    // getPath can return an already suffixed path without checking it, so existence is tested
    // again here.
    return !found.empty() && isFile(found);
}

bool CCFileUtils::iPadFileExistsAtPath(const std::string& path) { return fileExistsAtPath(path, padSuffix()); }
bool CCFileUtils::retinaDisplayFileExistsAtPath(const std::string& path) {
    return fileExistsAtPath(path, hdSuffix());
}

void CCFileUtils::setDocumentsPath(const std::string& path) { documents() = path; }

std::string CCFileUtils::documentsPath() {
    // With no path set, the platform's documents folder for "glimward" is used; a set path has
    // platform::makeDirectories called on it each time before it is returned.
    if (documents().empty()) return platform::DataFolders::resolve("glimward").documents();
    platform::makeDirectories(documents());
    return documents();
}

}  // namespace glimward
