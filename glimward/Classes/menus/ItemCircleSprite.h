#pragma once
// A quick-slot circle of the tabbed pause menu: the box it is bound to and the item picture it shows.
#include "sprites/CCSprite.h"

namespace glimward {

class ItemBoxSprite;

class ItemCircleSprite : public CCSprite {
public:
    ItemBoxSprite* boundToItemBox() const { return boundToItemBox_; }
    void setBoundToItemBox(ItemBoxSprite* box) { boundToItemBox_ = box; }
    CCSprite* itemSprite() const { return itemSprite_; }
    void setItemSprite(CCSprite* sprite) { itemSprite_ = sprite; }

private:
    ItemBoxSprite* boundToItemBox_ = nullptr;  // not retained
    CCSprite* itemSprite_ = nullptr;           // not retained
};

}  // namespace glimward
