/*
 * Keeps an outgoing and an incoming scene alive for the length of a transition and draws both
 * every frame in the order sceneOrder picked. initWithDuration retains both and turns touch
 * dispatch off. Subclasses run actions that call hideOutShowIn and then finish. finish schedules
 * setNewScene, which hands the incoming scene to the director and turns touch dispatch back on.
 */
#include "CCTransitionScene.h"

#include "CCCamera.h"
#include "CCDirector.h"
#include "CCMacros.h"
#include "CCTouchDispatcher.h"

namespace engine {

CCTransitionScene::~CCTransitionScene() {
    CC_SAFE_RELEASE(m_pInScene);
    CC_SAFE_RELEASE(m_pOutScene);
}

bool CCTransitionScene::initWithDuration(float duration, CCScene* scene) {
    if (!CCScene::init())
        return false;
    CCDirector* director = CCDirector::sharedDirector();
    m_fDuration = duration;
    m_pInScene = scene;
    CC_SAFE_RETAIN(m_pInScene);
    m_pOutScene = director->getRunningScene();
    // With no running scene, an empty scene stands in as the outgoing one, so draw and onExit have
    // a scene to call.
    if (!m_pOutScene)
        m_pOutScene = CCScene::create();
    CC_SAFE_RETAIN(m_pOutScene);
    director->getTouchDispatcher()->setDispatchEvents(false);
    sceneOrder();
    return true;
}

void CCTransitionScene::sceneOrder() { m_bIsInSceneOnTop = true; }

void CCTransitionScene::draw() {
    CCScene::draw();
    if (m_bIsInSceneOnTop) {
        m_pOutScene->visit();
        m_pInScene->visit();
    } else {
        m_pInScene->visit();
        m_pOutScene->visit();
    }
}

void CCTransitionScene::onEnter() {
    CCScene::onEnter();
    m_pInScene->onEnter();
}

void CCTransitionScene::onExit() {
    CCScene::onExit();
    m_pOutScene->onExit();
    // The incoming scene entered with the transition; it only hears that the transition is over.
    m_pInScene->onEnterTransitionDidFinish();
}

void CCTransitionScene::cleanup() {
    CCScene::cleanup();
    // This flag stays false until setNewScene reads the director's setting just before
    // replaceScene.
    if (m_bIsSendCleanupToScene)
        m_pOutScene->cleanup();
}

void CCTransitionScene::hideOutShowIn() {
    m_pInScene->setVisible(true);
    m_pOutScene->setVisible(false);
    CCDirector::sharedDirector()->notifySceneDelegate(m_pInScene);
}

void CCTransitionScene::finish() {
    for (CCScene* scene : {m_pInScene, m_pOutScene}) {
        scene->setVisible(scene == m_pInScene);
        scene->setPosition(0, 0);
        scene->setRotation(0);
        scene->getCamera()->restore();
    }
    // An interval of 0 runs setNewScene on the next scheduler tick, after the action callback that
    // called finish has returned.
    schedule(schedule_selector(CCTransitionScene::setNewScene), 0);
}

void CCTransitionScene::setNewScene(float dt) {
    // Unscheduled first, so the switch to the incoming scene happens only once.
    unschedule(schedule_selector(CCTransitionScene::setNewScene));
    CCDirector* director = CCDirector::sharedDirector();
    m_bIsSendCleanupToScene = director->isSendCleanupToScene();
    director->replaceScene(m_pInScene);
    director->getTouchDispatcher()->setDispatchEvents(true);
    m_pOutScene->setVisible(true);
}

}  // namespace engine
