// The options and support panels on a real view: volume labels, the colour-blind and game-service
// switches, the tutorial reset question, the hand-over to the support panel, the support mail, and
// options that survive a restart of the game.
#include "PanelTestSupport.h"
#include "ScreenPixels.h"

#include "ButtonSprite.h"
#include "CCArray.h"
#include "CCLabelBMFont.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "GameKitHelper.h"
#include "MVAlertLayer.h"
#include "OptionsLayer.h"
#include "PlatformBridge.h"
#include "Slider.h"
#include "SupportLayer.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace engine;

namespace {

class OptionsLayerTest : public PanelTestFixture {
protected:
    void SetUp() override {
        PanelTestFixture::SetUp();
        // Reports the network as up, so the support mail path goes ahead unless a test overrides
        // this. TearDown clears it so no later test inherits the lambda.
        setNetworkCheck([] { return true; });
    }
    void TearDown() override {
        setNetworkCheck(nullptr);
        PanelTestFixture::TearDown();
    }
    OptionsLayer* openOptions() {
        OptionsLayer* panel = OptionsLayer::create();
        EXPECT_NE(panel, nullptr);
        SlideInLayer::openPanel(panel, scene);
        // 0.6 s lets the slide-in finish, so taps land on items at their final places.
        advance(0.6);
        return panel;
    }
    CCMenuItem* menuItem(OptionsLayer* panel, unsigned int index) {
        // Children in the order the panel added them: index 0 opens the tutorial reset question
        // and index 2 opens support.
        return static_cast<CCMenuItem*>(panel->getMenu()->getChildren()->objectAtIndex(index));
    }
    void drag(Slider* slider, float value) {
        const CCPoint thumb = centreOf(slider->getTouchLogic()->getThumb());
        // Maps a value in [0, 1] onto a 200-point track centred on the slider. For example, 0.25
        // gives (0.25 × 200 − 100) = −50 points times f left of the slider's position.
        const CCPoint to(slider->getPosition().x + (value * 200 - 100) * f(), slider->getPosition().y);
        touch(CCTOUCHBEGAN, thumb);
        touch(CCTOUCHMOVED, to);
        touch(CCTOUCHENDED, to);
    }
    void answerAlert(bool yes) {
        MVAlertLayer* alert = childOfKind<MVAlertLayer>(scene);
        ASSERT_NE(alert, nullptr);
        // Waits out the alert's appearance. The button at index 1 answers yes and the one at index
        // 0 answers no.
        advance(0.6);
        tapNode(static_cast<CCNode*>(alert->getMenu()->getChildren()->objectAtIndex(yes ? 1 : 0)));
    }
};

}  // namespace

TEST_F(OptionsLayerTest, VolumeLabelsTruncateThePercentAtOpeningAndAfterADrag) {
    struct Case {
        float value;
        const char* music;
        const char* effects;
    };
    // 0.555 reads as 55%, not 56%: the percentage is truncated. The ends 0 and 1 read as 0% and
    // 100%.
    for (const Case& c : {Case{0.555f, "Music, 55%", "Effects, 55%"},
                          {1.0f, "Music, 100%", "Effects, 100%"},
                          {0.0f, "Music, 0%", "Effects, 0%"}}) {
        GameSoundManager::sharedManager()->setBGMusicVolume(c.value);
        audio::SimpleAudioEngine::sharedEngine()->setEffectsVolume(c.value);
        OptionsLayer* panel = openOptions();
        EXPECT_STREQ(panel->getVolumes().musicLabel->getString(), c.music);
        EXPECT_STREQ(panel->getVolumes().effectsLabel->getString(), c.effects);
        // Each panel is removed before the next case opens a new one.
        panel->removeFromParentAndCleanup(true);
    }
    OptionsLayer* panel = openOptions();
    // Dragging to 0.25 updates both the label and the manager's music volume.
    drag(panel->getVolumes().music, 0.25f);
    EXPECT_STREQ(panel->getVolumes().musicLabel->getString(), "Music, 25%");
    EXPECT_FLOAT_EQ(GameSoundManager::sharedManager()->BGMusicVolume(), 0.25f);
}

TEST_F(OptionsLayerTest, ColorBlindToggleTwiceRestoresTheOptionAndLogsBothValues) {
    GameManager* game = GameManager::sharedState();
    const bool before = game->getColorBlindMode();
    OptionsLayer* panel = openOptions();
    tapNode(panel->getColorBlindToggle());
    EXPECT_NE(game->getColorBlindMode(), before);
    tapNode(panel->getColorBlindToggle());
    EXPECT_EQ(game->getColorBlindMode(), before);
    // Each toggle logs its new value as 0 or 1, so two toggles log both values whichever way the
    // option started.
    EXPECT_TRUE(loggedContaining(std::string("Color blind mode is now: ") + (before ? "0" : "1")));
    EXPECT_TRUE(loggedContaining(std::string("Color blind mode is now: ") + (before ? "1" : "0")));
}

TEST_F(OptionsLayerTest, EnablingTheGameServiceSignsInAndShowsDisableInTheSamePlace) {
    GameManager::sharedState()->setGameCenterEnabled(false);
    OptionsLayer* panel = openOptions();
    CCMenuItemSpriteExtra* enable = panel->getEnableGameCenterItem();
    CCMenuItemSpriteExtra* disable = panel->getDisableGameCenterItem();
    ASSERT_NE(enable, nullptr);
    ASSERT_NE(disable, nullptr);
    EXPECT_TRUE(enable->isVisible());
    EXPECT_FALSE(disable->isVisible());
    // Enable and Disable share one height and only one is visible, so they swap in a single place.
    EXPECT_EQ(enable->getPosition().y, disable->getPosition().y);
    tapNode(enable);
    // Enabling also signs the local player in.
    EXPECT_TRUE(GameManager::sharedState()->getGameCenterEnabled());
    EXPECT_TRUE(GameKitHelper::sharedInstance()->isLocalPlayerAuthenticated());
    EXPECT_FALSE(enable->isVisible());
    EXPECT_TRUE(disable->isVisible());
    tapNode(disable);
    EXPECT_FALSE(GameManager::sharedState()->getGameCenterEnabled());
    EXPECT_TRUE(enable->isVisible());
}

TEST_F(OptionsLayerTest, TutorialResetOnlyOnYes) {
    GameManager* game = GameManager::sharedState();
    for (bool yes : {false, true}) {
        // The flag is set true for each case. Cancel keeps it true; Yes clears it.
        game->setShowedFirstTutorial(true);
        OptionsLayer* panel = openOptions();
        tapNode(menuItem(panel, 0));
        answerAlert(yes);
        EXPECT_EQ(game->getShowedFirstTutorial(), !yes) << (yes ? "Yes" : "Cancel");
        panel->removeFromParentAndCleanup(true);
    }
}

TEST_F(OptionsLayerTest, SupportWaitsForTheOptionsToSlideOutThenSlidesIn) {
    OptionsLayer* panel = openOptions();
    tapNode(menuItem(panel, 2));
    // Tapping Support turns the forced touch priority off while the options panel slides out.
    EXPECT_FALSE(forcePriorityOn());
    advance(0.4);
    // At 0.4 s the options panel is still there and support has not been added. By 0.6 s the
    // options panel is gone, and support is up at the panel z order with the forced priority back
    // on.
    EXPECT_EQ(childOfKind<SupportLayer>(scene), nullptr);
    EXPECT_NE(childOfKind<OptionsLayer>(scene), nullptr);
    advance(0.2);
    EXPECT_EQ(childOfKind<OptionsLayer>(scene), nullptr);
    SupportLayer* support = childOfKind<SupportLayer>(scene);
    ASSERT_NE(support, nullptr);
    EXPECT_TRUE(forcePriorityOn());
    EXPECT_EQ(support->getZOrder(), SlideInLayer::kPanelZ);
    advance(0.6);
    const CCPoint mail = centreOf(static_cast<CCNode*>(support->getMailMenu()->getChildren()->objectAtIndex(0)));
    // The mail button sits on the window's vertical centre line, 40 points times f above the
    // middle.
    EXPECT_FLOAT_EQ(mail.x, win().width / 2);
    EXPECT_FLOAT_EQ(mail.y, win().height / 2 + 40 * f());
    // Closing support turns the forced priority off at once; the panel is gone after its 0.6 s
    // slide-out.
    tapNode(support->getCloseButton());
    EXPECT_FALSE(forcePriorityOn());
    advance(0.6);
    EXPECT_EQ(childOfKind<SupportLayer>(scene), nullptr);
}

TEST_F(OptionsLayerTest, TheSupportFrameIsWholeOnThePhoneAndThePad) {
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad" : "phone");
        reattachPanels(pad);
        SupportLayer* support = SupportLayer::create();
        ASSERT_NE(support, nullptr);
        SlideInLayer::openPanel(support, scene);
        advance(0.6);
        const ScreenPixels screen = ScreenPixels::grab(director);
        // The frame is 260 x 370 points times f, centred 25 f under the window's middle: its
        // borders match their mirror images across the frame's middle.
        CCLayer* inner = support->getInternalLayer();
        const float cx = win().width / 2, cy = win().height / 2 - 25 * f();
        const float hw = 130 * f(), hh = 185 * f();
        auto pixel = [&](float x, float y) {
            const CCPoint at = inner->convertToWorldSpace(CCPoint(x, y));
            return screen.at(static_cast<int>(at.x), static_cast<int>(at.y));
        };
        auto same = [](ScreenPixels::Rgb a, ScreenPixels::Rgb b) {
            // Pixels count as the same when each channel differs by at most 8.
            return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
        };
        // The border lies in the outer 4 points of the art (the inside shades from top to bottom).
        for (float d = 0.5f; d < 4 * f(); d += 1) {
            EXPECT_TRUE(same(pixel(cx - hw + d, cy), pixel(cx + hw - d, cy))) << "left and right sides, " << d << " in";
            EXPECT_TRUE(same(pixel(cx, cy - hh + d), pixel(cx, cy + hh - d))) << "bottom and top, " << d << " in";
        }
        // The scene is emptied so the next device starts with no panel.
        scene->removeAllChildrenWithCleanup(true);
    }
}

TEST_F(OptionsLayerTest, SupportMailFileHoldsTheBody) {
    SupportLayer* support = SupportLayer::create();
    SlideInLayer::openPanel(support, scene);
    advance(0.6);
    tapNode(static_cast<CCNode*>(support->getMailMenu()->getChildren()->objectAtIndex(0)));
    std::string text;
    // Reads every file in the outbox and keeps the text of the last one; one tap is expected to
    // write one file.
    for (const auto& entry : std::filesystem::directory_iterator(home + "/Library/Outbox")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    ASSERT_FALSE(text.empty());
    // Header lines end in CR LF.
    EXPECT_NE(text.find("To: support@vexmora.example\r\n"), std::string::npos);
    EXPECT_NE(text.find("Subject: Vexmora Support\r\n"), std::string::npos);
    const std::string body =
        "\r\n\r\n\r\nGame: Vexmora\r\n\r\nUserID: " + getDeviceIdentifier() + "\r\n\r\nPlatform: 1\r\n";
    EXPECT_EQ(text.substr(text.size() - body.size()), body) << "headers end, then two line breaks and the lines";
}

TEST_F(OptionsLayerTest, WithoutNetworkNoMailIsWritten) {
    setNetworkCheck([] { return false; });
    SupportLayer* support = SupportLayer::create();
    SlideInLayer::openPanel(support, scene);
    advance(0.6);
    support->onEmailSupport(nullptr);
    // With the network reported down, no outbox directory is created and an alert is shown
    // instead.
    EXPECT_FALSE(std::filesystem::exists(home + "/Library/Outbox"));
    EXPECT_NE(childOfKind<MVAlertLayer>(scene), nullptr);
}

TEST_F(OptionsLayerTest, OptionsSurviveARestartOfTheGame) {
    GameManager::sharedState()->setGameCenterEnabled(false);
    OptionsLayer* panel = openOptions();
    drag(panel->getVolumes().music, 0.25f);
    drag(panel->getVolumes().effects, 0.75f);
    tapNode(panel->getColorBlindToggle());
    const bool colorBlind = GameManager::sharedState()->getColorBlindMode();
    tapNode(panel->getEnableGameCenterItem());
    tapNode(panel->getCloseButton());
    advance(0.6);
    // Saved explicitly before the restart, so only what was written survives.
    GameManager::sharedState()->save();

    restartGame();
    // Effects volume is forced to 1 after the restart. Reading 0.75 afterwards then shows that
    // setup restored the saved value and that it is not left over in the engine.
    audio::SimpleAudioEngine::sharedEngine()->setEffectsVolume(1.0f);
    GameManager::sharedState()->setup();
    EXPECT_FLOAT_EQ(GameSoundManager::sharedManager()->BGMusicVolume(), 0.25f);
    EXPECT_FLOAT_EQ(audio::SimpleAudioEngine::sharedEngine()->effectsVolume(), 0.75f);
    EXPECT_EQ(GameManager::sharedState()->getColorBlindMode(), colorBlind);
    EXPECT_TRUE(GameManager::sharedState()->getGameCenterEnabled());

    // A new panel reads the restored values: slider, label, toggle, and the Disable item shown.
    OptionsLayer* again = openOptions();
    EXPECT_FLOAT_EQ(again->getVolumes().music->getValue(), 0.25f);
    EXPECT_STREQ(again->getVolumes().effectsLabel->getString(), "Effects, 75%");
    EXPECT_EQ(again->getColorBlindToggle()->isActive(), colorBlind);
    EXPECT_TRUE(again->getDisableGameCenterItem()->isVisible());
}
