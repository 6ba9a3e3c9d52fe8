// The colour-mode select on a real view: the stars of each colour mode from a seeded save, the
// disabled fifth colour, choosing a mode and the way back.
#include "ScreenTestFixture.h"

#include "CCMenu.h"
#include "CCMenuItem.h"
#include "ColorSelectLayer.h"
#include "LevelDefinition.h"
#include "LevelSelectLayer.h"
#include "MenuLayer.h"
#include "PlimScrollLayer.h"

using namespace engine;

namespace {

class ColorSelectTest : public ScreenTestFixture {
protected:
    ColorSelectLayer* open() {
        show(ColorSelectLayer::scene());
        ColorSelectLayer* layer = runningLayer<ColorSelectLayer>();
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    // The two-, three-, four- and five-colour buttons, in that order.
    static CCMenuItem* button(ColorSelectLayer* layer, unsigned int index) {
        CCMenu* menu = findFirst<CCMenu>(layer, [](CCMenu* m) { return m->getChildrenCount() == 4; });
        return menu ? static_cast<CCMenuItem*>(menu->getChildren()->objectAtIndex(index)) : nullptr;
    }
    static std::vector<CCLabelBMFont*> counts(ColorSelectLayer* layer) {
        return findAll<CCLabelBMFont>(layer, [](CCLabelBMFont* label) {
            return std::string(label->getString()).find("/186") != std::string::npos;
        });
    }
};

TEST_F(ColorSelectTest, NewPlayerSeesNoStarsAndTheFifthColourComingSoon) {
    ColorSelectLayer* layer = open();
    EXPECT_NE(labelWithText(layer, "Select Color Mode:"), nullptr);
    std::vector<CCLabelBMFont*> shown = counts(layer);
    ASSERT_EQ(shown.size(), 3u);
    for (CCLabelBMFont* count : shown) EXPECT_STREQ(count->getString(), "0/186");
    CCLabelBMFont* soon = labelWithText(layer, "Coming Soon!");
    ASSERT_NE(soon, nullptr);
    CCMenuItem* fifth = button(layer, 3);
    ASSERT_NE(fifth, nullptr);
    EXPECT_FALSE(fifth->isEnabled());
    const CCPoint fifthOnScreen = fifth->getParent()->convertToWorldSpace(fifth->getPosition());
    EXPECT_FLOAT_EQ(soon->getPosition().x, fifthOnScreen.x);
    EXPECT_FLOAT_EQ(soon->getPosition().y, fifthOnScreen.y - 60) << "under its button";

    tapNode(fifth);
    runFor(0.7);
    EXPECT_EQ(runningLayer<ColorSelectLayer>(), layer) << "the fifth colour does not react";
}

TEST_F(ColorSelectTest, AModeWithEveryStarShowsAGoldCount) {
    const int areas[][2] = {{1001, 1009}, {2001, 2012}, {3001, 3016}, {4001, 4025}};
    for (const auto& area : areas)
        for (int id = area[0]; id <= area[1]; ++id)
            // A fifth of the allowance stays within the three-star quarter once saved in hundredths.
            manager()->completedLevel(id, LevelDefinition::definitionForLevel(id, 4)->getTime() * 0.2f, 4);
    manager()->completedLevel(1001, 1.0f, 3);
    reloadFromSave();

    ColorSelectLayer* layer = open();
    std::vector<CCLabelBMFont*> shown = counts(layer);
    ASSERT_EQ(shown.size(), 3u);
    // Under the two-, three- and four-colour buttons, in that order.
    const char* expected[] = {"3/186", "186/186", "0/186"};
    const bool gold[] = {false, true, false};
    for (unsigned int i = 0; i < 3; ++i) {
        EXPECT_STREQ(shown[i]->getString(), expected[i]) << i;
        const ccColor3B color = shown[i]->getColor();
        EXPECT_EQ(color.r == 255 && color.g == 230 && color.b == 0, gold[i]) << i;
    }
}

TEST_F(ColorSelectTest, ChoosingAModeOpensItsLevelSelectAndBackLeavesForTheMenu) {
    struct Case {
        int action;  // 0-2: a colour button; 3: the back key; 4: the back arrow
        int mode;    // of the level select opened, 0 for the main menu
    };
    for (const Case& c : {Case{0, 3}, {1, 4}, {2, 5}, {3, 0}, {4, 0}}) {
        ColorSelectLayer* layer = open();
        if (c.action < 3) {
            tapNode(button(layer, static_cast<unsigned int>(c.action)));
        } else if (c.action == 3) {
            layer->keyBackClicked();
        } else {
            // The back arrow's menu is the only one at z 1.
            CCMenu* back = findFirst<CCMenu>(layer, [](CCMenu* m) { return m->getZOrder() == 1; });
            ASSERT_NE(back, nullptr);
            tapNode(static_cast<CCNode*>(back->getChildren()->objectAtIndex(0)));
        }
        runFor(0.7);
        if (c.mode == 0) {
            EXPECT_NE(runningLayer<MenuLayer>(), nullptr) << c.action;
            continue;
        }
        LevelSelectLayer* select = runningLayer<LevelSelectLayer>();
        ASSERT_NE(select, nullptr) << c.action;
        EXPECT_EQ(select->getMode(), c.mode);
        EXPECT_EQ(select->getScrollLayer()->getCurrentPage(), 0);
    }
}

}  // namespace
