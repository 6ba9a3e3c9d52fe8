#pragma once
// Turns image paths into shared textures, keyed by the full path of the file loaded. A "-hd"
// picture that cannot be decoded is passed over for its standard-resolution file. Pictures asked
// for ahead are decoded on worker threads, so that adding them later only uploads them.
#include "CCObject.h"

#include <memory>
#include <string>

namespace engine {

class CCDictionary;
class CCImage;
class CCTexture2D;
class CCTexturePrefetcher;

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

    // Starts reading and decoding the PNG or JPEG file that addImage(path) would load, in the
    // default alpha pixel format of the moment, on a worker thread. Main thread; the file's name
    // is resolved now, so the scale factors that pick "-hd" files must already be set, but no GL
    // view is needed.
    void prefetchImage(const char* path);
    // Drops the prefetched pictures no addImage has taken.
    void dropPrefetchedImages();

private:
    // A new texture (count 1) from the picture file at path, or NULL.
    CCTexture2D* textureFromImageFile(const std::string& path);

    CCDictionary* m_pTextures;
    std::unique_ptr<CCTexturePrefetcher> m_pPrefetcher;
};

}  // namespace engine
