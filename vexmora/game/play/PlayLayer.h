#pragma once
// The layer of one level in play: builds the level's definition, the board and the HUD, sets the
// target when the countdown ends and leads the level to its end (area-cleared banner, end of
// level). Pausing runs the layer's exit once, which freezes every action and schedule of the level.
#include "CCLayer.h"
#include "PlayContext.h"

#include <functional>

namespace engine {
class CCScene;
}
class LevelDefinition;
class MemoryGrid;
class UILayer;

class PlayLayer : public engine::CCLayer, public PlayContext {
public:
    // What happens once a level has its result: time in seconds rounded to hundredths, -1 when the
    // time ran out.
    using EndLevelHandler = std::function<void(PlayLayer* layer, float time)>;

    // The level's scene; the level select of its mode and area when the level cannot be set up.
    static engine::CCScene* scene(int levelId, int mode);
    static PlayLayer* create(int levelId, int mode);
    // A level built elsewhere (a replay keeps its definition; tests hand in their own).
    static PlayLayer* createWithDefinition(LevelDefinition* level);
    using engine::CCLayer::init;
    virtual bool init(int levelId, int mode);
    virtual bool initWithDefinition(LevelDefinition* level);
    ~PlayLayer() override;

    LevelDefinition* getLevelDefinition() override { return levelDefinition; }
    virtual UILayer* getUILayer() { return uiLayer; }
    virtual MemoryGrid* getGrid() { return grid; }
    int getSelectedColor() override;
    bool getColorBlindActive() override;

    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void setupTarget() override;
    void levelComplete() override;
    void levelFailed() override;
    void pauseGame() override;
    void resumeGame() override;
    void showAreaCleared(int levelId, int mode);
    void hideAreaCleared();
    void showEndLayer();

    // What shows the result; the game installs the end-of-level popup. Without a handler the
    // result is only recorded with the game manager. Either way it is logged first.
    static void setEndLevelHandler(EndLevelHandler handler);
    static void recordResult(PlayLayer* layer, float time);
    static const char* modeName(int mode);

protected:
    PlayLayer() = default;

private:
    void finishLevel(float time);
    // The one place the pause button and the back key open the pause panel.
    void showPausePanel();

    MemoryGrid* grid = nullptr;
    LevelDefinition* levelDefinition = nullptr;
    UILayer* uiLayer = nullptr;
    engine::CCNode* areaCleared = nullptr;
};
