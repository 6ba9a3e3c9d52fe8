#include "transitions/CCTransitionPageTurn.h"

#include "actions/CCActionGrid.h"
#include "actions/CCActionGrid3D.h"
#include "actions/CCActionInstant.h"
#include "director/CCDirector.h"

namespace glimward {

CCTransitionPageTurn* CCTransitionPageTurn::transitionWithDuration(float duration, CCScene* scene, bool backwards) {
    auto* transition = new CCTransitionPageTurn();
    return ccAutoreleased(transition, transition->initWithDuration(duration, scene, backwards));
}

bool CCTransitionPageTurn::initWithDuration(float duration, CCScene* scene, bool backwards) {
    back_ = backwards;
    return CCTransitionScene::initWithDuration(duration, scene);
}

void CCTransitionPageTurn::sceneOrder() { inSceneOnTop_ = back_; }

CCActionInterval* CCTransitionPageTurn::actionWithSize(ccGridSize size) {
    CCActionInterval* curl = CCPageTurn3D::actionWithSize(size, duration_);
    return back_ ? CCReverseTime::actionWithAction(curl) : curl;
}

void CCTransitionPageTurn::onEnter() {
    CCTransitionScene::onEnter();
    const CGSize s = CCDirector::sharedDirector()->winSize();
    // Worked: a 480 x 320 window is wider than tall and gets 16 x 12; a square or tall window gets
    // 12 x 16.
    CCActionInterval* turn = actionWithSize(s.width > s.height ? ccg(16, 12) : ccg(12, 16));
    CCCallFunc* finish = CCCallFunc::actionWithTarget<CCTransitionScene>(this, &CCTransitionScene::finish);
    if (back_) {
        inScene_->setVisible(false);
        inScene_->runAction(CCSequence::actions(CCShow::action(), turn, finish, CCStopGrid::action()));
    } else {
        outSceneOrStandIn()->runAction(CCSequence::actions(turn, finish, CCStopGrid::action()));
    }
}

}  // namespace glimward
