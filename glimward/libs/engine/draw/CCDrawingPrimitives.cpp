#include "draw/CCDrawingPrimitives.h"

#include <GLES/gl.h>

#include <cmath>
#include <new>
#include <vector>

#include "base/ccTypes.h"

namespace glimward {

namespace {

static_assert(sizeof(CGPoint) == 2 * sizeof(GLfloat), "a point must be two GL floats to be drawn in place");

// Scaled vertices live here between calls: callers size their arrays, so a stack copy could
// overflow, and a fresh heap block every frame would churn.
std::vector<ccVertex2F>& scratch() {
    thread_local std::vector<ccVertex2F> vertices;
    return vertices;
}

// Null when the copy cannot be had.
ccVertex2F* scratchOf(size_t count) {
    std::vector<ccVertex2F>& vertices = scratch();
    try {
        if (vertices.size() < count) vertices.resize(count);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return vertices.data();
}

// The caller's points as they are at a factor of 1, else a scaled copy; null when out of memory.
const void* pixelsOf(const CGPoint* points, unsigned count) {
    const float factor = __ccContentScaleFactor;
    if (factor == 1) return points;
    ccVertex2F* vertices = scratchOf(count);
    if (!vertices) return nullptr;
    for (unsigned i = 0; i < count; ++i) vertices[i] = ccVertex2F{points[i].x * factor, points[i].y * factor};
    return vertices;
}

// Null vertices draw nothing, but the states come out the same as after a draw.
void drawVertices(GLenum mode, const void* vertices, GLsizei count) {
    glDisable(GL_TEXTURE_2D);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    if (vertices && count > 0) {
        glVertexPointer(2, GL_FLOAT, 0, vertices);
        glDrawArrays(mode, 0, count);
    }
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

void drawPoints(GLenum mode, const CGPoint* points, unsigned count) {
    const void* vertices = points && count ? pixelsOf(points, count) : nullptr;
    drawVertices(mode, vertices, static_cast<GLsizei>(count));
}

}  // namespace

void ccDrawPoint(CGPoint point) { drawPoints(GL_POINTS, &point, 1); }

void ccDrawPoints(const CGPoint* points, unsigned numberOfPoints) { drawPoints(GL_POINTS, points, numberOfPoints); }

void ccDrawLine(CGPoint origin, CGPoint destination) {
    const CGPoint ends[2] = {origin, destination};
    drawPoints(GL_LINES, ends, 2);
}

void ccDrawPoly(const CGPoint* vertices, unsigned numberOfPoints, bool closePolygon) {
    drawPoints(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, vertices, numberOfPoints);
}

void ccDrawCircle(CGPoint center, float radius, float angle, int segments, bool drawLineToCenter) {
    const size_t count = segments < 1 ? 0 : static_cast<size_t>(segments) + 2;
    ccVertex2F* vertices = count ? scratchOf(count) : nullptr;
    if (!vertices) {
        drawVertices(GL_LINE_STRIP, nullptr, 0);
        return;
    }
    const float factor = __ccContentScaleFactor;
    const float step = 6.2831855f / static_cast<float>(segments);
    for (int i = 0; i <= segments; ++i) {
        const float a = angle + static_cast<float>(i) * step;
        vertices[i] = ccVertex2F{(center.x + radius * std::cos(a)) * factor, (center.y + radius * std::sin(a)) * factor};
    }
    vertices[segments + 1] = ccVertex2F{center.x * factor, center.y * factor};
    drawVertices(GL_LINE_STRIP, vertices, static_cast<GLsizei>(drawLineToCenter ? count : count - 1));
}

}  // namespace glimward
