#pragma once
// Transition kinds that wipe a still picture of the outgoing scene away like a clock hand,
// counter-clockwise (CCTransitionRadialCCW) or clockwise (CCTransitionRadialCW), over the live
// incoming scene. Made by CCTransitionScene::transitionWithDuration<Kind>.
#include "transitions/CCTransition.h"

namespace glimward {

// Tag of the wipe's progress timer.
constexpr int kSceneRadial = 0xC001;

class CCTransitionRadialCCW : public CCTransitionScene {
public:
    // Out on top.
    void sceneOrder() override;
    void onEnter() override;
    void onExit() override;

protected:
    // The progress timer's type.
    virtual int radialType();
};

class CCTransitionRadialCW : public CCTransitionRadialCCW {
protected:
    int radialType() override;
};

}  // namespace glimward
