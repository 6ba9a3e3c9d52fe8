/*
 * Tests the shop panel that a shop trigger opens over a running level. They cover how wares are
 * laid out, the rule that asks before a purchase of 50 or more, refusals for short gold and the
 * carry limit, a gold label that counts down, unique wares that sell out, six-ware capacity, and
 * how closing restores touch priority, the HUD gold and play. Each test builds its wares into a
 * trigger entry with shopTrigger(), opens it through the level layer with open(), buys with buy(),
 * and answers any confirmation or refusal alert through that alert's buttons. Every ware is held
 * under the id "custom", so held() counts across all wares.
 */
#include <gtest/gtest.h>

#include <climits>

#include "CCCounterLabel.h"
#include "CCMenuItemToggler.h"
#include "platform/CCTouchDispatcher.h"
#include "DialogWorldTest.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "MVShopLayer.h"
#include "ShopMenuItem.h"
#include "TextArea.h"
#include "TriggerShop.h"

namespace glimward::test {
namespace {

// Custom wares: each is its own catalogue entry, and all of them are held under the id "custom".
struct Ware {
    const char* name;
    int price;
    // As the "limitless" case shows, a zero here puts no cap on how many can be carried.
    int maxCount = 0;
    // A ware with a uniqueID sells out after one purchase, and it stays sold out while the hero
    // owns it.
    const char* uniqueID = "";
};

class ShopLayerTest : public DialogWorldTest {
protected:
    void SetUp() override {
        DialogWorldTest::SetUp();
        // Resets the inventory and withdraws the whole purse, so each test starts with nothing
        // held and zero gold.
        game()->itemManager()->setup();
        game()->withdrawGold(game()->playerCoins());
    }
    void TearDown() override {
        // Opening a shop forces the dispatcher's priority, so this is reset in case a test leaves
        // a shop open.
        CCTouchDispatcher::sharedDispatcher()->setForcePrio(false);
        DialogWorldTest::TearDown();
    }
    static GameManager* game() { return GameManager::sharedState(); }
    static platform::PlistValue wareEntry(const Ware& w) {
        platform::PlistValue e = platform::PlistValue::dict();
        e.set("itemType", platform::PlistValue::string("custom"));
        e.set("uniqueID", platform::PlistValue::string(w.uniqueID));
        e.set("title", platform::PlistValue::string(std::string("Ware ") + w.name));
        e.set("saleDescription", platform::PlistValue::string("Useful."));
        e.set("iconName", platform::PlistValue::string("kItemHealthPotion.png"));
        e.set("price", platform::PlistValue::integer(w.price));
        e.set("maxCount", platform::PlistValue::integer(w.maxCount));
        return e;
    }
    static TriggerShop* shopTrigger(std::initializer_list<Ware> wares) {
        platform::PlistValue items = platform::PlistValue::dict();
        int i = 0;
        // Wares are keyed shopItem_0, shopItem_1, and so on, in the order they were given.
        for (const Ware& w : wares) items.set("shopItem_" + std::to_string(i++), wareEntry(w));
        platform::PlistValue entry = platform::PlistValue::dict();
        entry.set("shopKeepMessage", platform::PlistValue::string("Welcome!"));
        entry.set("shopItems", items);
        return TriggerShop::createTriggerShop(entry);
    }
    // Opens the shop as the action button does, with the coins given.
    MVShopLayer* open(std::initializer_list<Ware> wares, int coins) {
        game()->addGoldToPlayer(coins);
        trigger_ = shopTrigger(wares);
        // Retained because the fixture keeps the trigger until it is released in the loop or in
        // the destructor.
        trigger_->retain();
        layer_->showShop(trigger_);
        MVShopLayer* shop = childOfKind<MVShopLayer>(scene_);
        EXPECT_NE(shop, nullptr);
        return shop;
    }
    // The alert the shop showed, if any.
    MVAlertLayer* alert() const {
        for (NSObject* child : *scene_->children())
            if (auto* a = dynamic_cast<MVAlertLayer*>(child); a && !dynamic_cast<MVShopLayer*>(a)) return a;
        return nullptr;
    }
    std::string alertTitle() const {
        MVAlertLayer* a = alert();
        auto* title = a ? childOfKind<CCLabelBMFont>(a->internalLayer()) : nullptr;
        // Gives an empty title when there is no alert or its layer has no label.
        return title ? title->string() : "";
    }
    int held() const { return game()->itemManager()->getItemCount("custom"); }
    // Selects the ware and presses Buy.
    void buy(MVShopLayer* shop, size_t ware) {
        shop->selectItem(shop->shopInventory()[ware]);
        // Buy acts on the selected ware. A later onBuy() with no new selection buys that same ware
        // again.
        shop->onBuy();
    }

    TriggerShop* trigger_ = nullptr;

public:
    // Releases a trigger that a test left open. Tests that release it themselves set trigger_ to
    // null first.
    ~ShopLayerTest() override {
        if (trigger_) trigger_->release();
    }
};

TEST_F(ShopLayerTest, OpeningPausesPlayAndLaysTheWaresOutInTwoRows) {
    MVShopLayer* shop = open({{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}}, 0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->zOrder(), 105);
    EXPECT_TRUE(AppDelegate::get()->paused());
    ASSERT_EQ(shop->shopInventory().size(), 4u);
    // Four wares fill two rows, at y 203 and y 122, with columns 135 apart around x 240. Ware 1 is
    // at (240, 203) and ware 3 at (105, 122).
    EXPECT_TRUE(CGPointEqualToPoint(shop->shopInventory()[3]->position(), CGPointMake(240 - 135, 122)));
    EXPECT_TRUE(CGPointEqualToPoint(shop->shopInventory()[1]->position(), CGPointMake(240, 203)));
    EXPECT_TRUE(CCTouchDispatcher::sharedDispatcher()->forcePrio());
    // While the shop is open, the dispatcher forces the lowest possible priority.
    EXPECT_EQ(CCTouchDispatcher::sharedDispatcher()->targetPrio(), INT_MIN);
}

TEST_F(ShopLayerTest, BelowFiftyBuysAtOnceFromFiftyItAsksAndCancelBuysNothing) {
    MVShopLayer* shop = open({{"cheap", 49}, {"dear", 50}}, 200);
    ASSERT_NE(shop, nullptr);
    buy(shop, 0);
    EXPECT_EQ(held(), 1);
    // A price of 49 is under 50, so it is bought without asking: 200 - 49 leaves 151.
    EXPECT_EQ(game()->playerCoins(), 151);
    EXPECT_EQ(alert(), nullptr);

    buy(shop, 1);
    ASSERT_NE(alert(), nullptr);
    EXPECT_EQ(alertTitle(), "Buy Item");
    // Button 1 cancels, so nothing changes. Button 2 confirms, and 151 - 50 leaves 101.
    alert()->onBtn1();
    EXPECT_EQ(held(), 1);
    EXPECT_EQ(game()->playerCoins(), 151);
    EXPECT_EQ(alert(), nullptr);

    shop->onBuy();
    alert()->onBtn2();
    EXPECT_EQ(held(), 2);
    EXPECT_EQ(game()->playerCoins(), 101);
}

TEST_F(ShopLayerTest, RefusalsForShortGoldAndTheCarryLimitChangeNothing) {
    struct Case { Ware ware; int coins, carried; const char* title; int left; };
    // The cases are: exact gold buys and leaves 0; one coin short gives "Poverty"; 3 of a max of 3
    // gives "Maxed Out"; and a zero max with 5 carried still buys, leaving 20.
    for (const Case& c : {Case{{"exact", 30}, 30, 0, "", 0}, {{"poor", 31}, 30, 0, "Poverty", 30},
                          {{"full", 10, 3}, 30, 3, "Maxed Out", 30}, {{"limitless", 10, 0}, 30, 5, "", 20}}) {
        // The cases share one fixture, so the inventory and purse are reset before each one.
        game()->itemManager()->setup();
        game()->withdrawGold(game()->playerCoins());
        if (c.carried) game()->itemManager()->addCount(c.carried, "custom");
        MVShopLayer* shop = open({c.ware}, c.coins);
        ASSERT_NE(shop, nullptr);
        buy(shop, 0);
        EXPECT_EQ(alertTitle(), c.title) << c.ware.name;
        EXPECT_EQ(game()->playerCoins(), c.left) << c.ware.name;
        if (MVAlertLayer* a = alert()) a->onBtn1();
        shop->closeShop();
        // Released here, because the next open() overwrites trigger_.
        trigger_->release();
        trigger_ = nullptr;
    }
}

TEST_F(ShopLayerTest, TheGoldCountsDownInTenStepsAfterAPurchase) {
    MVShopLayer* shop = open({{"sword", 120}}, 1000);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->goldLabel()->string(), "1,000");
    buy(shop, 0);
    alert()->onBtn2();
    std::vector<std::string> shown{shop->goldLabel()->string()};
    for (int i = 0; i < 14; ++i) {
        tick(1.0f / 30);
        if (shown.empty() || shown.back() != shop->goldLabel()->string()) shown.push_back(shop->goldLabel()->string());
    }
    // The 120 is paid in ten steps of 12, from 1,000 down to 880. Only changes of the label are
    // kept, over 14 ticks of 1/30 s.
    EXPECT_EQ(shown, (std::vector<std::string>{"1,000", "988", "976", "964", "952", "940", "928", "916", "904", "892", "880"}));
}

TEST_F(ShopLayerTest, AUniqueWareSellsOutAndIsDeselectedButItsDescriptionStays) {
    MVShopLayer* shop = open({{"amulet", 10, 0, "amulet_1"}}, 100);
    ASSERT_NE(shop, nullptr);
    buy(shop, 0);
    ShopMenuItem* ware = shop->shopInventory()[0];
    EXPECT_EQ(shop->selectedItem(), nullptr);
    EXPECT_FALSE(ware->toggler()->isEnabled());
    // After the sale the selection is cleared, but the text area keeps the title and description,
    // 10 per line.
    EXPECT_EQ(shop->activeTextArea()->textHeight(), 20) << "title and description: two lines";
    shop->closeShop();

    // Opened again, the ware the hero owns shows sold out at once.
    trigger_->release();
    trigger_ = nullptr;
    // Opened again with no gold, the ware is disabled at once because the hero already owns it.
    MVShopLayer* again = open({{"amulet", 10, 0, "amulet_1"}}, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->shopInventory()[0]->toggler()->isEnabled());
}

TEST_F(ShopLayerTest, ClosingLiftsTheForcedPriorityJumpsTheHudGoldAndResumesPlay) {
    MVShopLayer* shop = open({{"a", 1}}, 0);
    ASSERT_NE(shop, nullptr);
    // Gold added while the shop is open should appear in the HUD as soon as the shop closes.
    game()->addGoldToPlayer(250);
    const int gold = game()->playerCoins();
    shop->closeShop();
    EXPECT_FALSE(CCTouchDispatcher::sharedDispatcher()->forcePrio());
    EXPECT_EQ(layer_->controlLayer()->shownGold(), gold) << "the HUD gold jumps to the purse";
    EXPECT_FALSE(AppDelegate::get()->paused());
    EXPECT_EQ(childOfKind<MVShopLayer>(scene_), nullptr);
}

TEST_F(ShopLayerTest, TheBackKeyAnswersAnOpenAlertFirstThenClosesTheShop) {
    MVShopLayer* shop = open({{"dear", 60}}, 100);
    ASSERT_NE(shop, nullptr);
    buy(shop, 0);
    ASSERT_NE(alert(), nullptr);
    // The first press answers the open alert as a cancel and leaves the shop open. The second
    // press closes the shop.
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(held(), 0) << "the back key cancels";
    EXPECT_EQ(childOfKind<MVShopLayer>(scene_), shop);
    AppDelegate::get()->backKeyPressed();
    EXPECT_EQ(childOfKind<MVShopLayer>(scene_), nullptr);
    EXPECT_FALSE(CCTouchDispatcher::sharedDispatcher()->forcePrio());
}

TEST_F(ShopLayerTest, OnlySixWaresFindAPlace) {
    MVShopLayer* shop = open({{"1", 1}, {"2", 1}, {"3", 1}, {"4", 1}, {"5", 1}, {"6", 1}, {"7", 1}}, 0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(trigger_->shopItems().size(), 7u);
    // The trigger keeps all seven wares, but the panel lays out only six.
    EXPECT_EQ(shop->shopInventory().size(), 6u);
}

}  // namespace
}  // namespace glimward::test
