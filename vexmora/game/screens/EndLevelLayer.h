#pragma once
// The popup that ends a level: records the result, then shows "Level Complete!" with the stars
// earned, the time counting up and the best time, or "Time's Up!" when the time ran out; its
// buttons lead to the level select, a replay or the next level.
#include "MVAlertLayer.h"

namespace engine {
class CCScene;
}

class CCCounterLabel;
class LevelDefinition;
class PlayLayer;

class EndLevelLayer : public MVAlertLayer {
public:
    static constexpr int kPlayLayerZ = 100;

    // time: seconds rounded to hundredths, -1 when the time ran out.
    static EndLevelLayer* create(float time, LevelDefinition* levelDefinition);
    // The play layer's end of level: the popup over the level.
    static void showOnPlayLayer(PlayLayer* layer, float time);
    ~EndLevelLayer() override;
    bool init(float time, LevelDefinition* levelDefinition);

    void onMenu(engine::CCObject* sender);
    void onReplay(engine::CCObject* sender);
    void onNext(engine::CCObject* sender);
    void keyBackClicked() override;

    void showLayer();
    void showStars();
    void onStarLanded(engine::CCObject* star);

    // Stars for a time within an allowance: at most 0.75, 0.5 and 0.25 of it earn one, two, three.
    static int starsForTime(float time, float allowance);

    float getTime() const { return time; }
    CCCounterLabel* getTimeLabel() { return timeLabel; }
    engine::CCMenu* getButtonMenu() { return m_menu; }
    engine::CCLayer* getInnerLayer() { return m_internalLayer; }

private:
    EndLevelLayer() = default;
    void addFrameAndTitle();
    void addStarOutlines();
    void addButtons();
    void addTimeLabel();
    void showBest();
    // Every button leaves the popup the same way: no second press, then a fade to the next scene.
    void leaveFor(engine::CCScene* scene);

    LevelDefinition* levelDefinition = nullptr;
    CCCounterLabel* timeLabel = nullptr;
    engine::CCPoint bestPosition;
    engine::CCPoint starCenter;
    float time = -1;
    engine::CCPoint framePosition;
};
