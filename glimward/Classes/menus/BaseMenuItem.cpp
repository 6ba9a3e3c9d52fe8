/*
 * Builds the shared part of each item select icon: an empty own sprite, a background and a count
 * badge as children, and normal and selected sprites for the kind to place. Construction always
 * runs setupItem, then the kind's customSetup, then updateItem. Presses are passed on to the
 * screen's delegate.
 */
#include "BaseMenuItem.h"

#include "menus/CCMenu.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ItemInstance.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

const CGPoint kCountAt{16, 18};

// A sprite of the frame, or an empty sprite when the bundle lacks it.
CCSprite* spriteOfFrame(const std::string& name) {
    if (CCSprite* sprite = CCSprite::spriteWithSpriteFrameName(name)) return sprite;
    return CCSprite::node();
}

}  // namespace

void showSpriteFrame(CCSprite* sprite, const std::string& frameName) {
    if (!sprite) return;
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName))
        sprite->setDisplayFrame(frame);
}

BaseMenuItem* BaseMenuItem::createFromItemInstance(ItemInstance* item) {
    auto* made = new BaseMenuItem();
    // ccAutoreleased takes the init result, so a failed init gives back no usable item.
    return ccAutoreleased(made, made->initWithItemInstance(item));
}

bool BaseMenuItem::initWithItemInstance(ItemInstance* item) {
    if (!CCSprite::init()) return false;
    item_ = item;
    // The entry is held for the icon's whole life and released in the destructor; a null entry
    // shows as an empty icon.
    if (item_) item_->retain();
    setupItem();
    customSetup();
    updateItem();
    return true;
}

BaseMenuItem::~BaseMenuItem() {
    if (item_) item_->release();
}

void BaseMenuItem::setupItem() {
    // The item's own texture is cleared, so only its children show; draw() is also empty.
    setTextureRect(CGRectZero);
    // These two sprites are made but not added as children here; the kind puts them into its
    // touchable part.
    spriteNormal_ = spriteOfFrame("icon_none.png");
    spriteSelected_ = spriteOfFrame("icon_none_on.png");
    bgSprite_ = spriteOfFrame("icon_none.png");
    addChild(bgSprite_, kZBackground);
    countSprite_ = spriteOfFrame(spriteFrameForCount(0));
    countSprite_->setPosition(kCountAt);
    addChild(countSprite_, kZCount);
    updateCount();
}

void BaseMenuItem::updateCount() {
    // A badge appears only for entries that are both usable and consumable; every other case
    // clears the badge's rect so it draws nothing.
    if (item_ && item_->isUsable() && item_->isConsumable()) {
        showSpriteFrame(countSprite_, spriteFrameForCount(item_->count()));
    } else {
        countSprite_->setTextureRect(CGRectZero);
    }
}

std::string BaseMenuItem::spriteFrameForCount(int count) {
    // Example: 3 gives "count_num_3.png", and 12 gives "count_num_9plus.png".
    return count > 9 ? std::string("count_num_9plus.png") : "count_num_" + std::to_string(count) + ".png";
}

void BaseMenuItem::onSelected() {
    if (delegate_) delegate_->hoveredOverItem(this);
}

void BaseMenuItem::setIsTouchEnabled(bool enabled) {
    if (menu_) menu_->setIsTouchEnabled(enabled);
}

}  // namespace glimward
