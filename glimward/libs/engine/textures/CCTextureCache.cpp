/*
 * Caches textures in a process-wide singleton, keyed by file name with the resolution suffix
 * removed and the bundle prefix stripped, so different spellings of one file share one decode.
 * Synchronous adds look up, decode and store under the recursive dictLock_, which lets addImage
 * hand PVR names on to addPVRImage and lets the loader thread call addImage. Asynchronous adds
 * queue a CCAsyncObject under queueLock_ for a loader thread. That thread uploads through a shared
 * GL context guarded by contextLock_, then files a FinishedLoad, and deliverFinishedLoads, posted
 * to the main queue, runs the target's selector there. The destructor stops and joins the loader
 * before it releases queued work and cached textures.
 */
#include "textures/CCTextureCache.h"

#include <GLES/gl.h>
#include <unistd.h>

#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "director/CCDirector.h"
#include "support/CCFileUtils.h"
#include "textures/CCTexture2D.h"
#include "platform/EAGLView.h"
#include "base/NSAutoreleasePool.h"
#include "support/ZipUtils.h"
#include "base/ccMacros.h"
#include "support/ccMainQueue.h"
#include "platform/Log.h"
#include "platform/ResourceMisses.h"
#include "platform/SharedGLContext.h"
#include "platform/Window.h"

namespace glimward {

namespace {

CCTextureCache* shared_ = nullptr;

std::string lowerCased(std::string text) {
    // The lower-cased copy makes the extension test ignore case, so "Sheet.PVR.GZ" counts as PVR.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool endsWith(const std::string& text, const char* ending) {
    const std::string tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool isPVRName(const std::string& key) {
    const std::string lower = lowerCased(key);
    return endsWith(lower, ".pvr") || endsWith(lower, ".pvr.gz") || endsWith(lower, ".pvr.ccz");
}

// A file inside the bundle goes by its name relative to the bundle, so that a sheet's full path and
// its bare name find the one entry (and the one decode).
std::string bundleRelative(const std::string& path) {
    // Example: with bundle "/app/res/" and path "/app/res//ui/a.png", trailing slashes are trimmed
    // to give "/app/res", the next character is '/', and the result is "ui/a.png".
    // "/app/resources/x.png" is returned unchanged, because its character after the prefix is 'o'.
    std::string bundle = CCFileUtils::bundlePath();
    while (bundle.size() > 1 && bundle.back() == '/') bundle.pop_back();
    if (bundle.empty() || path.size() <= bundle.size() + 1 || path.compare(0, bundle.size(), bundle) != 0 ||
        path[bundle.size()] != '/')
        return path;
    // Skipping every slash after the prefix makes doubled separators give the same key as single
    // ones.
    const size_t name = path.find_first_not_of('/', bundle.size());
    return name == std::string::npos ? path : path.substr(name);
}

// The key a file is kept under: no resolution suffix, bundle-relative.
std::string cacheKey(const std::string& path) { return bundleRelative(CCFileUtils::removeSuffixFromFile(path)); }

}  // namespace

// CCAsyncObject

CCAsyncObject::~CCAsyncObject() {
    if (target_) target_->release();
}

bool CCAsyncObject::initWithSelector(ccTextureLoadedSelector selector, NSObject* target, const std::string& data) {
    selector_ = selector;
    // Retaining before releasing keeps a target alive when the same object is passed again. The
    // request holds this target until it is destroyed.
    if (target) target->retain();
    if (target_) target_->release();
    target_ = target;
    data_ = data;
    return true;
}

// CCTextureCache

CCTextureCache* CCTextureCache::sharedTextureCache() {
    if (!shared_) {
        shared_ = new CCTextureCache();
        shared_->init();
    }
    return shared_;
}

// shared_ is cleared before the release, so a deliverFinishedLoads call that runs during teardown
// finds no cache and does nothing.
void CCTextureCache::purgeSharedTextureCache() {
    CCTextureCache* cache = shared_;
    if (!cache) return;
    shared_ = nullptr;
    cache->release();
}

CCTextureCache::CCTextureCache() {
    NSAssert(!shared_, "Attempted to allocate a second instance of a singleton.");
}

bool CCTextureCache::init() { return true; }

CCTextureCache::~CCTextureCache() {
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        // stopping_ is set under queueLock_ so the loader's wait predicate sees it. The loader is
        // then joined before anything it could touch is released.
        stopping_ = true;
    }
    queueChanged_.notify_all();
    if (loader_.joinable()) loader_.join();
    // Requests not started and completions not delivered are dropped.
    for (CCAsyncObject* request : requests_) request->release();
    for (FinishedLoad& done : finished_) {
        done.request->release();
        if (done.texture) done.texture->release();
    }
    for (auto& entry : textures_) entry.second->release();
    auxContext_.reset();
}

CCTexture2D* CCTextureCache::keep(CCTexture2D* texture, bool initialised, const std::string& key) {
    // A texture that failed to initialise gets one release and the caller gets null. On success, a
    // non-empty key gives the map its own retain, and the autorelease lets the caller use the
    // texture without holding a reference.
    if (!initialised) {
        texture->release();
        return nullptr;
    }
    if (!key.empty()) {
        // bundleRelative is applied here too, because addCGImage passes its key in without going
        // through cacheKey.
        textures_[bundleRelative(key)] = texture;
        texture->retain();
    }
    texture->autorelease();
    return texture;
}

CCTexture2D* CCTextureCache::addImage(const std::string& path) {
    NSAssert(!path.empty(), "TextureCache: fileimage MUST not be nill");
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    const std::string key = cacheKey(path);
    // A hit is returned without a retain; the caller must retain it to keep it past a removal.
    if (CCTexture2D* cached = textureForKey(key)) return cached;
    // A missing file is only reported. Loading still goes ahead, because resolution and fallback
    // may find a variant.
    if (::access(CCFileUtils::fullPathFromRelativePath(key).c_str(), F_OK) != 0)
        platform::reportResourceMiss(platform::ResourceKind::kTexture, key);
    // Re-entering the lock in addPVRImage works because dictLock_ is recursive.
    if (isPVRName(key)) return addPVRImage(key);
    CCTexture2D* texture = new CCTexture2D();
    return keep(texture, initWithFile(texture, key), key);
}

bool CCTextureCache::initWithFile(CCTexture2D* texture, const std::string& key) {
    if (isPVRName(key)) return texture->initWithPVRFile(key);
    ccResolutionType resolution = kCCResolutionStandard;
    // fullPathFromRelativePath also reports which resolution variant it chose, and initWithImage
    // gets that resolution with the image.
    std::string fullPath = CCFileUtils::fullPathFromRelativePath(key, &resolution);
    UIImage* image = new UIImage();
    platform::LogHold reasons;
    bool read = image->initWithContentsOfFile(fullPath);
    // When the first read fails and CCFileUtils agrees to fall back, the key is resolved again and
    // read with a fresh image; reasons is handed to that decision and released after both
    // attempts.
    if (!read && CCFileUtils::fallBackFromVariant(fullPath, reasons)) {
        image->release();
        image = new UIImage();
        fullPath = CCFileUtils::fullPathFromRelativePath(key, &resolution);
        read = image->initWithContentsOfFile(fullPath);
    }
    reasons.release();
    const bool made = read && texture->initWithImage(image, resolution);
    image->release();
    return made;
}

void CCTextureCache::reloadPassedOverVariant(CCTexture2D* texture) {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    // Only textures loaded from a variant above standard resolution are checked.
    if (texture->resolutionType() <= kCCResolutionStandard) return;
    const std::string key = filenameForTexture(texture);
    if (key.empty()) return;
    ccResolutionType resolution = kCCResolutionStandard;
    CCFileUtils::fullPathFromRelativePath(key, &resolution);
    // When the key now resolves to the same resolution, nothing is reloaded. Otherwise the same
    // texture object is refilled in place, so everyone holding it sees the new pixels.
    if (texture->resolutionType() == resolution) return;
    // A file that cannot be read leaves the texture as it was; its reader said why.
    initWithFile(texture, key);
}

CCTexture2D* CCTextureCache::addPVRImage(const std::string& path) {
    NSAssert(!path.empty(), "TextureCache: fileimage MUST not be nill");
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    const std::string key = cacheKey(path);
    if (CCTexture2D* cached = textureForKey(key)) return cached;
    CCTexture2D* texture = new CCTexture2D();
    return keep(texture, texture->initWithPVRFile(key), key);
}

CCTexture2D* CCTextureCache::addPVRTCImage(const std::string& path, int bpp, bool hasAlpha, int width) {
    NSAssert(!path.empty(), "TextureCache: fileimage MUST not be nill");
    NSAssert(bpp == 2 || bpp == 4, "TextureCache: bpp must be either 2 or 4");
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    const std::string key = cacheKey(path);
    if (CCTexture2D* cached = textureForKey(key)) return cached;
    unsigned char* data = nullptr;
    const long length = ccLoadFileIntoMemory(CCFileUtils::fullPathFromRelativePath(key).c_str(), &data);
    if (length < 0) {
        platform::logLine("CCTextureCache: cannot read " + key);
        return nullptr;
    }
    // Square data of that many bits per pixel; a shorter file would be read past its end.
    const long needed = std::max(32L, static_cast<long>(width) * width * bpp / 8);
    CCTexture2D* texture = nullptr;
    if (width <= 0 || length < needed) {
        platform::logLine("CCTextureCache: " + key + " is too short for its PVRTC size");
    } else {
        texture = new CCTexture2D();
        const CCTexture2DPixelFormat format = bpp == 2 ? kPixelFormatPVRTC2 : kPixelFormatPVRTC4;
        texture = keep(texture, texture->initWithPVRTCData(data, 0, bpp, hasAlpha, width, format), key);
    }
    // The file buffer is freed on every path once the texture has its copy or has been refused.
    std::free(data);
    return texture;
}

CCTexture2D* CCTextureCache::addCGImage(CGImageRef image, const std::string& key) {
    NSAssert(image, "TextureCache: image MUST not be nill");
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    // With an empty key, the texture is neither looked up nor stored, and the caller gets an
    // autoreleased texture only.
    if (!key.empty())
        if (CCTexture2D* cached = textureForKey(key)) return cached;
    UIImage* wrapper = new UIImage();
    CCTexture2D* texture = nullptr;
    if (wrapper->initWithCGImage(image)) {
        texture = new CCTexture2D();
        texture = keep(texture, texture->initWithImage(wrapper, 0), key);
    }
    wrapper->release();
    return texture;
}

CCTexture2D* CCTextureCache::textureForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    auto found = textures_.find(bundleRelative(key));
    return found == textures_.end() ? nullptr : found->second;
}

bool CCTextureCache::containsFilename(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    return textures_.count(bundleRelative(key)) != 0;
}

std::string CCTextureCache::filenameForTexture(const CCTexture2D* texture) const {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    std::string found;
    // A full scan of the map. The result is empty for a texture the cache does not hold.
    for (const auto& entry : textures_) {
        if (entry.second != texture) continue;
        NSAssert(found.empty(), "CCTextureCache: There are more than 1 key for this texture!");
        found = entry.first;
    }
    return found;
}

std::vector<std::string> CCTextureCache::allCachedNames() const {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    std::vector<std::string> names;
    names.reserve(textures_.size());
    for (const auto& entry : textures_) names.push_back(entry.first);
    return names;
}

void CCTextureCache::removeAllTextures() {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    std::map<std::string, CCTexture2D*> textures;
    // Swapping first leaves textures_ empty while the releases run.
    textures.swap(textures_);
    for (auto& entry : textures) entry.second->release();
}

void CCTextureCache::removeUnusedTextures() {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means the cache's own entry is the only reference, so the texture goes.
        // erase returns the next entry, so iteration continues safely.
        if (it->second->retainCount() == 1) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void CCTextureCache::removeTexture(CCTexture2D* texture) {
    if (!texture) return;
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    // Every key that maps to this texture is removed, each with its own release.
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second == texture) {
            it->second->release();
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void CCTextureCache::removeTextureForKey(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    auto found = textures_.find(bundleRelative(key));
    if (found == textures_.end()) return;
    found->second->release();
    textures_.erase(found);
}

void CCTextureCache::dumpCachedTextureInfo() {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    unsigned long long bytes = 0;
    for (auto& entry : textures_)
        bytes += 1ull * entry.second->bitsPerPixelForFormat() / 8 * entry.second->pixelsWide() * entry.second->pixelsHigh();
    (void)bytes;
}

std::string CCTextureCache::description() const {
    std::lock_guard<std::recursive_mutex> lock(dictLock_);
    std::string keys = "(";
    // A separator is added only once the text holds more than the opening parenthesis.
    for (auto& entry : textures_) keys += (keys.size() > 1 ? ", " : "") + entry.first;
    keys += ")";
    char head[96];
    std::snprintf(head, sizeof head, "<%s = %08" PRIXPTR " | num of textures =  %zu | keys: ", className().c_str(),
                  reinterpret_cast<uintptr_t>(this), textures_.size());
    return head + keys + ">";
}

// Background loads

void CCTextureCache::addImageAsync(const std::string& path, NSObject* target, ccTextureLoadedSelector selector) {
    NSAssert(!path.empty(), "TextureCache: fileimage MUST not be nill");
    const std::string key = cacheKey(path);
    if (CCTexture2D* cached = textureForKey(key)) {
        // A hit calls the target back at once, on the calling thread, before this function
        // returns.
        if (target && selector) (target->*selector)(cached);
        return;
    }
    // When no shared context can be made, nothing is queued and the target is never called.
    if (!startLoader()) return;
    CCAsyncObject* request = new CCAsyncObject();
    request->initWithSelector(selector, target, key);
    {
        std::lock_guard<std::mutex> lock(queueLock_);
        requests_.push_back(request);
    }
    // Wakes the loader thread, which may be waiting for an empty queue to fill.
    queueChanged_.notify_one();
}

bool CCTextureCache::startLoader() {
    // Only this (the main) thread makes the context, before the loader thread that uses it starts,
    // so it needs no lock: taking the context lock here would wait out a load in progress.
    if (!auxContext_) {
        // SDL makes contexts on the thread that owns the window: this one.
        EAGLView* view = CCDirector::sharedDirector()->openGLView();
        platform::Window* window = view ? view->window() : nullptr;
        if (window) auxContext_ = window->createSharedContext();
        if (!auxContext_) {
            platform::logLine("CCTextureCache: no GL context for background loads; nothing is loaded");
            return false;
        }
    }
    // Only one loader thread is started; later calls reuse it.
    if (!loader_.joinable()) loader_ = std::thread(&CCTextureCache::loaderLoop, this);
    return true;
}

void CCTextureCache::loaderLoop() {
    for (;;) {
        CCAsyncObject* request = nullptr;
        {
            std::unique_lock<std::mutex> lock(queueLock_);
            queueChanged_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            // Stopping wins over queued requests; the destructor releases those that are left.
            if (stopping_) return;
            request = requests_.front();
            requests_.pop_front();
        }
        loadInBackground(request);
    }
}

void CCTextureCache::loadInBackground(CCAsyncObject* request) {
    // The pool drains the texture's autorelease at the end of this call, so the retain below keeps
    // it alive until delivery.
    NSAutoreleasePool pool;
    CCTexture2D* texture = nullptr;
    bool loaded = false;
    {
        std::lock_guard<std::mutex> lock(contextLock_);
        // When the context cannot be made current, loaded stays false and the texture null, so
        // delivery releases the request without calling its target.
        if (auxContext_ && auxContext_->makeCurrent()) {
            texture = addImage(request->data());
            if (texture) texture->retain();
            // The main thread may draw the texture as soon as it hears of it.
            glFinish();
            auxContext_->release();
            loaded = true;
        }
    }
    {
        // The request goes back to the main thread either way: its target is released there.
        std::lock_guard<std::mutex> lock(queueLock_);
        finished_.push_back(FinishedLoad{request, texture, loaded});
    }
    // One post per load, but each delivery takes the whole list, so later posts may find it empty.
    ccMainQueue().post([] { CCTextureCache::deliverFinishedLoads(); });
}

void CCTextureCache::deliverFinishedLoads() {
    CCTextureCache* cache = shared_;
    // After purgeSharedTextureCache, shared_ is null and nothing is delivered; the destructor has
    // already released what was pending.
    if (!cache) return;
    std::vector<FinishedLoad> finished;
    {
        std::lock_guard<std::mutex> lock(cache->queueLock_);
        finished.swap(cache->finished_);
    }
    for (FinishedLoad& done : finished) {
        CCAsyncObject* request = done.request;
        // callBack is the loaded flag. A load that got no context releases its request without a
        // call, while a load that ran but decoded nothing calls back with null.
        if (done.callBack && request->target() && request->selector())
            (request->target()->*request->selector())(done.texture);
        request->release();
        if (done.texture) done.texture->release();
    }
}

}  // namespace glimward
