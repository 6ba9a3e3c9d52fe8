#pragma once
// The memory game's state: best time of every level of every mode, highest unlocked level per
// mode, tutorial marks, options and flags; the next level, the stars a level has earned and every
// achievement rule. Saved as "CCGameManager.dat" only when the application asks (background after
// loading, quit from the main menu): the dictionaries in memory are the live state.
//
// Modes: 1 Area, 2 Challenge, 3-5 two to four colours, 6 fifth colour mode (no levels), 7 Pattern.
// A level id is area x 1000 + index, both from 1.
#include <string>
#include <vector>

#include "GManager.h"

namespace engine {
class CCDictionary;
}

class PlayLayer;
class LevelSelectLayer;

class GameManager : public GManager {
public:
    static constexpr const char* kSaveFileName = "CCGameManager.dat";

    static GameManager* sharedState();
    // Destroys the singleton, as at the end of a run; the next sharedState() starts empty.
    static void purgeSharedState();

    ~GameManager() override;

    void setup() override;
    void encodeDataTo(PlistDictionary* document) override;
    void dataLoaded(PlistDictionary* document) override;
    void firstLoad() override;

    virtual PlayLayer* getPlayLayer() { return playLayer; }
    virtual void setPlayLayer(PlayLayer* layer) { playLayer = layer; }
    virtual LevelSelectLayer* getLevelSelectLayer() { return levelSelectLayer; }
    virtual void setLevelSelectLayer(LevelSelectLayer* layer) { levelSelectLayer = layer; }
    virtual bool getInMainMenu() { return inMainMenu; }
    virtual void setInMainMenu(bool value) { inMainMenu = value; }
    virtual bool getGameCenterEnabled() { return gameCenterEnabled; }
    virtual void setGameCenterEnabled(bool value) { gameCenterEnabled = value; }
    virtual bool getFirstSetup() { return firstSetup; }
    virtual void setFirstSetup(bool value) { firstSetup = value; }
    virtual bool getShowedFirstTutorial() { return showedFirstTutorial; }
    virtual void setShowedFirstTutorial(bool value) { showedFirstTutorial = value; }
    virtual bool getShowedColorTutorial() { return showedColorTutorial; }
    virtual void setShowedColorTutorial(bool value) { showedColorTutorial = value; }
    virtual bool getColorBlindMode() { return colorBlindMode; }
    virtual void setColorBlindMode(bool value) { colorBlindMode = value; }
    virtual bool getDidRateGame() { return didRateGame; }
    virtual void setDidRateGame(bool value) { didRateGame = value; }
    virtual bool getColorBlindActive() { return colorBlindActive; }
    virtual void setColorBlindActive(bool value) { colorBlindActive = value; }
    virtual float getBGMusicVolume() { return BGMusicVolume; }
    virtual void setBGMusicVolume(float value) { BGMusicVolume = value; }
    virtual float getEffectsVolume() { return effectsVolume; }
    virtual void setEffectsVolume(float value) { effectsVolume = value; }

    // 0 when the level has no best time.
    float getBestTime(int level, int mode);
    // A won level: opens the next one and keeps the time when it beats the best.
    void completedLevel(int level, float time, int mode);
    void updateHighestLevel(int level, int mode);
    // Never below 1000, so the first level of area 1 is always open.
    int getHighestLevel(int mode);
    void setHighestLevel(int value, int mode);
    // The next level id, the first of the next area after an area's last, -1 after the mode's last.
    int getNextLevel(int level, int mode);

    int getStarsForLevel(int level, int mode);
    int getStarsForLevelRange(int first, int last, int mode);
    int getMaxStarsForLevelRange(int first, int last);
    void checkStarAchievements(int mode);

    // True once per tutorial index until resetTutorials.
    bool shouldShowTutorial(int index);
    void resetTutorials();
    // The two-page help: shows the first page (true), whose closing shows the second (false).
    bool showHelpTutorial();

    void playBackgroundMusic(const char* file);
    // No advertisements in this game.
    void showMainMenuAd() {}
    void showTimedAd() {}

    // Level counts of the areas of a mode, area 1 first; empty for modes without levels.
    static const std::vector<int>& areaSizesForMode(int mode);
    // "vexmora.ach.<group>.NN" for finishing the area / earning all its stars; "" when the mode has none.
    static std::string completionAchievementForArea(int mode, int area);
    static std::string starAchievementForArea(int mode, int area);

protected:
    GameManager();

private:
    void onHelpTutorialClosed(engine::CCObject* sender);

    engine::CCDictionary* scoreKeeper = nullptr;
    int helpTutorialStep = 0;
    engine::CCDictionary* valueKeeper = nullptr;
    PlayLayer* playLayer = nullptr;
    LevelSelectLayer* levelSelectLayer = nullptr;
    bool inMainMenu = false;
    bool gameCenterEnabled = false;
    bool firstSetup = false;
    bool showedFirstTutorial = false;
    bool showedColorTutorial = false;
    bool colorBlindMode = false;
    bool didRateGame = false;
    bool colorBlindActive = false;
    float BGMusicVolume = 0.0f;
    float effectsVolume = 0.0f;

    void replaceKeepers(engine::CCDictionary* scores, engine::CCDictionary* values);
    void applyVolumes();
};
