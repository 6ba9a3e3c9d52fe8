#pragma once
// Every sprite frame of the process by name, read from sprite-sheet property lists (formats 0 to 3)
// or added one by one. Format 3 sheets may give a frame further names (aliases).
// A sheet's texture is the "textureFileName" of its metadata, beside the sheet, else the sheet's
// own name with "png"; a texture name that is absolute or climbs out with ".." is refused.
// A bad sheet or frame adds nothing for itself and logs one line.
// Thread-safe: the level loader reads sheets while the main thread looks frames up. A frame handed
// out stays valid while the caller holds it (retain it before another thread may remove it).
#include <mutex>
#include <string>
#include <unordered_map>

#include "base/NSObject.h"
#include "base/ccRetainedMap.h"
#include "platform/PlistValue.h"

namespace glimward {

class CCSpriteFrame;
class CCTexture2D;

class CCSpriteFrameCache : public NSObject {
public:
    static CCSpriteFrameCache* sharedSpriteFrameCache();
    static void purgeSharedSpriteFrameCache();

    CCSpriteFrameCache();
    ~CCSpriteFrameCache() override;
    // "<CCSpriteFrameCache = ADDRESS | num of sprite frames =  n>"
    std::string description() const override;

    // The plist path goes through the bundle and resolution lookup.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, CCTexture2D* texture);
    // The sheet parser; every frame takes the texture (which may be null).
    void addSpriteFramesWithDictionary(const platform::PlistValue& dictionary, CCTexture2D* texture);
    void addSpriteFrame(CCSpriteFrame* frame, const std::string& name);

    // By name, else by alias; null when neither is known.
    CCSpriteFrame* spriteFrameByName(const std::string& name);

    void removeSpriteFrames();
    // Frames only the cache holds; aliases stay.
    void removeUnusedSpriteFrames();
    // An alias removes the frame it names and the alias itself.
    void removeSpriteFrameByName(const std::string& name);
    // The frames a sheet names; aliases stay.
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromDictionary(const platform::PlistValue& dictionary);
    void removeSpriteFramesFromTexture(CCTexture2D* texture);

private:
    // The sheet at the plist's lookup, or at its standard file when the "-hd" one is damaged.
    bool readSheetOrItsStandard(const std::string& plist, std::string& fullPath, platform::PlistValue& sheet);
    // Parses the sheet onto the texture once the two are of one resolution (the sheet may be read again).
    void addSheetOntoTexture(const std::string& plist, std::string& fullPath, platform::PlistValue& sheet,
                             CCTexture2D* texture);
    void parseSheet(const platform::PlistValue& dictionary, CCTexture2D* texture, const std::string& label);

    mutable std::mutex lock_;
    ccRetainedMap<CCSpriteFrame> spriteFrames_{100};
    std::unordered_map<std::string, std::string> spriteFramesAliases_;
};

}  // namespace glimward
