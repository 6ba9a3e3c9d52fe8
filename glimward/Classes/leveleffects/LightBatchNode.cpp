/*
 * Creates the light batch; with a null texture, init is skipped and creation reports failure.
 */
#include "LightBatchNode.h"

#include "base/ccCreate.h"

namespace glimward {

LightBatchNode* LightBatchNode::batchNodeWithTexture(CCTexture2D* texture) {
    auto* batch = new LightBatchNode();
    return ccAutoreleased(batch, texture && batch->initWithTexture(texture, kDefaultSpriteBatchCapacity));
}

}  // namespace glimward
