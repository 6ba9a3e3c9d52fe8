#pragma once
// A page of a tabbed pause menu, an alternative design no screen opens. Each kind keeps the pause
// layer it belongs to and builds its contents in setupTab.
#include "nodes/CCLayer.h"

namespace glimward {

class CCSprite;
class CCSpriteFrame;

class PauseLayerTab : public CCLayer {
public:
    // Autoreleased.
    static PauseLayerTab* createTabWithParent(CCNode* parent);
    // A plain layer init; the kinds also keep the parent and call setupTab.
    virtual bool initTabWithParent(CCNode* parent);
    // Left empty: the tabs are never filled.
    virtual void setupTab() {}

    CCNode* pauseParent() const { return pParent_; }
    UITouch* touchHash() const { return touchHash_; }

protected:
    // The kinds' init: the plain init, then the parent kept and setupTab called.
    bool initKindWithParent(CCNode* parent);
    // The point in this layer's space.
    CGPoint locationOf(UITouch* touch);
    // A null frame (the tabs never load theirs) leaves the sprite as it is.
    static void showFrame(CCSprite* sprite, CCSpriteFrame* frame);

    CCNode* pParent_ = nullptr;     // not retained: the pause layer holds the tab
    UITouch* touchHash_ = nullptr;  // identity only
};

}  // namespace glimward
