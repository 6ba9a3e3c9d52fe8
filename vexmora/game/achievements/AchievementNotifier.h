#pragma once
// Shows achievement banners one after another, with a chime whose pitch rises through a series,
// and keeps the banner being shown on top when the director switches scenes.
#include "CCNode.h"

namespace engine {
class CCArray;
}

class AchievementBar;

class AchievementNotifier : public engine::CCNode {
public:
    static constexpr float kChimePitchStep = 0.05f;
    static constexpr float kChimeGain = 0.3f;

    static AchievementNotifier* sharedState();
    // Frees the singleton and its banners (tests, shutdown).
    static void purgeSharedState();

    ~AchievementNotifier() override;

    void notifyAchievement(const char* title, const char* description, const char* icon);
    void showNextAchievement();
    // The active banner's slide has ended: it leaves its scene and the next one starts.
    void achievementDisplayFinished();
    // Told by the scene delegate on every scene switch.
    void willSwitchToScene(engine::CCNode* scene);

    AchievementBar* getActiveBar() const { return m_pActiveBar; }
    unsigned int getQueuedCount() const;
    engine::CCNode* getCurrentScene() const { return m_pCurrentScene; }
    // Banners shown since the queue was last found empty.
    static int getBannersInRow();

private:
    AchievementNotifier() = default;
    bool init();

    engine::CCNode* m_pCurrentScene = nullptr;
    engine::CCArray* m_pQueue = nullptr;
    AchievementBar* m_pActiveBar = nullptr;
};
