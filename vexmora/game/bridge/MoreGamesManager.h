#pragma once
// The maker's other games: the list the more-games panel shows, the flag the main menu marks, and
// a daily check against the maker's server that refreshes the list and fetches missing pictures.
// The list, the flag, the date of the last check and the day no server last answered are saved with
// the game manager's save file.
#include <string>

#include "CCNode.h"

namespace engine {
class CCArray;
}

class PlistDictionary;

class MoreGamesManager : public engine::CCNode {
public:
    // This game's own code: it may stand in the server's list and is never shown or fetched.
    static constexpr const char* kOwnCode = "vx";
    static constexpr const char* kDefaultList = "qz_plim";
    // Codes become file names and URL paths: letters and digits only, at most this long.
    static constexpr std::size_t kMaxCodeLength = 32;
    // Longer replies are refused as a whole.
    static constexpr std::size_t kMaxReplyBytes = 4096;
    // Codes beyond this many in one reply are dropped: each costs file checks and a download started
    // on the main thread, so a reply full of codes would hold up a frame and fill Library.
    static constexpr std::size_t kMaxGames = 8;

    // Created on first use; lives for the process.
    static MoreGamesManager* sharedState();
    ~MoreGamesManager() override;

    virtual const std::string& getMoreGamesString() const { return m_moreGamesString; }
    virtual void setMoreGamesString(const std::string& list) { m_moreGamesString = list; }
    virtual bool getHasNewGames() const { return m_hasNewGames; }
    virtual void setHasNewGames(bool value) { m_hasNewGames = value; }

    // Sends the day's request when the network is up and the day has changed; returns at once.
    void checkMoreGames();
    // True (and today is stored) when no check ran today; the year is not compared.
    bool isNewDay();
    void onMoreGamesResponse(engine::CCObject* sender, void* data);
    // A reply is accepted when it holds at least one usable code; codes that are not letters and
    // digits are skipped and logged, and only the first kMaxGames usable codes are kept. False
    // (nothing changed) for a reply without usable codes.
    bool parseMoreGames(const std::string& reply);
    // Autoreleased CCStrings between "_"s; empty tokens stay, a trailing "_" adds nothing.
    static engine::CCArray* splitString(const std::string& text);
    static bool isValidGameCode(const std::string& code);
    // "promo_<code>.png", or "promo_<code>-hd.png" on a high-resolution screen.
    static std::string promoImageName(const std::string& code);

    void promoImageDownloaded(const std::string& code);
    // Autoreleased CCStrings: the listed codes other than this game's whose picture is present.
    engine::CCArray* getMoreGames();

    void saveToDictionary(PlistDictionary* dictionary);
    void loadFromDictionary(PlistDictionary* dictionary);

    int getLastDay() const { return m_lastDay; }
    int getLastMonth() const { return m_lastMonth; }
    // Tests: a fixed local date (day 1-31, month 0-11) instead of the clock; day 0 restores the clock.
    static void setTodayForTesting(int day, int month);
    // Tests: forgets the singleton so the next sharedState() starts fresh.
    static void purgeSharedState();

private:
    MoreGamesManager() = default;
    void checkFailed(const char* why);
    // Nothing answered at the server's address: asks again at the next start, logs once a day.
    void noServerAnswered();

    int m_lastMonth = -1;
    int m_lastDay = -1;
    std::string m_moreGamesString = kDefaultList;
    bool m_hasNewGames = false;
    // The day and month the missing server was last logged; 0 for never.
    int m_noServerDay = 0;
    int m_noServerMonth = 0;
};
