#pragma once
// A speech bubble of any size drawn in one call from four pieces of the bubble sheet (corner, side,
// tip, middle), stretched and mirrored into a frame whose centre is the node's origin; the tip sits
// at the lower left. The frames of "BubbleSheet.plist" must be in the sprite-frame cache.
#include <cstdint>

#include "sprites/CCSpriteBatchNode.h"

namespace glimward {

class MVChatBubble : public CCSpriteBatchNode {
public:
    // Autoreleased; never smaller than two corners wide and two corners plus the tip high. Its
    // content size is the size it was drawn at. Null (logged) when the bubble sheet is missing.
    static MVChatBubble* createChatBubbleWithWidth(float width, float height);
    bool initChatBubbleWithWidth(float width, float height);

    // The pieces are drawn at 0.7 of the opacity: a bubble is always a little see-through.
    void setOpacity(uint8_t opacity);
};

}  // namespace glimward
