#pragma once
// The gold label a checkpoint or a statue raises when the player finds it: it grows from nothing
// while rising 100, waits, fades out while shrinking a little, and removes itself.
#include <string>

#include "CGGeometry.h"

namespace glimward {

class CCNode;

// Added to `layer` at z; nothing when the layer or the font is missing.
void showLevelLabel(CCNode* layer, const std::string& text, CGPoint position, int z);

}  // namespace glimward
