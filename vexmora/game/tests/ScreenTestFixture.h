#pragma once
// For the GL tests of the game's screens: a fresh game state on a hidden phone-sized view with the
// generated bundle's sheets, a clock the test steps, taps through the touch dispatcher, and
// helpers that find nodes and labels on screen.
#include "AppDelegate.h"
#include "CCApplication.h"
#include "CCArray.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCLabelBMFont.h"
#include "CCScene.h"
#include "CCSet.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "CCTouch.h"
#include "CCTouchDispatcher.h"
#include "EAGLView.h"
#include "GameKitHelper.h"
#include "GameStateTestFixture.h"
#include "GameViewTestSupport.h"
#include "PlayLayer.h"
#include "ccGLStateCache.h"
#include "platform/Clock.h"
#include "platform/LaunchOptions.h"
#include "platform/Random.h"

#include <functional>
#include <string>
#include <vector>

struct ScreenTestApp : engine::CCApplication {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

class ScreenTestFixture : public GameStateTestFixture {
protected:
    static constexpr double kStep = 1.0 / 60.0;

    void SetUp() override {
        GameStateTestFixture::SetUp();
        // Back buttons reach the menu and the selects through the routes the game installs.
        AppDelegate::installSceneRoutes();
        attachDevice(false);
        GameManager::sharedState()->setup();
        platform::seedRandom(1234);
    }

    void TearDown() override {
        PlayLayer::setEndLevelHandler(nullptr);
        gameviewtest::detachView(director);
        // As the shared fixture ends, but the director keeps its scheduler and action manager for
        // the next test.
        restartGame();
        GameKitHelper::resetForTesting();
        audio::SimpleAudioEngine::end();
        SaveTestFixture::TearDown();
    }

    GameManager* manager() { return GameManager::sharedState(); }

    // A fresh view of the phone (320 x 480) or the pad (768 x 1024), one pixel per point, with the
    // game's sheets loaded.
    void useDevice(bool pad) {
        gameviewtest::detachView(director);
        attachDevice(pad);
    }

    // Saves the state, ends the run and loads it again, as a new start from that save would.
    void reloadFromSave() {
        manager()->save();
        restartGame();
        manager()->setup();
    }

    void show(engine::CCScene* scene) {
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        frame();
        frame();
    }
    void frame() {
        clock.advance(kStep);
        director->mainLoop();
    }
    void runFor(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += kStep) frame();
    }

    void touch(unsigned int phase, const engine::CCPoint& gl) {
        finger.setTouchInfo(0, gl.x, director->getWinSize().height - gl.y);
        engine::CCSet set;
        set.addObject(&finger);
        engine::CCTouchDispatcher* dispatcher = director->getTouchDispatcher();
        if (phase == engine::CCTOUCHBEGAN)
            dispatcher->touchesBegan(&set, nullptr);
        else
            dispatcher->touchesEnded(&set, nullptr);
        set.removeObject(&finger);
    }
    void tap(const engine::CCPoint& gl) {
        touch(engine::CCTOUCHBEGAN, gl);
        touch(engine::CCTOUCHENDED, gl);
    }
    void tapNode(engine::CCNode* node) { tap(node->getParent()->convertToWorldSpace(node->getPosition())); }

    // Every node below root (depth first) that is a T and passes the test.
    template <typename T>
    static std::vector<T*> findAll(engine::CCNode* root, const std::function<bool(T*)>& test = nullptr) {
        std::vector<T*> found;
        collect<T>(root, test, found);
        return found;
    }
    template <typename T>
    static T* findFirst(engine::CCNode* root, const std::function<bool(T*)>& test = nullptr) {
        std::vector<T*> found = findAll<T>(root, test);
        return found.empty() ? nullptr : found.front();
    }
    static engine::CCLabelBMFont* labelWithText(engine::CCNode* root, const std::string& text) {
        return findFirst<engine::CCLabelBMFont>(
            root, [&](engine::CCLabelBMFont* label) { return text == label->getString(); });
    }
    // The running scene's first child of type T once a scene change has finished.
    template <typename T>
    T* runningLayer() {
        engine::CCScene* running = director->getRunningScene();
        engine::CCArray* children = running ? running->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* layer = dynamic_cast<T*>(children->objectAtIndex(i))) return layer;
        return nullptr;
    }

    ScreenTestApp app;
    engine::CCDirector* director = nullptr;
    platform::ManualClock clock;
    engine::CCTouch finger;

private:
    void attachDevice(bool pad) {
        director = gameviewtest::attachView(app, clock, "screen test", pad ? 768 : 320, pad ? 1024 : 480, pad);
        ASSERT_NE(director, nullptr);
        for (const char* sheet : {"VX_LaunchSheet.plist", "VX_GameSheet.plist", "VX_GameSheet2.plist"})
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }

    template <typename T>
    static void collect(engine::CCNode* node, const std::function<bool(T*)>& test, std::vector<T*>& found) {
        if (!node) return;
        if (T* match = dynamic_cast<T*>(node))
            if (!test || test(match)) found.push_back(match);
        engine::CCArray* children = node->getChildren();
        for (unsigned int i = 0; children && i < children->count(); ++i)
            collect<T>(static_cast<engine::CCNode*>(children->objectAtIndex(i)), test, found);
    }
};
