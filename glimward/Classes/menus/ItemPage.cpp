/*
 * Lays out one page of the item bar. Each page item goes into its own cell, measured from the bar
 * and icon frames and centred in the window, and the ridge sprites separate the cells. The static
 * position helpers let the layout be worked out apart from the layer.
 */
#include "ItemPage.h"

#include <algorithm>
#include <cmath>

#include "director/CCDirector.h"
#include "sprites/CCSprite.h"
#include "MVMenuItem.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

constexpr int kZRidge = 1, kZItem = 2;
constexpr float kRowRise = 13;

// The width of one of the five cells the item bar holds (three points apart): the bundle's icons are
// narrower than a cell, and spaced by their own width they would bunch in the bar's middle.
int cellWidth() {
    CCSprite* bar = CCSprite::spriteWithSpriteFrameName("interface_item_bar.png");
    CCSprite* icon = CCSprite::spriteWithSpriteFrameName("icon_none.png");
    const int iconWidth = icon ? static_cast<int>(icon->textureRect().size.width) : 0;
    // The usable bar width is split into five cells. Twelve points are left out for the four
    // 3-point gaps.
    const int barCell = bar ? static_cast<int>((bar->textureRect().size.width - 12) / ItemPage::kItemsPerPage) : 0;
    // If a frame is missing, its width counts as 0, and the larger width wins.
    return std::max(iconWidth, barCell);
}

}  // namespace

CGPoint ItemPage::itemPosition(int index, int a, CGSize window) {
    // m is the left margin that centres five cells plus their four 3-point gaps. Example: a window
    // 480 wide and a = 60 give m = floor((480 - 300 - 12) / 2) = 84.
    const int m = static_cast<int>(std::floor((window.width - 5 * a - 12) / 2));
    // a / 2 is integer division. Continuing the example with height 320: place 0 is at (114, 173)
    // and place 1 is at (177, 173).
    return CGPointMake(m + a / 2 + (a + 3) * index, window.height / 2 + kRowRise);
}

CGPoint ItemPage::ridgePosition(int index, int a, CGSize window) {
    const CGPoint item = itemPosition(index, a, window);
    // The ridge sits 4 points left of the cell's left edge. Example: with a = 60, place 1 at x =
    // 177 puts its ridge at 143.
    return CGPointMake(item.x - a / 2 - 4, item.y);
}

std::vector<int> ItemPage::pageSizes(int itemCount) {
    std::vector<int> sizes;
    for (int left = itemCount; left > 0; left -= kItemsPerPage) sizes.push_back(std::min(left, kItemsPerPage));
    // With no items there is still one empty page, so the scroll always has a layer.
    if (sizes.empty()) sizes.push_back(0);
    return sizes;
}

ItemPage* ItemPage::createPageWithItems(const std::vector<MVMenuItem*>& items) {
    auto* page = new ItemPage();
    return ccAutoreleased(page, page->initPageWithItems(items));
}

bool ItemPage::initPageWithItems(const std::vector<MVMenuItem*>& items) {
    if (!CCLayer::init()) return false;
    const CGSize window = CCDirector::sharedDirector()->winSize();
    const int a = cellWidth();
    // Items after the fifth are left off the page; the caller's pageSizes split keeps each page to
    // five.
    for (size_t i = 0; i < items.size() && i < kItemsPerPage; ++i) {
        items[i]->setPosition(itemPosition(static_cast<int>(i), a, window));
        addChild(items[i], kZItem);
    }
    // Ridges 1 to 4 are always placed, whether the page has five items or fewer.
    for (int i = 1; i < kItemsPerPage; ++i) {
        if (CCSprite* ridge = CCSprite::spriteWithSpriteFrameName("interface_item_bar_ridge.png")) {
            ridge->setPosition(ridgePosition(i, a, window));
            addChild(ridge, kZRidge);
        }
    }
    return true;
}

}  // namespace glimward
