#pragma once
// The first screen: launch art, a random tip and a progress bar while the game's sprite sheets
// load one per frame; it also loads the saved game, starts the game-service sign-in and hands over
// to the main menu at its last step.
#include "CCLayer.h"

namespace engine {
class CCLabelBMFont;
class CCScene;
class CCSprite;
}  // namespace engine

class LoadingLayer : public engine::CCLayer {
public:
    static constexpr int kLastStep = 13;
    static constexpr int kTipCount = 22;

    static engine::CCScene* scene();
    static LoadingLayer* create();
    // Starts decoding, on worker threads, the pictures the loading screen and its steps load, so
    // they only need uploading when their turn comes. Whatever is not taken is dropped at the end.
    static void prefetchTextures();
    ~LoadingLayer() override;
    bool init() override;

    // The bar shows percent of its full width (never wider than full).
    void setProgress(int percent);
    void loadStep();

    // The tip of draw (0 ... kTipCount - 1).
    static const char* tipForDraw(int draw);

    int getStep() const { return step; }
    engine::CCLabelBMFont* getTipLabel() { return tipLabel; }
    engine::CCSprite* getProgressBar() { return progressBar; }
    float getBarFullWidth() const { return barFullWidth; }

private:
    engine::CCSprite* addFrameSprite(const char* frameName, const engine::CCPoint& position);
    void addTip(const engine::CCSize& win, float tablet);
    void addProgressBar(float tablet);
    void scheduleStep(float delay);
    void finish();

    int step = 0;
    engine::CCLabelBMFont* tipLabel = nullptr;
    engine::CCSprite* progressBar = nullptr;
    float barFullWidth = 0;
    float barHeight = 0;
};
