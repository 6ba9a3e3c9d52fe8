#include "ShellMenus.h"

namespace glimward {

namespace {
constexpr float kScreenWidth = 480;
constexpr float kScreenHeight = 320;
constexpr float kCornerMargin = 5;
}  // namespace

CCMenu* placeInCorner(CCMenuItemSprite* item, bool right) {
    CCMenu* menu = item ? CCMenu::menuWithItems(item) : nullptr;
    if (!menu) return nullptr;
    const CGSize size = item->contentSize();
    const float x = right ? kScreenWidth - size.width / 2 - kCornerMargin : size.width / 2 + kCornerMargin;
    menu->setPosition(CGPoint{x, kScreenHeight - size.height / 2 - kCornerMargin});
    return menu;
}

}  // namespace glimward
