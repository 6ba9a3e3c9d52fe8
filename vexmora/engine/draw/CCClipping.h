#pragma once
// The one way a node clips what it and its children draw: a rectangle in world points, turned
// into pixels here with the content scale and the view's design resolution.
#include "CCGeometry.h"

namespace engine {

// Drawing is cut to `worldRect` until ccEndClip.
void ccBeginClip(const CCRect& worldRect);
void ccEndClip();

}  // namespace engine
