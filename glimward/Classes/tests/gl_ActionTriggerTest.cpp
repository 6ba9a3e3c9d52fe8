/*
 * Checks that trigger entries built by the level trigger factory act on the hero as a player meets
 * them: key-gated dialog doors, instant and button teleports, tutorial panels and shop wares. The
 * fixture adds an ActionButton to a DialogWorldTest layer and registers the hero for collisions.
 * Each test builds a dict with `entry`, adds kind-specific keys and turns it into a trigger with
 * `build`. It then puts the hero on the trigger with `heroAt` and presses the button. The button's
 * active flag and type show what the trigger offers, and any dialog it opens is found among the
 * scene's children.
 */
#include <gtest/gtest.h>

#include "ActionButton.h"
#include "Actor.h"
#include "BlockTextArea.h"
#include "DialogLayer.h"
#include "DialogWorldTest.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "LevelKindTable.h"
#include "TeleportTrigger.h"
#include "TriggerDialog.h"
#include "TriggerShop.h"
#include "TutorialLayer.h"

namespace glimward::test {
namespace {

using platform::PlistValue;

// Triggers built from level entries by the trigger factory, met by the hero walking in.
class ActionTriggerTest : public DialogWorldTest {
protected:
    void SetUp() override {
        DialogWorldTest::SetUp();
        // Key counts are read and added in every key test, so the item manager is set up before
        // any test runs.
        GameManager::sharedState()->itemManager()->setup();
        button_ = ActionButton::createActionButtonWithType(1);
        // The button is both a child of the layer and the layer's action button, so collisions can
        // light it and pushActionButton can use it.
        layer_->addChild(button_);
        layer_->setActionButton(button_);
        // heroAt relies on this: only registered objects take part in checkCollisions, as the
        // teleport test shows when it registers its enemy the same way.
        layer_->registerForCollision(layer_->player());
    }
    static PlistValue str(const std::string& text) { return PlistValue::string(text); }
    // A level entry of the kind at (x, y), one trigger box wide.
    static PlistValue entry(const std::string& kind, float x, float y) {
        PlistValue e = PlistValue::dict();
        e.set("Type", str(kind));
        // std::to_string on a float gives six decimals, so entry("TriggerDialog", 300, 100) stores
        // "{300.000000, 100.000000}", while scale stays "{1, 1}".
        e.set("position", str("{" + std::to_string(x) + ", " + std::to_string(y) + "}"));
        e.set("scale", str("{1, 1}"));
        return e;
    }
    template <class T>
    T* build(const PlistValue& e) {
        BaseGameEntity* built = nullptr;
        // EXPECT rather than ASSERT because the helper returns a value. The dynamic_cast yields
        // null when the built entity is not a T, and callers assert on that.
        EXPECT_EQ(LevelKindTable::triggers().build(e.getString("Type"), layer_, e, &built), LevelKindTable::Result::kBuilt);
        return dynamic_cast<T*>(built);
    }
    // The hero stands at the point for one collision pass.
    void heroAt(CGPoint at) {
        layer_->player()->setPosition(at);
        // A single pass lets the button reflect where the hero now stands, so tests call heroAt
        // again after a press to refresh it.
        layer_->checkCollisions(1);
    }
    BlockTextArea* page(const std::string& group) {
        // The page is named after its group, so a dialog trigger whose passGroup or failGroup is
        // "pass" or "fail" can open it as its first page.
        return layer_->createTextArea(0, "text of " + group, group, 200, CGPoint{0, 1}, nullptr);
    }
    static int keys() { return GameManager::sharedState()->itemManager()->getItemCount("kItemKey"); }
    static void giveKeys(int n) { GameManager::sharedState()->itemManager()->addCount(n, "kItemKey"); }
    // A dialog trigger at (300, 100) asking for three keys.
    TriggerDialog* keyDoor(bool consume, bool withPassGroup = true) {
        PlistValue e = entry("TriggerDialog", 300, 100);
        e.set("passGroup", str("pass"));
        e.set("failGroup", str("fail"));
        e.set("requiresItem", PlistValue::boolean(true));
        e.set("itemID", str("kItemKey"));
        e.set("consumeItem", PlistValue::boolean(consume));
        // Three keys are needed: two open the fail page and three the pass page.
        e.set("requiredAmount", PlistValue::integer(3));
        if (withPassGroup) pass_ = page("pass");
        fail_ = page("fail");
        return build<TriggerDialog>(e);
    }
    // Presses the action button over the trigger and answers the dialog it opened (null if none).
    DialogLayer* press() {
        layer_->pushActionButton();
        // Returns null when the press opened no dialog, which is how the missing-pass-group test
        // sees that nothing happened.
        return childOfKind<DialogLayer>(scene_);
    }
    void closeDialog(DialogLayer* dialog) {
        // The whole first page is shown before the touch that closes the dialog.
        dialog->pages()[0]->showAll();
        dialog->ccTouchBegan(nullptr, nullptr);
    }

    ActionButton* button_ = nullptr;
    BlockTextArea* pass_ = nullptr;
    BlockTextArea* fail_ = nullptr;
};

TEST_F(ActionTriggerTest, TooFewKeysOpenTheFailDialogEnoughOpenThePassDialogTakeThemAndSleep) {
    TriggerDialog* door = keyDoor(true);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->type(), kBlockDialog);
    giveKeys(2);
    heroAt(CGPointMake(300, 100));
    ASSERT_TRUE(button_->buttonActive());
    // Type 2 is the button type a dialog trigger sets, as opposed to 1 for a teleport and 4 for a
    // tutorial.
    EXPECT_EQ(button_->activeType(), 2);
    DialogLayer* dialog = press();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pages()[0], fail_);
    EXPECT_EQ(keys(), 2);
    EXPECT_FALSE(door->sleeping());
    closeDialog(dialog);

    // Two keys plus one make three, meeting requiredAmount. With consumeItem set, all three are
    // taken and the count falls to 0.
    giveKeys(1);
    heroAt(CGPointMake(300, 100));
    dialog = press();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pages()[0], pass_);
    EXPECT_EQ(keys(), 0);
    EXPECT_TRUE(door->sleeping());
    EXPECT_TRUE(door->skipReset());
    closeDialog(dialog);
    // The hero is placed again after the dialog closes so a fresh collision pass shows that the
    // sleeping door no longer lights the button.
    heroAt(CGPointMake(300, 100));
    EXPECT_FALSE(button_->buttonActive()) << "a sleeping trigger offers nothing";
}

TEST_F(ActionTriggerTest, WithoutConsumeItemThePassDialogLeavesTheKeys) {
    keyDoor(false);
    giveKeys(3);
    heroAt(CGPointMake(300, 100));
    DialogLayer* dialog = press();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->pages()[0], pass_);
    EXPECT_EQ(keys(), 3);
}

// Even with three keys in hand, a pass group with no page opens no dialog, takes no keys and
// leaves the door awake.
TEST_F(ActionTriggerTest, AMissingPassGroupTakesNothingAndLeavesTheTriggerAwake) {
    TriggerDialog* door = keyDoor(true, false);
    giveKeys(3);
    heroAt(CGPointMake(300, 100));
    EXPECT_EQ(press(), nullptr);
    EXPECT_EQ(keys(), 3);
    EXPECT_FALSE(door->sleeping());
}

TEST_F(ActionTriggerTest, AnInstantTeleportMovesAnEnemyAndTakesTheHeroAtOnce) {
    PlistValue e = entry("teleportTrigger", 500, 100);
    e.set("targetPosition", str("{900, 300}"));
    e.set("isInstant", PlistValue::integer(1));
    TeleportTrigger* teleport = build<TeleportTrigger>(e);
    ASSERT_NE(teleport, nullptr);
    EXPECT_TRUE(teleport->invisible());
    // The enemy's 20×20 box, spanning 490–510 by 90–110, overlaps the trigger at (500, 100), so
    // one pass moves it to the target (900, 300).
    auto* enemy = Recording<Actor>::make("enemy", &log_, CGRectMake(490, 90, 20, 20));
    enemy->setPosition(CGPointMake(500, 100));
    layer_->registerForCollision(enemy);
    layer_->checkCollisions(1);
    EXPECT_TRUE(CGPointEqualToPoint(enemy->position(), CGPointMake(900, 300)));
    // Unregistered so the hero's later passes test only the hero.
    layer_->unregisterFromCollision(enemy);

    heroAt(CGPointMake(500, 100));
    EXPECT_TRUE(CGPointEqualToPoint(layer_->player()->position(), CGPointMake(900, 300)));
    EXPECT_FALSE(button_->buttonActive()) << "no button for an instant teleport";
}

TEST_F(ActionTriggerTest, AButtonTeleportShowsTheTeleportIconFadesWhenLeftAndTeleportsOnPress) {
    PlistValue e = entry("teleportTrigger", 500, 100);
    e.set("targetPosition", str("{900, 300}"));
    build<TeleportTrigger>(e);
    heroAt(CGPointMake(500, 100));
    ASSERT_TRUE(button_->buttonActive());
    EXPECT_EQ(button_->activeType(), 1);
    // At (700, 100) the hero is 200 units from the trigger box, so the button goes inactive;
    // stepping back in relights it before the press.
    heroAt(CGPointMake(700, 100));
    EXPECT_FALSE(button_->buttonActive());
    heroAt(CGPointMake(500, 100));
    layer_->pushActionButton();
    EXPECT_TRUE(CGPointEqualToPoint(layer_->player()->position(), CGPointMake(900, 300)));
}

TEST_F(ActionTriggerTest, ATutorialTriggerShowsTheShopIconAndOpensThePanelOverThePausedLevel) {
    PlistValue e = entry("TriggerTutorial", 300, 100);
    e.set("tutorialMessage", str("Hold the jump button to jump higher."));
    build<Trigger>(e);
    heroAt(CGPointMake(300, 100));
    ASSERT_TRUE(button_->buttonActive());
    // The tutorial trigger lights type 4, which shares the shop icon.
    EXPECT_EQ(button_->activeType(), 4) << "types 3 and 4 share the shop icon";
    layer_->pushActionButton();
    TutorialLayer* panel = childOfKind<TutorialLayer>(scene_);
    ASSERT_NE(panel, nullptr);
    // The panel sits at z 1000 over the level and pauses the app until the back key closes it.
    EXPECT_EQ(panel->zOrder(), 1000);
    EXPECT_TRUE(AppDelegate::get()->paused());
    AppDelegate::get()->backKeyPressed();
    EXPECT_FALSE(AppDelegate::get()->paused());
}

TEST_F(ActionTriggerTest, ShopWaresAreReadUpToTheEntryCountSoAGapDropsTheLast) {
    PlistValue ware = PlistValue::dict();
    ware.set("itemType", str("custom"));
    ware.set("iconName", str("kItemHealthPotion.png"));
    PlistValue items = PlistValue::dict();
    items.set("shopItem_0", ware);
    // The count is two, so only indices 0 and 1 are read: shopItem_0 is found, shopItem_1 does not
    // exist, and shopItem_2 is never reached, which leaves one ware.
    items.set("shopItem_2", ware);
    PlistValue e = entry("TriggerShop", 300, 100);
    e.set("shopItems", items);
    TriggerShop* shop = build<TriggerShop>(e);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->type(), kBlockShop);
    EXPECT_EQ(shop->shopItems().size(), 1u);
    EXPECT_EQ(shop->shopImg(), "frost");
}

}  // namespace
}  // namespace glimward::test
