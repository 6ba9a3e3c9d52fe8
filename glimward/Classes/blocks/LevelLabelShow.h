#pragma once
// The gold label a checkpoint or a statue raises when the player finds it: it grows from nothing
// while rising 100, waits, fades out while shrinking a little, and removes itself. It stands on the
// HUD over the found object's place on screen, moved in so the whole word shows: the camera going
// on with the hero neither carries it off the screen nor cuts it at an edge.
#include <string>

#include "base/CGGeometry.h"

namespace glimward {

class PlayWorld;

// `position` is a point of the play layer's action layer; nothing when the layers or the font are missing.
void showLevelLabel(PlayWorld* play, const std::string& text, CGPoint position);

}  // namespace glimward
