/*
 * Maps image paths to shared textures held in a dictionary keyed by full path, behind one lazily
 * created cache. addImage resolves the path and returns any cached texture. It sends ".pvr" names
 * to addPVRImage and otherwise builds the texture from pixels the prefetcher already decoded, or
 * decodes them on the calling thread. prefetchImage resolves a path exactly as addImage does, so
 * that take() later finds the queued entry.
 */
#include "CCTextureCache.h"

#include <cctype>
#include <string>

#include "CCArray.h"
#include "CCDictionary.h"
#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCMacros.h"
#include "CCTexture2D.h"
#include "CCTexturePrefetcher.h"

namespace engine {

namespace {

// Made by the first sharedTextureCache call. purgeSharedTextureCache releases it and resets it to
// null, so a later call builds a fresh cache.
CCTextureCache* g_sharedTextureCache = nullptr;

// Makes the ".pvr" test case-insensitive. Each char goes through unsigned char because
// std::tolower is undefined for negative values other than EOF.
std::string lowerCase(const char* text) {
    std::string out = text;
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Matches anywhere in the text, so "a.pvr.ccz" and "a.pvr.gz" both count as containing ".pvr".
bool has(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!g_sharedTextureCache)
        g_sharedTextureCache = new CCTextureCache();
    return g_sharedTextureCache;
}

void CCTextureCache::purgeSharedTextureCache() { CC_SAFE_RELEASE_NULL(g_sharedTextureCache); }

CCTextureCache::CCTextureCache() : m_pTextures(new CCDictionary()), m_pPrefetcher(new CCTexturePrefetcher()) {}

// The prefetcher goes with its unique_ptr. Its destructor clears it, which waits for any worker
// still decoding.
CCTextureCache::~CCTextureCache() { CC_SAFE_RELEASE(m_pTextures); }

// The key is made a full path without removing its suffix, so it finds only textures stored under
// that exact form.
CCTexture2D* CCTextureCache::textureForKey(const char* key) {
    if (!key)
        return nullptr;
    return static_cast<CCTexture2D*>(
        m_pTextures->objectForKey(CCFileUtils::sharedFileUtils()->fullPathFromRelativePath(key)));
}

CCTexture2D* CCTextureCache::addImage(const char* path) {
    if (!path || !*path)
        return nullptr;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string name = path;
    files->removeSuffixFromFile(name);
    std::string key = files->fullPathFromRelativePath(name.c_str());

    if (auto* texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key)))
        return texture;

    // The test looks at the caller's text, but addPVRImage receives the resolved key and, after
    // removing a suffix, uses it as its own dictionary key.
    if (has(lowerCase(path), ".pvr"))
        return addPVRImage(key.c_str());

    CCTexture2D* texture = textureFromImageFile(key);
    // A damaged "-hd" picture is passed over like a missing one.
    if (!texture && files->fallBackFromVariant(key)) {
        // After the fall back, the same name may resolve to another path, and that path can
        // already be cached.
        key = files->fullPathFromRelativePath(name.c_str());
        if (auto* cached = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key)))
            return cached;
        texture = textureFromImageFile(key);
    }
    if (!texture)
        return nullptr;
    if (files->standsInForVariant(key))
        texture->standInForHdTwin();
    // The dictionary now holds the texture; dropping the creation reference leaves it owned by the
    // cache.
    m_pTextures->setObject(texture, key);
    texture->release();
    return texture;
}

// The default alpha format is read at call time. An entry prefetched in another format comes back
// NotPrefetched and is decoded again here.
CCTexture2D* CCTextureCache::textureFromImageFile(const std::string& path) {
    const CCTexture2DPixelFormat alphaFormat = CCTexture2D::defaultAlphaPixelFormat();
    CCDecodedTexture decoded;
    switch (m_pPrefetcher->take(path, alphaFormat, decoded)) {
    // The worker already tried this file and logged the failure, so it is not decoded a second
    // time.
    case CCTexturePrefetcher::Result::Failed:
        return nullptr;
    case CCTexturePrefetcher::Result::NotPrefetched:
        if (!decodeTextureFile(path, alphaFormat, decoded))
            return nullptr;
        break;
    case CCTexturePrefetcher::Result::Ready:
        break;
    }
    auto* texture = new CCTexture2D();
    if (!texture->initWithDecodedTexture(decoded)) {
        texture->release();
        return nullptr;
    }
    return texture;
}

void CCTextureCache::prefetchImage(const char* path) {
    // PVR names are never queued, because addPVRImage does not take from the prefetcher.
    if (!path || !*path || has(lowerCase(path), ".pvr"))
        return;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string name = path;
    files->removeSuffixFromFile(name);
    const std::string key = files->fullPathFromRelativePath(name.c_str());
    if (!m_pTextures->objectForKey(key))
        m_pPrefetcher->prefetch(key, CCTexture2D::defaultAlphaPixelFormat());
}

void CCTextureCache::dropPrefetchedImages() { m_pPrefetcher->clear(); }

// Keys on the path with its suffix removed but not resolved again; when called from addImage, it
// is already a full path.
CCTexture2D* CCTextureCache::addPVRImage(const char* path) {
    if (!path)
        return nullptr;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    std::string key = path;
    files->removeSuffixFromFile(key);
    if (auto* texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(key)))
        return texture;

    auto load = [](const std::string& file) -> CCTexture2D* {
        auto* texture = new CCTexture2D();
        if (texture->initWithPVRFile(file.c_str()))
            return texture;
        texture->release();
        return nullptr;
    };
    std::string file = files->fullPathFromRelativePath(key.c_str());
    CCTexture2D* texture = load(file);
    // A failed variant is retried under the path the key now resolves to. The dictionary key stays
    // the one checked above.
    if (!texture && files->fallBackFromVariant(file)) {
        file = files->fullPathFromRelativePath(key.c_str());
        texture = load(file);
    }
    if (!texture)
        return nullptr;
    if (files->standsInForVariant(file))
        texture->standInForHdTwin();
    m_pTextures->setObject(texture, key);
    // Unlike addImage, the creation reference goes to the autorelease pool instead of being
    // dropped at once.
    texture->autorelease();
    return texture;
}

CCTexture2D* CCTextureCache::addUIImage(CCImage* image, const char* key) {
    std::string forKey;
    if (key) {
        forKey = CCFileUtils::sharedFileUtils()->fullPathFromRelativePath(key);
        if (auto* texture = static_cast<CCTexture2D*>(m_pTextures->objectForKey(forKey)))
            return texture;
    }
    auto* texture = new CCTexture2D();
    if (!texture->initWithImage(image, 0))
        return nullptr;
    if (key) {
        m_pTextures->setObject(texture, forKey);
        texture->autorelease();
    }
    return texture;
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture)
        return;
    // Every key mapped to the texture is removed, not only the first.
    CCArray* keys = m_pTextures->allKeysForObject(texture);
    m_pTextures->removeObjectsForKeys(keys);
}

void CCTextureCache::removeTextureForKey(const char* key) {
    if (!key)
        return;
    m_pTextures->removeObjectForKey(CCFileUtils::sharedFileUtils()->fullPathFromRelativePath(key));
}

}  // namespace engine
