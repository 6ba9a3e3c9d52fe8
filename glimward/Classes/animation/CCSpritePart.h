#pragma once
// One part (body, arm, weapon...) of a multi-part sprite; the frame being shown marks the parts it
// placed, and hideInactive then hides the rest.
#include "CCSpritePlus.h"

namespace glimward {

class CCSpritePart : public CCSpritePlus {
public:
    // Autoreleased; a blank part on the texture (rect 0) or one showing the named frame.
    static CCSpritePart* partWithTexture(CCTexture2D* texture);
    static CCSpritePart* partWithSpriteFrameName(const std::string& frameName);

    bool beingUsed() const { return beingUsed_; }
    void setBeingUsed(bool used) { beingUsed_ = used; }
    // End of a frame: a part the frame placed stays (and is unmarked), any other hides.
    void hideInactive();

private:
    bool beingUsed_ = false;
};

}  // namespace glimward
