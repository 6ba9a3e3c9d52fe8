/*
 * Checks a server at most once a day for the list of other games, keeps the list as one
 * underscore-joined string of checked codes, and fetches the promo pictures it lacks. A check
 * sends a GET whose reply is parsed into codes; codes whose picture already exists but were not in
 * the previous list, and each finished download, set the new-games flag. A failed check sets the
 * recorded day to -1, so the next check asks again even on the same day. The list, the flag and
 * the recorded days go to and from the save dictionary.
 */
#include "MoreGamesManager.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <vector>

#include "CCArray.h"
#include "CCHttpClient.h"
#include "CCLog.h"
#include "CCString.h"
#include "PlatformBridge.h"
#include "GameSettings.h"
#include "PlistDictionary.h"
#include "PromoDownloader.h"

using engine::CCArray;
using engine::CCLog;
using engine::CCString;

namespace {

// Made on the first sharedState call; cleared by purgeSharedState or by the instance's destructor.
MoreGamesManager* gSharedState = nullptr;
// Zero means the real clock is used; a real tm_mday is never zero.
int gTestDay = 0;
int gTestMonth = 0;

// This build is the phone platform's; the other platform's script is kept for completeness.
bool isPlatformIOS() { return true; }

// At most this much of a server's text reaches the log, control bytes shown as '?'.
std::string loggable(const std::string& text, std::size_t limit = 64) {
    // A 70-character text with the default limit keeps its first 64 characters, each unprintable
    // one turned into '?', then gains "...".
    std::string shown = text.substr(0, limit);
    for (char& c : shown)
        if (!std::isprint(static_cast<unsigned char>(c))) c = '?';
    if (text.size() > limit) shown += "...";
    return shown;
}

std::string trimmed(const std::string& text) {
    const char* blank = " \t\r\n";
    std::size_t first = text.find_first_not_of(blank);
    if (first == std::string::npos) return std::string();
    // "  ab \n" gives first 2 and last 3, so the substring "ab"; all blanks gives an empty string.
    return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

std::string serverAddress() {
    // Trailing slashes go so that "host/" does not turn into "host//checkMoreGames.php".
    std::string server = GameSettings::shared().get("serverHost");
    while (!server.empty() && server.back() == '/') server.pop_back();
    return server;
}

// Every element is taken to be a CCString, as splitString makes them.
bool containsCode(CCArray* codes, const std::string& code) {
    for (unsigned int i = 0; i < codes->count(); ++i)
        if (static_cast<CCString*>(codes->objectAtIndex(i))->m_sString == code) return true;
    return false;
}

}  // namespace

// The downloader's handler reaches the instance through sharedState, so a download finishing after
// a purge makes a new instance.
MoreGamesManager* MoreGamesManager::sharedState() {
    if (!gSharedState) {
        gSharedState = new MoreGamesManager();
        PromoDownloader::shared().setFinishedHandler(
            [](const std::string& code) { MoreGamesManager::sharedState()->promoImageDownloaded(code); });
    }
    return gSharedState;
}

// Released, not deleted; when the release destroys it, the destructor's own reset is harmless.
void MoreGamesManager::purgeSharedState() {
    if (gSharedState) gSharedState->release();
    gSharedState = nullptr;
}

MoreGamesManager::~MoreGamesManager() {
    if (gSharedState == this) gSharedState = nullptr;
}

void MoreGamesManager::setTodayForTesting(int day, int month) {
    gTestDay = day;
    gTestMonth = month;
}

// Compares day and month only: a recorded 5 and 2 with today 5 and 2 returns false, but after a
// failure has set the recorded day to -1 it returns true again.
bool MoreGamesManager::isNewDay() {
    int day = gTestDay, month = gTestMonth;
    if (day == 0) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        day = local.tm_mday;
        month = local.tm_mon;
    }
    // On a new day the date is recorded at once, before any reply arrives.
    if (m_lastDay != -1 && m_lastDay == day && m_lastMonth == month) return false;
    m_lastDay = day;
    m_lastMonth = month;
    return true;
}

// The network and the serverHost setting are checked first, so without them the day is not used up
// and a later call can still check.
void MoreGamesManager::checkMoreGames() {
    if (!isNetworkAvailable()) return;
    const std::string server = serverAddress();
    if (server.empty()) {
        CCLog("More games: no serverHost setting, no check");
        return;
    }
    // The day is recorded only here, just before the request goes.
    if (!isNewDay()) return;
    engine::CCHttpRequest* request = new engine::CCHttpRequest();
    request->setRequestType(engine::CCHttpRequest::kHttpGet);
    request->setUrl((server + (isPlatformIOS() ? "/checkMoreGames.php" : "/checkMoreGamesAndroid.php")).c_str());
    request->setResponseCallback(this, httpresponse_selector(MoreGamesManager::onMoreGamesResponse));
    request->setTag("GET test");
    engine::CCHttpClient::getInstance()->send(request);
    request->release();
}

// Setting the recorded day to -1 makes the next isNewDay call return true.
void MoreGamesManager::checkFailed(const char* why) {
    CCLog("More games: check failed (%s); asking again at the next start", why);
    m_lastDay = -1;
}

// A check on day 5, month 2 that finds no server logs and stores 5 and 2; a second start that day
// records 5 and 2 again, sees them stored and stays quiet.
void MoreGamesManager::noServerAnswered() {
    // Without a server every start asks again; saying so once a day is enough.
    const bool saidToday = m_lastDay == m_noServerDay && m_lastMonth == m_noServerMonth;
    if (!saidToday && m_lastDay != -1) {
        CCLog("More games: no server answered at %s; the list stays as it was", serverAddress().c_str());
        m_noServerDay = m_lastDay;
        m_noServerMonth = m_lastMonth;
    }
    m_lastDay = -1;
}

// A null response, a missing server, a failed transfer, an empty or oversized body and a reply
// without valid codes each end in a different log line.
void MoreGamesManager::onMoreGamesResponse(engine::CCObject*, void* data) {
    auto* response = static_cast<engine::CCHttpResponse*>(data);
    if (!response) return checkFailed("no response");
    if (!response->isSucceed()) {
        if (response->isServerMissing()) return noServerAnswered();
        // The transfer's own words when it broke off, else the status the server gave.
        const std::string error = response->getErrorBuffer();
        const std::string why = !error.empty() ? loggable(error, 128)
                                               : "the server answered " + std::to_string(response->getResponseCode());
        return checkFailed(why.c_str());
    }
    std::vector<char>* bytes = response->getResponseData();
    if (bytes->empty()) return checkFailed("empty reply");
    // A body longer than kMaxReplyBytes is refused before being copied into a string.
    if (bytes->size() > kMaxReplyBytes) return checkFailed("reply too long");
    if (!parseMoreGames(std::string(bytes->begin(), bytes->end()))) checkFailed("no game codes in the reply");
}

// Valid codes are 1 to kMaxCodeLength characters, each passing isalnum, so they can name a file.
bool MoreGamesManager::isValidGameCode(const std::string& code) {
    if (code.empty() || code.size() > kMaxCodeLength) return false;
    for (char c : code)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string MoreGamesManager::promoImageName(const std::string& code) {
    // A high-resolution device turns the code "ab12" into "promo_ab12-hd.png".
    return "promo_" + code + (isHighResolution() ? "-hd.png" : ".png");
}

// "a__b_" gives the tokens "a", "" and "b": the trailing underscore ends the loop without an empty
// token, and an empty text gives an empty array.
CCArray* MoreGamesManager::splitString(const std::string& text) {
    CCArray* tokens = CCArray::create();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t bar = text.find('_', start);
        if (bar == std::string::npos) bar = text.size();
        tokens->addObject(CCString::create(text.substr(start, bar - start)));
        start = bar + 1;
    }
    return tokens;
}

// Returns false and leaves the stored list as it was when the reply holds no valid code.
bool MoreGamesManager::parseMoreGames(const std::string& reply) {
    const std::string text = trimmed(reply);
    std::vector<std::string> codes;
    std::size_t skipped = 0, dropped = 0;
    // Split in place rather than through splitString: a reply may hold a thousand tokens, and an
    // object each would cost the frame.
    for (std::size_t start = 0; start < text.size();) {
        // min turns npos into the text's end, so the last token runs to the end.
        std::size_t bar = std::min(text.find('_', start), text.size());
        const std::string token = text.substr(start, bar - start);
        start = bar + 1;
        if (isValidGameCode(token)) {
            if (codes.size() < kMaxGames)
                codes.push_back(token);
            else
                ++dropped;
        } else if (!token.empty() && skipped++ == 0) {
            // One line, not one per code: a reply may hold a thousand of them.
            CCLog("More games: skipped the code \"%s\": codes are letters and digits only", loggable(token).c_str());
        }
    }
    if (skipped > 1) CCLog("More games: skipped %zu codes in all", skipped);
    if (dropped) CCLog("More games: kept the first %zu codes, dropped %zu", kMaxGames, dropped);
    if (codes.empty()) {
        CCLog("More games: reply \"%s\" lists no game; list kept", loggable(text).c_str());
        return false;
    }

    // The old list is split before being overwritten, so codes new to this reply can be told
    // apart.
    CCArray* old = splitString(m_moreGamesString);
    m_moreGamesString.clear();
    // Joined with '_' so that splitString gives back the same codes.
    for (const std::string& code : codes) m_moreGamesString += (m_moreGamesString.empty() ? "" : "_") + code;
    CCLog("%s", loggable(m_moreGamesString, 256).c_str());

    for (const std::string& code : codes) {
        // The game's own code gets no promo picture.
        if (code == kOwnCode) continue;
        const std::string name = promoImageName(code);
        if (fileExistsInBundleOrLibrary(name)) {
            CCLog("File exists! %s", name.c_str());
            // A picture already present only marks new games when its code was absent from the
            // previous list; a missing one is downloaded, and its completion sets the flag.
            if (!containsCode(old, code)) m_hasNewGames = true;
        } else {
            CCLog("File does NOT exists! %s", name.c_str());
            downloadPromoImage(name, code);
        }
    }
    return true;
}

void MoreGamesManager::promoImageDownloaded(const std::string& code) {
    CCLog("Downloaded %s", code.c_str());
    m_hasNewGames = true;
}

// Only valid codes other than the game's own whose picture exists are returned, in list order.
CCArray* MoreGamesManager::getMoreGames() {
    CCArray* games = CCArray::create();
    CCArray* codes = splitString(m_moreGamesString);
    for (unsigned int i = 0; i < codes->count(); ++i) {
        auto* code = static_cast<CCString*>(codes->objectAtIndex(i));
        // The list comes from the save file too: only codes that can name a file are used.
        if (code->m_sString == kOwnCode || !isValidGameCode(code->m_sString)) continue;
        if (fileExistsInBundleOrLibrary(promoImageName(code->m_sString))) games->addObject(code);
    }
    return games;
}

void MoreGamesManager::saveToDictionary(PlistDictionary* dictionary) {
    // An empty list is not written, so loading falls back to kDefaultList.
    if (!m_moreGamesString.empty()) dictionary->setStringForKey("moreGamesString", m_moreGamesString);
    dictionary->setBoolForKey("hasNewGames", m_hasNewGames);
    dictionary->setIntegerForKey("lastDay", m_lastDay);
    dictionary->setIntegerForKey("lastMonth", m_lastMonth);
    dictionary->setIntegerForKey("noServerDay", m_noServerDay);
    dictionary->setIntegerForKey("noServerMonth", m_noServerMonth);
}

void MoreGamesManager::loadFromDictionary(PlistDictionary* dictionary) {
    m_moreGamesString = dictionary->getStringForKey("moreGamesString");
    // A save without a list starts from kDefaultList.
    if (m_moreGamesString.empty()) m_moreGamesString = kDefaultList;
    m_hasNewGames = dictionary->getBoolForKey("hasNewGames");
    m_lastDay = dictionary->getIntegerForKey("lastDay");
    m_lastMonth = dictionary->getIntegerForKey("lastMonth");
    m_noServerDay = dictionary->getIntegerForKey("noServerDay");
    m_noServerMonth = dictionary->getIntegerForKey("noServerMonth");
}
