#pragma once
// A menu item that shows one of its sub-items and moves to the next on each activation (the
// callback then sees the new index). Colour, opacity, selection and enabling reach every sub-item.
#include <initializer_list>
#include <utility>

#include "base/CCArray.h"
#include "menus/CCMenuItem.h"
#include "nodes/CCProtocols.h"
#include "base/ccCreate.h"

namespace glimward {

class CCMenuItemToggle : public CCMenuItem, public CCRGBAProtocol {
public:
    // Autoreleased; at least one item (null entries end the list).
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemToggle* itemWithTarget(NSObject* target, Selector selector,
                                            std::initializer_list<CCMenuItem*> items) {
        auto* toggle = new CCMenuItemToggle();
        return ccAutoreleased(toggle, toggle->initWithInvocation(ccMenuInvocation(target, selector), items));
    }
    static CCMenuItemToggle* itemWithBlock(ccMenuItemBlock block, std::initializer_list<CCMenuItem*> items);
    ~CCMenuItemToggle() override;

    template <class Selector, ccIfSelector<Selector> = 0>
    bool initWithTarget(NSObject* target, Selector selector, std::initializer_list<CCMenuItem*> items) {
        return initWithInvocation(ccMenuInvocation(target, selector), items);
    }
    bool initWithInvocation(const ccMenuInvocation& invocation, std::initializer_list<CCMenuItem*> items);
    bool initWithBlock(ccMenuItemBlock block, std::initializer_list<CCMenuItem*> items);

    unsigned selectedIndex() const { return selectedIndex_; }
    // Shows the sub-item at the index as the only child and takes its size.
    void setSelectedIndex(unsigned index);
    CCMenuItem* selectedItem() const;
    CCArray* subItems() const { return subItems_; }
    void setSubItems(CCArray* items);

    void selected() override;
    void unselected() override;
    // Moves to the next sub-item, then calls back.
    void activate() override;
    void setIsEnabled(bool enabled) override;

    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;

private:
    void takeItems(std::initializer_list<CCMenuItem*> items);

    unsigned selectedIndex_ = 0;
    CCArray* subItems_ = nullptr;  // retained
    uint8_t opacity_ = 0;
    ccColor3B color_{0, 0, 0};
};

}  // namespace glimward
