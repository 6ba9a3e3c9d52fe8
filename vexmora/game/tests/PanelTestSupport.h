#pragma once
// The widget fixture with what the panel tests share: stepping whole seconds, the world centre of
// a node, the priority a touch delegate got and a layer behind the panels that counts its touches.
#include "WidgetTestFixture.h"

#include "CCArray.h"
#include "CCTouchHandler.h"
#include "GameKitHelper.h"
#include "GameManager.h"
#include "GameSoundManager.h"
#include "platform/LogCapture.h"
#include "SlideInLayer.h"
#include "audio/SimpleAudioEngine.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// The first child of the parent that is a T, or null.
template <class T>
T* childOfKind(engine::CCNode* parent) {
    engine::CCArray* children = parent ? parent->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        if (T* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
    return nullptr;
}

class PanelBehind : public engine::CCLayer {
public:
    static PanelBehind* create() {
        auto* layer = new PanelBehind();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override {
        ++touches;
        return true;
    }
    void registerWithTouchDispatcher() override {
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    int touches = 0;
};

class PanelTestFixture : public WidgetTestFixture {
protected:
    // Each test gets its own home; the generated bundle gives the settings.
    void SetUp() override {
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::string pattern = std::string(TEST_BINARY_DIR) + "/panels-home-XXXXXX";
        home = mkdtemp(&pattern[0]) ? pattern : std::string();
        ASSERT_FALSE(home.empty());
        setenv("VEXMORA_HOME", home.c_str(), 1);
        setenv("VEXMORA_BUNDLE", (std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle").c_str(), 1);
        WidgetTestFixture::SetUp();
        loadSheets();
        GameKitHelper::resetForTesting();
        GameManager::sharedState()->setup();
    }
    // The run's state ends as quitting does; the save file stays.
    void restartGame() {
        GameManager::purgeSharedState();
        GameSoundManager::purgeSharedManager();
        GameKitHelper::purgeSharedInstance();
    }
    bool loggedContaining(const std::string& text) const { return log.contains(text); }
    void reattachPanels(bool pad) {
        reattach(pad);
        loadSheets();
    }
    void reattachPanels(int width, int height, bool pad) {
        reattach(width, height, pad);
        loadSheets();
    }
    void loadSheets() {
        for (const char* sheet : {"VX_GameSheet.plist", "VX_GameSheet2.plist"})
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    void TearDown() override {
        WidgetTestFixture::TearDown();
        restartGame();
        GameKitHelper::resetForTesting();
        audio::SimpleAudioEngine::end();
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    }
    void advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0) frame();
    }
    engine::CCPoint centreOf(engine::CCNode* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void tapNode(engine::CCNode* node) { tap(centreOf(node)); }
    // INT_MAX when the delegate is not registered.
    int priorityOf(engine::CCTouchDelegate* delegate) {
        engine::CCTouchHandler* handler = director->getTouchDispatcher()->findHandler(delegate);
        return handler ? handler->getPriority() : INT_MAX;
    }
    bool forcePriorityOn() { return director->getTouchDispatcher()->getForcePrio(); }

    std::string home;
    platform::LogCapture log;
};
