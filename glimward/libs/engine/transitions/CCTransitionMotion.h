#pragma once
// Transition kinds that move the scenes themselves: rotate and zoom (CCTransitionRotoZoom), jump
// and zoom (CCTransitionJumpZoom), move in from a side (CCTransitionMoveInL, R, T, B), slide in
// pushing the old scene out (CCTransitionSlideInL, R, T, B) and shrink and grow
// (CCTransitionShrinkGrow). Each is made by CCTransitionScene::transitionWithDuration<Kind>.
#include "transitions/CCTransition.h"

namespace glimward {

class CCActionInterval;

// The outgoing scene spins away small, then the incoming one spins in.
class CCTransitionRotoZoom : public CCTransitionScene {
public:
    void onEnter() override;
};

// The outgoing scene shrinks and jumps out to the left; the incoming one jumps in and grows.
class CCTransitionJumpZoom : public CCTransitionScene {
public:
    void onEnter() override;
};

// The incoming scene moves in from the left over the outgoing one.
class CCTransitionMoveInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    void onEnter() override;
    // Places the incoming scene where it starts.
    virtual void initScenes();
    virtual CCActionInterval* action();
    // An ease-out of rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

class CCTransitionMoveInR : public CCTransitionMoveInL {
public:
    void initScenes() override;
};

class CCTransitionMoveInT : public CCTransitionMoveInL {
public:
    void initScenes() override;
};

class CCTransitionMoveInB : public CCTransitionMoveInL {
public:
    void initScenes() override;
};

// The incoming scene slides in from the left and pushes the outgoing one out to the right.
class CCTransitionSlideInL : public CCTransitionScene, public CCTransitionEaseScene {
public:
    // Out on top.
    void sceneOrder() override;
    void onEnter() override;
    virtual void initScenes();
    // The move both scenes make.
    virtual CCActionInterval* action();
    // An ease-out of rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

class CCTransitionSlideInR : public CCTransitionSlideInL {
public:
    // In on top.
    void sceneOrder() override;
    void initScenes() override;
    CCActionInterval* action() override;
};

class CCTransitionSlideInT : public CCTransitionSlideInL {
public:
    // Out on top.
    void sceneOrder() override;
    void initScenes() override;
    CCActionInterval* action() override;
};

class CCTransitionSlideInB : public CCTransitionSlideInL {
public:
    // In on top.
    void sceneOrder() override;
    void initScenes() override;
    CCActionInterval* action() override;
};

// The outgoing scene shrinks toward its left third while the incoming one grows from its right third.
class CCTransitionShrinkGrow : public CCTransitionScene, public CCTransitionEaseScene {
public:
    void onEnter() override;
    // An ease-out of rate 2.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

}  // namespace glimward
