#pragma once
// Switches, buttons and traps show variants of their level frame: "lever_off.png" has the base name
// "lever" and the variants "lever_on.png", "lever_fire.png"... A name without "_off.png" is its own
// base. A missing variant is logged once per name and answered with null, so the object keeps the
// frame it shows.
#include <string>

namespace glimward {

class CCSpriteFrame;

// The frame name without "_off.png", or the whole name when it has none.
std::string frameBaseName(const std::string& frameName);
// The cached frame base + suffix ("_on.png"), or null (logged once per name).
CCSpriteFrame* frameVariant(const std::string& baseName, const std::string& suffix);

}  // namespace glimward
