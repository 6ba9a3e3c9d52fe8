/*
 * Loads sprite sheets, given as property-list dictionaries, into a frame dictionary keyed by frame
 * name, plus an alias dictionary that maps other names to a frame name. A file is read through the
 * content manager and paired with a texture. If the resolution variant and its picture do not fit
 * together, both are read again. Each frame's rect, offset and original size are parsed according
 * to the sheet's format and scaled by the texture's file pixel scale. Lookups try the frame name
 * first, then an alias.
 */
#include "CCSpriteFrameCache.h"

#include <cstdlib>
#include <string>

#include "CCArray.h"
#include "CCContentManager.h"
#include "CCDictionary.h"
#include "CCFileUtils.h"
#include "CCGeometry.h"
#include "CCMacros.h"
#include "CCSpriteFrame.h"
#include "CCString.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"
#include "platform/Log.h"

namespace engine {

namespace {

CCSpriteFrameCache* g_sharedSpriteFrameCache = nullptr;

// A missing or non-string value reads as empty text.
CCString* textFor(CCDictionary* dict, const char* key) {
    // One shared empty string stands in for every missing or non-string value.
    static CCString empty;
    auto* value = dynamic_cast<CCString*>(dict->objectForKey(key));
    return value ? value : &empty;
}

float floatFor(CCDictionary* dict, const char* key) { return textFor(dict, key)->floatValue(); }

// The picture a sheet names, beside the sheet's file at sheetPath.
std::string texturePathFor(CCDictionary* dict, const std::string& sheetPath) {
    std::string texturePath;
    if (auto* metadata = dynamic_cast<CCDictionary*>(dict ? dict->objectForKey("metadata") : nullptr))
        texturePath = textFor(metadata, "textureFileName")->getCString();
    if (!texturePath.empty())
        return CCFileUtils::sharedFileUtils()->fullPathFromRelativeFile(texturePath.c_str(), sheetPath.c_str());
    // A sheet without a texture name uses its own name with ".png"; a name with no extension
    // in its last component just gets ".png" added.
    texturePath = sheetPath;
    // For example, "sheets/hero.plist" gives "sheets/hero.png". In "dir.v2/hero" the dot lies
    // before the last slash, so it gives "dir.v2/hero.png".
    const size_t dot = texturePath.rfind('.');
    const size_t slash = texturePath.rfind('/');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        texturePath.erase(dot);
    return texturePath + ".png";
}

}  // namespace

CCSpriteFrameCache* CCSpriteFrameCache::sharedSpriteFrameCache() {
    if (!g_sharedSpriteFrameCache)
        g_sharedSpriteFrameCache = new CCSpriteFrameCache();
    return g_sharedSpriteFrameCache;
}

void CCSpriteFrameCache::purgeSharedSpriteFrameCache() { CC_SAFE_RELEASE_NULL(g_sharedSpriteFrameCache); }

CCSpriteFrameCache::CCSpriteFrameCache()
    : m_pSpriteFrames(new CCDictionary()), m_pSpriteFramesAliases(new CCDictionary()) {}

CCSpriteFrameCache::~CCSpriteFrameCache() {
    CC_SAFE_RELEASE(m_pSpriteFrames);
    CC_SAFE_RELEASE(m_pSpriteFramesAliases);
}

void CCSpriteFrameCache::addSpriteFramesWithFile(const char* plist) {
    // Files are remembered under the name exactly as passed, so a second call with that name does
    // nothing.
    if (!plist || m_loadedFileNames.count(plist))
        return;
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    CCContentManager* content = CCContentManager::sharedManager();
    int resolution = 1;
    // The resolution found for the first-choice path is passed on when the pair is checked below.
    const std::string firstChoice = files->fullPathFromRelativePath(plist, &resolution);
    CCDictionary* dict = content->dictionaryForFile(plist);
    std::string texturePath = texturePathFor(dict, files->fullPathFromRelativePath(plist));
    CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    // The frames of an "-hd" sheet fit only its "-hd" picture: a damaged half makes the sheet standard.
    if (files->passOverUnpairedVariant(firstChoice, resolution, texturePath, texture != nullptr)) {
        // The sheet is read again instead of using the cached dictionary, and the texture path is
        // worked out from the new contents.
        dict = content->reloadDictionaryForFile(plist);
        texturePath = texturePathFor(dict, files->fullPathFromRelativePath(plist));
        texture = CCTextureCache::sharedTextureCache()->addImage(texturePath.c_str());
    }
    if (!texture) {
        platform::logLine(std::string("CCSpriteFrameCache: no texture for sheet ") + plist);
        return;
    }
    addSpriteFramesWithDictionary(dict, texture);
    // A file is marked as loaded only on success, so a sheet without a texture can be tried again.
    m_loadedFileNames.insert(plist);
}

void CCSpriteFrameCache::addSpriteFramesWithDictionary(CCDictionary* dictionary, CCTexture2D* texture) {
    if (!dictionary)
        return;
    auto* metadata = dynamic_cast<CCDictionary*>(dictionary->objectForKey("metadata"));
    auto* frames = dynamic_cast<CCDictionary*>(dictionary->objectForKey("frames"));
    // A sheet without metadata is read as format 0.
    const int format = metadata ? textFor(metadata, "format")->intValue() : 0;
    if (!frames)
        return;
    if (format < 0 || format > 3) {
        platform::logLine("CCSpriteFrameCache: unsupported sheet format " + std::to_string(format));
        return;
    }

    for (CCDictElement* element = frames->firstElement(); element; element = element->next()) {
        const char* name = element->getStrKey();
        auto* frameDict = dynamic_cast<CCDictionary*>(element->getObject());
        // The first frame stored under a name wins; a later sheet cannot replace it.
        if (!frameDict || m_pSpriteFrames->objectForKey(name))
            continue;

        CCRect rect;
        bool rotated = false;
        CCPoint offset;
        CCSize original;
        if (format == 0) {
            rect = CCRect(floatFor(frameDict, "x"), floatFor(frameDict, "y"), floatFor(frameDict, "width"),
                          floatFor(frameDict, "height"));
            offset = CCPoint(floatFor(frameDict, "offsetX"), floatFor(frameDict, "offsetY"));
            // Negative original sizes are turned positive.
            original = CCSize(static_cast<float>(std::abs(textFor(frameDict, "originalWidth")->intValue())),
                              static_cast<float>(std::abs(textFor(frameDict, "originalHeight")->intValue())));
        } else if (format == 1 || format == 2) {
            rect = CCRectFromString(textFor(frameDict, "frame")->getCString());
            if (format == 2)
                rotated = textFor(frameDict, "rotated")->boolValue();
            offset = CCPointFromString(textFor(frameDict, "offset")->getCString());
            original = CCSizeFromString(textFor(frameDict, "sourceSize")->getCString());
        } else {
            const CCSize spriteSize = CCSizeFromString(textFor(frameDict, "spriteSize")->getCString());
            offset = CCPointFromString(textFor(frameDict, "spriteOffset")->getCString());
            original = CCSizeFromString(textFor(frameDict, "spriteSourceSize")->getCString());
            const CCRect textureRect = CCRectFromString(textFor(frameDict, "textureRect")->getCString());
            // In format 3 the rect takes its origin from textureRect and its size from spriteSize.
            rect = CCRect(textureRect.origin.x, textureRect.origin.y, spriteSize.width, spriteSize.height);
            rotated = textFor(frameDict, "textureRotated")->boolValue();

            if (auto* aliases = dynamic_cast<CCArray*>(frameDict->objectForKey("aliases"))) {
                // One name object is shared by every alias entry. The local reference is dropped
                // once the aliases are stored.
                auto* frameName = new CCString(name);
                for (unsigned int i = 0; i < aliases->count(); ++i) {
                    auto* alias = dynamic_cast<CCString*>(aliases->objectAtIndex(i));
                    if (alias)
                        m_pSpriteFramesAliases->setObject(frameName, alias->getCString());
                }
                frameName->release();
            }
        }

        // A sheet gives its picture's pixels; a standard picture standing in for its "-hd" twin is measured in more.
        const float scale = texture ? texture->getFilePixelScale() : 1.0f;
        // For example, with a scale of 2 a rect of (10, 20, 30, 40) becomes (20, 40, 60, 80). The
        // offset and the original size double too.
        rect = CCRect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
        offset = CCPoint(offset.x * scale, offset.y * scale);
        original = CCSize(original.width * scale, original.height * scale);
        auto* frame = new CCSpriteFrame();
        frame->initWithTexture(texture, rect, rotated, offset, original);
        m_pSpriteFrames->setObject(frame, name);
        // The dictionary now holds the frame, and the local reference from new is given up.
        frame->release();
    }
}

CCSpriteFrame* CCSpriteFrameCache::spriteFrameByName(const char* name) {
    if (!name)
        return nullptr;
    if (auto* frame = static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(name)))
        return frame;
    // An alias resolves to a frame name, which is then looked up again. An alias whose frame is
    // gone yields null.
    if (auto* key = dynamic_cast<CCString*>(m_pSpriteFramesAliases->objectForKey(name)))
        return static_cast<CCSpriteFrame*>(m_pSpriteFrames->objectForKey(key->getCString()));
    return nullptr;
}

}  // namespace engine
