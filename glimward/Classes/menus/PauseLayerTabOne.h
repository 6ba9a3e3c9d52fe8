#pragma once
// The items page of the tabbed pause menu: a grid of item boxes and three quick-slot circles. One
// touch at a time picks a box or hovers over the circles; the grid is never filled (setupTab is empty).
#include <vector>

#include "PauseLayerTab.h"

namespace glimward {

class ItemBoxSprite;
class ItemCircleSprite;
class ItemInstance;

class PauseLayerTabOne : public PauseLayerTab {
public:
    bool initTabWithParent(CCNode* parent) override;

    // Untracked: the first box under the touch holding an item is selected unless already activated;
    // else the first circle under it becomes the active circle and the switch.
    void ccTouchesBegan(const NSSet& touches, UIEvent* event) override;
    // The tracked touch hovers over the circles.
    void ccTouchesMoved(const NSSet& touches, UIEvent* event) override;
    void ccTouchesEnded(const NSSet& touches, UIEvent* event) override;
    // Frees the tracking as an end does, so the page is not locked until it closes.
    void ccTouchesCancelled(const NSSet& touches, UIEvent* event) override;

    ItemCircleSprite* getItemCircleForPoint(CGPoint point) const;
    // The box holding that very item entry; null when none does (or for no item).
    ItemBoxSprite* getItemBoxWithItem(ItemInstance* item) const;
    // 1, 2, 3 to the circles; anything else null.
    ItemCircleSprite* getItemCircle(int number) const;
    // The reverse; 0 for any other sprite.
    int getCircleNumber(ItemCircleSprite* circle) const;

    ItemBoxSprite* activeItemBox() const { return activeItemBox_; }
    ItemCircleSprite* activeItemCircle() const { return activeItemCircle_; }
    ItemCircleSprite* activeItemSwitch() const { return activeItemSwitch_; }
    std::vector<ItemBoxSprite*>& itemBoxContainer() { return itemBoxContainer_; }
    std::vector<ItemCircleSprite*>& itemCircleContainer() { return itemCircleContainer_; }

private:
    bool selectBoxAt(CGPoint at);

    // Frames setupTab would load; null until then.
    CCSpriteFrame* itemBoxBtn = nullptr;
    CCSpriteFrame* itemBoxSelected = nullptr;
    CCSpriteFrame* itemCircleBtn = nullptr;
    CCSpriteFrame* itemCircleHover = nullptr;
    // Plain references to children of the page.
    ItemBoxSprite* activeItemBox_ = nullptr;
    ItemCircleSprite* activeItemCircle_ = nullptr;
    ItemCircleSprite* activeItemSwitch_ = nullptr;
    ItemCircleSprite* itemCircle1 = nullptr;
    ItemCircleSprite* itemCircle2 = nullptr;
    ItemCircleSprite* itemCircle3 = nullptr;
    std::vector<ItemBoxSprite*> itemBoxContainer_;
    std::vector<ItemCircleSprite*> itemCircleContainer_;
};

}  // namespace glimward
