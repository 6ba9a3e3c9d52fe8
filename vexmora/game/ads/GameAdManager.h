#pragma once
// The glue between the game and its two ad clients (banner and interstitial). Start-up creates
// it through setupAds; the game manager's interstitial steps use the free functions below.
// In this game no banner is put on screen and no interstitial is shown.
#include "CCObject.h"
#include "LocalAdClients.h"

#include <memory>
#include <string>

class GameAdManager : public engine::CCObject, public AdInterstitialDelegate {
public:
    // Posted (CCNotificationCenter) by the application when it becomes active again.
    static const char* const kDidBecomeActiveNotification;

    static GameAdManager* sharedState();
    // Drops the manager (tests); the next sharedState() sets everything up again.
    static void purgeSharedState();

    ~GameAdManager() override;

    void setup() {}
    void enableBanner();
    void disableBanner();
    void showInterstitial();
    void cacheInterstitial();
    bool hasCachedInterstitial();
    void showInterstitial(const std::string& location);
    void cacheInterstitial(const std::string& location);
    bool hasCachedInterstitial(const std::string& location);

    bool shouldDisplayInterstitial(const std::string& location) override { return true; }
    void didCloseInterstitial(const std::string& location) override {}
    void didClickInterstitial(const std::string& location) override { m_waitingForReturn = true; }
    void didFailToLoadInterstitial(const std::string& location) override;
    void didCacheInterstitial(const std::string& location) override;
    void didDismissInterstitial(const std::string& location) override { cacheInterstitial(); }

    void returnedFromWeb(engine::CCObject* notification);

    AdBannerView* bannerView() { return m_bannerView.get(); }
    bool isBannerActive() const { return m_bannerActive; }
    bool isWaitingForReturn() const { return m_waitingForReturn; }

private:
    GameAdManager();
    void setupBanner();
    void setupInterstitials();

    std::unique_ptr<AdBannerView> m_bannerView;
    bool m_bannerActive = false;
    bool m_waitingForReturn = false;
};

void setupAds();
void enableBannerAd();
void disableBannerAd();
void showInterstitialAd();
void cacheInterstitialAd();
bool hasCachedInterstitialAd();
void showInterstitialAdForLocation(const char* location);
void cacheInterstitialAdForLocation(const char* location);
bool hasCachedInterstitialAdForLocation(const char* location);
