#include "MoreGamesManager.h"

#include "CCLog.h"
#include "PlistDictionary.h"

MoreGamesManager* MoreGamesManager::sharedState() {
    static MoreGamesManager* manager = new MoreGamesManager();
    return manager;
}

void MoreGamesManager::promoImageDownloaded(const std::string& code) {
    engine::CCLog("Downloaded %s", code.c_str());
    m_hasNewGames = true;
}

void MoreGamesManager::saveToDictionary(PlistDictionary* dictionary) {
    dictionary->setStringForKey("moreGamesString", m_moreGamesString);
    dictionary->setBoolForKey("hasNewGames", m_hasNewGames);
    dictionary->setIntegerForKey("lastDay", m_lastDay);
    dictionary->setIntegerForKey("lastMonth", m_lastMonth);
}

void MoreGamesManager::loadFromDictionary(PlistDictionary* dictionary) {
    m_moreGamesString = dictionary->getStringForKey("moreGamesString");
    if (m_moreGamesString.empty()) m_moreGamesString = "qz_plim";
    m_hasNewGames = dictionary->getBoolForKey("hasNewGames");
    m_lastDay = dictionary->getIntegerForKey("lastDay");
    m_lastMonth = dictionary->getIntegerForKey("lastMonth");
}
