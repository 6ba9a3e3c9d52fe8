/*
 * Clips by turning on the scissor test, with the rectangle given in points to the shared view;
 * ending the clip turns the test off.
 */
#include "CCClipping.h"

#include "CCEGLView.h"

#include <GLES2/gl2.h>

namespace engine {

void ccBeginClip(const CCRect& worldRect) {
    glEnable(GL_SCISSOR_TEST);
    CCEGLView::sharedOpenGLView()->setScissorInPoints(worldRect.origin.x, worldRect.origin.y, worldRect.size.width,
                                                      worldRect.size.height);
}

void ccEndClip() { glDisable(GL_SCISSOR_TEST); }

}  // namespace engine
