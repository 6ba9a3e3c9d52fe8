#pragma once
// The light beam found objects raise (checkpoints, statues): a sprite anchored at the middle of its
// foot that grows to its full width when the object wakes.
#include "base/CGGeometry.h"
#include "sprites/CCSprite.h"

namespace glimward {

// The box the beam fills at its full x scale, centred on x and standing on its foot: what such an
// object shows on screen, so that it is drawn while any of it is.
inline CGRect godrayBox(const CCSprite* beam, float fullScaleX, float x) {
    const CGSize size = beam->textureRect().size;
    const float width = size.width * fullScaleX;
    const float height = size.height * beam->scaleY();
    return CGRectMake(x - width / 2, beam->position().y, width, height);
}

}  // namespace glimward
