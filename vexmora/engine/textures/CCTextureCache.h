#pragma once
// Turns image paths into shared textures, keyed by the full path of the file loaded.
#include "CCObject.h"

namespace engine {

class CCDictionary;
class CCImage;
class CCTexture2D;

class CCTextureCache : public CCObject {
public:
    static CCTextureCache* sharedTextureCache();
    static void purgeSharedTextureCache();

    CCTextureCache();
    ~CCTextureCache() override;

    // Textures answered are owned by the cache.
    CCTexture2D* addImage(const char* path);
    CCTexture2D* addPVRImage(const char* path);
    // Without a key the caller gets the creation reference and releases it.
    CCTexture2D* addUIImage(CCImage* image, const char* key);
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const char* key);
    CCTexture2D* textureForKey(const char* key);

private:
    CCDictionary* m_pTextures;
};

}  // namespace engine
