#pragma once
// Finds resource files in the bundle (preferring "-hd" variants on double-resolution screens
// and on iPad), reads whole files, turns property lists into engine containers and names the
// writable folder. Path lookups are cached by CCContentManager.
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
    // fileName beside the resolved relativeFile; the text lives in an autoreleased CCString.
    const char* fullPathFromRelativeFile(const char* fileName, const char* relativeFile);
    // Drops every "-hd" from the last component on "-hd" screens; writes back and returns path.
    std::string& removeSuffixFromFile(std::string& path);

    // A new[] buffer with the whole file (non-null even when empty); NULL and size 0 on failure.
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
