// The application's life cycle on a real view, with the window's events delivered as the frame loop
// delivers them: the launch sets up the ad glue, and the window coming back (its focus regained
// after the game opened a link, or a restore after a minimise) is a return to the foreground that
// reaches the ads and the level select; the system's low-memory notice is a memory warning.
#include "ScreenTestFixture.h"

#include "AppController.h"
#include "AppDelegate.h"
#include "CCBMFontConfiguration.h"
#include "CCDirectorCaller.h"
#include "CCLayerColor.h"
#include "CCMenu.h"
#include "CCMenuItemSpriteExtra.h"
#include "GameAdManager.h"
#include "LevelPage.h"
#include "LevelSelectLayer.h"
#include "MainQueue.h"
#include "PlatformBridge.h"
#include "platform/InputEvent.h"
#include "platform/Settings.h"
#include "platform/tests/UrlOpenerStandIn.h"

#include <utility>
#include <vector>

using namespace engine;
using Type = platform::InputEvent::Type;

namespace {

// Leaving and coming back, as the window reports it: the focus going to another window, or a minimise.
const std::pair<Type, Type> kAwayAndBack[] = {{Type::FocusLost, Type::FocusGained}, {Type::Minimised, Type::Restored}};

const char kRatingsPage[] = "https://ratings.example/vexmora";
const std::string kRatingsPageVariable = platform::Settings::environmentName("VEXMORA", "ratingsPage");

class AppLifecycleTest : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        // The launch takes its folders again: the loading screen's sheets are in the generated bundle.
        setenv("VEXMORA_BUNDLE", (std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle").c_str(), 1);
        setenv(kRatingsPageVariable.c_str(), kRatingsPage, 1);
        setNetworkCheck([] { return true; });
    }
    void TearDown() override {
        unsetenv(kRatingsPageVariable.c_str());
        setNetworkCheck(nullptr);
        setRatingPromptHandler(nullptr);
        GameAdManager::purgeSharedState();
        AdInterstitialClient::purgeSharedInstance();
        ScreenTestFixture::TearDown();
    }
    static void deliver(Type type) {
        platform::InputEvent event;
        event.type = type;
        CCDirectorCaller::sharedDirectorCaller()->deliver(event);
    }
    static AdInterstitialClient* client() { return AdInterstitialClient::sharedInstance(); }
};

TEST_F(AppLifecycleTest, TheLaunchSetsUpTheAdsAndAReturnEndsTheWaitForATappedInterstitial) {
    AppDelegate game;
    AppController controller(game);
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    // Asked of the client first: asking the manager would make one.
    EXPECT_TRUE(client()->isStarted());
    EXPECT_EQ(client()->cacheRequestCount(AdInterstitialClient::kDefaultLocation), 1);
    GameAdManager* ads = GameAdManager::sharedState();
    ASSERT_NE(ads->bannerView(), nullptr);
    EXPECT_EQ(ads->bannerView()->requestCount(), 1) << "the banner is prepared";
    EXPECT_FALSE(ads->isBannerActive());
    EXPECT_FALSE(ads->bannerView()->isInRootView()) << "and not shown";

    client()->setFillsRequests(true);
    for (const auto& [away, back] : kAwayAndBack) {
        cacheInterstitialAd();
        showInterstitialAd();
        ASSERT_TRUE(client()->isShowing());
        client()->clickShownInterstitial();
        ASSERT_TRUE(ads->isWaitingForReturn());
        deliver(away);
        EXPECT_TRUE(ads->isWaitingForReturn()) << platform::inputEventTypeName(away);
        deliver(back);
        EXPECT_FALSE(ads->isWaitingForReturn()) << platform::inputEventTypeName(back);
    }
}

TEST_F(AppLifecycleTest, RatingFromTheLevelSelectOpensItsPagesWhenTheWindowComesBack) {
    AppDelegate game;
    AppController controller(game);
    // What the launch installs: the bridge's rating prompt reaches the controller.
    setRatingPromptHandler([&controller] { controller.promptForRating(); });
    UrlOpenerStandIn opener(std::string(TEST_BINARY_DIR) + "/lifecycle-xdg");
    show(LevelSelectLayer::scene(7, 0));
    LevelSelectLayer* layer = runningLayer<LevelSelectLayer>();
    ASSERT_NE(layer, nullptr);
    auto page = [layer](unsigned int i) { return static_cast<LevelPage*>(layer->getPages()->objectAtIndex(i)); };
    auto locked = [&page](unsigned int i) {
        return page(i)->getLockLayer()->isVisible() || !page(i)->getLevelMenu()->isEnabled();
    };
    ASSERT_NE(page(0)->getLockLayer(), nullptr);
    std::vector<CCMenuItemSpriteExtra*> rate = findAll<CCMenuItemSpriteExtra>(page(0)->getLockLayer());
    ASSERT_EQ(rate.size(), 1u) << "the lock's one button: Rate";

    tapNode(rate[0]);
    MainQueue::sharedQueue()->drain();
    EXPECT_EQ(opener.arguments(), std::string(kRatingsPage) + "\n");
    runFor(0.5);
    EXPECT_TRUE(locked(0)) << "the player is still at the ratings page";

    deliver(Type::FocusLost);
    runFor(0.5);
    EXPECT_TRUE(locked(0));
    deliver(Type::FocusGained);
    frame();
    frame();
    for (unsigned int i = 0; i < 3; ++i) EXPECT_FALSE(locked(i)) << "page " << i;
    EXPECT_EQ(game.getLevelSelectRefreshes(), 1);
    EXPECT_EQ(runningLayer<LevelSelectLayer>(), layer) << "opened without leaving the screen";

    // Focus coming and going afterwards is no return from anywhere.
    deliver(Type::FocusLost);
    deliver(Type::FocusGained);
    runFor(0.1);
    EXPECT_EQ(game.getLevelSelectRefreshes(), 1);
}

TEST_F(AppLifecycleTest, AMemoryWarningForgetsTheParsedFonts) {
    AppDelegate game;
    AppController controller(game);
    ASSERT_TRUE(game.applicationDidFinishLaunching());
    CCBMFontConfiguration* font = FNTConfigLoadFile("goldFont.fnt");
    ASSERT_NE(font, nullptr);
    font->retain();
    ASSERT_EQ(FNTConfigLoadFile("goldFont.fnt"), font) << "kept while memory lasts";
    deliver(Type::LowMemory);
    EXPECT_NE(FNTConfigLoadFile("goldFont.fnt"), font) << "parsed again after the warning";
    font->release();
}

}  // namespace
