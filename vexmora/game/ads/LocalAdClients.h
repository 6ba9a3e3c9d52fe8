#pragma once
// Local stand-ins for the two advertising clients: a banner view and an interstitial client.
// Nothing is fetched: a request never fills unless a test allows it, so the glue's every
// callback path can be reached on demand and none in a normal run.
#include <map>
#include <string>

struct AdRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class AdBannerView {
public:
    AdBannerView(float width, float height, const std::string& adUnitId);

    void loadRequest() { ++m_requests; }
    int requestCount() const { return m_requests; }
    const std::string& adUnitId() const { return m_adUnitId; }

    // In view coordinates (origin top left).
    const AdRect& frame() const { return m_frame; }
    void setFrame(const AdRect& frame) { m_frame = frame; }

    // The root view's hierarchy, reduced to whether the banner is in it and on top.
    void addToRootView() { m_inRootView = true; }
    void bringToFront() { m_inFront = m_inRootView; }
    void removeFromSuperview() { m_inRootView = m_inFront = false; }
    bool isInRootView() const { return m_inRootView; }
    bool isInFront() const { return m_inFront; }

private:
    std::string m_adUnitId;
    AdRect m_frame;
    int m_requests = 0;
    bool m_inRootView = false;
    bool m_inFront = false;
};

class AdInterstitialDelegate {
public:
    virtual ~AdInterstitialDelegate() = default;
    virtual bool shouldDisplayInterstitial(const std::string& location) = 0;
    virtual void didCloseInterstitial(const std::string& location) = 0;
    virtual void didClickInterstitial(const std::string& location) = 0;
    virtual void didFailToLoadInterstitial(const std::string& location) = 0;
    virtual void didCacheInterstitial(const std::string& location) = 0;
    virtual void didDismissInterstitial(const std::string& location) = 0;
};

class AdInterstitialClient {
public:
    static const char* const kDefaultLocation;

    static AdInterstitialClient* sharedInstance();
    // Drops the shared client (tests, shutdown).
    static void purgeSharedInstance();

    void setAppId(const std::string& appId, const std::string& signature);
    void start() { m_started = true; }
    bool isStarted() const { return m_started; }
    void setDelegate(AdInterstitialDelegate* delegate) { m_delegate = delegate; }

    // Fills at once when fills are allowed, else reports a failed load; nothing before start().
    void cacheInterstitial(const std::string& location);
    bool hasCachedInterstitial(const std::string& location) const;
    // Shows a cached interstitial when the delegate agrees; false when none is shown.
    bool showInterstitial(const std::string& location);
    bool isShowing() const { return !m_showing.empty(); }
    int cacheRequestCount(const std::string& location) const;

    // What a player does with a shown interstitial: close it, or tap it (the web opens).
    void closeShownInterstitial();
    void clickShownInterstitial();

    // Test switch: let cache requests fill.
    void setFillsRequests(bool fills) { m_fills = fills; }

private:
    void dismiss();

    AdInterstitialDelegate* m_delegate = nullptr;
    std::string m_appId;
    std::string m_signature;
    std::map<std::string, bool> m_cached;
    std::map<std::string, int> m_requests;
    std::string m_showing;
    bool m_started = false;
    bool m_fills = false;
};
