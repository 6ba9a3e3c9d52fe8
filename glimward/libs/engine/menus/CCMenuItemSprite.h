#pragma once
// A menu item drawn by image nodes (normally sprites): a normal image, and optionally one shown
// while selected and one shown while disabled. The images are the item's children, anchored at
// their bottom left; the item takes the normal image's size.
#include <utility>

#include "menus/CCMenuItem.h"
#include "nodes/CCProtocols.h"
#include "base/ccCreate.h"

namespace glimward {

class CCMenuItemSprite : public CCMenuItem, public CCRGBAProtocol {
public:
    // Autoreleased; selected and disabled may be null.
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected);
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected, NSObject* target,
                                                  Selector selector) {
        return itemFromNormalSprite(normal, selected, nullptr, target, selector);
    }
    template <class Selector, ccIfSelector<Selector> = 0>
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                  NSObject* target, Selector selector) {
        auto* item = new CCMenuItemSprite();
        return ccAutoreleased(
            item, item->initFromNormalSprite(normal, selected, disabled, ccMenuInvocation(target, selector)));
    }
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected, ccMenuItemBlock block);
    static CCMenuItemSprite* itemFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                                  ccMenuItemBlock block);

    template <class Selector, ccIfSelector<Selector> = 0>
    bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, NSObject* target,
                              Selector selector) {
        return initFromNormalSprite(normal, selected, disabled, ccMenuInvocation(target, selector));
    }
    virtual bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled,
                                      const ccMenuInvocation& invocation);
    virtual bool initFromNormalSprite(CCNode* normal, CCNode* selected, CCNode* disabled, ccMenuItemBlock block);

    CCNode* normalImage() const { return normalImage_; }
    void setNormalImage(CCNode* image);
    CCNode* selectedImage() const { return selectedImage_; }
    void setSelectedImage(CCNode* image);
    CCNode* disabledImage() const { return disabledImage_; }
    void setDisabledImage(CCNode* image);

    void selected() override;
    void unselected() override;
    void setIsEnabled(bool enabled) override;

    // Read from the normal image; set on all three.
    ccColor3B color() const override;
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override;
    void setOpacity(uint8_t opacity) override;

private:
    // Puts the node in the slot: a new child anchored at (0, 0), the old one removed.
    void replaceImage(CCNode*& slot, CCNode* image, bool visible);
    void setImages(CCNode* normal, CCNode* selected, CCNode* disabled);
    void show(bool normal, bool selected, bool disabled);

    CCNode* normalImage_ = nullptr;    // a child
    CCNode* selectedImage_ = nullptr;  // a child, may be null
    CCNode* disabledImage_ = nullptr;  // a child, may be null
};

}  // namespace glimward
