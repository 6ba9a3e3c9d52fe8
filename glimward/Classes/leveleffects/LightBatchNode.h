#pragma once
// The spotlight's light sprites: a sheet the scene traversal skips, drawn only into the darkness
// sheet through visitLight.
#include "CCSpriteSheetPlus.h"

namespace glimward {

class LightBatchNode : public CCSpriteSheetPlus {
public:
    // Autoreleased; null without a texture.
    static LightBatchNode* batchNodeWithTexture(CCTexture2D* texture);

    void visit() override {}
    void visitLight() { CCSpriteSheetPlus::visit(); }
};

}  // namespace glimward
