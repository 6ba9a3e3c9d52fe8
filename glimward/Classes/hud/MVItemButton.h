#pragma once
// One inventory entry on the HUD: an icon with a count badge over an empty-button background. The
// item button of the control layer shows the active item; the three quick slots reuse the class.
// The button draws nothing itself; its children do.
#include <string>

#include "sprites/CCSprite.h"

namespace glimward {

class ItemInstance;

class MVItemButton : public CCSprite {
public:
    // Autoreleased; null when the UI sheet's frames are missing.
    static MVItemButton* createItemButton();
    bool initItemButton();

    // Shows the entry (or none); the entry is not retained: the item manager keeps it.
    void loadItem(ItemInstance* item);
    void unloadItem();
    void updateItem();
    void updateCount();
    // "count_num_%i.png", or "count_num_9plus.png" above 9.
    static std::string spriteFrameForCount(int count);

    void selectItem();
    void unselectItem();
    // Uses the shown entry through the item manager, then redraws.
    void activateItem();

    void setOpacity(uint8_t opacity) override;
    void draw() override {}

    bool dontScale() const { return dontScale_; }
    void setDontScale(bool dontScale) { dontScale_ = dontScale; }
    ItemInstance* loadedItem() const { return loadedItem_; }
    bool isSelected() const { return isSelected_; }
    CCSprite* iconSprite() const { return spriteNormal_; }
    CCSprite* countSprite() const { return countSprite_; }
    CCSprite* backgroundSprite() const { return bgSprite_; }

private:
    // The icon frame of the entry: plain, "_on" when highlighted, "_off" when none is left.
    std::string iconFrame(bool highlighted) const;
    void showFrame(CCSprite* sprite, const std::string& name);

    CCSprite* bgSprite_ = nullptr;
    CCSprite* spriteNormal_ = nullptr;
    CCSprite* countSprite_ = nullptr;
    ItemInstance* loadedItem_ = nullptr;
    bool isSelected_ = false;
    bool dontScale_ = false;
};

}  // namespace glimward
