#pragma once
// Resource names to bundle paths, picking the "-hd" variant at content scale 2 and the "-ipad"
// variant on an iPad at scale 1 (the suffix goes before the extension, before the inner one of
// ".ccz" and ".gz" files). A relative name resolves inside the bundle or is refused; a variant a
// loader found damaged is passed over from then on. Class-wide state only.
#include <string>

namespace platform {
class LogHold;
}

namespace glimward {

enum ccResolutionType { kCCResolutionStandard = 1, kCCResolutionRetinaDisplay = 2, kCCResolutioniPad = 3 };

class CCFileUtils {
public:
    // The folder relative resource names are looked up in; empty: the names stand as given.
    static void setBundlePath(const std::string& path);
    static const std::string& bundlePath();
    static void setIsIpad(bool isIpad);
    static bool isIpad();

    // With a bundle set, a relative name gives its bundle path even when no file is there, and ""
    // (one log line) when it climbs out of the bundle; an absolute path stands as given.
    static std::string fullPathFromRelativePath(const std::string& path);
    static std::string fullPathFromRelativePath(const std::string& path, ccResolutionType* type);
    // For a loader that found the "-hd" (or "-ipad") file at path damaged: one log line that ends
    // with the reason, and later lookups give the standard-resolution file. False when path is no
    // variant of this screen or was passed over already.
    static bool fallBackFromVariant(const std::string& path, const std::string& reason = std::string());
    // The same with the lines the loader logged into `reasons` as the reason; with no fallback they
    // go out as they are. The hold stops either way.
    static bool fallBackFromVariant(const std::string& path, platform::LogHold& reasons);
    // The same without a line, for a file that goes with one passed over already.
    static void passOverQuietly(const std::string& path);
    // A data file (a sheet, a font) and the picture it names go together: both "-hd" or both
    // standard. When the picture's lookup gives the other resolution than dataPath, the "-hd" one
    // of the two is passed over and true returned: the caller loads both again. One log line says
    // that the standard one's own "-hd" file is missing, unless it was passed over (and said) before.
    static bool fallBackFromUnpairedVariant(const std::string& dataPath, const std::string& pictureName);
    static void forgetDamagedVariants();
    // The suffixed variant when that file exists, the path itself when the suffix is empty or
    // already there, else empty (no such file).
    static std::string getPath(const std::string& path, const std::string& suffix);
    static std::string removeSuffix(const std::string& suffix, const std::string& path);
    static std::string removeSuffixFromFile(const std::string& path);
    static void setRetinaDisplaySuffix(const std::string& suffix);
    static void setiPadSuffix(const std::string& suffix);
    static bool fileExistsAtPath(const std::string& path, const std::string& suffix);
    static bool iPadFileExistsAtPath(const std::string& path);
    static bool retinaDisplayFileExistsAtPath(const std::string& path);

    // The writable Documents folder: the one the application sets, else the game's default data
    // folder (GLIMWARD_HOME moves it). Made when first asked for.
    static void setDocumentsPath(const std::string& path);
    static std::string documentsPath();
};

}  // namespace glimward
