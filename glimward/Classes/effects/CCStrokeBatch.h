#pragma once
// The shifted copies of an outlined sprite: a batch without children whose quads are written
// straight into a pre-sized atlas.
#include "sprites/CCSpriteBatchNode.h"

namespace glimward {

class CCStrokeBatch : public CCSpriteBatchNode {
public:
    // Autoreleased.
    static CCStrokeBatch* batchWithTexture(CCTexture2D* texture, uint32_t capacity);
    // Capacity zeroed quads; blend from the texture.
    bool initWithTexture(CCTexture2D* texture, uint32_t capacity);
    // Copies the quad into the slot, shifted by the offset.
    void transferQuadToIndex(const ccV3F_C4B_T2F_Quad& quad, uint32_t index, CGPoint offset);
    void draw() override;
};

}  // namespace glimward
