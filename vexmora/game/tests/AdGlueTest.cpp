// The ad glue over the local ad clients: nothing fills on its own, and every callback path of the
// interstitial client reaches the manager's answers.
#include "GameAdManager.h"
#include "GameStateTestFixture.h"

#include "platform/LogCapture.h"

#include <string>
#include <vector>

// The capture is built with the fixture; TearDown purges the ad manager and the interstitial
// client so the next test sets them up afresh and its request counts start at zero.
class AdGlueTest : public GameStateTestFixture {
protected:
    void SetUp() override {
        GameStateTestFixture::SetUp();
        // Clearing after the base SetUp leaves only lines logged by the test's own ad calls to be
        // counted.
        capture.lines.clear();  // only what the ads log
    }
    void TearDown() override {
        GameAdManager::purgeSharedState();
        AdInterstitialClient::purgeSharedInstance();
        GameStateTestFixture::TearDown();
    }
    int linesWith(const std::string& text) { return capture.count(text); }
    AdInterstitialClient* client() { return AdInterstitialClient::sharedInstance(); }

    platform::LogCapture capture;
};

// Setup builds a 320x50 banner with one request but keeps it out of the root view, starts the
// client and asks once for the default location; since nothing fills, showing does nothing, and a
// second setup asks no more.
TEST_F(AdGlueTest, SetupPreparesAHiddenBannerAndAsksForOneInterstitialThatNeverFills) {
    setupAds();
    GameAdManager* ads = GameAdManager::sharedState();
    ASSERT_NE(ads->bannerView(), nullptr);
    EXPECT_EQ(ads->bannerView()->requestCount(), 1);
    EXPECT_FALSE(ads->isBannerActive());
    EXPECT_FALSE(ads->bannerView()->isInRootView());
    EXPECT_FLOAT_EQ(ads->bannerView()->frame().width, 320);
    EXPECT_FLOAT_EQ(ads->bannerView()->frame().height, 50);
    EXPECT_TRUE(client()->isStarted());
    EXPECT_EQ(client()->cacheRequestCount(AdInterstitialClient::kDefaultLocation), 1);
    EXPECT_FALSE(hasCachedInterstitialAd());
    showInterstitialAd();
    EXPECT_FALSE(client()->isShowing());

    setupAds();
    EXPECT_EQ(client()->cacheRequestCount(AdInterstitialClient::kDefaultLocation), 1) << "set up once";
}

// Adding twice leaves one banner in the root view, and removing twice leaves it inactive: both
// calls can be repeated.
TEST_F(AdGlueTest, BannerIsAddedOnceAndRemoved) {
    GameAdManager* ads = GameAdManager::sharedState();
    enableBannerAd();
    EXPECT_TRUE(ads->isBannerActive());
    EXPECT_TRUE(ads->bannerView()->isInRootView());
    EXPECT_TRUE(ads->bannerView()->isInFront());
    enableBannerAd();
    disableBannerAd();
    EXPECT_FALSE(ads->isBannerActive());
    EXPECT_FALSE(ads->bannerView()->isInRootView());
    disableBannerAd();
    EXPECT_FALSE(ads->isBannerActive());
}

TEST_F(AdGlueTest, FailedLoadsAreLoggedAndCachedOnesAnnounced) {
    setupAds();
    cacheInterstitialAdForLocation("mainMenu");
    // Only one failure line: the setup's default request failed before a delegate was set, so the
    // mainMenu request alone logs.
    EXPECT_EQ(linesWith("Failed to load"), 1) << "the setup's request went to no delegate yet";
    EXPECT_FALSE(hasCachedInterstitialAdForLocation("mainMenu"));

    client()->setFillsRequests(true);
    cacheInterstitialAdForLocation("mainMenu");
    EXPECT_EQ(linesWith("Did cache mainMenu"), 1);
    EXPECT_TRUE(hasCachedInterstitialAdForLocation("mainMenu"));
    cacheInterstitialAdForLocation("mainMenu");
    // Two requests: the failed one and the filled one; the third call is skipped because an ad for
    // mainMenu is already cached.
    EXPECT_EQ(client()->cacheRequestCount("mainMenu"), 2) << "no request while one is cached";
    cacheInterstitialAd();
    EXPECT_EQ(linesWith("Did cache Default"), 1);
    EXPECT_TRUE(hasCachedInterstitialAd());
}

// Showing uses up the cached ad; dismissal caches the default location again, and a click leaves
// the manager waiting until the app becomes active.
TEST_F(AdGlueTest, ShownInterstitialRecachesWhenDismissedAndWaitsForTheReturnFromTheWeb) {
    setupAds();
    client()->setFillsRequests(true);
    cacheInterstitialAdForLocation("level");
    showInterstitialAdForLocation("level");
    ASSERT_TRUE(client()->isShowing()) << "the manager always agrees to show";
    EXPECT_FALSE(hasCachedInterstitialAdForLocation("level"));
    client()->closeShownInterstitial();
    EXPECT_FALSE(client()->isShowing());
    EXPECT_TRUE(hasCachedInterstitialAd()) << "dismissal caches the default location";
    EXPECT_FALSE(GameAdManager::sharedState()->isWaitingForReturn());

    showInterstitialAd();
    ASSERT_TRUE(client()->isShowing());
    client()->clickShownInterstitial();
    EXPECT_TRUE(GameAdManager::sharedState()->isWaitingForReturn());
    adsApplicationDidBecomeActive();
    EXPECT_FALSE(GameAdManager::sharedState()->isWaitingForReturn());
}
