#pragma once
// The items tab of the pause menu: the player's usable items on pages of five, the description of
// the item tapped, and the three quick slots the items are dragged into or between. It follows one
// touch at a time without swallowing it (the item menus see it too); once the touch has moved 10
// points it is a drag, taken from the item menus, and the dragged icon follows the finger. The
// slots reach the item manager (and the HUD) only through updateQuickSlots, when the menu closes.
// From the keyboard: Left and Right pick an item (turning the page when it is on another), Up and
// Down pick a quick slot (a ring marks it), Return places the item there as a drag would; the slot
// placed last becomes the item button's, so the item key uses it. Escape stays the menu's back.
#include "BaseMenuItem.h"
#include "nodes/CCLayer.h"

namespace glimward {

class CCArray;
class CCMenu;
class CCScrollLayer;
class SlotMenuItem;
class TextArea;

class ItemSelectLayer : public CCLayer, public ItemSelectDelegate {
public:
    static constexpr int kTouchPriority = -129;
    static constexpr float kDragDistance = 10;
    static constexpr int kSlotCount = 3;

    // Autoreleased.
    static ItemSelectLayer* node();
    bool init() override;
    ~ItemSelectLayer() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(UITouch* touch, UIEvent* event) override;
    void ccTouchMoved(UITouch* touch, UIEvent* event) override;
    void ccTouchEnded(UITouch* touch, UIEvent* event) override;
    // A drag cut short is undone: nothing moves and the dragged icon shows where it was.
    void ccTouchCancelled(UITouch* touch, UIEvent* event) override;
    void claimTouch(UITouch* touch);
    void cancelAndStoleTouch(UITouch* touch, UIEvent* event);

    void hoveredOverItem(BaseMenuItem* item) override { hoveredItem_ = item; }
    void selectItem(MVMenuItem* item) override;
    // "<cg>title</c>" and the description on the next line.
    void setDescriptionForItem(BaseMenuItem* item) override;
    void unloadItem(MVMenuItem* item) override;

    void onLeft();
    void onRight();
    void moveToPageStarted();
    void moveToPageFinished();
    // The slots into the item manager, which redraws the HUD.
    void updateQuickSlots();
    bool equipItem(MVMenuItem* item);
    void updateItems();
    void updateSlots();

    // Left, Right, Up, Down and Return while the screen shows; other keys are left alone.
    void keyPressed(const std::string& key);
    // The item at `index` of the pages: highlighted and described, its page shown.
    void pickItem(int index);
    // Slot 1 to 3 (wrapping), marked by the ring.
    void pickSlot(int number);
    // The picked item into the picked slot, as a drag onto it would.
    void placePickedItem();
    int pickedItemIndex() const { return pickedItem_; }
    int pickedSlot() const { return pickedSlot_; }

    // The drop of a drag: on the first slot under the dragged icon, else back.
    void itemMoveEnded();
    void moveHoverItemToSlot(SlotMenuItem* slot);
    void hoveredItemReleased();

    CCArray* itemContainer() const { return itemContainer_; }
    CCArray* slotContainer() const { return slotContainer_; }
    SlotMenuItem* slot(int number) const;
    CCScrollLayer* itemScroll() const { return itemScroll_; }
    TextArea* descriptionArea() const { return description_; }
    const std::string& descriptionText() const { return descriptionText_; }
    CCSprite* hoverSprite() const { return hoverSprite_; }
    MVMenuItem* selectedItem() const { return selectedItem_; }
    BaseMenuItem* hoveredItem() const { return hoveredItem_; }
    UITouch* scrollTouch() const { return scrollTouch_; }
    int state() const { return state_; }

private:
    void setupVars();
    void setup();
    void setupPowerups();
    void setupSlots();
    void loadCurrentlySelected();
    void turnPage(int step);

    CCArray* itemContainer_ = nullptr;  // retained
    CCArray* slotContainer_ = nullptr;  // retained
    CCScrollLayer* itemScroll_ = nullptr;
    CCMenu* arrowMenu_ = nullptr;
    TextArea* description_ = nullptr;
    std::string descriptionText_;
    CCSprite* hoverSprite_ = nullptr;
    MVMenuItem* selectedItem_ = nullptr;  // the containers hold the items
    MVMenuItem* activeItem_ = nullptr;
    BaseMenuItem* hoveredItem_ = nullptr;
    UITouch* scrollTouch_ = nullptr;  // identity only
    CGPoint touchStart_;
    int32_t state_ = 0;
    bool stealingTouchInProgress_ = false;
    int pickedItem_ = -1;  // index into itemContainer_; -1 before the keyboard is used
    int pickedSlot_ = 1;
    int placedSlot_ = 0;   // the slot the keyboard placed into last, 0 for none
    CCSprite* slotMarker_ = nullptr;
};

}  // namespace glimward
