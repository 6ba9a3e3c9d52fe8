#pragma once
// Turns image paths into shared textures, keyed by the full path of the file loaded. A "-hd"
// picture that cannot be decoded is passed over for its standard-resolution file.
#include "CCObject.h"

#include <string>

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
    // A new texture (count 1) from the picture file at path, or NULL; format is a CCImage::EImageFormat.
    CCTexture2D* textureFromImageFile(const std::string& path, int format);

    CCDictionary* m_pTextures;
};

}  // namespace engine
