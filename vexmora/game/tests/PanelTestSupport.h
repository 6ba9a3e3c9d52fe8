#pragma once
// The widget fixture with what the panel tests share: stepping whole seconds, the world centre of
// a node, the priority a touch delegate got and a layer behind the panels that counts its touches.
#include "WidgetTestFixture.h"

#include "CCTouchHandler.h"
#include "GameSoundManager.h"
#include "SlideInLayer.h"
#include "audio/SimpleAudioEngine.h"

#include <cstdlib>

class PanelBehind : public engine::CCLayer {
public:
    static PanelBehind* create()
    {
        auto* layer = new PanelBehind();
        layer->init();
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override
    {
        ++touches;
        return true;
    }
    void registerWithTouchDispatcher() override
    {
        engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, 0, true);
    }
    int touches = 0;
};

class PanelTestFixture : public WidgetTestFixture {
protected:
    void SetUp() override
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        WidgetTestFixture::SetUp();
        loadSheets();
    }
    void reattachPanels(bool pad)
    {
        reattach(pad);
        loadSheets();
    }
    void loadSheets()
    {
        for (const char* sheet : {"VX_GameSheet.plist", "VX_GameSheet2.plist"})
            engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(sheet);
    }
    void TearDown() override
    {
        WidgetTestFixture::TearDown();
        GameSoundManager::purgeSharedManager();
        audio::SimpleAudioEngine::end();
    }
    void advance(double seconds)
    {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60.0)
            frame();
    }
    engine::CCPoint centreOf(engine::CCNode* node)
    {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
    void tapNode(engine::CCNode* node) { tap(centreOf(node)); }
    // INT_MAX when the delegate is not registered.
    int priorityOf(engine::CCTouchDelegate* delegate)
    {
        engine::CCTouchHandler* handler = director->getTouchDispatcher()->findHandler(delegate);
        return handler ? handler->getPriority() : INT_MAX;
    }
    bool forcePriorityOn() { return director->getTouchDispatcher()->getForcePrio(); }
};
