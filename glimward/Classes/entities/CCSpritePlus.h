#pragma once
// The game's sprite: a follower that repeats its frames and flips, a culling box cached until the
// frame, position, rotation or scale changes, and attached nodes that follow its position and
// rotation, each at its own offsetPos. An outline stroke links itself in with strokeActive and out
// with strokeInactive; the sprite never makes or frees one.
#include "sprites/CCSprite.h"

namespace glimward {

class CCArray;
class CCSpriteFrame;
class CCStroke;

class CCSpritePlus : public CCSprite {
public:
    ~CCSpritePlus() override;

    // ---- follower ----
    void setFollower(CCSprite* follower);
    CCSprite* follower() const { return follower_; }
    bool hasFollower() const { return hasFollower_; }
    void setHasFollower(bool has) { hasFollower_ = has; }
    // Gives the follower the last frame, shown or hidden.
    void updateFollowerFrame();

    // ---- outline ----
    void strokeActive(CCStroke* stroke);
    void strokeInactive();
    // Renders the outline again in its own colour and shows it.
    void updateStroke();
    // Removes the outline at once.
    void deactivateStroke();
    // Fades the outline out in 0.4 s, then removes it.
    void fadeOutStroke();
    // Fades the outline in to 200 in 0.2 s.
    void fadeInStroke();
    CCStroke* spriteStroke() const { return spriteStroke_; }
    bool hasStroke() const { return hasStroke_; }
    void setHasStroke(bool has) { hasStroke_ = has; }

    // ---- culling ----
    // Rotation exactly 0: the centred texture box times the scale; otherwise the node's box.
    CGRect viewBoundingBox() override;
    // Kinds drawn beyond their own picture cull by a box of their own.
    virtual void calculateViewBoundingBox();

    // ---- attached nodes ----
    // Retained; placed at the sprite's position now and at position + offsetPos from the next move.
    void attachNode(CCNode* node);
    void detachNode(CCNode* node);
    // Attached nodes follow the sprite's centre through world space (nodes under another parent).
    bool convertToG() const { return convertToG_; }
    void setConvertToG(bool convert) { convertToG_ = convert; }

    // ---- engine overrides ----
    void setDisplayFrame(CCSpriteFrame* frame) override;
    void setFlipX(bool flipX) override;
    void setFlipY(bool flipY) override;
    void setPosition(CGPoint position) override;
    void setRotation(float rotation) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setScale(float scale) override;

protected:
    void markRectDirty() { rectDirty_ = true; }
    void setViewBoundingBox(CGRect box) { viewBoundingBox_ = box; }

private:
    CCSprite* follower_ = nullptr;      // not owned
    CCSpriteFrame* lastFrame_ = nullptr;  // not owned
    CCStroke* spriteStroke_ = nullptr;  // not owned
    bool hasFollower_ = false;
    bool hasStroke_ = false;
    CGRect viewBoundingBox_;
    bool rectDirty_ = true;
    bool hasAttachedNodes_ = false;
    CCArray* attachedNodes_ = nullptr;
    bool convertToG_ = false;
};

}  // namespace glimward
