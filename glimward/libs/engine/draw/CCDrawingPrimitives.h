#pragma once
// Untextured points, lines, polylines and circles in the current GL colour, line width and point
// size, for debug overlays, curves and alert circles. Coordinates are points; each function draws
// them in pixels (times the content scale factor). Afterwards 2D texturing and the colour and
// texture-coordinate arrays are on again, whatever they were before. Main thread only.
#include "base/CGGeometry.h"

namespace glimward {

void ccDrawPoint(CGPoint point);
void ccDrawPoints(const CGPoint* points, unsigned numberOfPoints);
void ccDrawLine(CGPoint origin, CGPoint destination);
// A line loop when closed, else a line strip.
void ccDrawPoly(const CGPoint* vertices, unsigned numberOfPoints, bool closePolygon);
// `segments` chords from `angle` (radians) round the full circle; drawLineToCenter adds the
// spoke from the end point back to the centre. Nothing is drawn for fewer than one segment.
void ccDrawCircle(CGPoint center, float radius, float angle, int segments, bool drawLineToCenter);

}  // namespace glimward
