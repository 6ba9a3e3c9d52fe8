#pragma once
// A large character drawn from parts (CCSpritePart children): the composite draws nothing itself,
// and showing an animation frame, by name from CCAnimateFrameCache, places, scales, turns, flips
// and orders every part that frame uses and hides the others.
//
// Its description file lists the parts under "usedTextures" ("texture_0", "texture_1"...: a frame
// name, "0" for a blank part, a node "tag" and an optional "customID" to re-texture it by) and the
// frames under "animationContainer". Placements name parts by their index in that list.
#include <string>
#include <unordered_map>

#include "CCAnimateExtra.h"
#include "CCSpritePlus.h"

namespace glimward {

class CCArray;
class CCSpritePart;

// One frame of a part animation: the name of a description frame, held where sprite frames go.
class CCPartFrameName : public NSObject {
public:
    // Autoreleased.
    static CCPartFrameName* frameNamed(const std::string& name);
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

class CCAnimatedSprite : public CCSpritePlus, public CCAnimateExtraTarget {
public:
    // Autoreleased; null when the description cannot be read.
    static CCAnimatedSprite* spriteWithAnimationDescription(const std::string& file, CCTexture2D* texture);
    bool initWithAnimationDescription(const std::string& file, CCTexture2D* texture);
    ~CCAnimatedSprite() override;

    // ---- frames ----
    using CCSpritePlus::setDisplayFrame;
    using CCSpritePlus::isFrameDisplayed;
    // Places the frame's parts and hides the rest (a name without placements changes no part), then
    // redraws the outline in the new pose.
    void setDisplayFrame(const std::string& frameName);
    bool isFrameDisplayed(const std::string& frameName) const { return frameName == displayedFrame_; }
    const std::string& displayedFrame() const { return displayedFrame_; }
    // Animation frames are CCPartFrameName; anything else shows nothing.
    bool showAnimationFrame(NSObject* frame) override;
    // Places part `index`; an index outside the part list is logged and skipped.
    void transformSprite(CGPoint position, float scaleX, float scaleY, float flipX, float flipY, float rotation,
                         int zOrder, int index, bool usesCustomTexture, CCSpriteFrame* customFrame);

    // ---- parts ----
    CCArray* spriteContainer() const { return spriteContainer_; }
    CCSpritePart* getSpriteForKey(const std::string& customID) const;
    // Shows the frame on the part, or blanks it for an empty name.
    void changeTextureOfID(const std::string& customID, const std::string& frameName);
    uint32_t countParts() const;
    // Marks every part dirty, so batched parts rebuild their quads.
    void dirtify();

    // ---- the composite's look, passed to every part ----
    // A change of flip mirrors the whole composite around its position.
    void setFlipX(bool flipX) override;
    void setFlipY(bool flipY) override;
    void setScale(float scale) override;
    void setScaleX(float scaleX) override;
    void setScaleY(float scaleY) override;
    void setBlendFunc(ccBlendFunc blendFunc);
    void setColor(ccColor3B color) override;

    // The box around the origin and every part, each part's rotated box laid on both sides of it.
    CGSize contentSize() const;
    // The size of the part's box turned by its rotation (scale not applied).
    static CGSize getRecalculatedRect(CCSprite* part);

private:
    CCArray* spriteContainer_ = nullptr;  // owned
    std::unordered_map<std::string, CCSpritePart*> spriteReference_;  // parts are held by the container
    std::string displayedFrame_;
    mutable bool dirtyContent_ = true;
    mutable CGSize specialContent_;
};

}  // namespace glimward
