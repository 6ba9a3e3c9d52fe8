/*
 * Gives a menu item its callback and its select, unselect and activate hooks. ccMenuInvocation
 * holds a target plus an operation pointer, one of two kinds chosen by which constructor ran.
 * CCMenuItem's inits run initItem, then store either that invocation or a callable, and activate
 * prefers the callable.
 */
#include "menus/CCMenuItem.h"

#include <utility>

#include "base/ccCreate.h"
#include "base/ccMacros.h"

namespace glimward {

void ccMenuInvocation::invoke(NSObject* sender) const {
    // A default invocation has no target, so an item made with one activates silently.
    if (!target_) return;
    if (withSender_)
        (target_->*withSender_)(sender);
    else if (plain_)
        (target_->*plain_)();
}

CCMenuItem* CCMenuItem::itemWithInvocation(const ccMenuInvocation& invocation) {
    auto* item = new CCMenuItem();
    return ccAutoreleased(item, item->initWithInvocation(invocation));
}

CCMenuItem* CCMenuItem::itemWithBlock(ccMenuItemBlock block) {
    auto* item = new CCMenuItem();
    return ccAutoreleased(item, item->initWithBlock(std::move(block)));
}

bool CCMenuItem::init() {
    NSAssert(false, "MenuItemInit: Init not supported.");
    return false;
}

bool CCMenuItem::initItem() {
    if (!CCNode::init()) return false;
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    isEnabled_ = true;
    isSelected_ = false;
    return true;
}

bool CCMenuItem::initWithInvocation(const ccMenuInvocation& invocation) {
    if (!initItem()) return false;
    invocation_ = invocation;
    return true;
}

bool CCMenuItem::initWithBlock(ccMenuItemBlock block) {
    if (!initItem()) return false;
    block_ = std::move(block);
    return true;
}

void CCMenuItem::activate() {
    if (!isEnabled_) return;
    if (block_)
        block_(this);
    else
        invocation_.invoke(this);
}

// The anchor shifts the corner: position (100, 50), size 40x20 and anchor (0.5, 0.5) give the
// rectangle (80, 40, 40, 20).
CGRect CCMenuItem::rect() const {
    const CGSize size = contentSize();
    const CGPoint anchor = anchorPoint(), p = position();
    return CGRectMake(p.x - size.width * anchor.x, p.y - size.height * anchor.y, size.width, size.height);
}

}  // namespace glimward
