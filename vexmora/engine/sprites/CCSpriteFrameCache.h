#pragma once
// Reads sprite-sheet property lists (formats 0 to 3) and answers their frames by name or alias.
#include <set>
#include <string>

#include "CCObject.h"

namespace engine {

class CCDictionary;
class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public CCObject {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    CCSpriteFrameCache();
    ~CCSpriteFrameCache() override;

    void addSpriteFramesWithFile(const char* plist);
    void addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture);
    // Owned by the cache; null for an unknown name.
    CCSpriteFrame* spriteFrameByName(const char* name);

    bool isFileLoaded(const char* plist) const { return m_loadedFileNames.count(plist) != 0; }

private:
    CCDictionary* m_pSpriteFrames;
    CCDictionary* m_pSpriteFramesAliases;
    std::set<std::string> m_loadedFileNames;
};

}  // namespace engine
