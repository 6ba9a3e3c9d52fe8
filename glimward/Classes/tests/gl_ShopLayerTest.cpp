/*
 * These tests cover the shop panel that a TriggerShop entry opens and two tabs of the pause menu.
 * They drive all of it through MenuTouchTest's scene, ticks and fingers. Each shop test gets a
 * trigger built from a dictionary holding only a shopkeeper message, and a shop built on that
 * trigger and added to the scene. Timed fades are checked by ticking at sixty frames a second. The
 * tab tests build each tab on the scene by hand and fill its item containers directly, so lookups
 * and touch handling can be checked without a save.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BuyItemLayer.h"
#include "labels/CCLabelBMFont.h"
#include "CCLayerColorBlank.h"
#include "menus/CCMenu.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ItemBoxSprite.h"
#include "ItemCircleSprite.h"
#include "ItemInstance.h"
#include "MenuTouchTest.h"
#include "PauseLayerTabOne.h"
#include "PauseLayerTabThree.h"
#include "ShopLayer.h"
#include "TextArea.h"
#include "TriggerShop.h"
#include "base/ccCreate.h"

namespace glimward::test {
namespace {

class AltShopLayerTest : public MenuTouchTest {
protected:
    void SetUp() override {
        MenuTouchTest::SetUp();
        platform::PlistValue entry = platform::PlistValue::dict();
        entry.set("shopKeepMessage", platform::PlistValue::string("Welcome!"));
        trigger_ = TriggerShop::createTriggerShop(entry);
        ASSERT_NE(trigger_, nullptr);
        // The trigger keeps this extra reference until TearDown releases it. TearDown skips the
        // release when SetUp failed before the trigger was assigned.
        trigger_->retain();
        shop_ = ShopLayer::createShopLayerWithSetup(trigger_);
        ASSERT_NE(shop_, nullptr);
        scene_->addChild(shop_);
    }
    void TearDown() override {
        if (trigger_) trigger_->release();
        MenuTouchTest::TearDown();
    }
    void runFor(float seconds) {
        // One tick more than the truncated frame count, so the full span is always covered. For
        // example, 0.6f × 60 truncates to 36 and gives 37 ticks, while 0.7f × 60 is just under 42,
        // truncates to 41, and gives 42 ticks.
        for (int frames = static_cast<int>(seconds * 60) + 1; frames > 0; --frames) tick(1.0f / 60);
    }

    TriggerShop* trigger_ = nullptr;
    ShopLayer* shop_ = nullptr;
};

TEST_F(AltShopLayerTest, BuildsThePanelAndShowsTheShopkeepersMessage) {
    // On a 480 × 320 screen the panel is 410 by 260.
    EXPECT_FLOAT_EQ(shop_->bgWidth(), 480 - 70);
    EXPECT_FLOAT_EQ(shop_->bgHeight(), 320 - 60);
    ASSERT_NE(shop_->activeTextArea(), nullptr);
    EXPECT_FALSE(shop_->errorLayer()->visible());
    EXPECT_EQ(shop_->errorLabel()->opacity(), 0);
}

TEST_F(AltShopLayerTest, SlotsStandOnTheTwoRowsAndOtherNumbersAtTheOrigin) {
    struct Case { int slot; CGPoint at; };
    // The first row's top edge is 65 under the panel's top (285); the second 81 lower.
    for (const Case& c : {Case{0, {105, 225}}, {1, {240, 225}}, {2, {375, 225}}, {3, {105, 144}}, {5, {375, 144}},
                          {6, {0, 0}}, {-1, {0, 0}}}) {
        // The columns are at x 105, 240 and 375, spaced 135 apart. The rows are at y 225 and 144.
        // Slot numbers outside 0 to 5 fall back to the origin.
        const CGPoint at = shop_->itemPositionForNumber(c.slot);
        EXPECT_FLOAT_EQ(at.x, c.at.x) << "slot " << c.slot;
        EXPECT_FLOAT_EQ(at.y, c.at.y) << "slot " << c.slot;
    }
}

TEST_F(AltShopLayerTest, ErrorTextIsFullSizeOnlyForNotEnoughGoldAndFadesAway) {
    struct Case { const char* text; float scale; };
    // Every other message is drawn at 0.6 scale. "Not enough gold" alone is drawn at full size.
    for (const Case& c : {Case{"Too heavy", 0.6f}, {"Not enough gold", 1.0f}, {"Sold out", 0.6f}}) {
        shop_->showErrorLabel(c.text);
        EXPECT_EQ(shop_->errorLabel()->string(), c.text);
        EXPECT_FLOAT_EQ(shop_->errorLabel()->scale(), c.scale) << c.text;
        EXPECT_TRUE(shop_->errorLayer()->visible());
        EXPECT_TRUE(shop_->errorLayerActive());
    }
    // 0.6 seconds after the last message, the label is still fully opaque.
    runFor(0.6f);
    EXPECT_EQ(shop_->errorLabel()->opacity(), 255);
    // The same text while shown does not restart the fade.
    shop_->showErrorLabel("Sold out");
    EXPECT_EQ(shop_->errorLabel()->opacity(), 255);
    runFor(0.7f);
    EXPECT_FALSE(shop_->errorLayer()->visible());
    EXPECT_FALSE(shop_->errorLayerActive());
}

TEST_F(AltShopLayerTest, BuyAndCancelGiveTheShopItsButtonsBackAndClose) {
    for (bool buy : {true, false}) {
        // Buttons are disabled first, as opening the confirmation does. This lets the test check
        // that both answers turn them back on.
        shop_->disableButtons();
        EXPECT_FALSE(shop_->menu2()->isTouchEnabled());
        BuyItemLayer* confirm = BuyItemLayer::createLayerWithParent(shop_, shop_->mainArea());
        ASSERT_NE(confirm, nullptr);
        // The confirmation layer dims what lies under it at an opacity of 75.
        EXPECT_EQ(confirm->opacity(), 75);
        shop_->addChild(confirm, 10);
        buy ? confirm->onBuy() : confirm->onCancel();
        EXPECT_EQ(confirm->parent(), nullptr) << (buy ? "Buy" : "Cancel");
        EXPECT_TRUE(shop_->menu()->isTouchEnabled());
        EXPECT_TRUE(shop_->menu2()->isTouchEnabled());
        EXPECT_TRUE(shop_->isTouchEnabled());
    }
}

TEST_F(AltShopLayerTest, BackRemovesTheShop) {
    shop_->onBack();
    EXPECT_EQ(shop_->parent(), nullptr);
}

class PauseTabTest : public MenuTouchTest {};

TEST_F(PauseTabTest, ACancelledTouchFreesTheItemsTab) {
    auto* tab = ccAutoreleased(new PauseLayerTabOne(), true);
    ASSERT_TRUE(tab->initTabWithParent(scene_));
    scene_->addChild(tab);
    auto* circle = ccAutoreleased(new ItemCircleSprite(), true);
    ASSERT_TRUE(circle->initWithSpriteFrameName("Button_Exit.png"));
    circle->setPosition(CGPointMake(100, 100));
    tab->addChild(circle);
    tab->itemCircleContainer().push_back(circle);
    EXPECT_EQ(tab->getItemBoxWithItem(nullptr), nullptr);
    EXPECT_EQ(tab->getCircleNumber(circle), 0);

    // Flips y for a 320-high screen before moving the finger, so the tab sees the touch at the
    // given point in scene coordinates.
    const auto touchAt = [](UITouch& touch, CGPoint at) {
        touch.moveTo(CGPoint{at.x, 320 - at.y});
        return NSSet{&touch};
    };
    // The first finger over the circle claims the tab. A second finger is then ignored while the
    // first is held.
    tab->ccTouchesBegan(touchAt(finger1, {100, 100}), nullptr);
    EXPECT_EQ(tab->touchHash(), &finger1);
    EXPECT_EQ(tab->activeItemSwitch(), circle);
    tab->ccTouchesBegan(touchAt(finger2, {100, 100}), nullptr);
    EXPECT_EQ(tab->touchHash(), &finger1);
    // Moving away from the circle drops the active circle, and cancelling frees the tab. After
    // that, the second finger can claim it.
    tab->ccTouchesMoved(touchAt(finger1, {300, 300}), nullptr);
    EXPECT_EQ(tab->activeItemCircle(), nullptr);
    tab->ccTouchesCancelled(touchAt(finger1, {300, 300}), nullptr);
    EXPECT_EQ(tab->touchHash(), nullptr);
    tab->ccTouchesBegan(touchAt(finger2, {100, 100}), nullptr);
    EXPECT_EQ(tab->touchHash(), &finger2);
}

TEST_F(PauseTabTest, TheItemsTabFindsTheBoxHoldingAnItem) {
    auto* tab = ccAutoreleased(new PauseLayerTabOne(), true);
    ASSERT_TRUE(tab->initTabWithParent(scene_));
    ItemInstance* potion = ItemInstance::createItem("kItemHealthPotion");
    ItemInstance* gem = ItemInstance::createItem("kItemGem");
    ItemInstance* otherPotion = ItemInstance::createItem("kItemHealthPotion");
    std::vector<ItemBoxSprite*> boxes;
    for (ItemInstance* item : {potion, static_cast<ItemInstance*>(nullptr), gem}) {
        auto* box = ccAutoreleased(new ItemBoxSprite(), true);
        ASSERT_TRUE(box->initWithSpriteFrameName("Button_Exit.png"));
        box->setItem(item);
        tab->addChild(box);
        tab->itemBoxContainer().push_back(box);
        boxes.push_back(box);
    }
    struct Case { const char* name; ItemInstance* item; ItemBoxSprite* box; };
    // Lookup is by the instance itself. Another potion with the same id finds no box, and a null
    // item does not match the box that holds null.
    for (const Case& c : {Case{"first", potion, boxes[0]}, {"last", gem, boxes[2]},
                          {"same id, another entry", otherPotion, nullptr}, {"no item", nullptr, nullptr}})
        EXPECT_EQ(tab->getItemBoxWithItem(c.item), c.box) << c.name;
}

TEST_F(PauseTabTest, TheQuestsTabShowsAndClearsItsDescription) {
    auto* tab = ccAutoreleased(new PauseLayerTabThree(), true);
    ASSERT_TRUE(tab->initTabWithParent(scene_));
    const std::string text = "A quest";
    // A description adds a text area as a child of the tab, and passing null takes it away again.
    tab->showDescription(&text);
    ASSERT_NE(tab->activeTextArea(), nullptr);
    EXPECT_EQ(tab->activeTextArea()->parent(), tab);
    tab->showDescription(nullptr);
    EXPECT_EQ(tab->activeTextArea(), nullptr);
}

}  // namespace
}  // namespace glimward::test
