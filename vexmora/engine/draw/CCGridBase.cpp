/*
 * Runs a grid effect's two passes. beforeDraw saves the director's projection, switches to a flat
 * 2D projection and starts the grabber, so the node draws into the texture. afterDraw stops the
 * grabber, restores that projection, applies the node's camera and blits the texture.
 * initWithTexture must succeed first, or drawing goes to the current framebuffer.
 */
#include "CCGridBase.h"

#include "CCCamera.h"
#include "CCGrabber.h"
#include "CCMacros.h"
#include "CCMatrixStack.h"
#include "CCNode.h"
#include "ccGLStateCache.h"

namespace engine {

CCGridBase::~CCGridBase() { CC_SAFE_RELEASE(m_pGrabber); }

// The old grabber and texture are replaced only once the new texture proves usable; on failure
// both stay as they were.
bool CCGridBase::initWithTexture(GLuint texture) {
    CCGrabber* grabber = new CCGrabber();
    if (!grabber->grab(texture)) {
        grabber->release();
        return false;
    }
    CC_SAFE_RELEASE(m_pGrabber);
    m_pGrabber = grabber;
    m_uTexture = texture;
    return true;
}

void CCGridBase::set2DProjection() {
    CCDirector* director = CCDirector::sharedDirector();
    const CCSize pixels = director->getWinSizeInPixels();
    const float scale = director->getContentScaleFactor();
    // The window size is already in pixels; scaling it again would draw into a quarter of the
    // texture on a high-resolution screen.
    glViewport(0, 0, static_cast<GLsizei>(pixels.width), static_cast<GLsizei>(pixels.height));
    matrixStackMode(kMatrixModeProjection);
    matrixStackLoadIdentity();
    Mat4 ortho;
    // Pixels divided by the content scale give points: 2048 by 1536 pixels at scale 2 give a 1024
    // by 768 projection.
    mat4Orthographic(&ortho, 0, pixels.width / scale, 0, pixels.height / scale, -1, 1);
    matrixStackMultiply(&ortho);
    matrixStackMode(kMatrixModeModelView);
    matrixStackLoadIdentity();
    ccSetProjectionMatrixDirty();
}

void CCGridBase::beforeDraw() {
    m_directorProjection = CCDirector::sharedDirector()->getProjection();
    set2DProjection();
    if (m_pGrabber)
        m_pGrabber->beforeRender(m_uTexture);
}

void CCGridBase::afterDraw(CCNode* target) {
    if (m_pGrabber)
        m_pGrabber->afterRender(m_uTexture);
    CCDirector::sharedDirector()->setProjection(m_directorProjection);
    // The camera is applied around the anchor point, so it turns the blitted picture about that
    // point.
    if (target && target->getCamera()->isDirty()) {
        const CCPoint offset = target->getAnchorPointInPoints();
        matrixStackTranslate(offset.x, offset.y, 0);
        target->getCamera()->locate();
        matrixStackTranslate(-offset.x, -offset.y, 0);
    }
    ccGLBindTexture2D(m_uTexture);
    blit();
}

}  // namespace engine
