/*
 * Sprites that draw with GL blending turned off around the normal sprite draw.
 */
#include "CCSpriteNoBlend.h"

#include <GLES/gl.h>

#include "base/ccCreate.h"

namespace glimward {

CCSpriteNoBlend* CCSpriteNoBlend::spriteWithFile(const std::string& filename) {
    auto* sprite = new CCSpriteNoBlend();
    return ccAutoreleased(sprite, sprite->initWithFile(filename));
}

CCSpriteNoBlend* CCSpriteNoBlend::spriteWithTexture(CCTexture2D* texture) {
    auto* sprite = new CCSpriteNoBlend();
    return ccAutoreleased(sprite, sprite->initWithTexture(texture));
}

void CCSpriteNoBlend::draw() {
    glDisable(GL_BLEND);
    CCSprite::draw();
    // Blending is turned back on after the draw, whatever its state was before.
    glEnable(GL_BLEND);
}

}  // namespace glimward
