#pragma once
// A transition kind that blends a still picture of the outgoing scene into a still picture of the
// incoming one, both taken when it starts (neither scene moves meanwhile). Made by
// CCTransitionScene::transitionWithDuration<CCTransitionCrossFade>.
#include "transitions/CCTransition.h"

namespace glimward {

class CCTransitionCrossFade : public CCTransitionScene {
public:
    // Only the pictures show, not the live scenes.
    void draw() override {}
    void onEnter() override;
    void onExit() override;
};

}  // namespace glimward
