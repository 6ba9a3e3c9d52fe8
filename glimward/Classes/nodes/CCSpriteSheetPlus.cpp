/*
 * A batch node that draws like its base, except that a sheet whose type is exactly "bg" draws with
 * GL blending off.
 */
#include "CCSpriteSheetPlus.h"

#include <GLES/gl.h>

#include "base/ccCreate.h"

namespace glimward {

CCSpriteSheetPlus* CCSpriteSheetPlus::batchNodeWithTexture(CCTexture2D* texture, uint32_t capacity) {
    auto* sheet = new CCSpriteSheetPlus();
    return ccAutoreleased(sheet, sheet->initWithTexture(texture, capacity));
}

CCSpriteSheetPlus* CCSpriteSheetPlus::batchNodeWithFile(const std::string& filename, uint32_t capacity) {
    auto* sheet = new CCSpriteSheetPlus();
    return ccAutoreleased(sheet, sheet->initWithFile(filename, capacity));
}

void CCSpriteSheetPlus::draw() {
    if (sheetType_ != "bg") {
        CCSpriteBatchNode::draw();
        return;
    }
    // Blending is turned back on afterwards, whatever its state was before.
    glDisable(GL_BLEND);
    CCSpriteBatchNode::draw();
    glEnable(GL_BLEND);
}

}  // namespace glimward
