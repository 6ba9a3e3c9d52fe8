#pragma once
// The icons of the item select screen: an inventory entry shown as an icon with a count badge, in
// front of a background, that reports presses to the screen. The kinds build the touchable part:
// a page item (MVMenuItem) or a quick slot (SlotMenuItem).
#include <string>

#include "sprites/CCSprite.h"

namespace glimward {

class BaseMenuItem;
class CCMenu;
class CCSpriteFrame;
class ItemInstance;
class MVMenuItem;

// What the icons tell the screen that owns them.
class ItemSelectDelegate {
public:
    virtual ~ItemSelectDelegate() = default;
    // The icon pressed by the current touch.
    virtual void hoveredOverItem(BaseMenuItem* item) = 0;
    virtual void selectItem(MVMenuItem* item) = 0;
    virtual void setDescriptionForItem(BaseMenuItem* item) = 0;
    // A slot let the page item go.
    virtual void unloadItem(MVMenuItem* item) = 0;
};

// Shows the frame on the sprite; a frame missing from the cache leaves the sprite as it was.
void showSpriteFrame(CCSprite* sprite, const std::string& frameName);

class BaseMenuItem : public CCSprite {
public:
    static constexpr int kZBackground = 0, kZCount = 2;

    // Autoreleased; the entry may be null.
    static BaseMenuItem* createFromItemInstance(ItemInstance* item);
    bool initWithItemInstance(ItemInstance* item);
    ~BaseMenuItem() override;

    virtual void setupItem();
    void updateCount();
    // "count_num_9plus.png" above 9, else "count_num_<count>.png".
    static std::string spriteFrameForCount(int count);
    virtual void customSetup() {}
    virtual void updateItem() {}
    virtual void updateDict() {}
    virtual void onTouch() {}
    // The press of the touchable part: the screen hears which icon the touch holds.
    void onSelected();
    void setIsTouchEnabled(bool enabled);
    void draw() override {}

    ItemSelectDelegate* delegate() const { return delegate_; }
    void setDelegate(ItemSelectDelegate* delegate) { delegate_ = delegate; }
    bool isLocked() const { return isLocked_; }
    ItemInstance* item() const { return item_; }
    CCSprite* spriteNormal() const { return spriteNormal_; }
    CCSprite* spriteSelected() const { return spriteSelected_; }
    CCSprite* bgSprite() const { return bgSprite_; }
    CCSprite* countSprite() const { return countSprite_; }
    CCMenu* menu() const { return menu_; }

protected:
    ItemInstance* item_ = nullptr;           // retained
    ItemSelectDelegate* delegate_ = nullptr;  // not retained: the screen owns its items
    CCSprite* spriteNormal_ = nullptr;        // inside the touchable part once built
    CCSprite* spriteSelected_ = nullptr;
    CCSprite* bgSprite_ = nullptr;
    CCSprite* countSprite_ = nullptr;  // a child
    CCMenu* menu_ = nullptr;           // a child, built by the kind
    bool isLocked_ = false;
};

}  // namespace glimward
