#pragma once
// The on-screen banner of one earned achievement: a window-wide strip that slides down from the top
// of its scene, waits, slides back up and tells the notifier it is done. For now the strip is a plain
// node carrying the texts; the nine-slice frame, icon sprite and font labels hang on it later.
#include <string>

#include "CCNode.h"

class AchievementBar : public engine::CCNode {
public:
    static constexpr float kHeight = 60.0f;
    static constexpr float kDefaultWidth = 320.0f;
    static constexpr float kSlideTime = 1.0f;
    static constexpr float kHoldTime = 1.5f;
    static constexpr float kEaseRate = 2.0f;
    static constexpr int kZOrder = 105;

    static AchievementBar* create(const char* title, const char* description, const char* icon);

    // The parent show() uses instead of the running scene; not retained.
    void setTargetScene(engine::CCNode* scene) { m_pTargetScene = scene; }
    engine::CCNode* getTargetScene() const { return m_pTargetScene; }
    // Adds the banner to its target scene (else the director's running scene) at z 105 and runs the
    // slide; with no scene to show on, the banner is done at once so the queue moves on.
    void show();

    engine::CCNode* getStrip() const { return m_pStrip; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getDescription() const { return m_description; }
    const std::string& getIcon() const { return m_icon; }
    float getBarHeight() const { return kHeight; }

private:
    AchievementBar() = default;
    bool init(const char* title, const char* description, const char* icon);
    void displayFinished();

    engine::CCNode* m_pStrip = nullptr;
    engine::CCNode* m_pTargetScene = nullptr;
    std::string m_title;
    std::string m_description;
    std::string m_icon;
};
