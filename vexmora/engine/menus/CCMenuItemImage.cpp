/*
 * Loads sprites by file name and hands them to the sprite item's initialisation. Only the normal
 * image is required; a selected or disabled image that is not named or fails to load is passed on
 * as null rather than failing the item.
 */
#include "CCMenuItemImage.h"

#include "CCSprite.h"
#include "platform/Log.h"

#include <string>

namespace engine {

namespace {

// Null when there is no file name or it cannot be loaded (the latter is logged).
CCSprite* spriteFromFile(const char* file) {
    if (!file)
        return nullptr;
    CCSprite* sprite = CCSprite::create(file);
    if (!sprite)
        platform::logLine(std::string("CCMenuItemImage: cannot load image ") + file);
    return sprite;
}

}  // namespace

CCMenuItemImage* CCMenuItemImage::create(const char* normalFile, const char* selectedFile, CCObject* target,
                                         SEL_MenuHandler selector) {
    return create(normalFile, selectedFile, nullptr, target, selector);
}

CCMenuItemImage* CCMenuItemImage::create(const char* normalFile, const char* selectedFile, const char* disabledFile,
                                         CCObject* target, SEL_MenuHandler selector) {
    CCMenuItemImage* item = new CCMenuItemImage();
    // A failed init means the normal image was missing, so the item is deleted outright, never
    // autoreleased, and null is returned.
    if (!item->initFromNormalImage(normalFile, selectedFile, disabledFile, target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool CCMenuItemImage::initFromNormalImage(const char* normalFile, const char* selectedFile, const char* disabledFile,
                                          CCObject* target, SEL_MenuHandler selector) {
    CCSprite* normal = spriteFromFile(normalFile);
    if (!normal) {
        // A null name is logged here, while a load failure was already logged by spriteFromFile,
        // so each failure logs exactly one line.
        if (!normalFile)
            platform::logLine("CCMenuItemImage: no normal image given");
        return false;
    }
    return initFromNormalSprite(normal, spriteFromFile(selectedFile), spriteFromFile(disabledFile), target,
                                selector);
}

}  // namespace engine
