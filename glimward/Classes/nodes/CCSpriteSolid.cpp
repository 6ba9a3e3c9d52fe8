#include "CCSpriteSolid.h"

#include "base/ccCreate.h"

namespace glimward {

CCSpriteSolid* CCSpriteSolid::spriteWithTexture(CCTexture2D* texture) {
    auto* sprite = new CCSpriteSolid();
    return ccAutoreleased(sprite, sprite->initWithTexture(texture));
}

CCSpriteSolid* CCSpriteSolid::spriteWithSpriteFrameName(const std::string& name) {
    auto* sprite = new CCSpriteSolid();
    return ccAutoreleased(sprite, sprite->initWithSpriteFrameName(name));
}

void CCSpriteSolid::draw() {
    // The engine's additive mode is exactly this sprite's draw: colour added, alpha multiplied.
    const bool additive = addDrawMode();
    setAddDrawMode(true);
    CCSprite::draw();
    setAddDrawMode(additive);
}

}  // namespace glimward
