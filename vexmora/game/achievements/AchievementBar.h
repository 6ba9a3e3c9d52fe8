#pragma once
// The banner of one earned achievement: icon, title and description on a panel, centred as a
// group. It drops in from just above the play area, waits, rises again and tells whoever queued it.
#include <functional>
#include <string>
#include <utility>

#include "CCNode.h"

namespace engine {
class CCLayerColor;
class CCSprite;
}  // namespace engine

class AchievementBar : public engine::CCNode {
public:
    static constexpr float kSlideTime = 1.0f;
    static constexpr float kHoldTime = 1.5f;
    static constexpr float kEaseRate = 2.0f;
    static constexpr int kZOrder = 105;

    // An empty or NULL icon (or a frame the sheets lack) shows the default "gk-icon.png".
    static AchievementBar* create(const char* title, const char* description, const char* icon);

    // The parent show() uses instead of the running scene; not retained.
    virtual engine::CCNode* getTargetScene() { return m_pTargetScene; }
    virtual void setTargetScene(engine::CCNode* scene) { m_pTargetScene = scene; }
    // Adds the banner to its target scene (else the director's running scene) at z 105 and runs the
    // drop; with no scene to show on, the banner is done at once so the queue moves on.
    void show();
    // Run once the banner is done (or could not be shown); the notifier that queues it installs it.
    void setFinishedHandler(std::function<void()> handler) { m_finished = std::move(handler); }

    // What moves: the banner's panel, icon and texts sit in it.
    engine::CCLayerColor* getContainer() const { return m_pContainer; }
    engine::CCSprite* getIconSprite() const { return m_pIcon; }
    float getBarHeight() const { return m_fBarHeight; }
    const std::string& getTitle() const { return m_title; }

private:
    AchievementBar() = default;
    bool init(const char* title, const char* description, const char* icon);
    engine::CCSprite* makeIcon(const char* icon);
    void displayFinished();

    engine::CCLayerColor* m_pContainer = nullptr;
    float m_fBarHeight = 0;
    engine::CCNode* m_pTargetScene = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    std::string m_title;
    std::function<void()> m_finished;
};
