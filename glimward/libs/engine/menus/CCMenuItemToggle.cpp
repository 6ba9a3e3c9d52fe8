/*
 * Builds a toggle from a list of sub-items, keeps them in a retained CCArray and attaches only the
 * one at selectedIndex_ as the child tagged kCCCurrentItemTag. Both init paths run the base init,
 * then takeItems, which fills the array and shows item 0. setSelectedIndex swaps that child and
 * resizes the toggle, and activate advances the index before the base callback runs. Selection is
 * forwarded to the current sub-item, while enabling, colour and opacity are forwarded to all of
 * them.
 */
#include "menus/CCMenuItemToggle.h"

#include <limits>

#include "base/ccMacros.h"

namespace glimward {

CCMenuItemToggle* CCMenuItemToggle::itemWithBlock(ccMenuItemBlock block, std::initializer_list<CCMenuItem*> items) {
    auto* toggle = new CCMenuItemToggle();
    return ccAutoreleased(toggle, toggle->initWithBlock(std::move(block), items));
}

CCMenuItemToggle::~CCMenuItemToggle() {
    if (subItems_) subItems_->release();
}

bool CCMenuItemToggle::initWithInvocation(const ccMenuInvocation& invocation, std::initializer_list<CCMenuItem*> items) {
    if (!CCMenuItem::initWithInvocation(invocation)) return false;
    takeItems(items);
    return true;
}

bool CCMenuItemToggle::initWithBlock(ccMenuItemBlock block, std::initializer_list<CCMenuItem*> items) {
    if (!CCMenuItem::initWithBlock(std::move(block))) return false;
    takeItems(items);
    return true;
}

void CCMenuItemToggle::takeItems(std::initializer_list<CCMenuItem*> items) {
    CCArray* array = CCArray::arrayWithCapacity(2);
    for (CCMenuItem* subItem : items) {
        // A null entry ends the list: {a, nullptr, b} keeps only a.
        if (!subItem) break;
        array->addObject(subItem);
    }
    NSAssert(array->count() > 0, "CCMenuItemToggle: needs at least one item");
    setSubItems(array);
    // selectedIndex_ starts at 0, so without this sentinel setSelectedIndex(0) would return early
    // and no sub-item would be attached.
    selectedIndex_ = std::numeric_limits<unsigned>::max();
    setSelectedIndex(0);
}

void CCMenuItemToggle::setSubItems(CCArray* items) {
    // Retaining before releasing keeps the array alive when the same array is passed again.
    if (items) items->retain();
    if (subItems_) subItems_->release();
    subItems_ = items;
}

void CCMenuItemToggle::setSelectedIndex(unsigned index) {
    if (index == selectedIndex_) return;
    selectedIndex_ = index;
    // The previous sub-item is found by its tag and detached; it stays in subItems_.
    removeChildByTag(kCCCurrentItemTag, false);
    CCMenuItem* shown = selectedItem();
    addChild(shown, 0, kCCCurrentItemTag);
    const CGSize size = shown->contentSize();
    setContentSize(size);
    // The sub-item is placed at the centre of the size the toggle has just taken from it.
    shown->setPosition(CGPoint{size.width / 2, size.height / 2});
}

CCMenuItem* CCMenuItemToggle::selectedItem() const {
    return static_cast<CCMenuItem*>(subItems_->objectAtIndex(selectedIndex_));
}

void CCMenuItemToggle::selected() {
    CCMenuItem::selected();
    selectedItem()->selected();
}

void CCMenuItemToggle::unselected() {
    CCMenuItem::unselected();
    selectedItem()->unselected();
}

void CCMenuItemToggle::activate() {
    // The index wraps around: with three sub-items, index 2 becomes 0. A disabled toggle keeps its
    // index but still reaches the base activate.
    if (isEnabled_) setSelectedIndex((selectedIndex_ + 1) % subItems_->count());
    CCMenuItem::activate();
}

void CCMenuItemToggle::setIsEnabled(bool enabled) {
    CCMenuItem::setIsEnabled(enabled);
    for (NSObject* subItem : *subItems_) static_cast<CCMenuItem*>(subItem)->setIsEnabled(enabled);
}

void CCMenuItemToggle::setColor(ccColor3B color) {
    // The stored value serves color(); sub-items that do not implement CCRGBAProtocol are skipped.
    color_ = color;
    for (NSObject* subItem : *subItems_)
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(subItem)) rgba->setColor(color);
}

void CCMenuItemToggle::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    for (NSObject* subItem : *subItems_)
        if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(subItem)) rgba->setOpacity(opacity);
}

}  // namespace glimward
