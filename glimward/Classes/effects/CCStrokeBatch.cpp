/*
 * Holds a fixed number of quads that callers overwrite slot by slot. initWithTexture fills the
 * atlas with zeroed quads, and transferQuadToIndex copies a quad into a slot, shifted by an
 * offset. draw then submits the whole atlas in one call.
 */
#include "CCStrokeBatch.h"

#include "sprites/CCSprite.h"
#include "textures/CCTextureAtlas.h"
#include "base/ccCreate.h"

namespace glimward {

CCStrokeBatch* CCStrokeBatch::batchWithTexture(CCTexture2D* texture, uint32_t capacity) {
    auto* batch = new CCStrokeBatch();
    return ccAutoreleased(batch, batch->initWithTexture(texture, capacity));
}

bool CCStrokeBatch::initWithTexture(CCTexture2D* texture, uint32_t capacity) {
    if (!CCSpriteBatchNode::initWithTexture(texture, capacity)) return false;
    const ccV3F_C4B_T2F_Quad empty{};
    // Every slot below capacity now exists, so updateQuad at any such index replaces a quad; a
    // zeroed quad covers no area until it is written.
    for (uint32_t i = 0; i < capacity; ++i) textureAtlas()->insertQuad(&empty, i);
    return true;
}

void CCStrokeBatch::transferQuadToIndex(const ccV3F_C4B_T2F_Quad& quad, uint32_t index, CGPoint offset) {
    ccV3F_C4B_T2F_Quad moved = quad;
    if (offset.x != 0 || offset.y != 0) {
        for (ccV3F_C4B_T2F* corner : {&moved.bl, &moved.br, &moved.tl, &moved.tr}) {
            corner->vertices.x += offset.x;
            corner->vertices.y += offset.y;
        }
    }
    textureAtlas()->updateQuad(&moved, index);
}

void CCStrokeBatch::draw() {
    CCTextureAtlas* atlas = textureAtlas();
    if (!atlas || atlas->totalQuads() == 0) return;
    // Its quads are written directly: no sprite below it has a transform to update.
    ccBeginQuadDraw(blendFunc(), false);
    atlas->drawQuads();
    ccEndQuadDraw(blendFunc(), false);
}

}  // namespace glimward
