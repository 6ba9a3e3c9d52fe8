#pragma once
// The screen a level is built behind: the splash and a status line while the play layer loads the
// level on its own thread, then "Touch to continue" (play starts with a 0.5 s fade) or
// "Loading Failed" (a touch goes back to the level map).
//
// Threads: the level loader reports through levelLoaded / loadingFailed, which only set atomic
// flags; the tick does the scene, cache and overlay work on the main thread.
#include <atomic>
#include <string>

#include "nodes/CCLayer.h"
#include "nodes/CCScene.h"

namespace glimward {

class CCLabelTTF;
class LoadingScene;
class CCSprite;
class PlayScene;

class LoadingLayer : public CCLayer {
public:
    static constexpr const char* kSplashImage = "Default.png";
    static constexpr float kPlayFadeSeconds = 0.5f;

    static LoadingLayer* layerWithLevel(const std::string& levelName);
    bool initLevel(const std::string& levelName);
    ~LoadingLayer() override;

    void onEnter() override;
    void onExit() override;
    // Shows the progress overlay unless the level is already done.
    void onEnterTransitionDidFinish() override;

    // Every frame: starts building once the delegate allows it, then carries the loader's report over.
    void tick(float dt);
    void beginLoading();
    // Any thread.
    void levelLoaded() { loadedReport_.store(true, std::memory_order_release); }
    void loadingFailed() { failedReport_.store(true, std::memory_order_release); }

    void ccTouchesEnded(const NSSet& touches, UIEvent* event) override;
    // The back key: back to the map after a failure, ignored otherwise.
    void keyBackClicked();
    // Return and Space do what a touch does here, so a keyboard player need not reach for the mouse.
    void keyPressed(const std::string& key);

    bool isLoading() const { return isLoading_; }
    bool loadingLevel() const { return loadingLevel_; }
    bool hasFailed() const { return loadingFailed_; }
    bool alreadyDone() const { return alreadyDone_; }
    PlayScene* playScene() const { return playScene_; }
    CCLabelTTF* loadingInfo() const { return loadingInfo_; }
    CCSprite* backdrop() const { return backdrop_; }
    CCSprite* splash() const { return defaultImage_; }

private:
    void handleLevelLoaded();
    void releaseShellPictures();
    void handleLoadingFailed();
    void removeSplash();
    void returnToMap();
    void startPlay();
    void continueFromTouch();

    CCSprite* backdrop_ = nullptr;      // a child; hidden while the splash covers it
    CCSprite* defaultImage_ = nullptr;  // a child until loading ends
    CCLabelTTF* loadingInfo_ = nullptr;
    std::string levelName_;
    PlayScene* playScene_ = nullptr;  // retained until handed to the director
    std::atomic<bool> loadedReport_{false};
    std::atomic<bool> failedReport_{false};
    bool alreadyDone_ = false;
    bool loadingLevel_ = false;
    bool loadingFailed_ = false;
    bool isLoading_ = true;
    bool imagesLoaded_ = false;
    LoadingScene* owner_ = nullptr;  // the scene that forwards reports here; it clears this first
    friend class LoadingScene;
};

class LoadingScene : public CCScene {
public:
    static LoadingScene* sceneWithLevel(const std::string& levelName);
    bool initLevel(const std::string& levelName);
    ~LoadingScene() override;

    // Called by the delegate on the level loader's thread.
    void levelLoaded();
    void loadingFailed();
    LoadingLayer* layer() const { return layer_; }

private:
    // Weak: the layer tells the scene when it leaves, so a late report finds no layer.
    std::atomic<LoadingLayer*> layer_{nullptr};
    friend class LoadingLayer;
};

}  // namespace glimward
