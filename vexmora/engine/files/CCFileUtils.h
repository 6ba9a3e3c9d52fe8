#pragma once
// Finds resource files in the bundle (preferring "-hd" variants on double-resolution screens
// and on iPad), reads whole files, turns property lists into engine containers and names the
// writable folder. Path lookups are cached by CCContentManager. A damaged "-hd" file is passed
// over once a loader reports it, as if it were missing.
#include <string>

namespace engine {

class CCDictionary;

class CCFileUtils {
public:
    static CCFileUtils* sharedFileUtils();
    static void purgeSharedFileUtils();

    // The director's factors; "-hd" files are chosen when either is 2. The director sets them.
    static void setContentScaleFactor(float factor);
    static void setIPadScaleFactor(float factor);
    // Where relative resource names are looked up; the app start-up (and tests) set it.
    static void setBundlePath(const std::string& path);
    static const std::string& getBundlePath();
    // The Documents folder; created when first asked for.
    static void setWritablePath(const std::string& path);

    // Cached lookup through the content cache; the text lives until the pool drains at least.
    const char* fullPathFromRelativePath(const char* name);
    // Uncached lookup; the content cache calls it on a miss.
    std::string resolveFullPath(const char* name);
    // resolutionType: 1 for the file itself, 2 for its "-hd" variant.
    std::string fullPathFromRelativePath(const char* name, int* resolutionType);
    // fileName beside the resolved relativeFile; the text lives in an autoreleased CCString. The
    // name comes from data, so one that is absolute or climbs out with ".." gives "" and a log line.
    const char* fullPathFromRelativeFile(const char* fileName, const char* relativeFile);
    // Drops every "-hd" from the last component on "-hd" screens; writes back and returns path.
    std::string& removeSuffixFromFile(std::string& path);
    // A file looked up where "-hd" files are wanted that is not one (its "-hd" twin is missing or
    // passed over): it stands in for that twin, measured in the twin's pixels (twice its own).
    bool standsInForVariant(const std::string& path);
    // For a loader that found the "-hd" file at `path` damaged: one log line, and from now on that
    // file is passed over like a missing one, so lookups give the standard-resolution file. False
    // (nothing done) when path is no "-hd" file on a "-hd" screen, or was passed over already.
    bool fallBackFromVariant(const std::string& path);
    bool isPassedOver(const std::string& path) const;
    // A data file (a sheet's plist, a font) and the picture it names go together: both "-hd" or
    // both standard. dataPath and dataResolution are the data file's first lookup; picturePath is
    // the picture's name as the data gives it. When only one half is "-hd", that half is passed
    // over and true returned: the caller loads the data and its picture again.
    bool passOverUnpairedVariant(const std::string& dataPath, int dataResolution, const std::string& picturePath,
                                 bool pictureLoaded);

    // A new[] buffer with the whole file (non-null even when empty); NULL and size 0 on failure.
    // Regular files only, of at most platform::kMaxImageFileBytes, the largest kind in a bundle.
    unsigned char* getFileData(const char* path, const char* mode, unsigned long* size);
    // A new dictionary (count 1, caller releases); empty when the file is missing or broken.
    CCDictionary* dictionaryWithContentsOfFile(const char* name);

    // The Documents folder followed by "/".
    std::string getWritablePath();
    void purgeCachedEntries() {}

private:
    CCFileUtils() = default;
};

}  // namespace engine
