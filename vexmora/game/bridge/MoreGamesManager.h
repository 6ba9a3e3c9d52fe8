#pragma once
// Stand-in for the more-games manager of the game screens: only what the bridge and the save
// document need (the flag a downloaded promotion image sets, and its saved fields). The full
// manager (game list from the maker's server, daily check) replaces this file.
#include <string>

#include "CCObject.h"

class MoreGamesManager : public engine::CCObject {
public:
    // Created on first use; lives for the process.
    static MoreGamesManager* sharedState();

    void promoImageDownloaded(const std::string& code);
    bool getHasNewGames() const { return m_hasNewGames; }

    void saveToDictionary(::PlistDictionary* dictionary);
    void loadFromDictionary(::PlistDictionary* dictionary);

private:
    MoreGamesManager() = default;

    std::string m_moreGamesString = "qz_plim";
    bool m_hasNewGames = false;
    int m_lastDay = -1;
    int m_lastMonth = -1;
};
