#pragma once
// What every GL test of the game does around its scenes: a hidden view of a given device on a
// director that runs by a hand-stepped clock, and taking it all down again so the next view
// starts from empty caches.
#include "CCApplication.h"
#include "CCContentManager.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCFileUtils.h"
#include "CCLabelBMFont.h"
#include "CCScene.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "CCTouchDispatcher.h"
#include "EAGLView.h"
#include "ccGLStateCache.h"
#include "platform/Clock.h"
#include "platform/LaunchOptions.h"

#include <string>

namespace gameviewtest {

// Null when the view cannot be made. The bundle is the generated one of this build.
inline engine::CCDirector* attachView(engine::CCApplication& app, platform::ManualClock& clock, const char* title,
                                      int width, int height, bool pad, int scale = 1) {
    platform::LaunchOptions launch;
    launch.device.isPad = pad;
    app.setLaunchOptions(launch);
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    director->setClock(&clock);
    director->setOpenGLView(nullptr);
    platform::WindowOptions options;
    options.title = title;
    options.device = platform::DeviceProfile{"test", width, height, scale, pad};
    options.hidden = true;
    options.vsync = false;
    if (!engine::EAGLView::viewWithOptions(options)) return nullptr;
    director->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
    engine::CCFileUtils::setBundlePath(std::string(PROJECT_BUILD_DIR) + "/vexmora/vexmora-bundle");
    return director;
}

// Runs a fresh scene holding only the node, with no touch handler left from earlier scenes, so
// layers register their touches as they enter. The caller steps the first frame.
inline engine::CCScene* runSceneWith(engine::CCDirector* director, engine::CCNode* node) {
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(node);
    director->getTouchDispatcher()->removeAllDelegates();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    return scene;
}

// Ends the director and empties the caches whose textures die with the view's GL context.
inline void detachView(engine::CCDirector* director) {
    director->getTouchDispatcher()->removeAllDelegates();
    director->end();
    director->mainLoop();
    director->setClock(nullptr);
    engine::CCLabelBMFont::purgeCachedData();
    engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
    engine::CCTextureCache::purgeSharedTextureCache();
    // Resolved paths name the last device's resolution variants.
    engine::CCContentManager::purgeSharedManager();
    engine::ccGLInvalidateStateCache();
}

}  // namespace gameviewtest
