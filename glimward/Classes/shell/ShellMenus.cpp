/*
 * Maps points from the 480 × 320 design layout onto the current window and places one-button menus
 * at its top corners.
 */
#include "ShellMenus.h"

#include "director/CCDirector.h"

namespace glimward {

namespace {
constexpr CGSize kDesignScreen{480, 320};
constexpr float kCornerMargin = 5;
}  // namespace

CGPoint onScreen(CGPoint designPoint) {
    const CGSize win = CCDirector::sharedDirector()->winSize();
    // On a 568 × 320 window, (240, 140) becomes (284, 140).
    return CGPoint{designPoint.x + (win.width - kDesignScreen.width) / 2,
                   designPoint.y + (win.height - kDesignScreen.height) / 2};
}

CCMenu* placeInCorner(CCMenuItemSprite* item, bool right) {
    CCMenu* menu = item ? CCMenu::menuWithItems(item) : nullptr;
    if (!menu) return nullptr;
    const CGSize win = CCDirector::sharedDirector()->winSize();
    const CGSize size = item->contentSize();
    // On a 480-wide window, an item 40 wide on the right is centred at 480 − 20 − 5 = 455.
    const float x = right ? win.width - size.width / 2 - kCornerMargin : size.width / 2 + kCornerMargin;
    menu->setPosition(CGPoint{x, win.height - size.height / 2 - kCornerMargin});
    return menu;
}

}  // namespace glimward
