/*
 * Builds the item select screen: a description box, the item bar with arrow buttons, a scroll of
 * ItemPage layers holding one MVMenuItem per usable inventory entry, and a row of SlotMenuItem
 * quick slots preloaded from the item manager. Touches reach this layer through the dispatcher
 * without being swallowed. A tap is left to the icons, which report the pressed icon back through
 * the ItemSelectDelegate calls. A move past kDragDistance becomes a drag: it takes the touch from
 * the other handlers and carries a hover copy of the icon, and dropping it loads, moves or swaps
 * items between page and slots. Arrow keys pick an item and a slot, Return places the item, and
 * updateQuickSlots writes the slots back to the manager.
 */
#include "ItemSelectLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "AppDelegate.h"
#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "base/CCArray.h"
#include "director/CCDirector.h"
#include "menus/CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "CCScrollLayer.h"
#include "platform/CCTouchDispatcher.h"
#include "GameManager.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "ItemPage.h"
#include "MVMenuItem.h"
#include "SlotMenuItem.h"
#include "TextArea.h"
#include "base/ccCreate.h"

namespace glimward {

namespace {

// The hover copy draws above everything. Page items draw above the slots and the slot marker.
enum { kZBox = 1, kZDescription = 2, kZArrows = 2, kZSlots = 3, kZPages = 4, kZSlotMarker = 5, kZHover = 6 };
constexpr int kPageMoveTag = 0;
constexpr float kHoverScale = 1.26f;
// While a page moves, clipping is held on for 0.6 times the scroll's move time mod: 0.6 × 1.3 =
// 0.78 s here.
constexpr float kPageMoveTimeMod = 1.3f, kClipHoldFactor = 0.6f;
constexpr float kArrowOffset = 187, kSlotSpacing = 140, kSlotRise = 82, kBarRise = 13, kBoxDrop = 61;
constexpr float kClipBand = 304;
const CGPoint kIndicatorOffset{0, 176};

enum TouchState { kStateTap = 0, kStateDrag = 1 };

CCArray* newArray() {
    // The array keeps the reference it was created with; the destructor releases it.
    CCArray* array = new CCArray();
    array->init();
    return array;
}

// Touch points arrive in view coordinates and are converted to GL coordinates before any
// comparison with node positions.
CGPoint touchPoint(UITouch* touch) { return CCDirector::sharedDirector()->convertToGL(touch->locationInView()); }

std::string iconOf(BaseMenuItem* item) {
    return item && item->item() ? item->item()->iconName() : std::string("icon_none.png");
}

}  // namespace

ItemSelectLayer* ItemSelectLayer::node() {
    auto* layer = new ItemSelectLayer();
    return ccAutoreleased(layer, layer->init());
}

bool ItemSelectLayer::init() {
    if (!CCLayer::init()) return false;
    // The containers must exist before setupPowerups fills them. The slots must exist before
    // loadCurrentlySelected looks them up by number.
    setIsTouchEnabled(true);
    setupVars();
    setup();
    setupPowerups();
    setupSlots();
    loadCurrentlySelected();
    return true;
}

void ItemSelectLayer::onEnter() {
    CCLayer::onEnter();
    // The handler captures this, so it is pushed on entering the stage and popped in onExit before
    // the layer can go away.
    AppDelegate::get()->keyPresses().push(this, [this](const std::string& key) { keyPressed(key); });
}

void ItemSelectLayer::onExit() {
    AppDelegate::get()->keyPresses().pop(this);
    CCLayer::onExit();
}

ItemSelectLayer::~ItemSelectLayer() {
    if (itemContainer_) itemContainer_->release();
    if (slotContainer_) slotContainer_->release();
}

void ItemSelectLayer::setupVars() {
    slotContainer_ = newArray();
    itemContainer_ = newArray();
}

void ItemSelectLayer::setup() {
    const CGSize win = CCDirector::sharedDirector()->winSize();
    CGSize box = CGSizeZero;
    const CGPoint boxAt = CGPointMake(win.width / 2, win.height / 2 - kBoxDrop);
    // If the frame is missing, box stays zero-sized, and the description is placed from the box's
    // centre instead of its corner.
    if (CCSprite* textBox = CCSprite::spriteWithSpriteFrameName("interface_text_box.png")) {
        textBox->setScaleY(0.9f);
        textBox->setPosition(boxAt);
        addChild(textBox, kZBox);
        box = textBox->textureRect().size;
    }
    description_ = TextArea::createTextAreaWithString(" ", 350, 0, CGPointMake(0, 1), "chatFont.fnt");
    if (description_) {
        description_->setAnchorPoint(CGPointMake(0, 1));
        // The text's top-left corner sits 5 points inside the box's top-left corner.
        description_->setPosition(CGPointMake(boxAt.x - box.width / 2 + 5, boxAt.y + box.height / 2 - 5));
        addChild(description_, kZDescription);
    }
    if (CCSprite* bar = CCSprite::spriteWithSpriteFrameName("interface_item_bar.png")) {
        bar->setPosition(CGPointMake(win.width / 2, win.height / 2 + kBarRise));
        addChild(bar, kZBox);
    }
    CCSprite* left = CCSprite::spriteWithSpriteFrameName("interface_item_bar_arrow.png");
    CCSprite* right = CCSprite::spriteWithSpriteFrameName("interface_item_bar_arrow.png");
    if (left && right) {
        left->setFlipX(true);
        auto* leftItem = CCMenuItemSpriteExtra::itemFromNormalSprite(left, nullptr, this, &ItemSelectLayer::onLeft);
        auto* rightItem = CCMenuItemSpriteExtra::itemFromNormalSprite(right, nullptr, this, &ItemSelectLayer::onRight);
        leftItem->setShouldAnimate(false);
        rightItem->setShouldAnimate(false);
        leftItem->setPosition(CGPointMake(win.width / 2 - kArrowOffset, win.height / 2 + kBarRise));
        rightItem->setPosition(CGPointMake(win.width / 2 + kArrowOffset, win.height / 2 + kBarRise));
        arrowMenu_ = CCMenu::menuWithItems(leftItem, rightItem);
        arrowMenu_->setPosition(CGPointZero);
        addChild(arrowMenu_, kZArrows);
    }
    // The hover sprite falls back to an empty sprite, so it is never null; the touch handlers use
    // it without checking.
    hoverSprite_ = CCSprite::spriteWithSpriteFrameName("icon_none.png");
    if (!hoverSprite_) hoverSprite_ = CCSprite::node();
    hoverSprite_->setScale(kHoverScale);
    hoverSprite_->setVisible(false);
    addChild(hoverSprite_, kZHover);
}

void ItemSelectLayer::setupPowerups() {
    ItemManager* manager = GameManager::sharedState()->itemManager();
    std::vector<MVMenuItem*> items;
    if (manager) {
        // itemContainer_ keeps every page item in page order. pickItem relies on this: item index
        // / 5 is the page it lies on.
        for (ItemInstance* entry : manager->getAllUsableItems()) {
            MVMenuItem* item = MVMenuItem::createFromItemInstance(entry);
            if (!item) continue;
            item->setDelegate(this);
            itemContainer_->addObject(item);
            items.push_back(item);
        }
    }
    CCArray* pages = CCArray::array();
    size_t next = 0;
    // Example: 7 items give pages of 5 and 2, and next advances by each size. No items give one
    // empty page.
    for (int size : ItemPage::pageSizes(static_cast<int>(items.size()))) {
        const std::vector<MVMenuItem*> onPage(items.begin() + next, items.begin() + next + size);
        next += size;
        if (ItemPage* page = ItemPage::createPageWithItems(onPage)) pages->addObject(page);
    }
    itemScroll_ = CCScrollLayer::nodeWithLayers(pages, 0, false);
    if (!itemScroll_) return;
    itemScroll_->offsetPageIndicator(kIndicatorOffset);
    // One page needs no page dots: a lone dot would sit in the description box.
    itemScroll_->setShowPagesIndicator(pages->count() > 1);
    // The scroll takes no touches of its own, so pages change only through the arrows, the keys
    // and pickItem.
    itemScroll_->setIsTouchEnabled(false);
    addChild(itemScroll_, kZPages);
    // Clipping stays off while the pages rest, and moveToPageStarted turns it on only during a
    // move.
    itemScroll_->setClipsToBounds(false);
    itemScroll_->setMovePageTimeMod(kPageMoveTimeMod);
    const CGSize win = CCDirector::sharedDirector()->winSize();
    // In the portrait frame buffer's axes: a band across the landscape screen's middle.
    itemScroll_->setClipRect(CGRectMake(0, win.width / 2 - kClipBand / 2, win.height, kClipBand));
}

void ItemSelectLayer::setupSlots() {
    const CGSize win = CCDirector::sharedDirector()->winSize();
    for (int n = 1; n <= kSlotCount; ++n) {
        SlotMenuItem* slot = SlotMenuItem::createFromItemInstance(nullptr);
        if (!slot) continue;
        // Slots carry tags 1 to kSlotCount and are stored in that order, so slot(n) reads index n
        // - 1.
        slot->setTag(n);
        slot->setDelegate(this);
        // x = W/2 + 140(n - 2) puts slot 2 at the centre, with slot 1 one step left and each later
        // slot one step further right.
        slot->setPosition(CGPointMake(win.width / 2 + kSlotSpacing * (n - 2), win.height / 2 + kSlotRise));
        addChild(slot, kZSlots);
        slotContainer_->addObject(slot);
    }
}

void ItemSelectLayer::loadCurrentlySelected() {
    ItemManager* manager = GameManager::sharedState()->itemManager();
    if (!manager) return;
    for (int n = 1; n <= kSlotCount; ++n) {
        ItemInstance* entry = manager->getQuickSlot(n);
        SlotMenuItem* target = slot(n);
        if (!entry || !target) continue;
        for (uint32_t i = 0; i < itemContainer_->count(); ++i) {
            auto* item = static_cast<MVMenuItem*>(itemContainer_->objectAtIndex(i));
            // Matches by ItemInstance pointer, so only the very entry the manager holds in that
            // slot is loaded into it.
            if (item->item() != entry) continue;
            target->loadItem(item);
            item->onLoad();
            break;
        }
    }
}

SlotMenuItem* ItemSelectLayer::slot(int number) const {
    // Slot numbers count from 1; 0 or anything past the stored slots gives null.
    if (number < 1 || number > static_cast<int>(slotContainer_->count())) return nullptr;
    return static_cast<SlotMenuItem*>(slotContainer_->objectAtIndex(uint32_t(number - 1)));
}

// ---- touches ----

void ItemSelectLayer::registerWithTouchDispatcher() {
    CCTouchDispatcher* dispatcher = CCTouchDispatcher::sharedDispatcher();
    // The final false leaves touches unswallowed, so the icons' own menus still get them.
    dispatcher->addTargetedDelegate(this, dispatcher->priorityAheadOfTarget(kTouchPriority), false);
}

bool ItemSelectLayer::ccTouchBegan(UITouch* touch, UIEvent*) {
    // One touch at a time: any other finger is refused while scrollTouch_ is set.
    if (scrollTouch_) return false;
    scrollTouch_ = touch;
    touchStart_ = touchPoint(touch);
    state_ = kStateTap;
    return true;
}

void ItemSelectLayer::ccTouchMoved(UITouch* touch, UIEvent* event) {
    if (touch != scrollTouch_) return;
    const CGPoint at = touchPoint(touch);
    // The switch to a drag happens once per touch, and the start point moves to where the drag
    // began.
    if (state_ == kStateTap && std::hypot(at.x - touchStart_.x, at.y - touchStart_.y) >= kDragDistance) {
        state_ = kStateDrag;
        touchStart_ = at;
        cancelAndStoleTouch(touch, event);
        // hoveredItem_ is the icon the touch pressed. A page item is marked loaded, a slot gives
        // up its item, and the hover copy shows that icon.
        if (auto* page = dynamic_cast<MVMenuItem*>(hoveredItem_)) {
            page->onLoad();
            showSpriteFrame(hoverSprite_, iconOf(page));
            hoverSprite_->setVisible(true);
        } else if (auto* slotItem = dynamic_cast<SlotMenuItem*>(hoveredItem_)) {
            slotItem->pickedUpItem();
            showSpriteFrame(hoverSprite_, iconOf(slotItem->loadedItem()));
            hoverSprite_->setVisible(true);
        }
    }
    // The hover copy follows every move, even while it is still hidden during a tap.
    hoverSprite_->setPosition(at);
}

void ItemSelectLayer::ccTouchEnded(UITouch* touch, UIEvent*) {
    if (touch != scrollTouch_) return;
    // Only a drag drops something; a tap just clears the touch state.
    if (state_ == kStateDrag) itemMoveEnded();
    scrollTouch_ = nullptr;
    hoveredItem_ = nullptr;
    hoverSprite_->setVisible(false);
}

void ItemSelectLayer::ccTouchCancelled(UITouch* touch, UIEvent*) {
    // The cancel this layer sends while stealing comes back here, and the flag stops it from
    // ending the drag.
    if (stealingTouchInProgress_ || touch != scrollTouch_) return;
    if (state_ == kStateDrag) {
        if (auto* page = dynamic_cast<MVMenuItem*>(hoveredItem_)) page->resetMenuItem();
        // A cancelled drag puts things back: the page item is reset and the slot redraws its item.
        if (auto* slotItem = dynamic_cast<SlotMenuItem*>(hoveredItem_)) slotItem->updateItem();
    }
    hoverSprite_->setVisible(false);
    scrollTouch_ = nullptr;
    hoveredItem_ = nullptr;
}

void ItemSelectLayer::claimTouch(UITouch* touch) { CCTouchDispatcher::sharedDispatcher()->claimTouch(this, touch); }

void ItemSelectLayer::cancelAndStoleTouch(UITouch* touch, UIEvent* event) {
    // The flag is set only around the cancel broadcast. The touch is claimed afterwards so the
    // drag can go on.
    stealingTouchInProgress_ = true;
    CCTouchDispatcher::sharedDispatcher()->touchesCancelled(NSSet{touch}, event);
    stealingTouchInProgress_ = false;
    claimTouch(touch);
}

// ---- the keyboard ----

void ItemSelectLayer::keyPressed(const std::string& key) {
    // A finger at work keeps the screen; a hidden tab takes no keys.
    if (!visible() || scrollTouch_) return;
    if (key == "Left") {
        // With nothing picked yet (-1), Left starts at item 0. pickItem clamps, so Right past the
        // end stays on the last item.
        pickItem(pickedItem_ < 0 ? 0 : pickedItem_ - 1);
    } else if (key == "Right") {
        pickItem(pickedItem_ + 1);
    } else if (key == "Up" || key == "Down") {
        // pickSlot wraps, so Up from the first slot lands on the last.
        pickSlot(pickedSlot_ + (key == "Up" ? -1 : 1));
    } else if (key == "Return") {
        placePickedItem();
    }
}

void ItemSelectLayer::pickItem(int index) {
    const int count = static_cast<int>(itemContainer_->count());
    if (count == 0) return;
    // Example: with 7 items, index 9 becomes 6, which is on page 6 / 5 = 1.
    pickedItem_ = std::clamp(index, 0, count - 1);
    auto* item = static_cast<MVMenuItem*>(itemContainer_->objectAtIndex(uint32_t(pickedItem_)));
    selectItem(item);
    item->select();
    const int page = pickedItem_ / ItemPage::kItemsPerPage;
    // The page turns only when the picked item lies on another page and the scroll accepts the
    // move.
    if (itemScroll_ && page != itemScroll_->currentScreen() && itemScroll_->moveToPage(page)) moveToPageStarted();
    // Re-picking the current slot places the marker, creating it on the first call.
    pickSlot(pickedSlot_);
}

void ItemSelectLayer::pickSlot(int number) {
    // Wraps from 0 to kSlotCount and from kSlotCount + 1 to 1.
    pickedSlot_ = (number - 1 + kSlotCount) % kSlotCount + 1;
    SlotMenuItem* target = slot(pickedSlot_);
    if (!target) return;
    if (!slotMarker_) {
        slotMarker_ = CCSprite::spriteWithSpriteFrameName("interface_item_slot_key.png");
        // Without the marker frame, the marker stays null and is tried again on the next pick.
        if (!slotMarker_) return;
        addChild(slotMarker_, kZSlotMarker);
    }
    slotMarker_->setPosition(target->position());
}

void ItemSelectLayer::placePickedItem() {
    SlotMenuItem* target = slot(pickedSlot_);
    // Nothing is placed until an item has been picked.
    if (pickedItem_ < 0 || !target) return;
    auto* item = static_cast<MVMenuItem*>(itemContainer_->objectAtIndex(uint32_t(pickedItem_)));
    // An item already in a slot moves from there (the two slots swap), as a drag of that slot would.
    hoveredItem_ = item;
    // If a slot already holds the item, that slot becomes the dragged one, so moveHoverItemToSlot
    // swaps the two slots.
    for (int n = 1; n <= kSlotCount; ++n)
        if (SlotMenuItem* holder = slot(n); holder && holder->loadedItem() == item) hoveredItem_ = holder;
    moveHoverItemToSlot(target);
    // This is no touch, so the hover record is cleared again at once.
    hoveredItem_ = nullptr;
    item->onLoad();
    // Remembered so that updateQuickSlots activates this slot.
    placedSlot_ = pickedSlot_;
}

// ---- the drop ----

void ItemSelectLayer::itemMoveEnded() {
    // Nothing pressed means nothing to drop.
    if (!hoveredItem_) return;
    const CGPoint at = hoverSprite_->position();
    for (uint32_t i = 0; i < slotContainer_->count(); ++i) {
        auto* target = static_cast<SlotMenuItem*>(slotContainer_->objectAtIndex(i));
        const CGSize half = target->spriteNormal()->textureRect().size;
        const CGPoint c = target->position();
        // A drop counts when the hover point lies within half the slot's normal sprite width and
        // height of the slot's position.
        if (std::fabs(at.x - c.x) <= half.width / 2 && std::fabs(at.y - c.y) <= half.height / 2) {
            moveHoverItemToSlot(target);
            return;
        }
    }
    // Dropping outside every slot resets a page item or empties the slot it was dragged from.
    hoveredItemReleased();
}

void ItemSelectLayer::moveHoverItemToSlot(SlotMenuItem* target) {
    if (auto* page = dynamic_cast<MVMenuItem*>(hoveredItem_)) {
        // The slot is emptied before the page item is loaded, so any item it held is replaced.
        target->unloadItem();
        target->loadItem(page);
        return;
    }
    auto* dragged = dynamic_cast<SlotMenuItem*>(hoveredItem_);
    if (!dragged) return;
    // Dropped back on its own slot: only a redraw.
    if (dragged == target) {
        target->updateItem();
        return;
    }
    // Swap example: slot 1 holds X and slot 2 holds Y. Dragging slot 1 onto slot 2 gives a = Y and
    // b = X, so slot 2 ends with X and slot 1 with Y. Each item is marked loaded only if its load
    // succeeds.
    MVMenuItem* a = target->loadedItem();
    MVMenuItem* b = dragged->loadedItem();
    target->unloadItem();
    dragged->unloadItem();
    if (b && target->loadItem(b)) b->onLoad();
    if (a && dragged->loadItem(a)) a->onLoad();
}

void ItemSelectLayer::hoveredItemReleased() {
    if (auto* page = dynamic_cast<MVMenuItem*>(hoveredItem_)) page->resetMenuItem();
    if (auto* slotItem = dynamic_cast<SlotMenuItem*>(hoveredItem_)) slotItem->unloadItem();
}

// ---- the items' calls ----

void ItemSelectLayer::selectItem(MVMenuItem* item) {
    // Picking the same item again does nothing. The previous item is reset unless it is the
    // equipped activeItem_.
    if (item == selectedItem_) return;
    if (selectedItem_ && selectedItem_ != activeItem_) selectedItem_->resetMenuItem();
    selectedItem_ = item;
    setDescriptionForItem(item);
}

void ItemSelectLayer::setDescriptionForItem(BaseMenuItem* item) {
    if (!item || !item->item()) return;
    // The title goes inside <cg>…</c> markup, with the description on the next line.
    descriptionText_ = "<cg>" + item->item()->title() + "</c>\n" + item->item()->itemDescription();
    if (description_) description_->setString(descriptionText_);
}

void ItemSelectLayer::unloadItem(MVMenuItem* item) {
    // Only forgets the equipped record; the slots themselves are left as they are.
    if (item == activeItem_) activeItem_ = nullptr;
}

// ---- pages ----

void ItemSelectLayer::onLeft() { turnPage(-1); }
void ItemSelectLayer::onRight() { turnPage(1); }

void ItemSelectLayer::turnPage(int step) {
    // Nothing happens when the scroll refuses the page, for instance past either end.
    if (itemScroll_ && itemScroll_->moveToPage(itemScroll_->currentScreen() + step)) moveToPageStarted();
}

void ItemSelectLayer::moveToPageStarted() {
    itemScroll_->setClipsToBounds(true);
    // Stopping the earlier hold makes a quick second turn restart the timer, so an old timer
    // cannot switch clipping off in the middle of the new move.
    stopActionByTag(kPageMoveTag);
    CCAction* hold = CCSequence::actionOne(
        CCDelayTime::actionWithDuration(kClipHoldFactor * itemScroll_->movePageTimeMod()),
        CCCallFunc::actionWithTarget(this, &ItemSelectLayer::moveToPageFinished));
    hold->setTag(kPageMoveTag);
    runAction(hold);
}

void ItemSelectLayer::moveToPageFinished() {
    if (itemScroll_) itemScroll_->setClipsToBounds(false);
}

// ---- slots ----

void ItemSelectLayer::updateQuickSlots() {
    ItemManager* manager = GameManager::sharedState()->itemManager();
    if (!manager) return;
    for (int n = 1; n <= kSlotCount; ++n) {
        SlotMenuItem* s = slot(n);
        MVMenuItem* loaded = s ? s->loadedItem() : nullptr;
        // Empty slots write null, so the manager's slot n is cleared too.
        manager->loadItem(loaded ? loaded->item() : nullptr, n);
    }
    // 0 means no slot was placed by key, since slots count from 1.
    if (placedSlot_) manager->activateQuickSlot(placedSlot_);
    manager->updateQuickSlots();
}

bool ItemSelectLayer::equipItem(MVMenuItem* item) {
    for (uint32_t i = 0; i < slotContainer_->count(); ++i) {
        // The item goes to the first slot that accepts it. activeItem_ then records selectedItem_,
        // not the argument.
        if (static_cast<SlotMenuItem*>(slotContainer_->objectAtIndex(i))->loadItem(item)) {
            activeItem_ = selectedItem_;
            return true;
        }
    }
    return false;
}

void ItemSelectLayer::updateItems() {
    // Redraws every page item from its entry, for instance after counts change.
    for (uint32_t i = 0; i < itemContainer_->count(); ++i)
        static_cast<MVMenuItem*>(itemContainer_->objectAtIndex(i))->updateItem();
}

void ItemSelectLayer::updateSlots() {
    // Redraws every slot.
    for (uint32_t i = 0; i < slotContainer_->count(); ++i)
        static_cast<SlotMenuItem*>(slotContainer_->objectAtIndex(i))->updateItem();
}

}  // namespace glimward
