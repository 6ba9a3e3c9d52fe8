// The achievement banner on a real view: its drop, wait and rise over 3.5 s, the panel it draws,
// its default and sheet icons, and the wrapping and centring of its texts.
#include "AchievementBar.h"
#include "AchievementGLSupport.h"
#include "CCLayerColor.h"
#include "TextArea.h"

using namespace engine;

namespace {
const double kStep = 1.0 / 60.0;
}

TEST_F(AchievementGLTest, BannerDropsWaitsAndRisesInThreeAndAHalfSeconds) {
    AchievementNotifier* notifier = AchievementNotifier::sharedState();
    notifier->notifyAchievement("Warm Up", "Completed Area 1.", "ach_area_001.png");
    AchievementBar* bar = notifier->getActiveBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), director->getRunningScene());
    const float top = director->getScreenTop() + 2 * f();
    const float drop = 84 * f();
    EXPECT_FLOAT_EQ(bar->getBarHeight(), drop);
    EXPECT_FLOAT_EQ(bar->getContainer()->getPosition().y, top);

    drawScene();
    EXPECT_TRUE(near(pixel(160, 470), 0, 0, 0, 0)) << "above the screen before the drop";

    // Ease in-out: half way at 0.5 s, down at 1 s, held until 2.5 s, half way up at 3 s, up at 3.5 s.
    struct Mark {
        double at;
        float y;
    };
    const Mark marks[] = {{0.5, top - drop / 2}, {1.0, top - drop},     {1.75, top - drop},
                          {2.5, top - drop},     {3.0, top - drop / 2}, {3.45, top}};
    double t = 0;
    frame(0);  // the frame that starts the slide
    for (const Mark& mark : marks) {
        while (t + kStep / 2 < mark.at) {
            frame(kStep);
            t += kStep;
        }
        EXPECT_NEAR(bar->getContainer()->getPosition().y, mark.y, 1.5f) << "at " << mark.at << " s";
        if (mark.at == 1.75) {
            drawScene();
            // The panel shows across the top of the screen, behind the texts at its centre line.
            const float panelMiddle = top - drop + 40 * f();
            const Pixel edge = pixel(160 - 140 * f(), panelMiddle);
            EXPECT_TRUE(near(edge, 0x26, 0x36, 0x5f, 20)) << edge[0] << "," << edge[1] << "," << edge[2];
            EXPECT_TRUE(near(pixel(160, top - drop - 10), 0, 0, 0, 0)) << "below the panel";
        }
    }
    EXPECT_EQ(notifier->getActiveBar(), bar);
    for (int i = 0; i < 6; ++i) frame(kStep);
    EXPECT_EQ(notifier->getActiveBar(), nullptr) << "done after 3.5 s";
    EXPECT_EQ(director->getRunningScene()->getChildrenCount(), 0u);
}

TEST_F(AchievementGLTest, IconIsTheSheetFrameOrTheDefaultEnlarged) {
    struct Case {
        const char* icon;
        float scale;
    };
    for (const Case& c : {Case{"ach_star_001.png", 1.0f}, {"", 1.2f}, {nullptr, 1.2f}, {"no_such_frame.png", 1.2f}}) {
        AchievementBar* bar = AchievementBar::create("Title", "Text", c.icon);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->getIconSprite(), nullptr);
        EXPECT_FLOAT_EQ(bar->getIconSprite()->getScale(), c.scale) << (c.icon ? c.icon : "null");
    }
}

TEST_F(AchievementGLTest, LongDescriptionWrapsAndTheGroupStaysCentred) {
    AchievementBar* shortBar = AchievementBar::create("Warm Up", "Done.", "");
    AchievementBar* longBar = AchievementBar::create(
        "Warm Up", "A description long enough that it has to wrap onto a second line at two hundred points.", "");
    auto area = [](AchievementBar* bar) {
        CCNode* text = nullptr;
        CCArray* children = bar->getContainer()->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            auto* child = static_cast<CCNode*>(children->objectAtIndex(i));
            if (child->getZOrder() == 2) text = child;
        }
        CCArray* texts = text->getChildren();
        for (unsigned int i = 0; i < texts->count(); ++i)
            if (auto* found = dynamic_cast<TextArea*>(static_cast<CCNode*>(texts->objectAtIndex(i)))) return found;
        return static_cast<TextArea*>(nullptr);
    };
    ASSERT_NE(area(shortBar), nullptr);
    ASSERT_NE(area(longBar), nullptr);
    EXPECT_LE(area(longBar)->getTextWidth(), 200 * f());
    EXPECT_GT(area(longBar)->getTextHeight(), area(shortBar)->getTextHeight() * 1.5);
    // The text block is as wide as its wrap width, so icon and texts centre on that.
    const float icon = 44 * 1.2f;
    const float expected = win().width / 2 - (30 * f() + icon / 2 + 200 * f() + 5) / 2 + icon / 2;
    EXPECT_NEAR(longBar->getIconSprite()->getPosition().x, expected, 0.01f);
    EXPECT_NEAR(shortBar->getIconSprite()->getPosition().x, expected, 0.01f);
}
