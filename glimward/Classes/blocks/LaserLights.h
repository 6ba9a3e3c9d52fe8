#pragma once
// The element lights and emblems of the beam blocks.
namespace glimward {

class CCNode;
class CCSprite;
class CCSpriteFrame;

// Shown from transparent in 0.2 s.
void fadeInLaserLight(CCSprite* light);
// Faded out in 0.2 s, then hidden.
void fadeOutLaserLight(CCSprite* light);
// A sprite of the frame centred on the parent at that z; null for a null frame.
CCSprite* addCentredChild(CCNode* parent, CCSpriteFrame* frame, int z, bool visible);

}  // namespace glimward
