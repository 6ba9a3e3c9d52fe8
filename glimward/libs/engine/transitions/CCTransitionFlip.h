#pragma once
// Transition kinds that turn the scenes in 3D through their cameras: the outgoing scene turns away
// in the first half and the incoming one turns in during the second, about the vertical axis
// (CCTransitionFlipX), the horizontal one (CCTransitionFlipY) or a diagonal
// (CCTransitionFlipAngular), and the same shrinking to half size and back (CCTransitionZoomFlipX,
// Y, Angular). The orientation picks the way round. Each is made by
// CCTransitionSceneOriented::transitionWithDuration<Kind>(duration, scene, orientation).
#include "transitions/CCTransition.h"

namespace glimward {

// Orientation 1 turns the incoming scene in from 270 degrees by +90, otherwise from 90 by -90.
class CCTransitionFlipX : public CCTransitionSceneOriented {
public:
    void onEnter() override;
};

// Turns about the horizontal axis; orientation 0 takes the way FlipX takes for 1.
class CCTransitionFlipY : public CCTransitionSceneOriented {
public:
    void onEnter() override;
};

class CCTransitionFlipAngular : public CCTransitionSceneOriented {
public:
    void onEnter() override;
};

class CCTransitionZoomFlipX : public CCTransitionSceneOriented {
public:
    void onEnter() override;
};

class CCTransitionZoomFlipY : public CCTransitionSceneOriented {
public:
    void onEnter() override;
};

class CCTransitionZoomFlipAngular : public CCTransitionSceneOriented {
public:
    void onEnter() override;
};

}  // namespace glimward
