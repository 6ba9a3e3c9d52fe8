#pragma once
// Immediate-mode drawing of single-colour lines, points and polygons from inside a node's draw,
// with the current model-view-projection matrix. Each call is one draw call.
#include "CCGeometry.h"
#include "CCProtocols.h"

namespace engine {

// Looks up the uniform-colour program once; every primitive calls it first.
void ccDrawInit();
// Forgets the program (not owned: the shader cache keeps it) so the next primitive looks it up
// again; call it when the shader cache is purged.
void ccDrawFree();

void ccDrawLine(const CCPoint& origin, const CCPoint& destination);
// One point of the current point size (1 unless changed).
void ccDrawPoint(const CCPoint& point);
// The outline through `count` vertices; `closePolygon` joins the last back to the first.
void ccDrawPoly(const CCPoint* vertices, unsigned int count, bool closePolygon);
// A convex polygon filled with `colour`; the draw colour is left as it is.
void ccDrawSolidPoly(const CCPoint* vertices, unsigned int count, ccColor4F colour);

// The colour of lines, points and outlines; opaque white until set.
void ccDrawColor4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void ccPointSize(float size);
// The width of lines in pixels; 1 until set. Set it back to 1 after drawing, as the state is shared.
void ccLineWidth(float width);

}  // namespace engine
