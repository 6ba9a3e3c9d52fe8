#pragma once
// The loaded slot's inventory: held items with their counts, unique pickups taken, item ranks,
// the three quick slots and the active one; and what items do when picked up or used.
// A node only so that it can run actions (the time-warp end); it never joins a scene.
#include "CCNode.h"

namespace glimward {

class GameManager;

class ItemManager : public CCNode {
public:
    // owner: the game manager whose gold, health and abilities items change (not retained).
    explicit ItemManager(GameManager* owner) : owner_(owner) {}

    GameManager* owner() const { return owner_; }

    // Empty inventory, unique items and ranks.
    void setup();

private:
    GameManager* owner_;
};

}  // namespace glimward
