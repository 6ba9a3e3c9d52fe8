// The end-of-level popup on a real view: reached from a finished level through the play layer,
// its stars by time, the new-best sign or the older best time, the failed form, and each button
// landing on its scene.
#include "ScreenTestFixture.h"

#include "CCCounterLabel.h"
#include "CCMenu.h"
#include "CCSprite.h"
#include "EndLevelLayer.h"
#include "LevelDefinition.h"
#include "LevelSelectLayer.h"
#include "PlimScrollLayer.h"
#include "ScreenPixels.h"
#include "TimeText.h"

using namespace engine;

namespace {

// Countdown (0.4 s before it, four signs of 0.65 s) and a moment of memorising.
constexpr double kIntoMemorise = 0.4 + 4 * 0.65 + 0.5;

// Each test opens either a real level through PlayLayer::scene or a bare EndLevelLayer over an
// empty scene; SetUp marks the first tutorial as shown and installs EndLevelLayer::showOnPlayLayer
// as the play layer's end handler, so showEndLayer and levelFailed below reach a popup found under
// the play layer.
class EndLevelLayerTest : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        manager()->setShowedFirstTutorial(true);
        PlayLayer::setEndLevelHandler(&EndLevelLayer::showOnPlayLayer);
    }

    // Shows the level's scene and returns its running PlayLayer; a null return has already failed
    // an expectation, so callers assert on it before use.
    PlayLayer* play(int level, int mode) {
        show(PlayLayer::scene(level, mode));
        PlayLayer* layer = runningLayer<PlayLayer>();
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    // A popup over an empty scene for a level of the given allowance.
    EndLevelLayer* popup(float time, LevelDefinition* level) {
        level->retain();  // the frames below drain the pool it may sit in
        show(CCScene::create());
        // The popup is built directly with the time and definition, bypassing a play layer, so
        // times and allowances can be chosen freely.
        EndLevelLayer* layer = EndLevelLayer::create(time, level);
        level->release();
        EXPECT_NE(layer, nullptr);
        // Added at the same z the play layer uses, so both routes stand the popup alike.
        director->getRunningScene()->addChild(layer, EndLevelLayer::kPlayLayerZ);
        return layer;
    }
    // A star counts only once it has finished landing: tags 0 to 2, fully opaque and scaled down
    // to 1 or less; a star still shrinking in or fading in is not counted.
    static int landedStars(EndLevelLayer* layer) {
        int landed = 0;
        for (int tag = 0; tag < 3; ++tag) {
            auto* star = static_cast<CCSprite*>(layer->getInnerLayer()->getChildByTag(tag));
            if (star && star->getOpacity() == 255 && star->getScale() <= 1.0f) ++landed;
        }
        return landed;
    }
    static bool showsNewBest(EndLevelLayer* layer) {
        // The new-best sign is the only untagged sprite fading in at z 10.
        return findFirst<CCSprite>(layer->getInnerLayer(), [](CCSprite* sprite) {
                   // Labels are skipped because the search over sprites also reaches them; the tag
                   // test leaves out the tagged stars.
                   return sprite->getZOrder() == 10 && sprite->getTag() < 0 && !dynamic_cast<CCLabelBMFont*>(sprite);
               }) != nullptr;
    }
    static CCLabelBMFont* bestLabel(EndLevelLayer* layer) {
        // rfind at position 0 is a prefix test: only a label that starts with "Best: " matches.
        return findFirst<CCLabelBMFont>(
            layer, [](CCLabelBMFont* label) { return std::string(label->getString()).rfind("Best: ", 0) == 0; });
    }
};

TEST_F(EndLevelLayerTest, FinishedLevelShowsItsPopupWithStarsTimeAndNewBest) {
    PlayLayer* layer = play(1001, 1);
    ASSERT_NE(layer, nullptr);
    // The countdown and a moment of memorising must pass before the level can end.
    runFor(kIntoMemorise);
    layer->showEndLayer();
    EndLevelLayer* end = findFirst<EndLevelLayer>(layer);
    ASSERT_NE(end, nullptr) << "the finished level reaches its popup";
    EXPECT_EQ(end->getZOrder(), EndLevelLayer::kPlayLayerZ);
    const float time = end->getTime();
    EXPECT_GT(time, 0.0f);
    EXPECT_EQ(manager()->getBestTime(1001, 1), time) << "recorded in hundredths";
    // Finishing 1001 raises mode 1's highest level to it; a failed run leaves it at 1000, as
    // checked below.
    EXPECT_EQ(manager()->getHighestLevel(1), 1001);

    // 1.5 s outlasts the third star's landing, which comes between 1.35 and 1.45 s.
    runFor(1.5);
    const float allowance = layer->getLevelDefinition()->getTime();
    EXPECT_EQ(landedStars(end), EndLevelLayer::starsForTime(time, allowance));
    EXPECT_EQ(landedStars(end), 3) << time << " of " << allowance;
    EXPECT_TRUE(showsNewBest(end));
    EXPECT_EQ(bestLabel(end), nullptr);
    EXPECT_STREQ(end->getTimeLabel()->getString(), timeText(time).c_str()) << "the time counted up to the result";
    EXPECT_EQ(end->getButtonMenu()->getChildrenCount(), 3u);
}

// Worked with the 20-second allowance: 15.01 s gives 0 stars and 15.0 s gives 1; 16.0 s is slower
// than 15.00, so the old best shows; 5.01 s gives 2 and 4.99 s gives 3; a repeated 4.99 s still
// shows the new-best sign, so a tie counts as new; 12.35 s gives 1 and shows "Best: 4.99".
TEST_F(EndLevelLayerTest, StarsFollowTheTimeAndTheBestTimeIsKeptAcrossReplays) {
    LevelDefinition* level = LevelDefinition::create(1002, 3, 3, 20);
    // Kept across all seven popups, since each one shows a new scene and the frames drain the
    // pool.
    level->retain();
    struct Case {
        float time;
        int stars;
        const char* best;  // nullptr: the new-best sign
    };
    // Each replay of the same level, in order: limits at 15, 10 and 5 seconds, inclusive.
    for (const Case& c : {Case{15.01f, 0, nullptr},
                          {15.0f, 1, nullptr},
                          {16.0f, 0, "Best: 15.00"},
                          {5.01f, 2, nullptr},
                          {4.99f, 3, nullptr},
                          {4.99f, 3, nullptr},
                          {12.35f, 1, "Best: 4.99"}}) {
        // Every replay goes through the same manager, so each best time carries into the next
        // case.
        EndLevelLayer* end = popup(c.time, level);
        runFor(1.5);
        EXPECT_EQ(landedStars(end), c.stars) << c.time;
        EXPECT_EQ(EndLevelLayer::starsForTime(c.time, 20), c.stars) << c.time;
        if (c.best) {
            ASSERT_NE(bestLabel(end), nullptr) << c.time;
            EXPECT_STREQ(bestLabel(end)->getString(), c.best);
            EXPECT_FALSE(showsNewBest(end)) << c.time;
        } else {
            EXPECT_TRUE(showsNewBest(end)) << c.time;
            EXPECT_EQ(bestLabel(end), nullptr) << c.time;
        }
    }
    EXPECT_EQ(manager()->getBestTime(1002, 1), 4.99f);
    level->release();
}

// The stars land about 0.4 s apart: the first between 0.55 and 0.65 s, the second between 0.95 and
// 1.05 s, the third between 1.35 and 1.45 s.
TEST_F(EndLevelLayerTest, StarsLandOneAfterAnother) {
    LevelDefinition* level = LevelDefinition::create(1002, 3, 3, 20);
    level->retain();
    EndLevelLayer* end = popup(1.0f, level);
    struct Step {
        double until;  // seconds since the popup opened
        int landed;
    };
    double now = 0;
    for (const Step& s : {Step{0.55, 0}, {0.65, 1}, {0.95, 1}, {1.05, 2}, {1.35, 2}, {1.45, 3}}) {
        // Runs only the gap since the previous step, so each check happens at the cumulative time
        // in its step.
        runFor(s.until - now);
        now = s.until;
        EXPECT_EQ(landedStars(end), s.landed) << "at " << s.until << " s";
    }
    level->release();
}

TEST_F(EndLevelLayerTest, TimeOutShowsTimesUpWithTwoButtonsAndRecordsNothing) {
    PlayLayer* layer = play(1001, 1);
    ASSERT_NE(layer, nullptr);
    runFor(kIntoMemorise);
    layer->levelFailed();
    EndLevelLayer* end = findFirst<EndLevelLayer>(layer);
    ASSERT_NE(end, nullptr);
    // A time of -1 marks the failed form; the border test below uses it to draw that form.
    EXPECT_EQ(end->getTime(), -1.0f);
    runFor(1.5);
    EXPECT_EQ(end->getButtonMenu()->getChildrenCount(), 2u) << "menu and replay";
    EXPECT_EQ(landedStars(end), 0);
    EXPECT_FALSE(end->getTimeLabel()->isVisible());
    EXPECT_EQ(bestLabel(end), nullptr);
    EXPECT_FALSE(showsNewBest(end));
    // Nothing is recorded for a failure: no best time, and the highest level stays at 1000.
    EXPECT_EQ(manager()->getBestTime(1001, 1), 0.0f);
    EXPECT_EQ(manager()->getHighestLevel(1), 1000);
}

TEST_F(EndLevelLayerTest, TitlesStayInsideThePanelsBorders) {
    // The border is a warm yellow, with high red, fairly high green and low blue; the panel is
    // blue-dominant and dark in red.
    auto isBorder = [](ScreenPixels::Rgb p) { return p.r > 200 && p.g > 150 && p.b < 150; };
    auto isPanel = [](ScreenPixels::Rgb p) { return p.b > p.r + 25 && p.b > 40 && p.r < 100; };
    LevelDefinition* level = LevelDefinition::create(1002, 3, 3, 20);
    level->retain();
    for (float time : {10.0f, -1.0f}) {
        EndLevelLayer* end = popup(time, level);
        runFor(1.5);
        const ScreenPixels screen = ScreenPixels::grab(director);
        // The panel is 245 points wide about the window's middle, its title 85 points above its centre;
        // its border runs 1 to 4 points in from its sides.
        const CCSize win = director->getWinSize();
        // The panel's centre stands 60 points above the window's middle.
        const CCPoint centre(win.width / 2, win.height / 2 + 60);
        for (float dy : {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f}) {
            for (float side : {-1.0f, 1.0f}) {
                // A point on the panel's left or right edge at the title's height, offset by dy,
                // converted to screen points.
                const CCPoint edge = end->getInnerLayer()->convertToWorldSpace(
                    CCPoint(centre.x + side * 245 / 2, centre.y + 85 + dy));
                const int y = static_cast<int>(edge.y);
                // 2.5 points inward lies in the border band that runs 1 to 4 points in.
                EXPECT_TRUE(isBorder(screen.at(static_cast<int>(edge.x - side * 2.5f), y)))
                    << "time " << time << ": the border shows beside the title, side " << side << ", dy " << dy;
                // The points 6 to 10 in must still show the panel, so a title wide enough to reach
                // them fails.
                for (float in = 6; in <= 10; ++in)
                    EXPECT_TRUE(isPanel(screen.at(static_cast<int>(edge.x - side * in), y)))
                        << "time " << time << ": the panel shows between the border and the title, side " << side
                        << ", " << in << " points in, dy " << dy;
            }
        }
    }
    level->release();
}

TEST_F(EndLevelLayerTest, TheLastLevelOfAModeHasNoNextButton) {
    struct Case {
        int level;
        int mode;
        unsigned int buttons;
    };
    // 5030 is the last level of mode 1, so there is no next button, while 5029 has one; 1009 ends
    // only an area and keeps it; 3016 is the last in mode 7.
    for (const Case& c : {Case{5030, 1, 2}, {5029, 1, 3}, {1009, 1, 3}, {3016, 7, 2}}) {
        EndLevelLayer* end = popup(10.0f, LevelDefinition::definitionForLevel(c.level, c.mode));
        EXPECT_EQ(end->getButtonMenu()->getChildrenCount(), c.buttons) << c.level << " mode " << c.mode;
    }
}

// Buttons in menu order: 0 goes back to the level select, 1 replays and 2 goes to the next level;
// the back key acts like button 0.
TEST_F(EndLevelLayerTest, EachButtonLandsOnItsScene) {
    enum Where { kLevelSelect, kSameLevel, kNextLevel };
    struct Case {
        int button;  // -1: the back key
        Where where;
    };
    for (const Case& c : {Case{0, kLevelSelect}, {-1, kLevelSelect}, {1, kSameLevel}, {2, kNextLevel}}) {
        PlayLayer* layer = play(3005, 1);
        ASSERT_NE(layer, nullptr);
        EndLevelLayer::showOnPlayLayer(layer, 10.0f);
        EndLevelLayer* end = findFirst<EndLevelLayer>(layer);
        ASSERT_NE(end, nullptr);
        runFor(0.6);
        if (c.button < 0)
            end->keyBackClicked();
        else
            tapNode(static_cast<CCNode*>(end->getButtonMenu()->getChildren()->objectAtIndex(c.button)));
        // The menu turns off at once, so a second press cannot start another scene change while
        // the first one runs.
        EXPECT_FALSE(end->getButtonMenu()->isEnabled()) << "no second press";
        runFor(0.7);
        if (c.where == kLevelSelect) {
            LevelSelectLayer* select = runningLayer<LevelSelectLayer>();
            ASSERT_NE(select, nullptr) << c.button;
            EXPECT_EQ(select->getMode(), 1);
            // Level 3005 belongs to area 3, and pages are counted from 0.
            EXPECT_EQ(select->getScrollLayer()->getCurrentPage(), 2) << "the page of area 3";
            continue;
        }
        PlayLayer* next = runningLayer<PlayLayer>();
        ASSERT_NE(next, nullptr) << c.button;
        EXPECT_NE(next, layer);
        EXPECT_EQ(next->getLevelDefinition()->getLevelID(), c.where == kSameLevel ? 3005 : 3006);
        EXPECT_EQ(next->getLevelDefinition()->getLevelType(), 1);
    }
}

}  // namespace
