#pragma once
// The process-wide map from file names to textures: one file is decoded and uploaded once. Keys
// are names without the "-hd" (content scale 2) or "-ipad" suffix, relative to the bundle for its
// files, so a full path and a bare name of one file share an entry. PVR files (".pvr", ".pvr.gz",
// ".pvr.ccz", any case) go through the PVR reader, everything else through the image decoder.
//
// Threads: loader threads with their own shared GL context call addImage too, so every cache
// operation takes the dictionary lock. Background loads run on the cache's own loader thread, one
// at a time on one auxiliary context (made on the main thread at the first request) under the
// context lock, which is taken before the dictionary lock; their completions reach the target on
// the main thread through the director's frame queue.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/NSObject.h"
#include "platform/UIImage.h"

namespace platform {
class SharedGLContext;
}

namespace glimward {

class CCTexture2D;

// What a finished background load calls: the texture, or null when the file could not be loaded.
using ccTextureLoadedSelector = void (NSObject::*)(CCTexture2D*);

// One background request; released on the main thread.
class CCAsyncObject : public NSObject {
public:
    ~CCAsyncObject() override;
    bool initWithSelector(ccTextureLoadedSelector selector, NSObject* target, const std::string& data);

    ccTextureLoadedSelector selector() const { return selector_; }
    NSObject* target() const { return target_; }
    const std::string& data() const { return data_; }

private:
    ccTextureLoadedSelector selector_ = nullptr;
    NSObject* target_ = nullptr;
    std::string data_;
};

class CCTextureCache : public NSObject {
public:
    static CCTextureCache* sharedTextureCache();
    // Joins the loader thread; pending completions are dropped.
    static void purgeSharedTextureCache();
    ~CCTextureCache() override;
    bool init() override;

    // The texture, or null (one log line) when the file cannot be read or decoded.
    CCTexture2D* addImage(const std::string& path);
    // After the "-hd" file a cached texture was read from is passed over: the standard file is read
    // into the same object, which batch nodes and frames may hold already. Nothing when the texture
    // is not cached or holds no variant the lookup now passes over.
    void reloadPassedOverVariant(CCTexture2D* texture);
    // The selector is called on the target with the texture: at once when cached, else on the
    // main thread at a later frame. The target is retained until then.
    void addImageAsync(const std::string& path, NSObject* target, ccTextureLoadedSelector selector);
    // A decoded picture stored under a key (none: not stored); the cached texture for a known key.
    CCTexture2D* addCGImage(CGImageRef image, const std::string& key);
    CCTexture2D* addPVRImage(const std::string& path);
    // Raw square PVRTC data of 2 or 4 bits per pixel.
    CCTexture2D* addPVRTCImage(const std::string& path, int bpp, bool hasAlpha, int width);
    // Plain lookup, no suffix removal; a full path inside the bundle is looked up by its bundle name.
    CCTexture2D* textureForKey(const std::string& key);
    bool containsFilename(const std::string& key) const;
    // The one key the texture is kept under, or "" when the cache does not hold it.
    std::string filenameForTexture(const CCTexture2D* texture) const;
    std::vector<std::string> allCachedNames() const;

    void removeAllTextures();
    // Drops every texture that only the cache holds.
    void removeUnusedTextures();
    void removeTexture(CCTexture2D* texture);
    void removeTextureForKey(const std::string& key);
    void dumpCachedTextureInfo();
    std::string description() const override;

    // Main thread: calls the targets of finished background loads. The director does this
    // every frame.
    static void deliverFinishedLoads();

private:
    CCTextureCache();
    // An initialised texture is kept under the key (none: not kept) and handed out autoreleased;
    // one that refused is released.
    CCTexture2D* keep(CCTexture2D* texture, bool initialised, const std::string& key);
    // Reads the file under the key (a damaged "-hd" file falls back) into the texture.
    bool initWithFile(CCTexture2D* texture, const std::string& key);
    bool startLoader();
    void loaderLoop();
    void loadInBackground(CCAsyncObject* request);

    std::map<std::string, CCTexture2D*> textures_;
    mutable std::recursive_mutex dictLock_;
    std::mutex contextLock_;
    std::unique_ptr<platform::SharedGLContext> auxContext_;

    // The loader thread's work and results; guarded by queueLock_.
    std::mutex queueLock_;
    std::condition_variable queueChanged_;
    std::deque<CCAsyncObject*> requests_;
    struct FinishedLoad {
        CCAsyncObject* request;
        CCTexture2D* texture;  // retained; null when the file could not be loaded
        bool callBack;         // false when there was no GL context to load with
    };
    std::vector<FinishedLoad> finished_;
    bool stopping_ = false;
    std::thread loader_;
};

}  // namespace glimward
