#pragma once
// A box of the tabbed pause menu's item grid: the item it shows and whether it is the chosen one.
#include "sprites/CCSprite.h"

namespace glimward {

class ItemInstance;

class ItemBoxSprite : public CCSprite {
public:
    bool activated() const { return activated_; }
    void setActivated(bool activated) { activated_ = activated; }
    ItemInstance* item() const { return item_; }
    void setItem(ItemInstance* item) { item_ = item; }

private:
    bool activated_ = false;
    ItemInstance* item_ = nullptr;  // not retained
};

}  // namespace glimward
