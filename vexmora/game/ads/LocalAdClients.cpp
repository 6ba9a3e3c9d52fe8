/*
 * Implements an offline banner view and interstitial client. Cache requests are counted per
 * location and filled at once only when fills are allowed. Cached flags are kept per location, and
 * at most one interstitial shows at a time, tracked by its location name. Closing or clicking
 * tells the delegate of that action first, then of the dismissal.
 */
#include "LocalAdClients.h"

#include <memory>

const char* const AdInterstitialClient::kDefaultLocation = "Default";

// The frame starts at the origin with the given size; setFrame places it later.
AdBannerView::AdBannerView(float width, float height, const std::string& adUnitId) : m_adUnitId(adUnitId) {
    m_frame.width = width;
    m_frame.height = height;
}

namespace {
// A function-local static, so the first sharedInstance call creates the client. After
// purgeSharedInstance, the next call builds a fresh client that is not started and has no
// delegate.
std::unique_ptr<AdInterstitialClient>& sharedClient() {
    static std::unique_ptr<AdInterstitialClient> client;
    return client;
}
}  // namespace

AdInterstitialClient* AdInterstitialClient::sharedInstance() {
    if (!sharedClient()) sharedClient() = std::make_unique<AdInterstitialClient>();
    return sharedClient().get();
}

void AdInterstitialClient::purgeSharedInstance() { sharedClient().reset(); }

void AdInterstitialClient::setAppId(const std::string& appId, const std::string& signature) {
    m_appId = appId;
    m_signature = signature;
}

void AdInterstitialClient::cacheInterstitial(const std::string& location) {
    if (!m_started) return;
    // Requests are counted before the fill check, so failed requests count too. Requests made
    // before start are not counted.
    ++m_requests[location];
    if (!m_fills) {
        if (m_delegate) m_delegate->didFailToLoadInterstitial(location);
        return;
    }
    m_cached[location] = true;
    // The delegate hears of the fill inside this call. A delegate may react at once, as
    // GameAdManager does for "mainMenu".
    if (m_delegate) m_delegate->didCacheInterstitial(location);
}

bool AdInterstitialClient::hasCachedInterstitial(const std::string& location) const {
    auto it = m_cached.find(location);
    // An unknown location and a cleared flag both read as not cached.
    return it != m_cached.end() && it->second;
}

int AdInterstitialClient::cacheRequestCount(const std::string& location) const {
    auto it = m_requests.find(location);
    return it == m_requests.end() ? 0 : it->second;
}

bool AdInterstitialClient::showInterstitial(const std::string& location) {
    if (!m_started || isShowing() || !hasCachedInterstitial(location)) return false;
    if (m_delegate && !m_delegate->shouldDisplayInterstitial(location)) return false;
    // Showing uses up the cached ad. An empty location name leaves isShowing() false, since
    // showing is tracked by a non-empty name.
    m_cached[location] = false;
    m_showing = location;
    return true;
}

void AdInterstitialClient::closeShownInterstitial() {
    if (!isShowing()) return;
    if (m_delegate) m_delegate->didCloseInterstitial(m_showing);
    dismiss();
}

void AdInterstitialClient::clickShownInterstitial() {
    if (!isShowing()) return;
    if (m_delegate) m_delegate->didClickInterstitial(m_showing);
    dismiss();
}

void AdInterstitialClient::dismiss() {
    // The name is copied before it is cleared, so the delegate still receives it. The delegate may
    // cache again during this call.
    const std::string location = m_showing;
    m_showing.clear();
    if (m_delegate) m_delegate->didDismissInterstitial(location);
}
