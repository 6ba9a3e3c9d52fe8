#pragma once
// Transition kinds that break a scene into tiles: the outgoing scene's tiles switch off in random
// order (CCTransitionTurnOffTiles) or shrink away in a sweep from a corner or an edge
// (CCTransitionFadeTR, BL, Up, Down), or the whole picture splits into columns or rows that leave
// and come back with the incoming scene (CCTransitionSplitCols, Rows). Tile grids are 12 tiles
// high and as many wide as the window's aspect gives. Made by
// CCTransitionScene::transitionWithDuration<Kind>.
#include "transitions/CCTransition.h"
#include "base/ccTypes.h"

namespace glimward {

class CCActionInterval;
class CCTiledGrid3DAction;

class CCTransitionTurnOffTiles : public CCTransitionScene, public CCTransitionEaseScene {
public:
    // Out on top.
    void sceneOrder() override;
    void onEnter() override;
    // The action itself.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

class CCTransitionSplitCols : public CCTransitionScene, public CCTransitionEaseScene {
public:
    void onEnter() override;
    // The split over half the duration.
    virtual CCActionInterval* action();
    // An ease-in-out of rate 3.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

class CCTransitionSplitRows : public CCTransitionSplitCols {
public:
    CCActionInterval* action() override;
};

// Tiles vanish from the bottom-left corner toward the top-right.
class CCTransitionFadeTR : public CCTransitionScene, public CCTransitionEaseScene {
public:
    // Out on top.
    void sceneOrder() override;
    void onEnter() override;
    virtual CCTiledGrid3DAction* actionWithSize(ccGridSize size);
    // The action itself.
    CCActionInterval* easeActionWithAction(CCActionInterval* action) override;
};

// From the top-right corner toward the bottom-left.
class CCTransitionFadeBL : public CCTransitionFadeTR {
public:
    CCTiledGrid3DAction* actionWithSize(ccGridSize size) override;
};

// From the bottom row upward.
class CCTransitionFadeUp : public CCTransitionFadeTR {
public:
    CCTiledGrid3DAction* actionWithSize(ccGridSize size) override;
};

// From the top row downward.
class CCTransitionFadeDown : public CCTransitionFadeTR {
public:
    CCTiledGrid3DAction* actionWithSize(ccGridSize size) override;
};

}  // namespace glimward
