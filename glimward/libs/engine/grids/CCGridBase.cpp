/*
 * Sets up a grid's off-screen target and the projections used to draw into it and back out.
 * initWithSize without a texture makes a zeroed window-sized texture, and swaps RGB565 for
 * RGBA8888 when a framebuffer cannot use it. It then passes the texture to the texture form, which
 * stores size, step and flip, makes the grabber, attaches the texture and has the subclass build
 * its vertices. beforeDraw saves the viewport, sets a 2D projection and redirects drawing into the
 * texture. afterDraw rebinds the screen, sets the 3D projection, orientation and camera, draws the
 * mesh and restores the director's projection.
 */
#include "grids/CCGridBase.h"

#include <GLES/gl.h>

#include <cinttypes>
#include <cstdio>
#include <new>
#include <vector>

#include "nodes/CCCamera.h"
#include "platform/CCDirectorIOS.h"
#include "grids/CCGrabber.h"
#include "nodes/CCNode.h"
#include "textures/CCTexture2D.h"
#include "support/CGPointExtension.h"
#include "platform/EAGLView.h"
#include "support/ccGLMatrix.h"
#include "support/ccGLU.h"
#include "base/ccMacros.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// A zeroed texture of the window's size in pixels (sides rounded up to powers of two).
CCTexture2D* newWindowTexture(CCTexture2DPixelFormat format, const std::vector<uint8_t>& zeros, uint32_t wide,
                              uint32_t high, CGSize content) {
    auto* texture = new CCTexture2D();
    // On success the caller owns the texture. On failure it is released here, so callers see
    // either null or a texture that is ready to use.
    if (texture->initWithData(zeros.data(), format, wide, high, content)) return texture;
    texture->release();
    return nullptr;
}

}  // namespace

bool CCGridBase::initWithSize(ccGridSize gridSize) {
    CCDirector* director = CCDirector::sharedDirector();
    const CGSize content = director->winSizeInPixels();
    // Each side rounds up to a power of two, so a 480 x 320 window gives a 512 x 512 texture.
    const uint32_t wide = ccNextPOT(static_cast<uint32_t>(content.width));
    const uint32_t high = ccNextPOT(static_cast<uint32_t>(content.height));
    // Checked before anything is allocated, so a refused size costs no memory.
    if (!sizeAllowed(gridSize)) return false;
    if (wide == 0 || high == 0) {
        platform::logLine(className() + ": no grid texture for a window without pixels");
        return false;
    }
    EAGLView* view = director->openGLView();
    CCTexture2DPixelFormat format =
        view && view->pixelFormat() == kEAGLColorFormatRGB565 ? kPixelFormatRGB565 : kPixelFormatRGBA8888;
    std::vector<uint8_t> zeros;
    try {
        // Sized for four bytes per pixel, so the same buffer also serves the RGBA8888 fallback. A
        // 512 x 512 texture needs 1 MiB.
        zeros.assign(static_cast<size_t>(wide) * high * 4, 0);
    } catch (const std::bad_alloc&) {
        platform::logLine(className() + ": out of memory for a grid texture");
        return false;
    }
    CCTexture2D* texture = newWindowTexture(format, zeros, wide, high, content);
    if (texture && format == kPixelFormatRGB565) {
        // Some GLs cannot draw into a 16-bit texture; the grid then takes a 32-bit one.
        auto* probe = new CCGrabber();
        // The probe grabber only tests completeness: grab puts the previous binding back, and the
        // probe is released at once.
        const bool complete = probe->init() && probe->grab(texture);
        probe->release();
        if (!complete) {
            platform::logLine(className() + ": the GL cannot draw into an RGB565 texture; the grid uses RGBA8888");
            texture->release();
            // The fallback can fail too, and the null check below reports it.
            texture = newWindowTexture(kPixelFormatRGBA8888, zeros, wide, high, content);
        }
    }
    if (!texture) {
        platform::logLine(className() + ": no grid texture");
        return false;
    }
    // setTexture in the texture form retains the texture, so the reference made here is dropped
    // whether or not init succeeds.
    const bool ok = initWithSize(gridSize, texture, false);
    texture->release();
    return ok;
}

bool CCGridBase::initWithSize(ccGridSize gridSize, CCTexture2D* texture, bool flipped) {
    if (!NSObject::init()) return false;
    NSAssert(texture != nullptr, "Argument must be non-nil");
    if (!sizeAllowed(gridSize)) return false;
    // calculateVertexPoints at the end reads gridSize_, step_, texture_ and the flip, so these
    // must all be set before it runs.
    active_ = false;
    reuseGrid_ = 0;
    gridSize_ = gridSize;
    setTexture(texture);
    isTextureFlipped_ = flipped;
    const CGSize content = texture->contentSizeInPixels();
    // The step is the content size per cell, so 480 x 320 content over a 4 x 2 grid gives cells of
    // 120 x 160 pixels. sizeAllowed has already made sure neither divisor is zero.
    step_ = CGPoint{content.width / gridSize.x, content.height / gridSize.y};
    auto* grabber = new CCGrabber();
    const bool made = grabber->init();
    // The grabber is kept only if its framebuffer was made. The local reference is released either
    // way, so grabber_ holds the only one.
    if (made) setGrabber(grabber);
    grabber->release();
    if (!made) return false;
    // On failure the texture and grabber stay set, and they are released when the grid is
    // destroyed.
    if (!grabber_->grab(texture_)) {
        platform::logLine(className() + ": Could not attach texture to framebuffer");
        return false;
    }
    calculateVertexPoints();
    return true;
}

bool CCGridBase::sizeAllowed(ccGridSize gridSize) const {
    // The count comes from the subclass. A 255 x 255 Grid3D has 256 x 256 = 65536 vertices and is
    // allowed, while 256 x 255 has 65792 and is refused.
    if (gridSize.x >= 1 && gridSize.y >= 1 && vertexCountFor(gridSize) <= kMaxVertices) return true;
    platform::logLine(className() + ": no grid of " + std::to_string(gridSize.x) + "x" + std::to_string(gridSize.y));
    return false;
}

CCGridBase::~CCGridBase() {
    // Switching off also sets the director's projection again, while a director still exists.
    if (active_) setActive(false);
    if (texture_) texture_->release();
    if (grabber_) grabber_->release();
}

std::string CCGridBase::description() const {
    char text[96];
    std::snprintf(text, sizeof text, " = %08" PRIXPTR " | Dimensions = %ix%i>", reinterpret_cast<std::uintptr_t>(this),
                  gridSize_.x, gridSize_.y);
    return "<" + className() + text;
}

void CCGridBase::setActive(bool active) {
    active_ = active;
    if (active) return;
    // The director's own projection is set again, which undoes the grid's perspective.
    if (CCDirector* director = CCDirector::existingDirector()) director->setProjection(director->projection());
}

void CCGridBase::setTexture(CCTexture2D* texture) {
    // Retaining before releasing means setting the same texture again cannot free it.
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
}

void CCGridBase::setGrabber(CCGrabber* grabber) {
    if (grabber) grabber->retain();
    if (grabber_) grabber_->release();
    grabber_ = grabber;
}

void CCGridBase::setIsTextureFlipped(bool flipped) {
    if (flipped == isTextureFlipped_) return;
    isTextureFlipped_ = flipped;
    calculateVertexPoints();
}

// ---- drawing ----

void CCGridBase::beforeDraw() {
    // The viewport is saved before set2DProjection replaces it, so set3DProjection can put the
    // mesh back where the screen was.
    glGetIntegerv(GL_VIEWPORT, viewport_);
    set2DProjection();
    // This needs a grid whose init succeeded, because grabber_ and texture_ are used without a
    // check.
    grabber_->beforeRender(texture_);
}

void CCGridBase::afterDraw(CCNode* target) {
    grabber_->afterRender(texture_);
    // The screen is rebound first, then the perspective is set, and the orientation turn then goes
    // onto the fresh modelview.
    set3DProjection();
    applyLandscape();
    CCCamera* camera = target->camera();
    // A moved camera is applied around the node's anchor in pixels, so the mesh turns about that
    // point rather than the origin.
    if (camera->dirty()) {
        const CGPoint anchor = target->anchorPointInPixels();
        ccGLTranslate(anchor.x, anchor.y, 0);
        camera->locate();
        ccGLTranslate(-anchor.x, -anchor.y, 0);
    }
    glBindTexture(GL_TEXTURE_2D, texture_->name());
    blit();
    // The screen's own projection again: what is drawn after this node (and before it in the
    // next frame) must not be seen through the grid's perspective when the director draws in 2D.
    CCDirector* director = CCDirector::sharedDirector();
    director->setProjection(director->projection());
}

void CCGridBase::drawMesh(const void* vertices, const void* texCoords, size_t indexCount, const uint16_t* indices) {
    // The colour array is off so that stale vertex colours cannot tint the mesh, and it is
    // switched back on afterwards.
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, texCoords);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, indices);
    glEnableClientState(GL_COLOR_ARRAY);
}

// The subclasses override these three; the base bodies only assert.
void CCGridBase::blit() { NSAssert(false, "GridBase: Abstract class needs implementation"); }

void CCGridBase::reuse() { NSAssert(false, "GridBase: Abstract class needs implementation"); }

void CCGridBase::calculateVertexPoints() { NSAssert(false, "GridBase: Abstract class needs implementation"); }

void CCGridBase::set2DProjection() {
    const CGSize size = CCDirector::sharedDirector()->winSizeInPixels();
    // The first identity clears the current matrix before the switch to the projection matrix.
    glLoadIdentity();
    glViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit per window pixel with the origin at the bottom left, so the node lands in the
    // texture at its screen pixel positions.
    glOrthof(0, size.width, 0, size.height, -1024, 1024);
    glMatrixMode(GL_MODELVIEW);
}

void CCGridBase::set3DProjection() {
    CCDirector* director = CCDirector::sharedDirector();
    const CGSize size = director->displaySizeInPixels();
    // The screen's own viewport: on a pad drawing at twice its scale it is smaller than the display.
    if (viewport_[2] > 0 && viewport_[3] > 0)
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    else
        director->setSurfaceViewport(0, 0, static_cast<GLsizei>(size.width), static_cast<GLsizei>(size.height));
    glMatrixMode(GL_PROJECTION);
    director->loadSurfaceTurn();
    // A 60-degree view at the display's aspect ratio, so 480 x 320 gives 1.5.
    gluPerspective(60, size.width / size.height, 0.5f, 1500.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // The eye sits at the director's Z eye above the display centre and looks straight down at it,
    // with y up.
    gluLookAt(size.width / 2, size.height / 2, director->getZEye(), size.width / 2, size.height / 2, 0, 0, 1, 0);
}

// Turns the scene about the display centre for every orientation except portrait. In landscape the
// last translate swaps the half sizes, so a 320 x 480 display moves by (160, 240), rotates, then
// moves by (-240, -160).
void CCGridBase::applyLandscape() {
    auto* director = static_cast<CCDirectorIOS*>(CCDirector::sharedDirector());
    const CGSize size = director->displaySizeInPixels();
    const float w = size.width / 2, h = size.height / 2;
    switch (director->deviceOrientation()) {
        case kCCDeviceOrientationPortraitUpsideDown:
            glTranslatef(w, h, 0);
            glRotatef(180, 0, 0, 1);
            glTranslatef(-w, -h, 0);
            break;
        case kCCDeviceOrientationLandscapeLeft:
            glTranslatef(w, h, 0);
            glRotatef(-90, 0, 0, 1);
            glTranslatef(-h, -w, 0);
            break;
        case kCCDeviceOrientationLandscapeRight:
            glTranslatef(w, h, 0);
            glRotatef(90, 0, 0, 1);
            glTranslatef(-h, -w, 0);
            break;
        default: break;
    }
}

}  // namespace glimward
