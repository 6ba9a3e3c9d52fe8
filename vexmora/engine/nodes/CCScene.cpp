#include "CCScene.h"

#include "CCDirector.h"

namespace engine {

CCScene::CCScene() {
    m_bIgnoreAnchorPointForPosition = true;
    setAnchorPoint(CCPoint(0.5f, 0.5f));
}

CCScene* CCScene::create() {
    CCScene* scene = new CCScene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool CCScene::init() {
    CCDirector* director = CCDirector::sharedDirector();
    if (!director)
        return false;
    setContentSize(director->getWinSize());
    applyScreenScale();
    return true;
}

void CCScene::applyScreenScale() {
    const float factor = CCDirector::sharedDirector()->getScreenScaleFactor();
    // Before the director has a view there are no screen metrics; a scale of 0 would hide the scene.
    if (factor > 0)
        setScale(factor);
}

}  // namespace engine
