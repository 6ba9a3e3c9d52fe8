/*
 * Builds image menu items from file names. The shorter factories fill a missing disabled name with
 * an empty string and a missing callback with an empty ccMenuItemBlock. They then call the
 * four-argument factory, which allocates the item and passes it, with its init result, to
 * ccAutoreleased. Both inits turn each name into a sprite or null and leave the rest to
 * initFromNormalSprite.
 */
#include "menus/CCMenuItemImage.h"

#include "sprites/CCSprite.h"

namespace glimward {

namespace {

// An empty name yields null without any load attempt.
CCNode* spriteOrNothing(const std::string& file) { return file.empty() ? nullptr : CCSprite::spriteWithFile(file); }

}  // namespace

CCMenuItemImage* CCMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected) {
    // Two names and no callback: no disabled image and an empty callable.
    return itemFromNormalImage(normal, selected, std::string(), ccMenuItemBlock());
}

CCMenuItemImage* CCMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled) {
    return itemFromNormalImage(normal, selected, disabled, ccMenuItemBlock());
}

CCMenuItemImage* CCMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                      ccMenuItemBlock block) {
    return itemFromNormalImage(normal, selected, std::string(), std::move(block));
}

CCMenuItemImage* CCMenuItemImage::itemFromNormalImage(const std::string& normal, const std::string& selected,
                                                      const std::string& disabled, ccMenuItemBlock block) {
    auto* item = new CCMenuItemImage();
    return ccAutoreleased(item, item->initFromNormalImage(normal, selected, disabled, std::move(block)));
}

// All three sprites are made before initFromNormalSprite runs, in an order C++ leaves unspecified.
bool CCMenuItemImage::initFromNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, const ccMenuInvocation& invocation) {
    return initFromNormalSprite(spriteOrNothing(normal), spriteOrNothing(selected), spriteOrNothing(disabled),
                                invocation);
}

bool CCMenuItemImage::initFromNormalImage(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, ccMenuItemBlock block) {
    return initFromNormalSprite(spriteOrNothing(normal), spriteOrNothing(selected), spriteOrNothing(disabled),
                                std::move(block));
}

}  // namespace glimward
