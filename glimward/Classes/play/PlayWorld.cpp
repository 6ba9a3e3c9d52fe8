/*
 * Converts a play layer to its PlayWorld base; null stays null.
 */
#include "PlayWorld.h"

#include "PlayLayer.h"

namespace glimward {

PlayWorld* worldOf(PlayLayer* layer) { return layer; }

}  // namespace glimward
