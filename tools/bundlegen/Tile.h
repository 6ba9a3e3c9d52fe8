#pragma once
// Level pieces drawn as readable flat materials.
//
//   tile style=ground|stone|crate|plank|metal|bars|lever|button|ice fill=#rrggbb
//        top=#rrggbb (ground: a grass or snow cap) on=1 knob=#rrggbb (lever) brick=N (stone row height)
#include <string>

#include "tools/bundlegen/Manifest.h"
#include "tools/bundlegen/Painter.h"

namespace bundlegen {

// Draws the tile `p` describes over the painter's whole image at `scale` pixels per point.
// False, with `error` set, for an unknown style.
bool drawTile(Painter& painter, const Params& p, float scale, std::string& error);

}  // namespace bundlegen
