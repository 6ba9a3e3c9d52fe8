#pragma once
// A node of a menu that reacts to being selected (finger over it), unselected and activated
// (finger lifted over it), and calls back on activation while enabled. The callback is a target
// (not owned) and one of its operations, taking the item as sender or nothing; or a callable,
// copied and owned by the item, called with the item as sender. The kinds (labels, sprites,
// toggles) live in their own files.
#include <functional>
#include <type_traits>

#include "nodes/CCNode.h"

namespace glimward {

// A target's operation an item calls, with the item as sender or with no argument.
using SEL_MenuHandler = void (NSObject::*)(NSObject* sender);
using SEL_MenuHandlerPlain = void (NSObject::*)();
// The callable form; it receives the item as sender.
using ccMenuItemBlock = std::function<void(NSObject* sender)>;

// Enables the target forms only for member-function pointers, so a callable never lands there.
template <class Selector>
using ccIfSelector = std::enable_if_t<std::is_member_function_pointer<Selector>::value, int>;

// The target and operation of an item, resolved once when the item is made.
class ccMenuInvocation {
public:
    ccMenuInvocation() = default;
    template <class C>
    ccMenuInvocation(NSObject* target, void (C::*selector)(NSObject*))
        : target_(target), withSender_(static_cast<SEL_MenuHandler>(selector)) {
        static_assert(std::is_base_of<NSObject, C>::value, "a menu callback's class must derive from NSObject");
    }
    template <class C>
    ccMenuInvocation(NSObject* target, void (C::*selector)())
        : target_(target), plain_(static_cast<SEL_MenuHandlerPlain>(selector)) {
        static_assert(std::is_base_of<NSObject, C>::value, "a menu callback's class must derive from NSObject");
    }
    // Nothing is called without both a target and an operation.
    void invoke(NSObject* sender) const;
    NSObject* target() const { return target_; }

private:
    NSObject* target_ = nullptr;  // not owned
    SEL_MenuHandler withSender_ = nullptr;
    SEL_MenuHandlerPlain plain_ = nullptr;
};

// Tags the kinds use: the zoom of label items, the shown sub-item of a toggle.
constexpr int kCCZoomActionTag = static_cast<int>(0xC0C05002);
constexpr int kCCCurrentItemTag = static_cast<int>(0xC0C05001);

class CCMenuItem : public CCNode {
public:
    // Autoreleased.
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItem* itemWithTarget(NSObject* target, Selector selector) {
        return itemWithInvocation(ccMenuInvocation(target, selector));
    }
    static CCMenuItem* itemWithInvocation(const ccMenuInvocation& invocation);
    static CCMenuItem* itemWithBlock(ccMenuItemBlock block);

    // Refused: an item needs a callback form.
    bool init() override;
    template <class Selector, ccIfSelector<Selector> = 0>
    bool initWithTarget(NSObject* target, Selector selector) {
        return initWithInvocation(ccMenuInvocation(target, selector));
    }
    bool initWithInvocation(const ccMenuInvocation& invocation);
    bool initWithBlock(ccMenuItemBlock block);

    virtual void selected() { isSelected_ = true; }
    virtual void unselected() { isSelected_ = false; }
    // Calls back when enabled.
    virtual void activate();
    bool isEnabled() const { return isEnabled_; }
    virtual void setIsEnabled(bool enabled) { isEnabled_ = enabled; }
    bool isSelected() const { return isSelected_; }

    // The item's rectangle in its parent's space, in points.
    CGRect rect() const;

protected:
    // The node's init with the item's defaults (anchor in the middle, enabled).
    bool initItem();

    ccMenuInvocation invocation_;
    ccMenuItemBlock block_;
    bool isEnabled_ = false;
    bool isSelected_ = false;
};

}  // namespace glimward
