#pragma once
// The panel over a finished level: the level's statues (found ones pop in one after another),
// the fireflies collected, and the buttons next (levels 1 and 2 only), replay and menu. Opening it
// records the level as completed and saves.
#include <vector>

#include "nodes/CCLayer.h"

namespace glimward {

class CCMenu;
class CCSprite;

class EndLevelLayer : public CCLayerColor {
public:
    static constexpr float kStatueInset = 20;
    static constexpr float kStatuePopDelay = 0.5f;
    static constexpr float kStatuePopSeconds = 0.4f;
    static constexpr float kStatueStartScale = 3.0f;
    static constexpr const char* kQuitSound = "OOT_MainMenu_Cancel.caf";

    // ---- the panel's rules ----
    // Only the first two levels offer the next one.
    static bool offersNextLevel(int level);
    // The x of each of `count` statues of width `width` across a frame `frameWidth` wide whose left
    // edge is at `frameX`.
    static std::vector<float> statueXs(float frameX, float frameWidth, int count, float width);
    // The slot's last completed level after finishing `level`.
    static int lastCompletedAfter(int lastCompleted, int level) { return lastCompleted < level ? level : lastCompleted; }

    // Autoreleased; the play layer adds it to its scene.
    static EndLevelLayer* initEndLevelLayer();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void removeMe();
    void onNext(NSObject* sender);
    void onRestart(NSObject* sender);
    void onQuit(NSObject* sender);

    CCMenu* menu() const { return menu_; }
    CCSprite* mainArea() const { return mainArea_; }
    float bgWidth() const { return bgWidth_; }
    float bgHeight() const { return bgHeight_; }
    // The statues' black silhouettes and their found copies, in statue order.
    const std::vector<CCSprite*>& silhouettes() const { return silhouettes_; }
    const std::vector<CCSprite*>& foundStatues() const { return foundStatues_; }

private:
    void addButtons();
    void addFrame();
    void addStatues();
    void addFireflies();
    // Resumes play and takes the panel away; the play layer then does what the button asks.
    class PlayLayer* leave();

    CCMenu* menu_ = nullptr;
    CCSprite* mainArea_ = nullptr;
    float bgWidth_ = 0, bgHeight_ = 0;
    float nextButtonHeight_ = 0;
    std::vector<CCSprite*> silhouettes_, foundStatues_;  // children
    bool leaving_ = false;
};

}  // namespace glimward
