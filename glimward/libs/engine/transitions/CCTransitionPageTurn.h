#pragma once
// A transition kind that curls the outgoing scene away like a page over the incoming one, or
// (backwards) curls the incoming scene back in over the outgoing one. Its grid is 16 x 12 on a
// wide window and 12 x 16 on a tall one.
#include "transitions/CCTransition.h"
#include "base/ccTypes.h"

namespace glimward {

class CCActionInterval;

class CCTransitionPageTurn : public CCTransitionScene {
public:
    // Autoreleased.
    static CCTransitionPageTurn* transitionWithDuration(float duration, CCScene* scene, bool backwards);
    using CCTransitionScene::initWithDuration;
    // The direction is stored before the base set-up, which reads it for the drawing order.
    virtual bool initWithDuration(float duration, CCScene* scene, bool backwards);
    // In on top when backwards, else out on top.
    void sceneOrder() override;
    void onEnter() override;
    // The page curl of the grid size, played backwards when the turn is.
    virtual CCActionInterval* actionWithSize(ccGridSize size);

protected:
    bool back_ = false;
};

}  // namespace glimward
