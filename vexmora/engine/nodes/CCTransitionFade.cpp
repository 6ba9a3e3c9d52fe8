/*
 * Builds a transition that fades a full-window colour layer in over the outgoing scene, swaps the
 * scenes at the midpoint and fades the layer out over the incoming one. Both create overloads lead
 * to the three-argument initWithDuration, whose colour becomes the layer's colour; onEnter adds
 * the layer and runs the sequence, and onExit removes it.
 */
#include "CCTransitionFade.h"

#include "CCActionInstant.h"
#include "CCActionInterval.h"
#include "CCDirector.h"
#include "CCLayerColor.h"

namespace engine {

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene, const ccColor3B& color) {
    CCTransitionFade* transition = new CCTransitionFade();
    if (!transition->initWithDuration(duration, scene, color)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

CCTransitionFade* CCTransitionFade::create(float duration, CCScene* scene) {
    return create(duration, scene, ccColor3B{0, 0, 0});
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene, const ccColor3B& color) {
    if (!CCTransitionScene::initWithDuration(duration, scene))
        return false;
    // Alpha starts at 0, so the layer is invisible until CCFadeIn raises it.
    m_tColor = ccColor4B{color.r, color.g, color.b, 0};
    return true;
}

bool CCTransitionFade::initWithDuration(float duration, CCScene* scene) {
    return initWithDuration(duration, scene, ccColor3B{0, 0, 0});
}

void CCTransitionFade::onEnter() {
    CCTransitionScene::onEnter();
    CCLayerColor* layer = CCLayerColor::create(m_tColor);
    m_pInScene->setVisible(false);
    addChild(layer, 2, kSceneFade);
    CCNode* fade = getChildByTag(kSceneFade);
    // Each fade takes half the duration: 2 seconds gives 1 second of fade-in and 1 of fade-out,
    // with the scene swap between them.
    const float half = m_fDuration / 2;
    fade->runAction(CCSequence::create(CCFadeIn::create(half),
                                       CCCallFunc::create(this, callfunc_selector(CCTransitionScene::hideOutShowIn)),
                                       CCFadeOut::create(half),
                                       CCCallFunc::create(this, callfunc_selector(CCTransitionScene::finish)),
                                       nullptr));
}

void CCTransitionFade::onExit() {
    CCTransitionScene::onExit();
    removeChildByTag(kSceneFade, false);
}

}  // namespace engine
