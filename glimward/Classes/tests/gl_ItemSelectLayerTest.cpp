/*
 * Tests the item select screen. They cover ItemPage's page and position arithmetic, the paged
 * scroll of inventory items, and quick slots filled by dragging page items. They also cover
 * cancelled touches, tap selection with its description text, the menu items' sprite frames, and
 * pixel checks on the icons' spacing and the description box's padding. The fixture counts HUD
 * redraws through the item manager's updateQuickSlots hook. screenWith fills the inventory and
 * builds the screen on the scene, and drag sends a full began, moved, moved, ended sequence for
 * one finger.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/CCArray.h"
#include "menus/CCMenu.h"
#include "CCMenuItemToggler.h"
#include "CCScrollLayer.h"
#include "GameManager.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "ItemPage.h"
#include "ItemSelectLayer.h"
#include "MVMenuItem.h"
#include "MenuTouchTest.h"
#include "SlotMenuItem.h"
#include "platform/Image.h"
#include "platform/Window.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// A usable entry with its own properties; an empty icon leaves "iconName" out.
ItemInstance* entry(const std::string& id, const std::string& icon = "kItemHealthPotion.png", bool usable = true) {
    // The title and description come from the id, so each entry's text can be told apart, as in
    // "Title item0".
    PlistValue setup = PlistValue::dict();
    setup.set("usable", PlistValue::boolean(usable));
    setup.set("consumable", PlistValue::boolean(true));
    setup.set("title", PlistValue::string("Title " + id));
    setup.set("description", PlistValue::string("About " + id));
    // With an empty icon no "iconName" key is set, and the item falls back to the icon_none
    // frames.
    if (!icon.empty()) setup.set("iconName", PlistValue::string(icon));
    // The 2 is the count, shown later as count_num_2.
    return ItemInstance::createItem(id, "", 2, setup);
}

class ItemSelectLayerTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        items_ = GameManager::sharedState()->itemManager();
        items_->setup();
        // The hook captures this, so it must be cleared before the fixture goes.
        items_->hooks().updateQuickSlots = [this] { ++hudRedraws_; };
    }
    void TearDown() override {
        // Cleared before the base teardown, so no later call reaches a destroyed fixture.
        items_->hooks().updateQuickSlots = nullptr;
        MenuTouchTest::TearDown();
    }
    // The inventory holds n more usable entries item0 ... item<n-1> (a new usable entry fills an
    // empty quick slot: emptied again unless kept); the screen is built on the scene.
    ItemSelectLayer* screenWith(int n, bool keepSlots = false) {
        // Each new usable entry drops into an empty quick slot, so slots 1 to 3 are emptied
        // afterwards unless keepSlots is set.
        for (int i = 0; i < n; ++i) items_->addToInventory(entry("item" + std::to_string(i)));
        if (!keepSlots)
            for (int slot = 1; slot <= 3; ++slot) items_->loadItem(nullptr, slot);
        ItemSelectLayer* screen = ItemSelectLayer::node();
        EXPECT_NE(screen, nullptr);
        // z 10 puts the screen above the scene's other children.
        scene_->addChild(screen, 10);
        return screen;
    }
    static MVMenuItem* pageItem(ItemSelectLayer* screen, uint32_t i) {
        // The index runs across all pages: with six items, index 5 sits on page 1.
        return static_cast<MVMenuItem*>(screen->itemContainer()->objectAtIndex(i));
    }
    // Where a node's origin is on the screen.
    static CGPoint onScreen(CCNode* node) { return node->convertToWorldSpace(CGPointZero); }
    // A drag of finger1 from the point to the target, in two moves.
    void drag(CGPoint from, CGPoint to) {
        send(kBegan, finger1, from);
        // The first move is a short 12-point step sideways before the jump to the target.
        send(kMoved, finger1, CGPointMake(from.x + 12, from.y));
        send(kMoved, finger1, to);
        send(kEnded, finger1, to);
    }

    ItemManager* items_ = nullptr;
    int hudRedraws_ = 0;
};

TEST(ItemPageRules, PagesOfFiveAndTheirPlaces) {
    struct Case { int items; std::vector<int> pages; };
    // Pages hold five items each. Zero items still give one page, of size 0.
    for (const Case& c : {Case{6, {5, 1}}, {5, {5}}, {0, {0}}, {11, {5, 5, 1}}})
        EXPECT_EQ(ItemPage::pageSizes(c.items), c.pages) << c.items;
    const CGSize win = CGSizeMake(480, 320);
    struct Place { int i; float x; };
    // x steps 35 points per index from 170: index 4 lands at 170 + 4 × 35 = 310.
    for (const Place& p : {Place{0, 170}, {1, 205}, {4, 310}}) {
        EXPECT_FLOAT_EQ(ItemPage::itemPosition(p.i, 32, win).x, p.x) << p.i;
        EXPECT_FLOAT_EQ(ItemPage::itemPosition(p.i, 32, win).y, 173);
    }
    EXPECT_FLOAT_EQ(ItemPage::ridgePosition(1, 32, win).x, 185);
}

TEST_F(ItemSelectLayerTest, SixItemsMakeTwoPagesAndNoneOneEmptyPage) {
    ItemSelectLayer* six = screenWith(6);
    ASSERT_EQ(six->itemScroll()->getTotalPages(), 2);
    // Five cells of 69 points fill the 360-point bar: the fifth item stands near its right end.
    EXPECT_TRUE(CGPointEqualToPoint(pageItem(six, 4)->position(), CGPointMake(383, 173)));
    EXPECT_EQ(pageItem(six, 5)->parent(), six->itemScroll()->getPage(1));
    const CGRect clip = six->itemScroll()->clipRect();
    // The y origin 240 − 152 = 88 centres the 304-point band on 240.
    EXPECT_TRUE(CGRectEqualToRect(clip, CGRectMake(0, 240 - 152, 320, 304)));
    // The scroll layer takes no touches itself.
    EXPECT_FALSE(six->itemScroll()->isTouchEnabled());

    // setup() again leaves the inventory empty, as the zero item count below shows.
    items_->setup();
    ItemSelectLayer* none = screenWith(0);
    EXPECT_EQ(none->itemScroll()->getTotalPages(), 1);
    EXPECT_EQ(none->itemContainer()->count(), 0u);
}

TEST_F(ItemSelectLayerTest, TheStripSpreadsFiveIconsEvenlyAcrossItsBar) {
    // Icon-less entries show the grey-blue empty icon on the brown bar: one run of blue per icon.
    for (int i = 0; i < 5; ++i) items_->addToInventory(entry("plain" + std::to_string(i), ""));
    for (int slot = 1; slot <= 3; ++slot) items_->loadItem(nullptr, slot);
    scene_->addChild(ItemSelectLayer::node(), 10);
    director_->drawScene();
    platform::Image image;
    ASSERT_TRUE(gl_->window().readPixels(image));
    // Image rows run top-down, so row height − 1 − 173 is GL height 173. 60 to 420 spans the
    // 360-point bar.
    const int row = image.height - 1 - 173, barLeft = 60, barRight = 420;
    std::vector<float> centres;
    int runStart = -1;
    for (int x = barLeft; x <= barRight; ++x) {
        const std::uint8_t* px = image.pixel(x, row);
        // Blue above red by more than 8 marks the grey-blue icon; the brown bar has red above
        // blue.
        const bool icon = px[2] > px[0] + 8;
        if (icon && runStart < 0) runStart = x;
        if (!icon && runStart >= 0) {
            // The run covers runStart to x − 1, so its centre is their mean.
            centres.push_back((runStart + x - 1) / 2.0f);
            runStart = -1;
        }
    }
    ASSERT_EQ(centres.size(), 5u) << "five icons and no other mark on the bar";
    // The mean spacing over the four gaps between five centres.
    const float step = (centres[4] - centres[0]) / 4;
    EXPECT_GT(step, 60) << "spread over the bar, not packed in its middle";
    for (size_t i = 1; i < centres.size(); ++i) EXPECT_NEAR(centres[i] - centres[i - 1], step, 1.5f) << i;
    // Equal margins to both bar ends, within 4 points.
    EXPECT_NEAR(centres[0] - barLeft, barRight - centres[4], 4) << "centred on the bar";
}

TEST_F(ItemSelectLayerTest, SlotsOpenWithTheQuickSlotsAndANonUsableEntryLeavesItsSlotEmpty) {
    items_->addToInventory(entry("item0"));
    ItemInstance* idle = entry("idle", "", false);
    items_->addToInventory(idle);
    // All slots are emptied, then slot 1 gets a usable entry and slot 2 the non-usable one;
    // keepSlots leaves this as it is.
    for (int slot = 1; slot <= 3; ++slot) items_->loadItem(nullptr, slot);
    items_->loadItem(items_->getItem("item0"), 1);
    items_->loadItem(idle, 2);
    ItemSelectLayer* screen = screenWith(0, true);
    ASSERT_NE(screen->slot(1)->loadedItem(), nullptr);
    EXPECT_EQ(screen->slot(1)->loadedItem()->item()->itemID(), "item0");
    EXPECT_TRUE(screen->slot(1)->loadedItem()->isLoaded());
    EXPECT_EQ(screen->slot(2)->loadedItem(), nullptr);
    EXPECT_FALSE(screen->slot(2)->isLocked());
    EXPECT_EQ(screen->slot(3)->loadedItem(), nullptr);
}

TEST_F(ItemSelectLayerTest, DraggedItemsFillSwapAndLeaveTheSlots) {
    ItemSelectLayer* screen = screenWith(3);
    MVMenuItem *a = pageItem(screen, 0), *b = pageItem(screen, 1);
    SlotMenuItem *s1 = screen->slot(1), *s3 = screen->slot(3);
    drag(onScreen(a), s1->position());
    EXPECT_EQ(s1->loadedItem(), a);
    EXPECT_FALSE(screen->hoverSprite()->visible());

    drag(onScreen(b), s1->position());
    EXPECT_EQ(s1->loadedItem(), b) << "a full slot takes the new item";
    EXPECT_FALSE(a->isLoaded()) << "and sends the old one back";
    EXPECT_TRUE(a->toggler()->visible());

    // 70 points right of slot 1 falls between two slots.
    drag(onScreen(a), CGPointMake(s1->position().x + 70, s1->position().y));
    EXPECT_FALSE(a->isLoaded()) << "dropped between slots it returns";
    EXPECT_TRUE(a->toggler()->visible());
    EXPECT_EQ(s1->loadedItem(), b);

    drag(onScreen(a), s3->position());
    // Slot 3 holds a and slot 1 holds b, so dragging slot 1 onto slot 3 exchanges them.
    drag(s1->position(), s3->position());
    EXPECT_EQ(s1->loadedItem(), a) << "slot 1 onto 3 swaps";
    EXPECT_EQ(s3->loadedItem(), b);

    // (240, 20) lies off every slot.
    drag(s3->position(), CGPointMake(240, 20));
    EXPECT_EQ(s3->loadedItem(), nullptr) << "dropped off the slots it empties";
    EXPECT_FALSE(b->isLoaded());

    // The count is taken first, so the check proves updateQuickSlots itself redraws the HUD.
    const int redraws = hudRedraws_;
    screen->updateQuickSlots();
    EXPECT_EQ(items_->getQuickSlot(1), a->item());
    EXPECT_EQ(items_->getQuickSlot(3), nullptr);
    EXPECT_GT(hudRedraws_, redraws) << "the HUD shows the slots";
}

TEST_F(ItemSelectLayerTest, ACancelledDragMovesNothing) {
    ItemSelectLayer* screen = screenWith(2);
    MVMenuItem* a = pageItem(screen, 0);
    send(kBegan, finger1, onScreen(a));
    // While a drag is over a slot, the hover sprite stands in for the item.
    send(kMoved, finger1, screen->slot(2)->position());
    EXPECT_TRUE(screen->hoverSprite()->visible());
    send(kCancelled, finger1, screen->slot(2)->position());
    EXPECT_FALSE(screen->hoverSprite()->visible());
    EXPECT_TRUE(a->toggler()->visible()) << "the page item looks normal again";
    EXPECT_EQ(screen->slot(2)->loadedItem(), nullptr);
    // The cancel also releases the finger the screen was tracking.
    EXPECT_EQ(screen->scrollTouch(), nullptr);

    drag(onScreen(a), screen->slot(1)->position());
    drag(screen->slot(1)->position(), screen->slot(2)->position());
    // Slot 2 holds a here, after the two drags above.
    send(kBegan, finger1, screen->slot(2)->position());
    send(kMoved, finger1, CGPointMake(240, 20));
    EXPECT_FALSE(screen->slot(2)->menuItem()->visible()) << "picked up";
    send(kCancelled, finger1, CGPointMake(240, 20));
    EXPECT_TRUE(screen->slot(2)->menuItem()->visible()) << "shown in its slot again";
    EXPECT_EQ(screen->slot(2)->loadedItem(), a);
}

TEST_F(ItemSelectLayerTest, ATapSelectsShowsTheDescriptionAndResetsThePreviousItem) {
    ItemSelectLayer* screen = screenWith(2);
    MVMenuItem *a = pageItem(screen, 0), *b = pageItem(screen, 1);
    send(kBegan, finger1, onScreen(a));
    // A 5-point move keeps it a tap; selection waits for the touch to end.
    send(kMoved, finger1, CGPointMake(onScreen(a).x + 5, onScreen(a).y));
    EXPECT_EQ(screen->scrollTouch(), &finger1);
    // While finger1 is tracked, a second finger's began returns false.
    EXPECT_FALSE(screen->ccTouchBegan(&finger2, nullptr)) << "a second finger is refused";
    send(kEnded, finger1, CGPointMake(onScreen(a).x + 5, onScreen(a).y));
    EXPECT_EQ(screen->selectedItem(), a);
    // The title is wrapped in <cg>…</c>, followed by a newline and the description.
    EXPECT_EQ(screen->descriptionText(), "<cg>Title item0</c>\nAbout item0");
    EXPECT_TRUE(a->toggler()->isActive());

    tap(finger1, onScreen(a));
    EXPECT_TRUE(a->toggler()->isActive()) << "tapping a highlighted item keeps it highlighted";
    tap(finger1, onScreen(b));
    EXPECT_EQ(screen->selectedItem(), b);
    EXPECT_FALSE(a->toggler()->isActive());
    EXPECT_EQ(screen->descriptionText(), "<cg>Title item1</c>\nAbout item1");
}

// The description's letters keep a few points of the box's dark inside between them and its border,
// at its rounded top-left corner too.
TEST_F(ItemSelectLayerTest, TheDescriptionKeepsClearOfItsBoxsBorder) {
    ItemSelectLayer* screen = screenWith(1);
    tap(finger1, onScreen(pageItem(screen, 0)));
    ASSERT_EQ(screen->descriptionText(), "<cg>Title item0</c>\nAbout item0");
    director_->drawScene();
    platform::Image image;
    ASSERT_TRUE(gl_->window().readPixels(image));
    auto letter = [&](int x, int y) {
        const std::uint8_t* p = image.pixel(x, y);
        // A letter pixel is bright on all channels (white text) or clearly green (the <cg> title).
        return std::min({p[0], p[1], p[2]}) > 150 || (p[1] > 150 && p[1] > p[0] + 40);
    };
    // The box's tan outline, also where it blends into the fill; the letters' rims stay grey or green.
    auto border = [&](int x, int y) {
        const std::uint8_t* p = image.pixel(x, y);
        // Tan border: red at least 40 and 20 above blue.
        return p[0] >= 40 && p[0] >= p[2] + 20;
    };
    // Scanned from a little outside the box's top-left corner, in window pixels from the top left.
    const int boxLeft = 40, boxTop = 176;
    int rows = 0, nearestLeft = 99, nearestTop = 99;
    // For each row, the first letter pixel within 40 points of the box's left edge is found, then
    // the clear pixels before the border are counted back from it. The smallest count is kept.
    for (int y = boxTop - 4; y < boxTop + 50; ++y) {
        int x = boxLeft - 4;
        while (x < boxLeft + 40 && !letter(x, y)) ++x;
        if (x == boxLeft + 40) continue;
        ++rows;
        int gap = 0;
        for (int b = x - 1; b >= boxLeft - 4 && !border(b, y); --b) ++gap;
        nearestLeft = std::min(nearestLeft, gap);
    }
    // The same scan down each column measures the clearance from the top border.
    for (int x = boxLeft - 4; x < boxLeft + 60; ++x) {
        int y = boxTop - 4;
        while (y < boxTop + 30 && !letter(x, y)) ++y;
        if (y == boxTop + 30) continue;
        int gap = 0;
        for (int b = y - 1; b >= boxTop - 4 && !border(x, b); --b) ++gap;
        nearestTop = std::min(nearestTop, gap);
    }
    ASSERT_GT(rows, 10) << "the title and the description are drawn";
    EXPECT_GE(nearestLeft, 3) << "points between the letters and the left border";
    EXPECT_GE(nearestTop, 2) << "points between the letters and the top border";
}

TEST_F(ItemSelectLayerTest, ALoadedItemAnswersATapWithItsDescriptionUnhighlighted) {
    ItemSelectLayer* screen = screenWith(2);
    MVMenuItem* a = pageItem(screen, 0);
    drag(onScreen(a), screen->slot(1)->position());
    tap(finger1, onScreen(pageItem(screen, 1)));
    tap(finger1, onScreen(a));
    EXPECT_EQ(screen->selectedItem(), a);
    EXPECT_EQ(screen->descriptionText(), "<cg>Title item0</c>\nAbout item0");
    EXPECT_FALSE(a->toggler()->visible());
    EXPECT_FALSE(a->toggler()->isActive());
}

TEST_F(ItemSelectLayerTest, TheArrowsTurnPagesWithTheClipOnlyWhileAPageMoves) {
    ItemSelectLayer* screen = screenWith(6);
    CCScrollLayer* pages = screen->itemScroll();
    // onRight moves to page 1 and turns clipping on for the move.
    screen->onRight();
    EXPECT_EQ(pages->currentScreen(), 1);
    EXPECT_TRUE(pages->clipsToBounds());
    // The move lasts 0.6 × 1.3 = 0.78 s, about 46.8 frames: clipping is still on after 46 ticks
    // and off after 48.
    for (int i = 0; i < 46; ++i) tick(1.0f / 60);
    EXPECT_TRUE(pages->clipsToBounds());
    for (int i = 0; i < 2; ++i) tick(1.0f / 60);
    EXPECT_FALSE(pages->clipsToBounds()) << "after 0.6 x 1.3 s";
    // On the last page onRight neither moves nor clips.
    screen->onRight();
    EXPECT_EQ(pages->currentScreen(), 1) << "the last page";
    EXPECT_FALSE(pages->clipsToBounds());
}

TEST_F(ItemSelectLayerTest, MenuItemsShowTheIconNoneFamilyAndAFullSlotRefusesAnother) {
    MVMenuItem* plain = MVMenuItem::createFromItemInstance(entry("plain", ""));
    ASSERT_NE(plain, nullptr);
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    EXPECT_TRUE(plain->spriteNormal()->isFrameDisplayed(frames->spriteFrameByName("icon_none.png")));
    EXPECT_TRUE(plain->spriteSelected()->isFrameDisplayed(frames->spriteFrameByName("icon_none_on.png")));
    EXPECT_TRUE(plain->bgSprite()->isFrameDisplayed(frames->spriteFrameByName("icon_none_off.png")));
    EXPECT_TRUE(plain->countSprite()->isFrameDisplayed(frames->spriteFrameByName("count_num_2.png")));
    // A count of 12 is above 9, so the "9plus" frame is used.
    EXPECT_EQ(BaseMenuItem::spriteFrameForCount(12), "count_num_9plus.png");

    // Built from nullptr, the slot starts empty.
    SlotMenuItem* slot = SlotMenuItem::createFromItemInstance(nullptr);
    MVMenuItem* other = MVMenuItem::createFromItemInstance(entry("other"));
    EXPECT_TRUE(slot->loadItem(plain));
    // loadItem returns false while the slot is full and keeps the first item.
    EXPECT_FALSE(slot->loadItem(other));
    EXPECT_EQ(slot->loadedItem(), plain);
    EXPECT_TRUE(slot->countSprite()->textureRect().size.width == 0) << "a slot shows no count";
    // Unloading frees the slot for another item.
    slot->unloadItem();
    EXPECT_TRUE(slot->loadItem(other));
}

}  // namespace
}  // namespace glimward::test
