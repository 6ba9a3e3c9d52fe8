// The level select on a real view from a seeded save: the pages of every mode, locks, stars and
// area counts, the locked-level alert, a level starting play, the rating lock of the Pattern pages,
// the first page shown and the way back.
#include "ScreenTestFixture.h"

#include "AppDelegate.h"
#include "CCAutoreleasePool.h"
#include "CCLayerColor.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "ColorSelectLayer.h"
#include "LevelDefinition.h"
#include "LevelIcon.h"
#include "LevelPage.h"
#include "LevelSelectLayer.h"
#include "MVAlertLayer.h"
#include "MenuLayer.h"
#include "PlimScrollLayer.h"

#include <cmath>
#include <set>

using namespace engine;

namespace {

// Opens the level select for a mode and page, and reaches its pages, items and icons, which are
// found by level id; complete writes a best time that earns a chosen number of stars.
class LevelSelectTest : public ScreenTestFixture {
protected:
    LevelSelectLayer* open(int mode, int page) {
        show(LevelSelectLayer::scene(mode, page));
        LevelSelectLayer* layer = runningLayer<LevelSelectLayer>();
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    static LevelPage* page(LevelSelectLayer* layer, unsigned int index) {
        return static_cast<LevelPage*>(layer->getPages()->objectAtIndex(index));
    }
    // The level menu's items are tagged with their level ids.
    static CCMenuItemSpriteExtra* item(LevelPage* page, int id) {
        return static_cast<CCMenuItemSpriteExtra*>(page->getLevelMenu()->getChildByTag(id));
    }
    static LevelIcon* icon(LevelPage* page, int id) {
        CCMenuItemSpriteExtra* button = item(page, id);
        // The icon is the item's normal image; a missing id gives null.
        return button ? static_cast<LevelIcon*>(button->getNormalImage()) : nullptr;
    }
    // A best time earning `stars` on the level (0 still completes it).
    void complete(int id, int mode, int stars) {
        // The definition is looked up per mode, because the same id has its own allowance in each
        // mode.
        const float allowance = LevelDefinition::definitionForLevel(id, mode)->getTime();
        ASSERT_EQ(allowance, std::floor(allowance)) << "whole-second allowances keep the limits exact";
        // Indexed by stars, for stars 0 to 3: with a 20-second allowance, 0 stars is 18 s, 1 is 15
        // s, 2 is 10 s and 3 is 5 s. Each share lands exactly on or just inside a limit.
        const float share[] = {0.9f, 0.75f, 0.5f, 0.25f};
        manager()->completedLevel(id, allowance * share[stars], mode);
    }
};

TEST_F(LevelSelectTest, SeededSaveShowsLocksStarsAndTheAreaCount) {
    complete(1001, 1, 3);
    complete(1002, 1, 2);  // exactly half the allowance: the limits are inclusive
    complete(1003, 1, 1);
    complete(1004, 1, 0);
    // With the highest level at 1005, the next one, 1006, is also open; 1007 and later stay
    // locked.
    manager()->setHighestLevel(1005, 1);
    reloadFromSave();

    LevelPage* first = page(open(1, 0), 0);
    struct Case {
        int id;
        bool locked;
        int stars;
    };
    for (const Case& c : {Case{1001, false, 3},
                          {1002, false, 2},
                          {1003, false, 1},
                          {1004, false, 0},
                          {1005, false, 0},
                          {1006, false, 0},
                          {1007, true, 0},
                          {1009, true, 0}}) {
        LevelIcon* level = icon(first, c.id);
        ASSERT_NE(level, nullptr) << c.id;
        EXPECT_EQ(level->isLocked(), c.locked) << c.id;
        EXPECT_EQ(level->getStars(), c.stars) << c.id;
        // An open level shows its number; a locked one only the lock.
        EXPECT_EQ(labelWithText(level, std::to_string(c.id % 1000)) != nullptr, !c.locked) << c.id;
    }
    ASSERT_NE(first->getStarCountLabel(), nullptr);
    // 3 + 2 + 1 + 0 stars, out of nine levels of three stars each.
    EXPECT_STREQ(first->getStarCountLabel()->getString(), "6/27");
    // Blue at 255 marks the white count; the gold count has blue at 0.
    EXPECT_EQ(first->getStarCountLabel()->getColor().b, 255) << "white until every star is earned";
}

TEST_F(LevelSelectTest, AreaCountTurnsGoldOnlyWithEveryStar) {
    struct Case {
        int lastStars;  // stars of level 1009; the others have three
        const char* count;
        bool gold;
    };
    for (const Case& c : {Case{3, "27/27", true}, {2, "26/27", false}}) {
        for (int id = 1001; id <= 1008; ++id) complete(id, 1, 3);
        complete(1009, 1, c.lastStars);
        reloadFromSave();
        LevelPage* first = page(open(1, 0), 0);
        EXPECT_STREQ(first->getStarCountLabel()->getString(), c.count);
        const ccColor3B color = first->getStarCountLabel()->getColor();
        EXPECT_EQ(color.r == 255 && color.g == 230 && color.b == 0, c.gold) << c.count;
        // The save is wiped between cases: a slower time for 1009 would not replace the earlier
        // best, so the second case would still show three stars.
        restartGame();
        std::filesystem::remove_all(documents());
        manager()->setup();
    }
}

TEST_F(LevelSelectTest, FirstRunShowsLevelOneOpenWithGreyStars) {
    LevelPage* first = page(open(1, 0), 0);
    EXPECT_FALSE(icon(first, 1001)->isLocked());
    EXPECT_EQ(icon(first, 1001)->getStars(), 0);
    // Even with no stars earned, the icon draws all three star sprites at z 10, greyed.
    EXPECT_EQ(findAll<CCSprite>(icon(first, 1001), [](CCSprite* star) { return star->getZOrder() == 10; }).size(), 3u);
    for (int id = 1002; id <= 1009; ++id) EXPECT_TRUE(icon(first, id)->isLocked()) << id;
    EXPECT_STREQ(first->getStarCountLabel()->getString(), "0/27");
}

// Mode 6 has no pages at all, so the page checks are skipped for it.
TEST_F(LevelSelectTest, EveryModeHasItsAreasAndAComingSoonPage) {
    struct Case {
        int mode;
        unsigned int pages;
        const char* firstTitle;
        const char* lastTitle;
    };
    for (const Case& c : {Case{1, 6, "Area 1", "Area 6"},
                          {2, 13, "Challenge 1", "Challenge 13"},
                          {3, 5, "2 Color 1", "2 Color 5"},
                          {5, 5, "4 Color 1", "4 Color 5"},
                          {7, 4, "Pattern 1", "Pattern 4"},
                          {6, 0, nullptr, nullptr}}) {
        // Builds the pages without a scene, so a mode can be checked without opening its screen.
        CCArray* pages = LevelSelectLayer::pagesForMode(c.mode);
        ASSERT_EQ(pages->count(), c.pages) << "mode " << c.mode;
        if (c.pages == 0) continue;
        auto* first = static_cast<LevelPage*>(pages->objectAtIndex(0));
        auto* last = static_cast<LevelPage*>(pages->objectAtIndex(pages->count() - 1));
        EXPECT_NE(labelWithText(first, c.firstTitle), nullptr) << c.firstTitle;
        EXPECT_NE(labelWithText(last, c.lastTitle), nullptr) << c.lastTitle;
        // The last page is always a placeholder, with neither level menu nor star count.
        EXPECT_TRUE(last->isComingSoon());
        EXPECT_NE(labelWithText(last, "Coming Soon!"), nullptr);
        EXPECT_EQ(last->getLevelMenu(), nullptr);
        EXPECT_EQ(last->getStarCountLabel(), nullptr) << "the coming-soon page has no count";
    }
}

// Area 5 sits at page index 4.
TEST_F(LevelSelectTest, LastAreaOfArcadeLaysThirtyLevelsInFiveRowsOfSix) {
    LevelPage* area5 = page(open(1, 4), 4);
    CCArray* items = area5->getLevelMenu()->getChildren();
    ASSERT_EQ(items->count(), 30u);
    std::set<int> rows, columns;
    for (unsigned int i = 0; i < items->count(); ++i) {
        const CCPoint p = static_cast<CCNode*>(items->objectAtIndex(i))->getPosition();
        // Positions are rounded so that float noise does not split one row or column into two.
        rows.insert(static_cast<int>(std::lround(p.y)));
        columns.insert(static_cast<int>(std::lround(p.x)));
    }
    EXPECT_EQ(rows.size(), 5u);
    EXPECT_EQ(columns.size(), 6u);
    // 30 levels at three stars each.
    EXPECT_STREQ(area5->getStarCountLabel()->getString(), "0/90");
}

TEST_F(LevelSelectTest, LockedLevelAlertsAndAnOpenLevelStartsPlay) {
    manager()->setHighestLevel(1005, 1);
    LevelSelectLayer* layer = open(1, 0);
    LevelPage* first = page(layer, 0);

    tapNode(item(first, 1007));
    // One frame lets the touch reach the layer and the alert show.
    frame();
    // The touch is logged even though the level is locked.
    EXPECT_TRUE(loggedContaining("Touched: 1007"));
    MVAlertLayer* alert = findFirst<MVAlertLayer>(director->getRunningScene());
    ASSERT_NE(alert, nullptr) << "the Locked alert";
    EXPECT_NE(findFirst<CCLabelBMFont>(alert, [](CCLabelBMFont* l) { return std::string(l->getString()) == "Locked"; }),
              nullptr);
    runFor(0.7);
    EXPECT_EQ(runningLayer<LevelSelectLayer>(), layer) << "a locked level stays on the list";
    // The alert's first button closes it.
    tapNode(static_cast<CCNode*>(alert->getMenu()->getChildren()->objectAtIndex(0)));
    frame();
    EXPECT_EQ(findFirst<MVAlertLayer>(director->getRunningScene()), nullptr);

    tapNode(item(first, 1006));
    runFor(0.7);
    PlayLayer* play = runningLayer<PlayLayer>();
    ASSERT_NE(play, nullptr) << "level 1006 opens: the highest level is 1005";
    EXPECT_EQ(play->getLevelDefinition()->getLevelID(), 1006);
    EXPECT_EQ(play->getLevelDefinition()->getLevelType(), 1);
    // Leaving the screen clears the manager's reference to the level select along with its scene.
    EXPECT_EQ(manager()->getLevelSelectLayer(), nullptr) << "the level select is gone with its scene";
}

TEST_F(LevelSelectTest, PatternPagesWaitForTheRatingAndOpenOnTheForegroundRefresh) {
    AppDelegate game;  // the application object whose foreground step refreshes the level select
    LevelSelectLayer* layer = open(7, 0);
    for (unsigned int i = 0; i < 3; ++i) {
        LevelPage* pattern = page(layer, i);
        ASSERT_NE(pattern->getLockLayer(), nullptr) << i;
        EXPECT_TRUE(pattern->getLockLayer()->isVisible());
        EXPECT_FALSE(pattern->getLevelMenu()->isEnabled());
        EXPECT_NE(labelWithText(pattern->getLockLayer(), "Rating required!"), nullptr);
    }
    EXPECT_EQ(page(layer, 3)->getLockLayer(), nullptr) << "Pattern 4 is coming soon, not locked";
    // The lock has disabled the level menu, so the tap logs nothing.
    tapNode(item(page(layer, 0), 1001));
    EXPECT_FALSE(loggedContaining("Touched: 1001"));

    manager()->setDidRateGame(true);
    // The refresh reaches the open layer in place: the same pages lose their locks.
    game.refreshLevelSelect();
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_FALSE(page(layer, i)->getLockLayer()->isVisible()) << i;
        EXPECT_TRUE(page(layer, i)->getLevelMenu()->isEnabled()) << i;
    }
    EXPECT_EQ(page(open(7, 0), 0)->getLockLayer(), nullptr) << "built after the rating: no lock at all";
}

TEST_F(LevelSelectTest, OpensOnTheGivenPageAndLeavesForTheRightScreen) {
    struct Case {
        int mode;
        int page;
        bool byKey;
        bool toColorSelect;
    };
    // Modes 1 and 7 go back to the main menu; modes 4 and 5, the colour modes, go back to the
    // colour select.
    for (const Case& c : {Case{1, 2, true, false}, {4, 0, false, true}, {5, 3, true, true}, {7, 0, false, false}}) {
        LevelSelectLayer* layer = open(c.mode, c.page);
        EXPECT_EQ(layer->getScrollLayer()->getCurrentPage(), c.page) << "mode " << c.mode;
        if (c.byKey) {
            layer->keyBackClicked();
        } else {
            // The back arrow's menu is the only one at z 1.
            std::vector<CCMenu*> menus = findAll<CCMenu>(layer, [](CCMenu* m) { return m->getZOrder() == 1; });
            ASSERT_EQ(menus.size(), 1u);
            tapNode(static_cast<CCNode*>(menus[0]->getChildren()->objectAtIndex(0)));
        }
        runFor(0.7);
        EXPECT_EQ(runningLayer<ColorSelectLayer>() != nullptr, c.toColorSelect) << "mode " << c.mode;
        EXPECT_EQ(runningLayer<MenuLayer>() != nullptr, !c.toColorSelect) << "mode " << c.mode;
    }
}

TEST_F(LevelSelectTest, AnOlderLevelSelectGoingAwayKeepsTheNewerOneRegistered) {
    CCPoolManager* pools = CCPoolManager::sharedPoolManager();
    pools->push();
    // The older one is left only in the pushed pool; creating the newer one replaces it in the
    // manager's registration.
    LevelSelectLayer::create(1, 0);
    LevelSelectLayer* newer = LevelSelectLayer::create(2, 0);
    newer->retain();
    EXPECT_EQ(manager()->getLevelSelectLayer(), newer);
    // Freeing the older one must leave the newer registration in place.
    pools->pop();  // frees the older one
    EXPECT_EQ(manager()->getLevelSelectLayer(), newer);
    newer->release();
    // Releasing the last hold on the newer one clears the registration.
    EXPECT_EQ(manager()->getLevelSelectLayer(), nullptr);
}

}  // namespace
