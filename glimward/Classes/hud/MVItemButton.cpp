/*
 * Shows one inventory entry through three child sprites, a background, an icon and a count badge,
 * whose frames are swapped by name from the shared frame cache. loadItem and unloadItem change the
 * entry and end in updateItem, which clears the selection and redraws. selectItem and unselectItem
 * switch the icon between its plain and highlighted frames. activateItem uses the entry through
 * the item manager, then redraws. Later methods use the three sprites without checks, so
 * initItemButton fails when any of them is missing.
 */
#include "MVItemButton.h"

#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "GameManager.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "base/CCArray.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// "name.png" -> "name_on.png".
std::string withSuffix(const std::string& name, const char* suffix) {
    // The suffix goes before the last ".png": "bomb.png" with "_on" gives "bomb_on.png"; a name
    // without ".png" just gets the suffix appended.
    const size_t dot = name.rfind(".png");
    if (dot == std::string::npos) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

}  // namespace

MVItemButton* MVItemButton::createItemButton() {
    MVItemButton* button = new MVItemButton();
    return ccAutoreleased(button, button->initItemButton());
}

bool MVItemButton::initItemButton() {
    if (!CCSprite::init()) return false;
    bgSprite_ = CCSprite::spriteWithSpriteFrameName("icon_bg.png");
    spriteNormal_ = CCSprite::spriteWithSpriteFrameName("icon_none.png");
    countSprite_ = CCSprite::spriteWithSpriteFrameName(spriteFrameForCount(0));
    if (!bgSprite_ || !spriteNormal_ || !countSprite_) {
        platform::logLine("MVItemButton: the UI sheet's item frames are missing; no item button");
        return false;
    }
    // The button takes the icon's size, and the icon and background sit at its centre.
    const CGSize size = spriteNormal_->contentSize();
    setContentSize(size);
    const CGRect rect = spriteNormal_->textureRect();
    const CGPoint centre = CGPointMake(rect.size.width / 2, rect.size.height / 2);
    spriteNormal_->setPosition(centre);
    bgSprite_->setPosition(centre);
    countSprite_->setPosition(CGPointMake(46, 50));
    addChild(bgSprite_, 0);
    addChild(spriteNormal_, 1);
    addChild(countSprite_, 2);
    updateCount();
    return true;
}

// A frame name the cache lacks leaves the sprite's current frame showing.
void MVItemButton::showFrame(CCSprite* sprite, const std::string& name) {
    if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name))
        sprite->setDisplayFrame(frame);
}

// Counts 0 to 9 each have a frame of their own; 12 maps to the 9plus frame.
std::string MVItemButton::spriteFrameForCount(int count) {
    if (count > 9) return "count_num_9plus.png";
    return "count_num_" + std::to_string(count) + ".png";
}

// Needs a loaded entry. A count below 1 wins over highlighting: "bomb.png" with count 0 gives
// "bomb_off.png" either way.
std::string MVItemButton::iconFrame(bool highlighted) const {
    const std::string icon = loadedItem_->iconName();
    if (loadedItem_->count() < 1) return withSuffix(icon, "_off");
    return highlighted ? withSuffix(icon, "_on") : icon;
}

void MVItemButton::loadItem(ItemInstance* item) {
    // unloadItem does nothing when no entry is shown, so loading into an empty button redraws only
    // once.
    unloadItem();
    loadedItem_ = item;
    updateItem();
}

void MVItemButton::unloadItem() {
    if (!loadedItem_) return;
    loadedItem_ = nullptr;
    updateItem();
}

// A loaded entry hides the background and shows its icon at scale 1; with no entry the icon is
// hidden and the background shows.
void MVItemButton::updateItem() {
    spriteNormal_->setVisible(true);
    bgSprite_->setVisible(true);
    isSelected_ = false;
    updateCount();
    if (loadedItem_) {
        showFrame(spriteNormal_, iconFrame(false));
        bgSprite_->setVisible(false);
        spriteNormal_->setScale(1);
    } else {
        showFrame(spriteNormal_, "interface_item_slot.png");
        spriteNormal_->setVisible(false);
    }
}

void MVItemButton::updateCount() {
    // Only usable consumable entries show a count; for any other entry, an empty texture rect
    // makes the badge draw nothing.
    if (loadedItem_ && loadedItem_->isUsable() && loadedItem_->isConsumable()) {
        showFrame(countSprite_, spriteFrameForCount(loadedItem_->count()));
    } else {
        countSprite_->setTextureRect(CGRectZero);
    }
}

void MVItemButton::selectItem() {
    if (isSelected_) return;
    if (loadedItem_) {
        isSelected_ = true;
        showFrame(spriteNormal_, iconFrame(true));
    }
    // With no entry only the icon's scale changes, and isSelected_ stays false.
    if (!dontScale_) spriteNormal_->setScale(1.2f);
}

void MVItemButton::unselectItem() {
    if (!isSelected_ || !loadedItem_) return;
    isSelected_ = false;
    showFrame(spriteNormal_, iconFrame(false));
    // The scale returns to 1 even when dontScale_ kept selectItem from enlarging it.
    spriteNormal_->setScale(1);
}

void MVItemButton::activateItem() {
    // Unselecting first restores the plain icon; updateItem after the use then shows the new
    // count, such as the "_off" frame at 0.
    unselectItem();
    if (loadedItem_) {
        if (ItemManager* items = GameManager::sharedState()->itemManager()) items->useItem(loadedItem_);
    }
    updateItem();
}

void MVItemButton::setOpacity(uint8_t opacity) {
    CCSprite::setOpacity(opacity);
    // Since draw is empty, an opacity change only shows if it reaches the CCSprite children.
    CCArray* kids = children();
    for (uint32_t i = 0; kids && i < kids->count(); ++i)
        if (auto* sprite = dynamic_cast<CCSprite*>(kids->objectAtIndex(i))) sprite->setOpacity(opacity);
}

}  // namespace glimward
