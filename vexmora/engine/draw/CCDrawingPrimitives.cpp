/*
 * Draws lines, points and polygons with a single uniform-colour shader, looked up on the first
 * draw and kept in file-scope state. The colour and point size set by ccDrawColor4B and
 * ccPointSize apply to later primitives, while ccDrawSolidPoly takes its own colour. ccDrawFree
 * forgets the program so the next draw looks it up again.
 */
#include "CCDrawingPrimitives.h"

#include "CCGLProgram.h"
#include "CCShaderCache.h"
#include "ccGLStateCache.h"

#include <GLES2/gl2.h>

#include <vector>

namespace engine {
namespace {

CCGLProgram* s_pShader = nullptr;
GLint s_nColorLocation = -1;
GLint s_nPointSizeLocation = -1;
bool s_bInitialized = false;
ccColor4F s_tColor = {1, 1, 1, 1};
float s_fPointSize = 1;
// Reused between calls so polygons cost no allocation once it has grown.
std::vector<GLfloat> s_vertices;

// Program, matrix and colour for one primitive; false when the program could not be built.
bool prepare(const ccColor4F& colour) {
    ccDrawInit();
    if (!s_pShader)
        return false;
    s_pShader->use();
    s_pShader->setUniformForModelViewProjectionMatrix();
    s_pShader->setUniformLocationWith4fv(s_nColorLocation, &colour.r, 1);
    ccGLEnableVertexAttribs(kCCVertexAttribFlag_Position);
    return true;
}

const GLfloat* packVertices(const CCPoint* vertices, unsigned int count) {
    // Two floats per vertex: 4 points fill 8 floats, and the capacity stays for later calls.
    s_vertices.resize(static_cast<size_t>(count) * 2);
    for (unsigned int i = 0; i < count; ++i) {
        s_vertices[2 * i] = vertices[i].x;
        s_vertices[2 * i + 1] = vertices[i].y;
    }
    return s_vertices.data();
}

void drawArrays(GLenum mode, const GLfloat* vertices, GLsizei count) {
    // A client-side pointer, read by the immediate glDrawArrays, so the callers' stack arrays
    // suffice.
    glVertexAttribPointer(kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, 0, vertices);
    glDrawArrays(mode, 0, count);
    CC_INCREMENT_GL_DRAWS(1);
}

}  // namespace

void ccDrawInit() {
    if (s_bInitialized)
        return;
    s_pShader = CCShaderCache::sharedShaderCache()->programForKey(kCCShader_Position_uColor);
    if (s_pShader) {
        s_nColorLocation = s_pShader->getUniformLocationForName("u_color");
        s_nPointSizeLocation = s_pShader->getUniformLocationForName("u_pointSize");
    }
    // Set even when the lookup failed, so it is not retried until ccDrawFree.
    s_bInitialized = true;
}

void ccDrawFree() {
    s_pShader = nullptr;
    s_nColorLocation = -1;
    s_nPointSizeLocation = -1;
    s_bInitialized = false;
}

void ccDrawLine(const CCPoint& origin, const CCPoint& destination) {
    if (!prepare(s_tColor))
        return;
    const GLfloat vertices[] = {origin.x, origin.y, destination.x, destination.y};
    drawArrays(GL_LINES, vertices, 2);
}

void ccDrawPoint(const CCPoint& point) {
    if (!prepare(s_tColor))
        return;
    s_pShader->setUniformLocationWith1f(s_nPointSizeLocation, s_fPointSize);
    const GLfloat vertex[] = {point.x, point.y};
    drawArrays(GL_POINTS, vertex, 1);
}

void ccDrawPoly(const CCPoint* vertices, unsigned int count, bool closePolygon) {
    if (!vertices || count == 0 || !prepare(s_tColor))
        return;
    // A loop also joins the last vertex back to the first.
    drawArrays(closePolygon ? GL_LINE_LOOP : GL_LINE_STRIP, packVertices(vertices, count),
               static_cast<GLsizei>(count));
}

void ccDrawSolidPoly(const CCPoint* vertices, unsigned int count, ccColor4F colour) {
    if (!vertices || count == 0 || !prepare(colour))
        return;
    drawArrays(GL_TRIANGLE_FAN, packVertices(vertices, count), static_cast<GLsizei>(count));
}

void ccDrawColor4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    // Each byte maps to 0 through 1: 255 gives 1.0, 128 about 0.502.
    s_tColor = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

void ccPointSize(float size) { s_fPointSize = size; }

// Applied to GL state at once, unlike the colour and point size, which wait for the next draw.
void ccLineWidth(float width) { glLineWidth(width); }

}  // namespace engine
