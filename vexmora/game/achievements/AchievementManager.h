#pragma once
// The player's achievement progress: the percent reached per achievement id (it only ever rises),
// and the descriptions of all achievements read from "AchievementsDesc.plist" in the bundle.
// A raising report is stored and sent to the game service; the first 100 queues a banner.
#include <string>

#include "CCNode.h"

namespace engine {
class CCArray;
class CCDictionary;
}  // namespace engine

class AchievementManager : public engine::CCNode {
public:
    static AchievementManager* sharedState();
    // Frees the singleton; the next sharedState() reads the descriptions again (tests, restarts).
    static void purgeSharedState();

    ~AchievementManager() override;

    virtual engine::CCDictionary* getReportedAchievements() { return m_pReportedAchievements; }
    virtual void setReportedAchievements(engine::CCDictionary* reported);

    int percentForAchievement(const std::string& identifier);
    bool isAchievementEarned(const std::string& identifier);
    // Every CCString id at 100 or more; an empty array gives true.
    bool areAchievementsEarned(engine::CCArray* identifiers);
    void reportAchievementWithID(const std::string& identifier, int percent);
    void notifyAchievement(const std::string& identifier);
    // Autoreleased description dictionaries, by "order" ascending; equal orders keep file order.
    engine::CCArray* getAllAchievementsSorted();

    // The description dictionary of an id, or NULL.
    engine::CCDictionary* descriptionForAchievement(const std::string& identifier);

private:
    AchievementManager() = default;
    bool init();
    void loadDescriptions();

    engine::CCDictionary* m_pDescriptions = nullptr;
    engine::CCDictionary* m_pReportedAchievements = nullptr;
};
