/*
 * A singleton linking the game to a banner view and the shared interstitial client. Its
 * constructor builds and frames the banner, which is loaded but kept off screen. It also starts
 * the interstitial client, requests the default location and registers itself as the client's
 * delegate. The free functions at the end route the game's plain calls to the singleton and turn a
 * null location into an empty string. Dismissal re-caches the default location, and a click sets a
 * flag that returnedFromWeb turns into a close callback.
 */
#include "GameAdManager.h"

#include "CCApplication.h"
#include "CCDirector.h"
#include "CCLog.h"
#include "GameManager.h"
#include "GameSettings.h"

using namespace engine;

namespace {
GameAdManager* s_sharedAdManager = nullptr;
}

GameAdManager* GameAdManager::sharedState() {
    // There is no separate init: the constructor does all the setup on the first call.
    if (!s_sharedAdManager) s_sharedAdManager = new GameAdManager();
    return s_sharedAdManager;
}

void GameAdManager::purgeSharedState() {
    if (s_sharedAdManager) s_sharedAdManager->release();
    s_sharedAdManager = nullptr;
}

GameAdManager::GameAdManager() {
    setupBanner();
    setupInterstitials();
}

GameAdManager::~GameAdManager() {
    AdInterstitialClient* client = AdInterstitialClient::sharedInstance();
    // The client lives on after this manager, so the delegate is cleared to stop callbacks into a
    // destroyed object.
    client->setDelegate(nullptr);
}

void GameAdManager::setupBanner() {
    const CCSize window = CCDirector::sharedDirector()->getWinSize();
    // A pad is assumed only when an application object exists and reports the pad platform.
    const bool pad =
        CCApplication::sharedApplication() && CCApplication::sharedApplication()->getTargetPlatform() == kTargetIpad;
    // The standard phone banner, or the full-width portrait banner on a pad.
    const float width = pad ? window.width : 320.0f;
    const float height = pad ? 90.0f : 50.0f;
    m_bannerView = std::make_unique<AdBannerView>(width, height, GameSettings::shared().get("adBannerUnitId"));
    m_bannerView->loadRequest();
    AdRect frame;
    // The frame uses a top-left origin, so y = height − banner height puts the banner at the
    // window's bottom. For example, a 320 by 480 phone window gives (0, 430, 320, 50).
    frame.x = pad ? (window.width - width) / 2 : 0.0f;
    frame.y = window.height - height;
    frame.width = width;
    frame.height = height;
    m_bannerView->setFrame(frame);
    // The banner is framed but stays out of the view hierarchy until enableBanner.
    m_bannerActive = false;
}

void GameAdManager::setupInterstitials() {
    const platform::Settings& settings = GameSettings::shared();
    AdInterstitialClient* client = AdInterstitialClient::sharedInstance();
    client->setAppId(settings.get("adInterstitialAppId"), settings.get("adInterstitialAppSignature"));
    // start must come first, because the client ignores cache requests made before it starts.
    client->start();
    client->cacheInterstitial(AdInterstitialClient::kDefaultLocation);
    // The delegate is set after the first request, so that request's result reaches no delegate.
    client->setDelegate(this);
}

void GameAdManager::enableBanner() {
    // The flag stops repeated calls from adding the banner again.
    if (m_bannerActive) return;
    m_bannerActive = true;
    m_bannerView->addToRootView();
    m_bannerView->bringToFront();
}

void GameAdManager::disableBanner() {
    // Disabling always removes the banner and clears the flag, even if the banner was never
    // enabled.
    if (!m_bannerView) return;
    m_bannerActive = false;
    m_bannerView->removeFromSuperview();
}

void GameAdManager::showInterstitial() { showInterstitial(AdInterstitialClient::kDefaultLocation); }

void GameAdManager::cacheInterstitial() { cacheInterstitial(AdInterstitialClient::kDefaultLocation); }

bool GameAdManager::hasCachedInterstitial() { return hasCachedInterstitial(AdInterstitialClient::kDefaultLocation); }

void GameAdManager::showInterstitial(const std::string& location) {
    AdInterstitialClient::sharedInstance()->showInterstitial(location);
}

void GameAdManager::cacheInterstitial(const std::string& location) {
    // A location that already has an ad cached is not requested again.
    if (hasCachedInterstitial(location)) return;
    AdInterstitialClient::sharedInstance()->cacheInterstitial(location);
}

bool GameAdManager::hasCachedInterstitial(const std::string& location) {
    return AdInterstitialClient::sharedInstance()->hasCachedInterstitial(location);
}

void GameAdManager::didFailToLoadInterstitial(const std::string&) { CCLog("Failed to load"); }

void GameAdManager::didCacheInterstitial(const std::string& location) {
    CCLog("Did cache %s", location.c_str());
    // Only the "mainMenu" location prompts the game manager to show its main-menu ad.
    if (location == "mainMenu") GameManager::sharedState()->showMainMenuAd();
}

void GameAdManager::returnedFromWeb() {
    // This acts only after a click. The flag is cleared so a second activation does not report a
    // close twice. The close is reported for the default location, whatever location was clicked.
    if (!m_waitingForReturn) return;
    m_waitingForReturn = false;
    didCloseInterstitial(AdInterstitialClient::kDefaultLocation);
}

void setupAds() { GameAdManager::sharedState()->setup(); }

void enableBannerAd() { GameAdManager::sharedState()->enableBanner(); }

void disableBannerAd() { GameAdManager::sharedState()->disableBanner(); }

void showInterstitialAd() { GameAdManager::sharedState()->showInterstitial(); }

void cacheInterstitialAd() { GameAdManager::sharedState()->cacheInterstitial(); }

bool hasCachedInterstitialAd() { return GameAdManager::sharedState()->hasCachedInterstitial(); }

void showInterstitialAdForLocation(const char* location) {
    // A null location becomes an empty name here and in the two functions below.
    GameAdManager::sharedState()->showInterstitial(location ? location : "");
}

void cacheInterstitialAdForLocation(const char* location) {
    GameAdManager::sharedState()->cacheInterstitial(location ? location : "");
}

bool hasCachedInterstitialAdForLocation(const char* location) {
    return GameAdManager::sharedState()->hasCachedInterstitial(location ? location : "");
}

void adsApplicationDidBecomeActive() { GameAdManager::sharedState()->returnedFromWeb(); }
