/*
 * Drives menus through the shared touch dispatcher in a 480 x 320 window. Synthetic touches go in
 * at window points, and the test watches which item the menu selects and activates. SetUp retains
 * and enters a scene, so any menu added with show is running and registered. The touch helpers
 * flip y into UIKit order before calling the dispatcher. The tests also cover item callbacks, the
 * four alignment layouts and their errors, callbacks that tear down their own menu, toggles, and
 * sprite items.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/CCMenu.h"
#include "menus/CCMenuItem.h"
#include "menus/CCMenuItemSprite.h"
#include "menus/CCMenuItemToggle.h"
#include "nodes/CCScene.h"
#include "EngineTest.h"

namespace glimward::test {
namespace {

// Receives the target forms of item callbacks.
struct Listener : NSObject {
    // Records the sender it is called with.
    void onItem(NSObject* sender) { calls.push_back(sender); }
    // Records null, so calls without a sender can be told apart in the same list.
    void onPlain() { calls.push_back(nullptr); }
    std::vector<NSObject*> calls;
};

// A lower-priority handler that sees what the menu leaves.
struct Below : NSObject, CCTargetedTouchDelegate {
    // Counts each touch that reaches it and claims every one.
    bool ccTouchBegan(UITouch*, UIEvent*) override { return ++touches, true; }
    int touches = 0;
};

// A 480 x 320 window; the menu sits at its centre (240, 160).
class CCMenuTest : public DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        // Fixes the window at 480 x 320, so a menu's centre sits at (240, 160).
        director->reshapeProjection(CGSize{480, 320});
        scene = CCScene::node();
        // The retain keeps the scene alive past pool drains; onEnter makes children added later
        // run and register their touch handlers.
        scene->retain();
        scene->onEnter();
    }
    void TearDown() override {
        // The scene is exited before it is released, so its children detach from the dispatcher
        // while they still exist.
        scene->onExit();
        scene->release();
        DirectorTest::TearDown();
    }
    // A plain item of the size, at a point of the menu's space, that logs its name when activated.
    CCMenuItem* item(const std::string& name, CGPoint at = {0, 0}, CGSize size = {100, 20}) {
        // The block logs into the fixture's activated list, so it relies on the fixture outliving
        // the item.
        CCMenuItem* made = CCMenuItem::itemWithBlock([this, name](NSObject*) { activated.push_back(name); });
        made->setContentSize(size);
        made->setPosition(at);
        return made;
    }
    // Shows the menu in the running scene, so that it registers with the dispatcher.
    CCMenu* show(CCMenu* menu) {
        scene->addChild(menu);
        return menu;
    }
    // Touch phases at points of the window in GL coordinates (menu space + (240, 160)).
    void began(CGPoint p) { phase(0, p); }
    void moved(CGPoint p) { phase(1, p); }
    void ended(CGPoint p) { phase(2, p); }
    void phase(int which, CGPoint p) {
        // Window y runs downward: kOnB at GL (240, 200) becomes (240, 120).
        touch.moveTo(CGPoint{p.x, 320 - p.y});
        CCTouchDispatcher* d = CCTouchDispatcher::sharedDispatcher();
        const NSSet set{&touch};
        if (which == 0) d->touchesBegan(set, nullptr);
        if (which == 1) d->touchesMoved(set, nullptr);
        if (which == 2) d->touchesEnded(set, nullptr);
    }

    CCScene* scene = nullptr;
    UITouch touch;
    std::vector<std::string> activated;
};

// kOnA hits item a at menu origin (0, 0), kOnB hits an item placed 40 higher, and kOff lies
// outside every item.
constexpr CGPoint kOnA{240, 160}, kOnB{240, 200}, kOff{20, 20};

TEST_F(CCMenuTest, ClaimsAndSwallowsOnlyTouchesStartingOnAnItem) {
    auto* below = new Below();
    // A swallowing handler at priority 0 receives only the touches that the menu, registered at
    // -128, does not claim.
    CCTouchDispatcher::sharedDispatcher()->addTargetedDelegate(below, 0, true);
    below->release();
    CCMenu* menu = show(CCMenu::menuWithItems(item("a"), nullptr));
    EXPECT_EQ(CCTouchDispatcher::sharedDispatcher()->findHandler(menu)->priority(), -128);

    // A touch off every item is refused by the menu, so the lower handler counts it and the menu
    // stays waiting.
    began(kOff);
    EXPECT_EQ(below->touches, 1);
    EXPECT_EQ(menu->state(), kCCMenuStateWaiting);
    ended(kOff);
    // A touch on an item is claimed and swallowed, so the lower count stays at 1.
    began(kOnA);
    EXPECT_EQ(below->touches, 1);
    EXPECT_EQ(menu->state(), kCCMenuStateTrackingTouch);
    ended(kOnA);
    EXPECT_EQ(activated, (std::vector<std::string>{"a"}));
}

TEST_F(CCMenuTest, TheItemUnderTheLiftedFingerIsActivated) {
    struct Case {
        std::vector<CGPoint> path;
        std::vector<std::string> activated;
    };
    // Only the final position matters: sliding a to b activates b, ending off the items activates
    // nothing, and returning to a activates a. Item a spans x from 190 to 290 in the window, so
    // 289.9 is inside and 290 is not.
    const Case cases[] = {
        {{kOnA, kOnB}, {"b"}},
        {{kOnA, kOff}, {}},
        {{kOnA, kOnB, kOff, kOnA}, {"a"}},
        {{kOnA, CGPoint{289.9f, 169.9f}}, {"a"}},  // the rectangle's far edges are outside
        {{kOnA, CGPoint{290, 160}}, {}},
    };
    for (const Case& c : cases) {
        CCMenuItem* a = item("a");
        CCMenuItem* b = item("b", CGPoint{0, 40});
        CCMenu* menu = show(CCMenu::menuWithItems(a, b, nullptr));
        activated.clear();
        began(c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) moved(c.path[i]);
        // Item b is selected exactly when the last point lies on its row.
        const bool onB = c.path.back().y == kOnB.y;
        EXPECT_EQ(b->isSelected(), onB);
        ended(c.path.back());
        EXPECT_EQ(activated, c.activated);
        EXPECT_FALSE(a->isSelected() || b->isSelected());
        // Removing the menu each round keeps only one menu registered for the next case.
        scene->removeChild(menu, true);
    }
}

TEST_F(CCMenuTest, HiddenOrDisabledItemsAndHiddenMenusSelectNothing) {
    enum Hide { kDisabledItem, kInvisibleItem, kInvisibleParent };
    for (Hide hide : {kDisabledItem, kInvisibleItem, kInvisibleParent}) {
        CCNode* parent = CCNode::node();
        CCMenuItem* a = item("a");
        CCMenu* menu = CCMenu::menuWithItems(a, nullptr);
        parent->addChild(menu);
        scene->addChild(parent);
        // Each case hides the item a different way, and any one of them must leave the touch
        // unclaimed.
        if (hide == kDisabledItem) a->setIsEnabled(false);
        if (hide == kInvisibleItem) a->setVisible(false);
        if (hide == kInvisibleParent) parent->setVisible(false);
        began(kOnA);
        EXPECT_EQ(menu->state(), kCCMenuStateWaiting) << "case " << hide;
        EXPECT_FALSE(a->isSelected());
        ended(kOnA);
        EXPECT_TRUE(activated.empty());
        scene->removeChild(parent, true);
    }
}

// Both items cover kOnA. Of two at equal z, the earlier-added one wins, and an item added later at
// z -1 beats both.
TEST_F(CCMenuTest, OverlappingItemsGoToTheLowerZ) {
    CCMenuItem* first = item("first");
    CCMenuItem* second = item("second");
    CCMenu* menu = show(CCMenu::menuWithItems(first, second, nullptr));
    began(kOnA);
    ended(kOnA);
    CCMenuItem* below = item("below");
    menu->addChild(below, -1);
    began(kOnA);
    ended(kOnA);
    EXPECT_EQ(activated, (std::vector<std::string>{"first", "below"}));
}

// The sender form receives the item and the plain form receives nothing. A disabled item's
// activate calls neither, so the list ends at two.
TEST_F(CCMenuTest, TargetFormsCallWithTheItemOrWithNothing) {
    Listener listener;
    CCMenuItem* withSender = CCMenuItem::itemWithTarget(&listener, &Listener::onItem);
    CCMenuItem* plain = CCMenuItem::itemWithTarget(&listener, &Listener::onPlain);
    withSender->activate();
    plain->activate();
    withSender->setIsEnabled(false);
    withSender->activate();
    EXPECT_EQ(listener.calls, (std::vector<NSObject*>{withSender, nullptr}));
}

TEST_F(CCMenuTest, AlignmentPlacesItemsAsLaidDown) {
    struct Case {
        const char* how;
        std::vector<CGSize> sizes;
        std::vector<CGPoint> expected;
    };
    // Vertical items are 20 high with 5 between them, so the stack is 70 tall and the centres are
    // 25, 0 and -25. Horizontal widths 10, 20 and 30 with 5 between make 70, starting at -35,
    // which gives centres -30, -10 and 20.
    const Case cases[] = {
        {"vertical", {{50, 20}, {50, 20}, {50, 20}}, {{0, 25}, {0, 0}, {0, -25}}},
        {"horizontal", {{10, 5}, {20, 5}, {30, 5}}, {{-30, 0}, {-10, 0}, {20, 0}}},
        {"columns 2 1", {{40, 30}, {40, 30}, {40, 30}}, {{-80, 17}, {80, 17}, {0, -18}}},
        // Measured with 10 between columns, placed with 5: off-centre, as designed.
        {"rows 2 1", {{40, 30}, {40, 30}, {40, 30}}, {{-25, 32.5f}, {-25, -7.5f}, {20, 15}}},
    };
    for (const Case& c : cases) {
        std::vector<CCMenuItem*> items;
        for (CGSize size : c.sizes) items.push_back(item("x", CGPointZero, size));
        CCMenu* menu = CCMenu::menuWithItems(items[0], items[1], items[2], nullptr);
        const std::string how = c.how;
        if (how == "vertical") menu->alignItemsVertically();
        if (how == "horizontal") menu->alignItemsHorizontally();
        if (how == "columns 2 1") menu->alignItemsInColumns({2, 1});
        if (how == "rows 2 1") menu->alignItemsInRows({2, 1});
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_FLOAT_EQ(items[i]->position().x, c.expected[i].x) << how << " item " << i;
            EXPECT_FLOAT_EQ(items[i]->position().y, c.expected[i].y) << how << " item " << i;
        }
    }
}

TEST_F(CCMenuTest, GridCountsThatDoNotFitTheItemsStop) {
    struct Case {
        bool inColumns;
        std::vector<unsigned> counts;
        const char* message;
    };
    // The counts must consume exactly the three items, and no row or column may have a count of
    // zero.
    const Case cases[] = {
        {true, {2, 2}, "Too many rows/columns for available menu items."},
        {false, {1, 1, 2}, "Too many rows/columns for available menu items."},
        {true, {2}, "Too many menu items for the amount of rows/columns."},
        {false, {1}, "Too many menu items for the amount of rows/columns."},
        {true, {0, 3}, "Can't have zero columns on a row"},
        {false, {0, 3}, "Can't have zero rows on a column"},
    };
    // The same menu is reused, since each death check runs in a child process and leaves it
    // unchanged here.
    CCMenu* menu = CCMenu::menuWithItems(item("a"), item("b"), item("c"), nullptr);
    for (const Case& c : cases) {
        if (c.inColumns)
            EXPECT_DEATH(menu->alignItemsInColumns(c.counts), c.message);
        else
            EXPECT_DEATH(menu->alignItemsInRows(c.counts), c.message);
    }
}

TEST_F(CCMenuTest, MisuseStops) {
    CCMenu* menu = CCMenu::menuWithItems(item("a"), nullptr);
    EXPECT_DEATH(menu->addChild(CCNode::node()), "Menu only supports MenuItem objects as children");
    EXPECT_DEATH(menu->ccTouchMoved(&touch, nullptr), "\\[Menu ccTouchMoved\\] -- invalid state");
    EXPECT_DEATH(menu->ccTouchEnded(&touch, nullptr), "\\[Menu ccTouchEnded\\] -- invalid state");
    EXPECT_DEATH(menu->ccTouchCancelled(&touch, nullptr), "\\[Menu ccTouchCancelled\\] -- invalid state");
    // Plain init is refused for both classes; they must be built through their factories.
    EXPECT_DEATH((new CCMenu())->init(), "CCMenu: Init not supported.");
    EXPECT_DEATH((new CCMenuItem())->init(), "MenuItemInit: Init not supported.");
    EXPECT_DEATH(CCMenuItemToggle::itemWithBlock(nullptr, {}), "at least one item");
}

// Run under AddressSanitizer: nothing the callback drops may be freed under the touch handler.
TEST_F(CCMenuTest, CallbackMayRemoveItsItemAndItsMenu) {
    std::vector<std::string> log;
    CCMenu* menu = CCMenu::menuWithItems(item("kept"), nullptr);
    CCMenuItem* self = CCMenuItem::itemWithBlock([&log, &menu](NSObject* sender) {
        menu->removeChild(static_cast<CCNode*>(sender), true);
        menu->removeFromParentAndCleanup(true);
        log.push_back("after");
    });
    self->setContentSize(CGSize{100, 20});
    self->setPosition(CGPoint{0, 40});
    menu->addChild(self);
    show(menu);
    // Draining first leaves the tree as the only owner, so removals inside the callback would free
    // the objects if the handler still used them.
    pool_.drain();
    began(kOnB);
    ended(kOnB);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
    // Releases anything the callback autoreleased, after the touch has finished.
    pool_.drain();
}

TEST_F(CCMenuTest, ItemRemovedWhileTouchedIsForgotten) {
    CCMenuItem* a = item("a");
    CCMenu* menu = show(CCMenu::menuWithItems(a, nullptr));
    pool_.drain();
    began(kOnA);
    // The item is removed between begin and end, so the end must not activate it, and the menu
    // must go back to waiting.
    menu->removeChild(a, true);
    ended(kOnA);
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(menu->state(), kCCMenuStateWaiting);
}

TEST_F(CCMenuTest, ToggleMovesOnBeforeItCallsBack) {
    std::vector<unsigned> seen;
    CCMenuItem* subs[3] = {item("0", CGPointZero, {10, 10}), item("1", CGPointZero, {20, 20}),
                           item("2", CGPointZero, {30, 40})};
    CCMenuItemToggle* toggle = CCMenuItemToggle::itemWithBlock(
        [&seen](NSObject* sender) { seen.push_back(static_cast<CCMenuItemToggle*>(sender)->selectedIndex()); },
        {subs[0], subs[1], subs[2]});
    // Choosing 2 shows sub 2 under the current-item tag, sizes the toggle to 30 x 40 and centres
    // the sub at x = 15.
    toggle->setSelectedIndex(2);
    EXPECT_EQ(toggle->getChildByTag(kCCCurrentItemTag), subs[2]);
    EXPECT_EQ(toggle->contentSize().height, 40);
    EXPECT_EQ(subs[2]->position().x, 15);
    // Activation moves from 2 round to 0 before the block runs, so the block sees 0. Only the new
    // sub stays as a child, and the width shrinks to 10.
    toggle->activate();
    EXPECT_EQ(seen, (std::vector<unsigned>{0}));
    EXPECT_EQ(toggle->getChildByTag(kCCCurrentItemTag), subs[0]);
    EXPECT_EQ(toggle->children()->count(), 1u);
    EXPECT_EQ(toggle->contentSize().width, 10);
    toggle->selected();
    EXPECT_TRUE(subs[0]->isSelected());
    // Disabling reaches every sub, including ones not shown, and a disabled toggle's activate
    // leaves the index where it was.
    toggle->setIsEnabled(false);
    EXPECT_FALSE(subs[1]->isEnabled());
    toggle->activate();
    EXPECT_EQ(toggle->selectedIndex(), 0u);
}

TEST_F(CCMenuTest, SpriteItemShowsTheImageOfItsState) {
    CCSprite* normal = CCSprite::node();
    CCSprite* selected = CCSprite::node();
    CCSprite* disabled = CCSprite::node();
    normal->setContentSize(CGSize{64, 32});
    struct Case {
        bool withSelected, withDisabled;
        const char* state;
        bool normalShown, selectedShown, disabledShown;
    };
    // An image is shown only if it was given. Without a selected image, selection keeps the normal
    // one; without a disabled image, disabling keeps the normal one.
    const Case cases[] = {
        {true, true, "selected", false, true, false},
        {false, true, "selected", true, false, false},
        {true, true, "disabled", false, false, true},
        {true, false, "disabled", true, false, false},
        {true, true, "unselected", true, false, false},
    };
    for (const Case& c : cases) {
        CCMenuItemSprite* sprite = CCMenuItemSprite::itemFromNormalSprite(
            normal, c.withSelected ? selected : nullptr, c.withDisabled ? disabled : nullptr, ccMenuItemBlock());
        EXPECT_EQ(sprite->contentSize().width, 64);
        EXPECT_EQ(normal->anchorPoint().x, 0);
        const std::string state = c.state;
        if (state == "selected") sprite->selected();
        if (state == "disabled") sprite->setIsEnabled(false);
        if (state == "unselected") sprite->selected(), sprite->unselected();
        EXPECT_EQ(normal->visible(), c.normalShown) << state;
        if (c.withSelected) EXPECT_EQ(selected->visible(), c.selectedShown) << state;
        if (c.withDisabled) EXPECT_EQ(disabled->visible(), c.disabledShown) << state;
        // The menu's colour and opacity reach every image.
        CCMenu* menu = CCMenu::menuWithItems(sprite, nullptr);
        menu->setOpacity(90);
        menu->setColor(ccc3(1, 2, 3));
        EXPECT_EQ(sprite->opacity(), 90);
        if (c.withDisabled) EXPECT_EQ(disabled->color().b, 3);
        // Both removals detach the shared sprites, so the next case can add them to a new item
        // without a second parent.
        menu->removeAllChildrenWithCleanup(true);
        sprite->removeAllChildrenWithCleanup(true);
    }
}

}  // namespace
}  // namespace glimward::test
