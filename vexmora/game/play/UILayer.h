#pragma once
// The HUD of a level in play, a clear colour layer over the board. It runs the level's timeline:
// first-time tutorials, the challenge display, the countdown, the clock and the time bar, the
// palette of colour levels, the start/check button, and the outcome handed to the play layer.
// Touches reach the board only once the start button has been pressed.
#include "CCLayerColor.h"
#include "RoundClock.h"

#include <string>

namespace engine {
class CCArray;
class CCMenu;
class CCSprite;
}  // namespace engine
class CCMenuItemSpriteExtra;
class MemoryGrid;

class UILayer : public engine::CCLayerColor {
public:
    static UILayer* create(MemoryGrid* grid);
    using engine::CCLayerColor::init;
    virtual bool init(MemoryGrid* grid);
    ~UILayer() override;

    void keyBackClicked() override;
    virtual float getElapsedTime() { return clock.getElapsed(); }
    virtual int getSelectedColor() { return selectedColor; }

    void update(float dt) override;
    void draw() override {}
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    void createColorPalette();
    void onColorSelected(engine::CCObject* button);
    void createTimeBar();
    void createBarStars();
    void updateTimeBar();
    void timeUp();
    void onStartButton(engine::CCObject* sender);
    void onPauseButton(engine::CCObject* sender);
    void addPenalty(float penalty);
    void showRowColors();
    void showTutorials();
    void showSecondTutorial(engine::CCObject* popup);
    void tutorialClosed(engine::CCObject* popup);
    void showNextChallenge();
    void startCountdown();
    void countdownStep();
    void startRound();

    // What tests and the end-of-level screen look at.
    CCMenuItemSpriteExtra* getStartButton() { return startButton; }
    CCMenuItemSpriteExtra* getPauseButton() { return pauseButton; }
    engine::CCMenu* getMenu() { return menu; }
    engine::CCSprite* getCountdownSign() { return countdownSign; }
    engine::CCSprite* getBar() { return bar; }
    float getFullBarWidth() const { return fullBarWidth; }
    unsigned int standingStars() const;
    bool isInputLocked() const { return inputLocked; }
    bool isStarted() const { return started; }

protected:
    UILayer() = default;

private:
    engine::CCPoint barLeftInHud();
    engine::CCSprite* barPieceSprite();
    void fallOff(engine::CCNode* node, float spin, float seconds);
    void stopPlay();

    engine::CCMenu* menu = nullptr;
    engine::CCArray* barStars = nullptr;
    engine::CCSprite* startButtonSprite = nullptr;
    engine::CCSprite* bar = nullptr;
    engine::CCSprite* barBackground = nullptr;
    engine::CCSprite* barTop = nullptr;
    engine::CCSprite* countdownSign = nullptr;
    float fullBarWidth = 0.0f;
    RoundClock clock;
    RoundCountdown countdown;
    int challengeIndex = 0;
    bool inputLocked = true;
    bool started = false;
    bool ended = false;
    MemoryGrid* grid = nullptr;
    engine::CCSprite* selectionRing = nullptr;
    int selectedColor = 0;
    CCMenuItemSpriteExtra* startButton = nullptr;
    CCMenuItemSpriteExtra* pauseButton = nullptr;
    engine::CCMenu* pauseMenu = nullptr;
};
