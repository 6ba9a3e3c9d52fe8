#pragma once
// The grey back arrow in the top-left corner of the game's screens.
#include "CCMenuItem.h"

namespace engine {
class CCMenu;
class CCNode;
}  // namespace engine

// Adds the arrow (in its own menu, z 1) to the parent; null when the frame is missing.
engine::CCMenu* addBackArrow(engine::CCNode* parent, engine::CCObject* target, engine::SEL_MenuHandler selector);
