/*
 * Loads sprite sheet property lists into a map from name to frame plus an alias map, with one
 * shared instance behind sharedSpriteFrameCache. A file load reads the sheet, falling back from a
 * damaged "-hd" sheet to its standard one. It finds the texture beside the sheet or under the
 * metadata's textureFileName. addSheetOntoTexture then checks the sheet and picture pair and hands
 * off to parseSheet, which reads each frame by the sheet's format, scales it to the texture's
 * pixels and stores it. The instance's lock_ guards both maps in the methods that read or change
 * them, and parseSheet runs with it held.
 */
#include "sprites/CCSpriteFrameCache.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "support/CCFileUtils.h"
#include "sprites/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"
#include "base/ccMacros.h"
#include "platform/BraceText.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/Plist.h"
#include "platform/ResourceMisses.h"

namespace glimward {

using platform::PlistValue;

namespace {

// Guards only the shared pointer; frame data is guarded by each instance's lock_.
std::mutex sharedLock;
CCSpriteFrameCache* sharedCache = nullptr;

// The pixel values of one frame as a sheet gives them.
struct FrameValues {
    CGRect rect;
    bool rotated = false;
    CGPoint offset;
    CGSize originalSize;
};

// False when the text does not parse as a brace pair.
bool pointFromText(const PlistValue& frame, const char* key, CGPoint& out) {
    return platform::parseBracePair(frame.getString(key), out.x, out.y);
}

bool sizeFromText(const PlistValue& frame, const char* key, CGSize& out) {
    return platform::parseBracePair(frame.getString(key), out.width, out.height);
}

bool rectFromText(const PlistValue& frame, const char* key, CGRect& out) {
    float r[4];
    if (!platform::parseBraceRect(frame.getString(key), r)) return false;
    out = CGRectMake(r[0], r[1], r[2], r[3]);
    return true;
}

bool readFormat0(const PlistValue& frame, FrameValues& v) {
    // Format 0 gives plain numbers rather than brace text.
    v.rect = CGRectMake(frame.getFloat("x"), frame.getFloat("y"), frame.getFloat("width"), frame.getFloat("height"));
    v.offset = CGPointMake(frame.getFloat("offsetX"), frame.getFloat("offsetY"));
    // Some sheet tools write negative original sizes.
    v.originalSize = CGSizeMake(static_cast<float>(std::fabs(static_cast<double>(frame.getInteger("originalWidth")))),
                                static_cast<float>(std::fabs(static_cast<double>(frame.getInteger("originalHeight")))));
    // A non-finite value fails the frame; the original size is not checked here, since it comes
    // from integers.
    for (float value : {v.rect.origin.x, v.rect.origin.y, v.rect.size.width, v.rect.size.height, v.offset.x, v.offset.y})
        if (!std::isfinite(value)) return false;
    return true;
}

bool readFormat1or2(const PlistValue& frame, int format, FrameValues& v) {
    // Only format 2 carries rotation, so format 1 frames are never rotated.
    v.rotated = format == 2 && frame.getBool("rotated");
    // Short-circuits: the first key that fails to parse fails the frame and leaves the later
    // fields unset.
    return rectFromText(frame, "frame", v.rect) && pointFromText(frame, "offset", v.offset) &&
           sizeFromText(frame, "sourceSize", v.originalSize);
}

bool readFormat3(const PlistValue& frame, FrameValues& v) {
    CGRect textureRect;
    CGSize spriteSize;
    if (!rectFromText(frame, "textureRect", textureRect) || !sizeFromText(frame, "spriteSize", spriteSize) ||
        !pointFromText(frame, "spriteOffset", v.offset) || !sizeFromText(frame, "spriteSourceSize", v.originalSize))
        return false;
    // Only the origin of "textureRect" counts; the size is "spriteSize".
    v.rect = CGRect{textureRect.origin, spriteSize};
    v.rotated = frame.getBool("textureRotated");
    return true;
}

// 0 without metadata; -1 for a value that is not a format number.
int sheetFormat(const PlistValue& sheet) {
    const PlistValue* metadata = sheet.find("metadata");
    if (!metadata || !metadata->isDict()) return 0;
    const PlistValue* format = metadata->find("format");
    // A format entry that is not a number gives -1, which parseSheet rejects.
    return format ? static_cast<int>(format->asInteger(-1)) : 0;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // Keeps the trailing slash: "ui/menu.plist" gives "ui/", and a bare name gives an empty
    // folder.
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The sheet's own path with its extension replaced by "png" (added when it has none).
std::string pngBeside(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    // A dot in a folder, or one right after the last slash, is not taken as an extension. So
    // "ui/menu.plist" gives "ui/menu.png", "ui/.sheet" gives "ui/.sheet.png" and "a.b/c" gives
    // "a.b/c.png".
    std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)
                           ? path.substr(0, dot)
                           : path;
    return base + ".png";
}

// Reads a sheet; false (logged by the reader, or here) when it is not a dictionary.
bool readSheet(const std::string& plist, std::string& fullPath, PlistValue& sheet) {
    // fullPath is set even when the read fails, and readSheetOrItsStandard passes it to the
    // fallback.
    fullPath = CCFileUtils::fullPathFromRelativePath(plist);
    if (!platform::Plist::readFile(fullPath, sheet)) return false;
    if (!sheet.isDict()) {
        platform::logLine("CCSpriteFrameCache: " + plist + " is not a dictionary");
        return false;
    }
    return true;
}

}  // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    // Created lazily under the lock; the constructor also records itself as the shared instance.
    std::lock_guard<std::mutex> guard(sharedLock);
    if (!sharedCache) sharedCache = new CCSpriteFrameCache();
    return sharedCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() {
    CCSpriteFrameCache* cache = nullptr;
    {
        std::lock_guard<std::mutex> guard(sharedLock);
        // The pointer is cleared under the lock and released after it, so the destructor runs
        // without the lock held and finds sharedCache already null.
        cache = sharedCache;
        sharedCache = nullptr;
    }
    if (cache) cache->release();
}

CCSpriteFrameCache::CCSpriteFrameCache() {
    // Catches a second instance made outside sharedSpriteFrameCache.
    NSAssert(sharedCache == nullptr, "Attempted to allocate a second instance of a singleton.");
    sharedCache = this;
    spriteFramesAliases_.reserve(10);
}

CCSpriteFrameCache::~CCSpriteFrameCache() {
    // Clears the shared pointer only when it still names this instance.
    if (sharedCache == this) sharedCache = nullptr;
}

std::string CCSpriteFrameCache::description() const {
    std::lock_guard<std::mutex> guard(lock_);
    char text[96];
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | num of sprite frames =  %zu>",
                  reinterpret_cast<std::uintptr_t>(this), spriteFrames_.size());
    return "<" + className() + text;
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    std::string fullPath;
    PlistValue sheet;
    // fullPath comes back as resolved for the final read, which after a fallback is the standard
    // sheet.
    if (!readSheetOrItsStandard(plist, fullPath, sheet)) return;
    std::string texturePath = pngBeside(fullPath);
    const PlistValue& metadata = sheet.get("metadata");
    if (const PlistValue* name = metadata.isDict() ? metadata.find("textureFileName") : nullptr) {
        // A textureFileName rejected by isSafeRelativeName stops the load before any texture
        // loads, and nothing is added.
        if (!platform::isSafeRelativeName(name->asString())) {
            platform::logLine("CCSpriteFrameCache: " + plist + " names a texture outside its folder: \"" +
                              name->asString() + "\"");
            return;
        }
        // The name is taken relative to the sheet's folder: "ui/menu.plist" naming "menu.png"
        // gives "ui/menu.png".
        texturePath = folderOf(fullPath) + name->asString();
    }
    // Checked before the picture loads, so a sheet that cannot use the "-hd" picture never decodes it.
    if (CCFileUtils::fallBackFromUnpairedVariant(fullPath, texturePath)) {
        // Starts over with the same name once the fallback is taken, so path resolution and the
        // texture choice run again.
        addSpriteFramesWithFile(plist);
        return;
    }
    // The texture cache has logged a texture it could not load.
    if (CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath))
        addSheetOntoTexture(plist, fullPath, sheet, texture);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName) {
    NSAssert(!textureFileName.empty(), "Invalid texture file name");
    // The texture is named explicitly; the sheet's metadata textureFileName is not consulted on
    // this path.
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureFileName);
    if (texture) addSpriteFramesWithFile(plist, texture);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, CCTexture2D* texture) {
    std::string fullPath;
    PlistValue sheet;
    if (readSheetOrItsStandard(plist, fullPath, sheet)) addSheetOntoTexture(plist, fullPath, sheet, texture);
}

bool CCSpriteFrameCache::readSheetOrItsStandard(const std::string& plist, std::string& fullPath, PlistValue& sheet) {
    // A damaged "-hd" sheet's reader lines become the reason in its fallback's one line.
    platform::LogHold reasons;
    const bool read = readSheet(plist, fullPath, sheet);
    const bool fellBack = !read && CCFileUtils::fallBackFromVariant(fullPath, reasons);
    reasons.release();
    // A second read happens only when the first one failed and the fallback was taken.
    return read || (fellBack && readSheet(plist, fullPath, sheet));
}

void CCSpriteFrameCache::addSheetOntoTexture(const std::string& plist, std::string& fullPath, PlistValue& sheet,
                                             CCTexture2D* texture) {
    // A "-hd" sheet's rectangles fit its "-hd" picture only, and a standard sheet's the standard one:
    // the odd "-hd" half is passed over, and a texture holding a passed-over picture takes the
    // standard one in place (batch nodes may hold it already).
    const std::string picture = texture ? CCTextureCache::sharedTextureCache()->filenameForTexture(texture) : "";
    // After an unpaired fallback whose path still carries a suffix, the sheet is read again, and a
    // failed second read adds nothing.
    if (CCFileUtils::fallBackFromUnpairedVariant(fullPath, picture) &&
        CCFileUtils::removeSuffixFromFile(fullPath) != fullPath && !readSheet(plist, fullPath, sheet))
        return;
    if (texture) CCTextureCache::sharedTextureCache()->reloadPassedOverVariant(texture);
    // The lock is held only around parsing; file reading and texture work above run without it.
    std::lock_guard<std::mutex> guard(lock_);
    parseSheet(sheet, texture, plist);
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(const PlistValue& dictionary, CCTexture2D* texture) {
    std::lock_guard<std::mutex> guard(lock_);
    // Frames given as a dictionary are logged under the label "(dictionary)".
    parseSheet(dictionary, texture, "(dictionary)");
}

void CCSpriteFrameCache::parseSheet(const PlistValue& sheet, CCTexture2D* texture, const std::string& label) {
    const int format = sheetFormat(sheet);
    // Only formats 0 to 3 are read; anything else, -1 included, adds nothing.
    if (format < 0 || format > 3) {
        platform::logLine("CCSpriteFrameCache: " + label + " has unsupported format " +
                          sheet.get("metadata").get("format").toText() + ", nothing added");
        return;
    }
    const PlistValue& frames = sheet.get("frames");
    if (!frames.isDict()) {
        platform::logLine("CCSpriteFrameCache: " + label + " has no \"frames\" dictionary");
        return;
    }
    // A sheet gives its picture's pixels; a standard picture standing in for its "-hd" twin is measured in more.
    const float scale = texture ? texture->filePixelScale() : 1;
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string& name = frames.keyAt(i);
        const PlistValue& entry = frames.at(i);
        FrameValues v;
        // A non-dictionary entry, or one failing its format's reader, is logged and skipped; the
        // rest of the sheet still loads.
        bool ok = entry.isDict() && (format == 0   ? readFormat0(entry, v)
                                     : format == 3 ? readFormat3(entry, v)
                                                   : readFormat1or2(entry, format, v));
        if (!ok) {
            platform::logLine("CCSpriteFrameCache: frame \"" + name + "\" of " + label + " is malformed, skipped");
            continue;
        }
        if (format == 3) {
            const PlistValue& aliases = entry.get("aliases");
            for (size_t a = 0; a < aliases.size(); ++a)
                if (aliases.at(a).isString()) spriteFramesAliases_[aliases.at(a).asString()] = name;
        }
        // For example, with scale 2 a rect (10, 20, 30, 40) becomes (20, 40, 60, 80), and the
        // offset and original size double too.
        if (scale != 1) {
            v.rect = CGRectMake(v.rect.origin.x * scale, v.rect.origin.y * scale, v.rect.size.width * scale,
                                v.rect.size.height * scale);
            v.offset = CGPointMake(v.offset.x * scale, v.offset.y * scale);
            v.originalSize = CGSizeMake(v.originalSize.width * scale, v.originalSize.height * scale);
        }
        CCSpriteFrame* frame = new CCSpriteFrame();
        frame->initWithTexture(texture, v.rect, v.rotated, v.offset, v.originalSize);
        spriteFrames_.set(name, frame);
        // The creation reference is dropped once the frame is stored in the map.
        frame->release();
    }
}

void CCSpriteFrameCache::addSpriteFrame(CCSpriteFrame* frame, const std::string& name) {
    NSAssert(frame != nullptr, "Argument must be non-nil");
    std::lock_guard<std::mutex> guard(lock_);
    spriteFrames_.set(name, frame);
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    // Direct names are looked up before aliases; an alias whose frame is gone returns null without
    // a miss report.
    if (CCSpriteFrame* frame = spriteFrames_.find(name)) return frame;
    auto alias = spriteFramesAliases_.find(name);
    if (alias != spriteFramesAliases_.end()) return spriteFrames_.find(alias->second);
    platform::reportResourceMiss(platform::ResourceKind::kFrame, name);
    return nullptr;
}

void CCSpriteFrameCache::removeSpriteFrames() {
    std::lock_guard<std::mutex> guard(lock_);
    spriteFrames_.clear();
    spriteFramesAliases_.clear();
}

void CCSpriteFrameCache::removeUnusedSpriteFrames() {
    std::lock_guard<std::mutex> guard(lock_);
    // A retain count of 1 means the cache's reference is the only one left; aliases naming erased
    // frames stay.
    spriteFrames_.eraseIf([](CCSpriteFrame* frame) { return frame->retainCount() == 1; });
}

void CCSpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    std::lock_guard<std::mutex> guard(lock_);
    auto alias = spriteFramesAliases_.find(name);
    // An alias name erases the frame it points to and that alias; a plain name erases only the
    // frame and leaves any aliases to it.
    if (alias != spriteFramesAliases_.end()) {
        spriteFrames_.erase(alias->second);
        spriteFramesAliases_.erase(alias);
    } else {
        spriteFrames_.erase(name);
    }
}

void CCSpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    std::string fullPath;
    PlistValue sheet;
    // Reads without the "-hd" fallback, so an unreadable sheet removes nothing.
    if (readSheet(plist, fullPath, sheet)) removeSpriteFramesFromDictionary(sheet);
}

void CCSpriteFrameCache::removeSpriteFramesFromDictionary(const PlistValue& dictionary) {
    std::lock_guard<std::mutex> guard(lock_);
    const PlistValue& frames = dictionary.get("frames");
    // Only frame names are erased, and aliases pointing at them stay; a "frames" value that is not
    // a dictionary removes nothing.
    for (size_t i = 0; i < frames.size() && frames.isDict(); ++i) spriteFrames_.erase(frames.keyAt(i));
}

void CCSpriteFrameCache::removeSpriteFramesFromTexture(CCTexture2D* texture) {
    std::lock_guard<std::mutex> guard(lock_);
    // Matches by texture pointer, so passing null removes the frames built without a texture.
    spriteFrames_.eraseIf([texture](CCSpriteFrame* frame) { return frame->texture() == texture; });
}

}  // namespace glimward
