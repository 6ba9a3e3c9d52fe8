// The fixed-function half of RotatedPresenter, for ES 1.1 contexts. Its ES 1.1-only calls are
// looked up in the context, so a program that draws with ES 2.0 alone never maps the ES 1.1 library.
#include "RotatedPresenter.h"

#include "Log.h"

#include <GLES/gl.h>
#include <SDL.h>

namespace platform {
namespace {

template <typename F>
bool lookUp(const char* name, F& entry) {
    entry = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    return entry != nullptr;
}

}  // namespace

bool RotatedPresenter::setUpDrawingES1() {
    decltype(&::glMatrixMode) matrixMode;
    decltype(&::glLoadIdentity) loadIdentity;
    decltype(&::glTexEnvi) texEnvi;
    decltype(&::glColor4f) color4f;
    decltype(&::glEnableClientState) enableClientState;
    decltype(&::glVertexPointer) vertexPointer;
    decltype(&::glTexCoordPointer) texCoordPointer;
    if (!lookUp("glMatrixMode", matrixMode) || !lookUp("glLoadIdentity", loadIdentity) ||
        !lookUp("glTexEnvi", texEnvi) || !lookUp("glColor4f", color4f) ||
        !lookUp("glEnableClientState", enableClientState) || !lookUp("glVertexPointer", vertexPointer) ||
        !lookUp("glTexCoordPointer", texCoordPointer)) {
        logLine("platform: the ES 1.1 context lacks a fixed-function call; the turned surface cannot be shown");
        return false;
    }
    matrixMode(GL_PROJECTION);
    loadIdentity();
    matrixMode(GL_MODELVIEW);
    loadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    texEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    color4f(1.0f, 1.0f, 1.0f, 1.0f);
    enableClientState(GL_VERTEX_ARRAY);
    enableClientState(GL_TEXTURE_COORD_ARRAY);
    vertexPointer(2, GL_FLOAT, 0, positions_);
    texCoordPointer(2, GL_FLOAT, 0, texCoords_);
    return true;
}

void RotatedPresenter::drawES1() { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); }

}  // namespace platform
