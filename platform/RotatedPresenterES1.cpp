// The fixed-function half of RotatedPresenter, for ES 1.1 contexts.
#include "RotatedPresenter.h"

#include <GLES/gl.h>

namespace platform {

bool RotatedPresenter::setUpDrawingES1() {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, positions_);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords_);
    return true;
}

void RotatedPresenter::drawES1() { glDrawArrays(GL_TRIANGLE_STRIP, 0, 4); }

}  // namespace platform
