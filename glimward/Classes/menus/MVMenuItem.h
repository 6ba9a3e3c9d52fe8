#pragma once
// An item on a page of the item select screen: its icon, highlighted once tapped, and dimmed while
// it sits in a quick slot (the dimmed icon still answers a tap with the description).
#include "BaseMenuItem.h"
#include "CCMenuItemSpriteExtra.h"

namespace glimward {

class CCMenuItemSprite;
class CCMenuItemToggler;

class MVMenuItem : public BaseMenuItem, public CCMenuItemSpriteExtraDelegate {
public:
    // Autoreleased.
    static MVMenuItem* createFromItemInstance(ItemInstance* item);

    void customSetup() override;
    // The entry's icon, "<icon>_on.png" highlighted and "<icon>_off.png" dimmed.
    void updateItem() override;
    // The toggler fired, its state still the one before the touch.
    void onTouch() override;
    // The dimmed icon fired: only possible while loaded.
    void onSelect();
    // Loaded into a slot: the dimmed icon shows and the toggler hides.
    void onLoad();
    // Back to normal on the page, unless loaded.
    void resetMenuItem();
    void select();
    void onSelected() override { BaseMenuItem::onSelected(); }

    bool isLoaded() const { return isLoaded_; }
    void setIsLoaded(bool loaded) { isLoaded_ = loaded; }
    CCMenuItemToggler* toggler() const { return toggler_; }
    CCMenuItemSprite* menuItem() const { return menuItem_; }
    // The frame names the icon shows.
    static std::string highlightName(const std::string& icon);
    static std::string dimmedName(const std::string& icon);

private:
    CCMenuItemToggler* toggler_ = nullptr;  // in the menu
    CCMenuItemSprite* menuItem_ = nullptr;  // in the menu
    bool isLoaded_ = false;
};

}  // namespace glimward
