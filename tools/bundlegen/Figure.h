#pragma once
// Flat creature silhouettes built from circles, capsules and polygons, posed from keyframe tables.
//
//   figure body=hero|humanoid|blob|bat|fish|mole|golem|bunny pose=NAME t=0..1
//          unit=N (points per figure unit, about one body height) base=N (ground above the frame
//          bottom, points) face=1|-1 (right or left) and colours c1..c4, eye, outline
// Humanoids also take build=hero|normal|thin|bulky, head=hood|skull|helm|hat|bald|mask|horns,
// gear=sword|staff|bow|hammer|axe|bomb|nozzle|wand|none, shield=1, cape=1, robe=1, bony=1, beard=1.
#include <string>

#include "tools/bundlegen/Manifest.h"
#include "tools/bundlegen/Painter.h"

namespace bundlegen {

// Draws the figure `p` describes over the painter's whole image at `scale` pixels per point.
// False, with `error` set, for an unknown body or pose.
bool drawFigure(Painter& painter, const Params& p, float scale, std::string& error);

}  // namespace bundlegen
