/*
 * Tests the in-game HUD on a real GL director at 480 by 320. Touches and keys go in through the GL
 * view the way the window delivers them, and a fake hero and a fake level write each call the HUD
 * makes into one shared log of strings. Each test compares that log to an expected sequence. SetUp
 * registers both fakes with GameManager before it builds the HUD, and build() clears the log, so
 * only calls made after a build are counted. wait() steps the event clock and the scheduler
 * together in fixed 1/60 s frames, which keeps time windows such as the dodge and the item hold
 * repeatable. Layout, gold, hearts, black bars, item buttons and the action button are checked
 * through the HUD's accessors or read-back pixels.
 */
#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "ActionButton.h"
#include "ActionTrigger.h"
#include "AppDelegate.h"
#include "labels/CCLabelBMFont.h"
#include "nodes/CCScene.h"
#include "director/CCScheduler.h"
#include "sprites/CCSpriteFrame.h"
#include "sprites/CCSpriteFrameCache.h"
#include "ControlLayer.h"
#include "DirectorGL.h"
#include "platform/EAGLView.h"
#include "GameManager.h"
#include "HeartContainer.h"
#include "HeartSprite.h"
#include "ItemInstance.h"
#include "ItemManager.h"
#include "MVItemButton.h"
#include "PlayLayer.h"
#include "Player.h"
#include "platform/Image.h"
#include "platform/InputTranslator.h"
#include "platform/Window.h"

namespace glimward::test {
namespace {

using Log = std::vector<std::string>;

// A hero that only writes down what the HUD asks of it.
class FakePlayer : public Player {
public:
    // The log pointer is set before init, so an overridden method reached from init already has
    // somewhere to write. The hero comes back autoreleased, so the fixture retains it and releases
    // it in TearDown.
    static FakePlayer* make(Log* log) {
        auto* player = new FakePlayer();
        player->log = log;
        player->init();
        player->autorelease();
        return player;
    }
    // The codes as the cases below expect them: direction 1 is right and 2 is left. Push 3 is the
    // d-pad hold, 4 jump, 5 attack, 6 the hold timer, 7 a touch on no control and 12 a dodge.
    void switchedDirTo(int code) override { log->push_back("dir:" + std::to_string(code)); }
    void pushButton(int code) override { log->push_back("push:" + std::to_string(code)); }
    void releaseButton(int code) override { log->push_back("release:" + std::to_string(code)); }
    void storeDirection() override { log->push_back("store"); }
    Log* log = nullptr;
};

// A level that writes down the HUD's calls into it; its action layer holds the action button.
class FakePlayLayer : public PlayLayer {
public:
    // createLevelLayers is needed because the action-button tests add their button to
    // actionLayer(), which has to exist already.
    static FakePlayLayer* make(Log* log) {
        auto* layer = new FakePlayLayer();
        layer->log = log;
        layer->init();
        layer->createLevelLayers();
        layer->autorelease();
        return layer;
    }
    // These replace the level's real pause, camera skip and action handling, so that a test sees
    // only which of them the HUD asked for.
    void pauseGame() override { log->push_back("pause"); }
    void skipCameraMove() override { log->push_back("skip"); }
    void pushActionButton() override { log->push_back("action"); }
    Log* log = nullptr;
};

// Item properties as an inventory entry reads them. The icon name is also the base for the _on and
// _off frames the item button switches between.
platform::PlistValue setup(bool usable, bool consumable, const char* icon) {
    platform::PlistValue dict = platform::PlistValue::dict();
    dict.set("usable", platform::PlistValue::boolean(usable));
    dict.set("consumable", platform::PlistValue::boolean(consumable));
    dict.set("iconName", platform::PlistValue::string(icon));
    return dict;
}

// Taps aim at the middle of a control's rect, so they stay inside it whatever the rect's size.
CGPoint centre(CGRect r) { return CGPointMake(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2); }

class ControlLayerTest : public DirectorGLTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(startDirector(480, 320, 1));
        scene_ = CCScene::node();
        director_->runWithScene(scene_);
        director_->drawScene();
        // Health 12 is three hearts of four quarters each, the baseline the heart cases build on.
        game()->setPlayerHealth(12);
        items()->resetItemManager();
        items()->setup();
        player_ = FakePlayer::make(&log_);
        // Retained here and released in TearDown once GameManager no longer points at it.
        player_->retain();
        game()->setPlayerPointer(player_);
        level_ = FakePlayLayer::make(&log_);
        level_->retain();
        game()->setPlayLayer(level_);
        // Built last, so the new HUD finds the fake hero and the fake level already registered.
        build();
    }
    void TearDown() override {
        if (hud_) hud_->removeFromParentAndCleanup(true);
        // The item hold slows the scheduler to 0.3. Resetting it here keeps a test that stopped
        // mid-hold from slowing the next one.
        CCScheduler::sharedScheduler()->setTimeScale(1);
        // The GameManager pointers are cleared before the fakes are released, so nothing is left
        // pointing at freed objects.
        game()->setPlayLayer(nullptr);
        game()->setPlayerPointer(nullptr);
        game()->setControlLayer(nullptr);
        items()->resetItemManager();
        level_->release();
        player_->release();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCLabelBMFont::purgeCachedData();
        DirectorGLTest::TearDown();
    }
    static GameManager* game() { return GameManager::sharedState(); }
    static ItemManager* items() { return game()->itemManager(); }

    // A new HUD on the scene, as a level load builds it.
    void build() {
        // Each rebuild drops the old HUD first, so only one HUD takes touches and key bindings at
        // a time.
        if (hud_) hud_->removeFromParentAndCleanup(true);
        hud_ = ControlLayer::layerWithColor(ccc4(0, 0, 0, 0));
        ASSERT_NE(hud_, nullptr);
        // Z order 1 puts the HUD over the colour layers that the pixel tests add at 0.
        scene_->addChild(hud_, 1);
        // Cleared after the add, so anything sent while the HUD was being built is not counted
        // against a case.
        log_.clear();
    }
    // A touch phase through the GL view, as the window delivers it, at a GL point.
    void touch(platform::InputEvent::Type type, int id, CGPoint gl) {
        // Events carry view coordinates with y flipped, while the tests think in GL points, so
        // every point is converted here.
        const CGPoint view = director_->convertToUI(gl);
        platform::InputEvent event;
        event.type = type;
        event.touchId = id;
        event.x = view.x;
        event.y = view.y;
        director_->openGLView()->handleInputEvent(event);
    }
    void begin(int id, CGPoint p) { touch(platform::InputEvent::Type::TouchBegan, id, p); }
    void move(int id, CGPoint p) { touch(platform::InputEvent::Type::TouchMoved, id, p); }
    void end(int id, CGPoint p) { touch(platform::InputEvent::Type::TouchEnded, id, p); }
    // Fixed frames: the clock the events read and the scheduler the actions run on.
    void wait(float seconds) {
        // Seconds are rounded to whole frames: 0.25 s is 15 frames and 0.1 s is 6 frames.
        for (int frame = 0; frame < int(seconds * 60 + 0.5f); ++frame) {
            clock_.tick();
            tick(1.0f / 60);
        }
    }
    ItemInstance* item(const char* id, int count, bool consumable = true) {
        // Returns the entry as the inventory holds it after the add, which is the object the HUD
        // and the quick slots see.
        ItemInstance* entry = ItemInstance::createItem(id, "", count, setup(true, consumable, (std::string(id) + ".png").c_str()));
        items()->addToInventory(entry);
        return items()->getItemFromInventory(id);
    }
    // The dead rect starts 5 left of the d-pad's centre, so this point is 35 right of the centre
    // and dpadLeft is 45 left of it. Both sit at y 50, inside the 100-high joypad rect.
    CGPoint dpadRight() const { return CGPointMake(hud_->joypadDeadRect().origin.x + 40, 50); }
    CGPoint dpadLeft() const { return CGPointMake(hud_->joypadDeadRect().origin.x - 40, 50); }
    CGPoint dpadDead() const { return centre(hud_->joypadDeadRect()); }
    // A frame missing from the cache counts as not shown, rather than being looked up as null.
    static bool shows(CCSprite* sprite, const std::string& frame) {
        CCSpriteFrame* f = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frame);
        return f && sprite->isFrameDisplayed(f);
    }

    CCScene* scene_ = nullptr;
    ControlLayer* hud_ = nullptr;
    FakePlayer* player_ = nullptr;
    FakePlayLayer* level_ = nullptr;
    Log log_;
};

// Jump takes a box of 1.75 by 2 button sizes in the bottom-right corner, the joypad takes the left
// half of the bottom 100 points, and the item button sits at the top right.
TEST_F(ControlLayerTest, ControlsAndSlotsStandWhereTheLayoutPutsThem) {
    const CGSize jump = hud_->jumpButton()->textureRect().size;
    const CGRect j = hud_->jumpRect();
    EXPECT_FLOAT_EQ(j.origin.x, 480 - 1.75f * jump.width);
    EXPECT_FLOAT_EQ(j.origin.y, 0);
    EXPECT_FLOAT_EQ(j.size.width, 1.75f * jump.width);
    EXPECT_FLOAT_EQ(j.size.height, 2 * jump.height);
    EXPECT_TRUE(CGRectEqualToRect(hud_->joypadRect(), CGRectMake(0, 0, 240, 100)));
    EXPECT_FLOAT_EQ(hud_->joypadDeadRect().origin.x, hud_->dpad()->position().x - 5);
    const CGPoint item = hud_->itemButton()->position();
    EXPECT_FLOAT_EQ(item.x, 480 - 23);
    EXPECT_FLOAT_EQ(item.y, 320 - 25);
    for (int slot = 1; slot <= 3; ++slot) {
        const CGPoint open = hud_->quickSlotOpenPosition(slot);
        // Every open slot sits on a circle of radius 125 around the item button.
        EXPECT_NEAR(std::hypot(open.x - item.x, open.y - item.y), 125, 0.01) << "slot " << slot;
        EXPECT_TRUE(CGRectContainsPoint(hud_->quickSlotRect(slot), open));
        EXPECT_FALSE(hud_->getQuickSlot(slot)->visible());
    }
    // There are exactly three quick slots; asking for a fourth gives null.
    EXPECT_EQ(hud_->getQuickSlot(4), nullptr);
}

TEST_F(ControlLayerTest, TouchScriptsSendTheirCodes) {
    // B begins a touch, M moves it, E ends it, C cancels it and W waits for the step's time.
    enum Op { B, M, E, C, W };
    struct Step { Op op; int id; CGPoint at; float wait = 0; };
    struct Case { const char* name; std::vector<Step> steps; Log codes; };
    const CGPoint R = dpadRight(), L = dpadLeft(), D = dpadDead();
    const CGPoint jump = centre(hud_->jumpRect()), attack = centre(hud_->attackRect()), none{240, 200};
    const CGPoint farRight{R.x + 30, 50}, farLeft{L.x - 30, 50};
    // In the first case the second start, 0.2 s after the first, pushes 12 and then 3 with no
    // store. The third start, only 0.1 s later, gets a store again, so the dodge used up the
    // earlier pair and the third counts as a first tap.
    const Case cases[] = {
        {"right starts 0.2 s apart dodge; a third 0.1 s later is a first tap",
         {{B, 1, R}, {E, 1, R}, {W, 0, {}, 0.2f}, {B, 1, R}, {E, 1, R}, {W, 0, {}, 0.1f}, {B, 1, R}, {E, 1, R}},
         {"dir:1", "store", "push:3", "release:3", "dir:1", "push:12", "push:3", "release:3", "dir:1", "store",
          "push:3", "release:3"}},
        {"a slow second start is a first tap again",
         {{B, 1, R}, {E, 1, R}, {W, 0, {}, 0.3f}, {B, 1, R}},
         {"dir:1", "store", "push:3", "release:3", "dir:1", "store", "push:3"}},
        {"opposite sides never dodge",
         {{B, 1, L}, {E, 1, L}, {W, 0, {}, 0.1f}, {B, 1, R}, {E, 1, R}},
         {"dir:2", "store", "push:3", "dir:2", "release:3", "dir:1", "store", "push:3", "dir:1", "release:3"}},
        {"a dead-zone start pushes nothing; crossing reports each side once",
         {{B, 1, D}, {M, 1, R}, {M, 1, farRight}, {M, 1, L}, {M, 1, farLeft}, {E, 1, L}},
         {"dir:1", "dir:2", "release:3"}},
        {"jump and attack hold their codes until their touch ends",
         {{B, 1, jump}, {B, 2, attack}, {E, 2, attack}, {E, 1, jump}},
         {"push:4", "push:5", "release:5", "release:4"}},
        {"no control pushes 7 and its end releases nothing", {{B, 3, none}, {E, 3, none}}, {"push:7"}},
        {"a cancelled touch releases its code",
         {{B, 1, R}, {B, 2, jump}, {C, 1, R}, {C, 2, jump}},
         {"dir:1", "store", "push:3", "push:4", "release:3", "release:4"}},
    };
    // Each case rebuilds the HUD, so the tap timing and the held touches of one case never reach
    // the next.
    for (const Case& c : cases) {
        build();
        for (const Step& s : c.steps) {
            switch (s.op) {
                case B: begin(s.id, s.at); break;
                case M: move(s.id, s.at); break;
                case E: end(s.id, s.at); break;
                case C: touch(platform::InputEvent::Type::TouchCancelled, s.id, s.at); break;
                case W: wait(s.wait); break;
            }
        }
        EXPECT_EQ(log_, c.codes) << c.name;
    }
}

// A build forgets the previous tap, so a start right after it is a plain first tap with a store
// and not a dodge.
TEST_F(ControlLayerTest, TheFirstStartAfterABuildNeverDodges) {
    begin(1, dpadRight());
    end(1, dpadRight());
    build();
    begin(1, dpadRight());
    EXPECT_EQ(log_, (Log{"dir:1", "store", "push:3"}));
}

// 0.25 s of holding is past the point where the item ring opens, and the scheduler at 0.3 shows it
// is open before onExit.
TEST_F(ControlLayerTest, LeavingTheScreenEndsHeldControlsAndTheItemHold) {
    item("kItemManaPotion", 3);
    hud_->updateQuickSlots();
    begin(1, dpadRight());
    begin(2, centre(hud_->attackRect()));
    begin(3, centre(hud_->itemButtonRect()));
    wait(0.25f);
    ASSERT_FLOAT_EQ(CCScheduler::sharedScheduler()->timeScale(), 0.3f);
    log_.clear();
    hud_->onExit();
    // onExit releases the d-pad and attack holds in that order. The item hold sends no code, so it
    // adds nothing to the log.
    EXPECT_EQ(log_, (Log{"release:3", "release:5"}));
    EXPECT_FLOAT_EQ(CCScheduler::sharedScheduler()->timeScale(), 1.0f) << "a pause never leaves the game slowed";
    EXPECT_FALSE(hud_->itemSelectOpen());
    EXPECT_EQ(items()->getItemCount("kItemManaPotion"), 3) << "nothing was used";
    // Entering again pairs the onExit above, so TearDown removes a HUD that is on the scene.
    hud_->onEnter();
}

TEST_F(ControlLayerTest, PauseSkipAndTheBackKeyKeepTheirGuards) {
    const CGPoint pause = centre(hud_->pauseRect());
    // While fully deactivated, both the pause icon and the back key send nothing; afterwards each
    // of them sends one pause.
    hud_->setUIDeactivatedFull(true);
    begin(1, pause);
    end(1, pause);
    AppDelegate::get()->backKeyPressed();
    EXPECT_TRUE(log_.empty()) << "UIDeactivatedFull blocks the pause icon and Escape";
    hud_->setUIDeactivatedFull(false);
    AppDelegate::get()->backKeyPressed();
    begin(1, pause);
    end(1, pause);
    EXPECT_EQ(log_, (Log{"pause", "pause"}));

    log_.clear();
    // With the skip button shown, the jump area's first tap only arms it. The next touch start
    // sends the skip and takes the button down.
    hud_->showSkipButton();
    begin(1, centre(hud_->jumpRect()));
    end(1, centre(hud_->jumpRect()));
    EXPECT_TRUE(hud_->skipButtonArmed());
    EXPECT_TRUE(log_.empty()) << "the first tap only arms the label";
    begin(1, centre(hud_->jumpRect()));
    EXPECT_EQ(log_, (Log{"skip"}));
    EXPECT_FALSE(hud_->skipButtonActive());
}

// A shown action button takes a touch on itself and sends the level's action, so the touch on no
// control gives no push 7.
TEST_F(ControlLayerTest, TheShownActionButtonTakesTheTapInsteadOfCode7) {
    ActionButton* button = ActionButton::createActionButtonWithType(1);
    ASSERT_NE(button, nullptr);
    level_->actionLayer()->addChild(button);
    level_->setActionButton(button);
    ActionTrigger* trigger = new ActionTrigger();
    trigger->init();
    trigger->autorelease();
    trigger->setPosition(CGPointMake(240, 150));
    trigger->setSpriteHeight(40);
    button->showActionButton(trigger);
    // The pop-up starts small (from 0.1, as the last action-button test shows), and half a second
    // lets it run out before the tap.
    wait(0.5f);
    begin(1, button->position());
    EXPECT_EQ(log_, (Log{"action"}));
}

// Slot 1 holds mana and is active, and slot 2 holds the warp. The cases run in order: the first
// makes the warp active, the second keeps it because it lifts over no slot, and the third clears
// it by lifting over the empty slot 3.
TEST_F(ControlLayerTest, HoldingTheItemButtonOpensTheSlotsAtAThirdOfTheSpeed) {
    ItemInstance* mana = item("kItemManaPotion", 3);
    ItemInstance* warp = item("kItemTimeWarp", 2);
    items()->loadItem(mana, 1);
    items()->loadItem(warp, 2);
    items()->activateQuickSlot(1);
    struct Case { const char* name; int liftOver; ItemInstance* active; };
    for (const Case& c : {Case{"over slot 2", 2, warp}, {"over no slot", 0, warp}, {"over the empty slot 3", 3, nullptr}}) {
        hud_->updateQuickSlots();
        const CGPoint button = centre(hud_->itemButtonRect());
        begin(1, button);
        // The ring is still shut after 0.1 s and open after 0.25 s, so it opens somewhere between
        // the two.
        wait(0.1f);
        EXPECT_FALSE(hud_->itemSelectOpen()) << c.name;
        wait(0.15f);
        ASSERT_TRUE(hud_->itemSelectOpen()) << c.name;
        EXPECT_FLOAT_EQ(CCScheduler::sharedScheduler()->timeScale(), 0.3f) << c.name;
        const CGPoint lift = c.liftOver ? centre(hud_->quickSlotRect(c.liftOver)) : CGPointMake(240, 160);
        move(1, lift);
        end(1, lift);
        EXPECT_EQ(items()->getQuickSlot(0), c.active) << c.name;
        EXPECT_EQ(hud_->itemButton()->loadedItem(), c.active) << c.name;
        EXPECT_EQ(hud_->itemButton()->iconSprite()->visible(), c.active != nullptr) << c.name;
        EXPECT_FLOAT_EQ(CCScheduler::sharedScheduler()->timeScale(), 1.0f) << c.name;
        EXPECT_TRUE(log_.empty()) << "the item button sends no code";
        // Half a second between cases lets the ring close and the next press begin from rest.
        wait(0.5f);
    }
}

// A 0.1 s tap ends before the ring opens. Lifted on the button it uses one mana and the count
// badge follows; lifted elsewhere it uses nothing.
TEST_F(ControlLayerTest, AShortTapUsesTheActiveItemOnlyWhenLiftedOnTheButton) {
    ItemInstance* mana = item("kItemManaPotion", 3);
    items()->loadItem(mana, 1);
    items()->activateQuickSlot(1);
    hud_->updateQuickSlots();
    const CGPoint button = centre(hud_->itemButtonRect());
    begin(1, button);
    wait(0.1f);
    end(1, button);
    EXPECT_EQ(mana->count(), 2);
    EXPECT_TRUE(shows(hud_->itemButton()->countSprite(), "count_num_2.png")) << "the badge follows the use";
    begin(1, button);
    wait(0.1f);
    end(1, CGPointMake(240, 160));
    EXPECT_EQ(mana->count(), 2) << "released outside, nothing is used";
    // If the hold timer had survived the second tap, these extra 0.3 s would have opened the ring.
    wait(0.3f);
    EXPECT_FALSE(hud_->itemSelectOpen()) << "the hold timer was stopped";
}

// Each binding holds a key and the view point it touches. The point is converted to GL and checked
// against the rect of the control that key should drive.
TEST_F(ControlLayerTest, EveryDefaultKeyBindingLandsInItsTouchArea) {
    const auto& bindings = director_->openGLView()->keyBindings();
    ASSERT_FALSE(bindings.empty());
    const CGRect dpad = hud_->joypadRect(), dead = hud_->joypadDeadRect();
    // The d-pad's centre splits left keys from right keys, and neither side may land inside the
    // dead rect.
    const float mid = hud_->dpad()->position().x;
    std::map<std::string, int> seen;
    for (const platform::KeyTouchBinding& b : bindings) {
        const CGPoint p = director_->convertToGL(CGPointMake(b.x, b.y));
        ++seen[b.key];
        const std::string& k = b.key;
        if (k == "Left" || k == "A" || k == "Q") {
            EXPECT_TRUE(CGRectContainsPoint(dpad, p) && !CGRectContainsPoint(dead, p) && p.x < mid) << k;
        } else if (k == "Right" || k == "D" || k == "E") {
            EXPECT_TRUE(CGRectContainsPoint(dpad, p) && !CGRectContainsPoint(dead, p) && p.x >= mid) << k;
        } else if (k == "Space" || k == "Up" || k == "W") {
            EXPECT_TRUE(CGRectContainsPoint(hud_->jumpRect(), p)) << k;
        } else if (k == "X" || k == "J") {
            EXPECT_TRUE(CGRectContainsPoint(hud_->attackRect(), p)) << k;
        } else {
            // Any other key must touch none of the listed controls.
            for (CGRect control : {dpad, hud_->jumpRect(), hud_->attackRect(), hud_->itemButtonRect(), hud_->pauseRect()})
                EXPECT_FALSE(CGRectContainsPoint(control, p)) << k << " touches no control";
        }
    }
    // Fourteen distinct key names are bound in all, counted by name rather than by binding.
    EXPECT_EQ(seen.size(), 14u);
    EXPECT_EQ(seen.count("C"), 0u) << "the item key uses the item button's item itself, holding no touch";
    // Taking the HUD off the scene clears the view's bindings, so keys then press nothing.
    hud_->removeFromParentAndCleanup(true);
    hud_ = nullptr;
    EXPECT_TRUE(director_->openGLView()->keyBindings().empty()) << "off screen, the keys press nothing";
}

TEST_F(ControlLayerTest, TheHoldTimerPressesOnceAndStops) {
    // Scheduled every 0.1 s, yet over a whole second it pushes 6 only once, so the first run ends
    // the repeat.
    hud_->schedule(&ControlLayer::buttonHeldDown, 0.1f);
    wait(1.0f);
    EXPECT_EQ(log_, (Log{"push:6"}));
}

TEST_F(ControlLayerTest, GoldCountsUpOneByOneAndDropsAtOnce) {
    // Withdrawing the whole balance starts each test from zero coins.
    game()->withdrawGold(game()->playerCoins());
    game()->addGoldToPlayer(10);
    // The fast update sets the number straight away; the plain update below steps it by one per
    // call toward the balance.
    hud_->fastUpdateGoldCounter();
    EXPECT_EQ(hud_->goldCounter()->string(), "10");
    game()->addGoldToPlayer(3);
    Log shown;
    for (int step = 0; step < 4; ++step) {
        hud_->updateGoldCounter();
        shown.push_back(hud_->goldCounter()->string());
    }
    EXPECT_EQ(shown, (Log{"11", "12", "13", "13"}));
    // Going down it jumps at once: 13 minus 5 shows 8 in a single update.
    game()->withdrawGold(5);
    hud_->updateGoldCounter();
    EXPECT_EQ(hud_->goldCounter()->string(), "8");
}

TEST_F(ControlLayerTest, GoldIsWrittenAsAPlainCountWithoutGrouping) {
    game()->withdrawGold(game()->playerCoins());
    // The balance is emptied before each case, so each text shows exactly that case's coins.
    for (const auto& [coins, text] : {std::pair<int, const char*>{999, "999"}, {1000, "1000"}, {12345, "12345"}}) {
        game()->withdrawGold(game()->playerCoins());
        game()->addGoldToPlayer(coins);
        hud_->fastUpdateGoldCounter();
        EXPECT_EQ(hud_->goldCounter()->string(), text);
    }
}

// The animated show is caught part way after 0.4 s; a second show leaves the bar where it was, and
// the HUD has started fading except for the pause icon.
TEST_F(ControlLayerTest, BlackBarsSlideOnceFadeTheHudAndAnInstantHideRestoresIt) {
    hud_->showBlackBars(false);
    wait(0.4f);
    const CGPoint halfway = hud_->topBar()->position();
    hud_->showBlackBars(false);
    EXPECT_TRUE(CGPointEqualToPoint(hud_->topBar()->position(), halfway)) << "a second show does not restart";
    EXPECT_LT(hud_->jumpButton()->opacity(), 255);
    EXPECT_EQ(hud_->pauseButton()->opacity(), 255) << "the pause icon never fades";
    // An instant hide hides both bars, sets full opacity and stops the fade, so 0.6 s later the
    // jump button is still fully opaque.
    hud_->hideBlackBars(true);
    EXPECT_FALSE(hud_->topBar()->visible());
    EXPECT_FALSE(hud_->bottomBar()->visible());
    EXPECT_EQ(hud_->jumpButton()->opacity(), 255);
    wait(0.6f);
    EXPECT_EQ(hud_->jumpButton()->opacity(), 255) << "the stopped fade does not come back";
    hud_->hideBlackBars(false);
    EXPECT_FALSE(hud_->topBar()->visible()) << "hiding hidden bars does nothing";
}

// Rows are counted from the top of the read-back image. Row 45 is black and row 60 is not, at both
// the top and the bottom.
TEST_F(ControlLayerTest, ShownBarsDrawBlackFiftyPointsAtTopAndBottom) {
    CCLayerColor* white = CCLayerColor::layerWithColor(ccc4(255, 255, 255, 255));
    scene_->addChild(white, 0);
    hud_->showBlackBars(true);
    director_->drawScene();
    platform::Image image;
    ASSERT_TRUE(gl_->window().readPixels(image));
    const int h = image.height;
    struct Case { int row; bool black; };
    for (const Case& c : {Case{5, true}, {45, true}, {60, false}, {h / 2, false}, {h - 60, false}, {h - 45, true}}) {
        const std::uint8_t* px = image.pixel(image.width / 2, c.row);
        EXPECT_EQ(px[0] < 20 && px[1] < 20 && px[2] < 20, c.black) << "row " << c.row;
    }
}

// Red channel above 100 and above blue means the red layer behind shows through the control's
// body.
TEST_F(ControlLayerTest, TheControlsLetTheHeroBehindThemShowThrough) {
    // A red world behind the HUD: the bodies of the d-pad, jump and attack buttons show it.
    scene_->addChild(CCLayerColor::layerWithColor(ccc4(255, 0, 0, 255)), 0);
    director_->drawScene();
    platform::Image image;
    ASSERT_TRUE(gl_->window().readPixels(image));
    const CGPoint dpad = hud_->dpad()->position(), jump = hud_->jumpButton()->position(),
                  attack = hud_->attackButton()->position();
    // Beside each icon, inside the body.
    for (const CGPoint at : {CGPointMake(dpad.x - 45, dpad.y), CGPointMake(dpad.x + 45, dpad.y),
                             CGPointMake(jump.x, jump.y - 20), CGPointMake(attack.x, attack.y - 19)}) {
        // Image rows run top-down while GL y runs bottom-up, so the row is height minus 1 minus y.
        const std::uint8_t* px = image.pixel(int(at.x), image.height - 1 - int(at.y));
        EXPECT_GT(px[0], 100) << "no red behind the control at " << at.x << ", " << at.y;
        EXPECT_GT(px[0], px[2]) << at.x << ", " << at.y;
    }
}

TEST_F(ControlLayerTest, AKeyHeldWhileTheControlsWereAwayPressesWhenControlComesBack) {
    platform::InputTranslator keys;
    EAGLView* view = director_->openGLView();
    view->setInputTranslator(&keys);
    std::vector<platform::InputEvent> events;
    // Events are handed to the view at once, as the window would deliver them.
    auto deliver = [&] {
        for (const platform::InputEvent& e : events) view->handleInputEvent(e);
        events.clear();
    };
    auto key = [&](bool down, SDL_Keycode code) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        keys.translate(e, events);
        deliver();
    };
    // Each frame the translator sends again the keys still held down; that is how a key held
    // across a blocked period reaches the HUD later.
    auto nextFrame = [&] {
        keys.pressKeysStillDown(events);
        deliver();
    };

    // A cinematic: Right goes down while the HUD takes nothing, and walks once control is back.
    hud_->setUIDeactivatedFull(true);
    key(true, SDLK_RIGHT);
    nextFrame();
    EXPECT_TRUE(log_.empty());
    hud_->setUIDeactivatedFull(false);
    // The hand-back waits one frame: nothing is pushed until a frame has passed and the held key
    // has been sent again.
    EXPECT_TRUE(log_.empty()) << "the hand-back waits a frame for the layer on top to go";
    wait(1.0f / 60);
    nextFrame();
    EXPECT_EQ(log_, (Log{"dir:1", "store", "push:3"}));
    EXPECT_TRUE(shows(hud_->dpad(), "Dpad_Btn_Dwn.png"));

    // A cinematic or a popup over a hold the HUD has, which froze the hero: the hold drives him again,
    // a hold and not a dodge, with the d-pad drawn pressed.
    log_.clear();
    hud_->setUIDeactivatedFull(true);
    // resetUI drops the HUD's hold while the key is still down. pressHeldKeysAgain then gives
    // release, direction and push with no store, so it is a hold and not a dodge.
    hud_->resetUI();
    hud_->setUIDeactivatedFull(false);
    hud_->pressHeldKeysAgain();
    wait(2.0f / 60);
    nextFrame();
    EXPECT_EQ(log_, (Log{"release:3", "dir:1", "push:3"}));
    EXPECT_TRUE(shows(hud_->dpad(), "Dpad_Btn_Dwn.png"));

    // A pause at once: the hold goes with the HUD and comes back with it, a hold and not a dodge.
    log_.clear();
    // onExit releases the hold and draws the d-pad up. On re-entry the key, sent again, presses
    // afresh with a store.
    hud_->onExit();
    EXPECT_EQ(log_, (Log{"release:3"}));
    EXPECT_TRUE(shows(hud_->dpad(), "Dpad_Btn.png"));
    nextFrame();
    hud_->onEnter();
    nextFrame();
    EXPECT_EQ(log_, (Log{"release:3", "dir:1", "store", "push:3"}));
    EXPECT_TRUE(shows(hud_->dpad(), "Dpad_Btn_Dwn.png"));

    // Let go: released as ever, and no later hand-back presses it.
    log_.clear();
    key(false, SDLK_RIGHT);
    EXPECT_EQ(log_, (Log{"release:3"}));
    // A key another layer took (a dialog) presses its control once that layer is gone.
    log_.clear();
    // The key goes down while the HUD takes nothing, and one frame after control returns it
    // presses with no nextFrame needed.
    hud_->setUIDeactivatedFull(true);  // stands in for the layer that takes the touch
    key(true, SDLK_RIGHT);
    hud_->setUIDeactivatedFull(false);
    wait(1.0f / 60);
    EXPECT_EQ(log_, (Log{"dir:1", "store", "push:3"}));
    log_.clear();
    // Once released, a later pressHeldKeysAgain gives only the release and no fresh press.
    key(false, SDLK_RIGHT);
    hud_->pressHeldKeysAgain();
    wait(1.0f / 60);
    nextFrame();
    EXPECT_EQ(log_, (Log{"release:3"}));
    view->setInputTranslator(nullptr);
}

// The boss bar's texture rect is 180 wide and its position is fixed. Its X scale follows the
// fraction passed in, and a negative fraction is shown as 0.
TEST_F(ControlLayerTest, BossBarRepeatsItsImageAndNeverGoesNegative) {
    hud_->showBossHealthBar();
    CCSprite* bar = hud_->bossHealthBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->textureRect().size.width, 180);
    EXPECT_FLOAT_EQ(bar->position().x, 170);
    EXPECT_FLOAT_EQ(bar->position().y, 306);
    hud_->updateBossHealthBar(-0.5f);
    EXPECT_FLOAT_EQ(bar->scaleX(), 0);
    hud_->updateBossHealthBar(0.5f);
    EXPECT_FLOAT_EQ(bar->scaleX(), 0.5f);
    hud_->hideBossHealthBar();
    EXPECT_FALSE(bar->visible());
}

// Each heart's value is how many of its four quarters are filled, from 0 to 4.
std::vector<int> heartValues(ControlLayer* hud) {
    std::vector<int> values;
    for (int b = 0; b < hud->heartCount(); ++b) values.push_back(static_cast<HeartSprite*>(hud->heart(b))->heartValue());
    return values;
}

// A heart counts as pulsing when it has any running action.
std::vector<int> pulsing(ControlLayer* hud) {
    std::vector<int> hearts;
    for (int b = 0; b < hud->heartCount(); ++b)
        if (hud->heart(b)->numberOfRunningActions() > 0) hearts.push_back(b);
    return hearts;
}

TEST_F(ControlLayerTest, HeartsShowQuartersAndThePartlyFilledOnePulses) {
    struct Case { int most, health; std::vector<int> values, pulse; };
    // Maximum health is in quarters, one heart per 4 rounded up: 14 gives four hearts, the last
    // worth 2. Health 5 of 12 fills 4, 1, 0, and only the partly filled heart pulses.
    const Case cases[] = {
        {12, 12, {4, 4, 4}, {}},     {12, 10, {4, 4, 2}, {2}}, {12, 5, {4, 1, 0}, {1}},
        {12, 0, {0, 0, 0}, {}},      {14, 14, {4, 4, 4, 2}, {3}}, {14, 13, {4, 4, 4, 1}, {3}},
    };
    for (const Case& c : cases) {
        game()->setPlayerHealth(c.most);
        build();
        hud_->updateHeartView(c.health);
        EXPECT_EQ(heartValues(hud_), c.values) << c.most << "/" << c.health;
        EXPECT_EQ(pulsing(hud_), c.pulse) << c.most << "/" << c.health;
    }
    const CGPoint first = hud_->heart(0)->position(), fourth = hud_->heart(3)->position();
    EXPECT_FLOAT_EQ(first.x, 60);
    EXPECT_FLOAT_EQ(first.y, 320 - 14);
    // Hearts are laid out from x 60, 14 below the top, at 0.8 of their width plus 2 apart, so the
    // fourth sits three steps along.
    EXPECT_FLOAT_EQ(fourth.x, 60 + 3 * (hud_->heart(0)->textureRect().size.width * 0.8f + 2)) << "heart b at slot b";
}

// The piece display is found as the HUD's HeartContainer child, and is null once it has gone away.
HeartContainer* pieceDisplay(ControlLayer* hud) {
    CCArray* kids = hud->children();
    for (uint32_t i = 0; i < kids->count(); ++i)
        if (auto* c = dynamic_cast<HeartContainer*>(kids->objectAtIndex(i))) return c;
    return nullptr;
}

TEST_F(ControlLayerTest, HeartPiecesShowForAMomentAndTheFourthAddsAHeart) {
    // Two pieces light the first two quarters. The display is still there at 2.3 s and gone by 2.5
    // s.
    hud_->pickupHeartpiece(2);
    HeartContainer* shown = pieceDisplay(hud_);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ((std::vector<bool>{shown->quarterLit(1), shown->quarterLit(2), shown->quarterLit(3), shown->quarterLit(4)}),
              (std::vector<bool>{true, true, false, false}));
    wait(2.3f);
    EXPECT_NE(pieceDisplay(hud_), nullptr);
    wait(0.2f);
    EXPECT_EQ(pieceDisplay(hud_), nullptr) << "gone after 2.4 s";

    struct Case { int most, heartsAfter, mostAfter; };
    // Four pieces add one heart, raising 12 to 14 quarters. At 40 the maximum stays at 40 with ten
    // hearts. Either way the four pieces are taken from the inventory.
    for (const Case& c : {Case{12, 4, 14}, {40, 10, 40}}) {
        game()->setPlayerHealth(c.most);
        build();
        items()->addCount(4, "kItemHeartPiece");
        hud_->pickupHeartpiece(4);
        EXPECT_EQ(hud_->heartCount(), c.heartsAfter) << c.most;
        EXPECT_EQ(game()->playerHealth(), c.mostAfter) << c.most;
        EXPECT_EQ(items()->getItemCount("kItemHeartPiece"), 0);
        if (c.most == 12) EXPECT_EQ(heartValues(hud_), (std::vector<int>{4, 4, 4, 2})) << "the new heart shows at once";
        // Waiting out the 2.4 s display lets the next case start with no piece display on screen.
        wait(2.5f);
    }
}

TEST_F(ControlLayerTest, ItemButtonsShowIconsAndCountBadges) {
    MVItemButton* button = MVItemButton::createItemButton();
    ASSERT_NE(button, nullptr);
    struct Case { int count; bool consumable; const char* badge; const char* icon; };
    // A count above 9 shows the 9plus badge, and a count of 0 shows the _off icon.
    for (const Case& c : {Case{12, true, "count_num_9plus.png", "kItemManaPotion.png"},
                          {3, true, "count_num_3.png", "kItemManaPotion.png"},
                          {3, false, nullptr, "kItemManaPotion.png"},
                          {0, true, "count_num_0.png", "kItemManaPotion_off.png"}}) {
        ItemInstance* entry = ItemInstance::createItem("kItemManaPotion", "", c.count, setup(true, c.consumable, "kItemManaPotion.png"));
        button->loadItem(entry);
        if (c.badge)
            EXPECT_TRUE(shows(button->countSprite(), c.badge)) << c.count;
        else
            EXPECT_FLOAT_EQ(button->countSprite()->textureRect().size.width, 0) << "no badge when not consumable";
        EXPECT_TRUE(shows(button->iconSprite(), c.icon)) << c.count;
        // Selecting enlarges the icon to 1.2 and shows _on only while the count is above zero;
        // unselecting sets the scale back to 1.
        button->selectItem();
        EXPECT_FLOAT_EQ(button->iconSprite()->scaleX(), 1.2f);
        EXPECT_TRUE(shows(button->iconSprite(), c.count > 0 ? "kItemManaPotion_on.png" : "kItemManaPotion_off.png"));
        button->unselectItem();
        EXPECT_FLOAT_EQ(button->iconSprite()->scaleX(), 1);
    }
    // With no item loaded the icon hides but the background stays.
    button->loadItem(nullptr);
    EXPECT_FALSE(button->iconSprite()->visible());
    EXPECT_TRUE(button->backgroundSprite()->visible());
    EXPECT_FLOAT_EQ(hud_->itemButton()->iconSprite()->scaleX(), 1);
    hud_->itemButton()->selectItem();
    EXPECT_FLOAT_EQ(hud_->itemButton()->iconSprite()->scaleX(), 1) << "the HUD's item button never grows";
}

// A new button has active type 0 and is hidden. The action layer is entered so the button's
// actions can run.
TEST_F(ControlLayerTest, TheActionButtonPopsUpAtItsPlaceAndKeepsItsSizeUnderZoom) {
    ActionButton* button = ActionButton::createActionButtonWithType(1);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->activeType(), 0);
    EXPECT_FALSE(button->visible());
    CCLayer* action = level_->actionLayer();
    action->addChild(button);
    action->onEnter();

    ActionTrigger* placed = new ActionTrigger();
    placed->init();
    placed->autorelease();
    platform::PlistValue element = platform::PlistValue::dict();
    element.set("buttonPosition", platform::PlistValue::string("{300,200}"));
    // A buttonPosition string in the element places the button exactly at that point.
    placed->commonSetup(element);
    button->showActionButton(placed);
    EXPECT_TRUE(CGPointEqualToPoint(button->position(), CGPointMake(300, 200)));
    button->hideActionButton();

    ActionTrigger* plain = new ActionTrigger();
    plain->init();
    plain->autorelease();
    plain->setPosition(CGPointMake(100, 100));
    plain->setSpriteHeight(40);
    button->showActionButton(plain);
    // Without one, the button goes above the trigger: its y plus half the 40 sprite height plus
    // the button's own height.
    EXPECT_FLOAT_EQ(button->position().y, 100 + 20 + button->textureRect().size.height) << "just above the box";
    button->hideActionButton();

    action->setScale(0.5f);
    button->showActionButton(plain);
    wait(0.5f);
    // Under a layer scaled 0.5 the button scales itself to 2, so its size on screen stays the
    // same.
    EXPECT_FLOAT_EQ(button->scaleX(), 2) << "zoomed out to 0.5, the button is scaled 2";
    action->setScale(1);
    button->fadeActionButton();
    wait(0.1f);
    EXPECT_FALSE(button->buttonActive());
    // Showing it again during a fade makes it active again, starts the pop-up over at 0.1 and
    // stops the fade's pending hide.
    button->showActionButton(plain);
    EXPECT_TRUE(button->buttonActive());
    EXPECT_FLOAT_EQ(button->scaleX(), 0.1f) << "the pop-up starts again from 0.1";
    wait(0.5f);
    EXPECT_TRUE(button->visible()) << "the old fade's hide was stopped";

    struct Kind { int type; const char* frame; };
    // Types 3, 4 and 9 all show the shop frame.
    for (const Kind& k : {Kind{1, "ActionButton_Teleport.png"}, {2, "ActionButton_Chat.png"}, {3, "ActionButton_Shop.png"},
                          {4, "ActionButton_Shop.png"}, {9, "ActionButton_Shop.png"}}) {
        button->updateABType(k.type);
        EXPECT_TRUE(shows(button, k.frame)) << k.type;
    }
    action->onExit();
}

TEST_F(ControlLayerTest, ActionButtonScaleWithoutAParentOrAtParentScaleZeroIsTheValue) {
    ActionButton* button = ActionButton::createActionButtonWithType(1);
    ASSERT_NE(button, nullptr);
    button->setScale(0.7f);
    EXPECT_FLOAT_EQ(button->scaleX(), 0.7f);
    CCNode* flat = CCNode::node();
    // With the parent scaled to zero the button keeps the value it is given, in both X and Y,
    // rather than scaling by the parent.
    flat->setScale(0);
    flat->addChild(button);
    button->setScale(0.7f);
    EXPECT_FLOAT_EQ(button->scaleX(), 0.7f);
    EXPECT_FLOAT_EQ(button->scaleY(), 0.7f);
}

}  // namespace
}  // namespace glimward::test
