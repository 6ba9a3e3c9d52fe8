/*
 * Renders into a texture through a framebuffer object whose entry points fboApi_ loads at init.
 * initWithWidth makes a zeroed power-of-two texture, attaches it to a new framebuffer, checks it,
 * and shows it through a vertically flipped child sprite. begin and beginSimple save the viewport
 * and bound framebuffer, push the matrices with the window's turn undone, then bind the target;
 * end and endSimple undo this, so calls must pair. readPixels reads back through begin and end,
 * and the image, data and file exports build on it.
 */
#include "nodes/CCRenderTexture.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "director/CCDirector.h"
#include "support/CCFileUtils.h"
#include "sprites/CCSprite.h"
#include "support/CGPointExtension.h"
#include "platform/UIImage.h"
#include "base/ccCreate.h"
#include "base/ccMacros.h"
#include "platform/DataFolders.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/SaveCipher.h"

namespace glimward {

namespace {

// Enables what every draw of the engine expects.
void enableDefaultGLStates() {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
}

// Drawing leaves colours multiplied by alpha; pictures and PNG files hold them straight.
void unpremultiply(uint8_t* rgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, rgba += 4) {
        const unsigned a = rgba[3];
        // Alpha 0 would divide by zero and 255 changes nothing, so both are skipped.
        if (a == 0 || a == 255) continue;
        // Rounded division back to straight colour: 64 at alpha 128 gives (64 x 255 + 64) / 128 =
        // 128. The min caps channels that exceed alpha.
        for (int c = 0; c < 3; ++c) rgba[c] = static_cast<uint8_t>(std::min(255u, (rgba[c] * 255u + a / 2) / a));
    }
}

}  // namespace

CCRenderTexture* CCRenderTexture::renderTextureWithWidth(int width, int height) {
    return renderTextureWithWidth(width, height, kPixelFormatRGBA8888);
}

CCRenderTexture* CCRenderTexture::renderTextureWithWidth(int width, int height, CCTexture2DPixelFormat format) {
    auto* target = new CCRenderTexture();
    return ccAutoreleased(target, target->initWithWidth(width, height, format));
}

bool CCRenderTexture::initWithWidth(int width, int height) {
    return initWithWidth(width, height, kPixelFormatRGBA8888);
}

bool CCRenderTexture::initWithWidth(int width, int height, CCTexture2DPixelFormat format) {
    if (!CCNode::init()) return false;
    NSAssert(format != kPixelFormatA8, "only RGB and RGBA formats are valid for a render texture");
    if (!fboApi_.load(platform::GLVersion::ES11)) {
        platform::logLine("CCRenderTexture: the GL has no framebuffer objects");
        return false;
    }
    // Points become pixels by the content scale, then round up to powers of two: 100 x 60 points
    // at scale 2 are 200 x 120 pixels in a 256 x 128 texture whose content size stays 200 x 120.
    const unsigned w = static_cast<unsigned>(static_cast<float>(width) * __ccContentScaleFactor);
    const unsigned h = static_cast<unsigned>(static_cast<float>(height) * __ccContentScaleFactor);
    const unsigned wide = ccNextPOT(w), high = ccNextPOT(h);
    if (width <= 0 || height <= 0 || wide == 0 || high == 0) {
        platform::logLine("CCRenderTexture: no texture of " + std::to_string(width) + " x " + std::to_string(height) +
                          " points");
        return false;
    }
    pixelFormat_ = format;
    oldFBO_ = fboApi_.currentFramebuffer();
    // Zeroed, so the target starts transparent.
    std::string zeros;
    try {
        // Four bytes for every pixel of the power-of-two size: 256 x 128 x 4 = 131072 bytes.
        zeros.assign(static_cast<size_t>(wide) * high * 4, '\0');
    } catch (const std::bad_alloc&) {
        platform::logLine("CCRenderTexture: out of memory for " + std::to_string(wide) + " x " + std::to_string(high));
        return false;
    }
    auto* texture = new CCTexture2D();
    if (!texture->initWithData(zeros.data(), format, wide, high,
                               CGSize{static_cast<float>(w), static_cast<float>(h)})) {
        texture->release();
        return false;
    }
    fboApi_.genFramebuffers(1, &fbo_);
    fboApi_.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    fboApi_.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->name(), 0);
    const GLenum status = fboApi_.checkFramebufferStatus(GL_FRAMEBUFFER);
    // The target is bound only to attach and check, then the earlier framebuffer is bound again,
    // so init leaves the caller's target in place.
    fboApi_.bindFramebuffer(GL_FRAMEBUFFER, oldFBO_);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char line[120];
        std::snprintf(line, sizeof line, "CCRenderTexture: could not attach texture to framebuffer (status 0x%04X)",
                      status);
        platform::logLine(line);
        texture->release();
        return false;
    }
    texture->setAliasTexParameters();
    texture_ = texture;
    sprite_ = CCSprite::spriteWithTexture(texture);
    texture->release();
    sprite_->setScaleY(-1);
    addChild(sprite_);
    // Drawn content stays premultiplied, so the sprite blends with ONE, ONE_MINUS_SRC_ALPHA.
    sprite_->setBlendFunc(ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA});
    return true;
}

CCRenderTexture::~CCRenderTexture() {
    // fbo_ stays 0 when init failed before genFramebuffers.
    if (fbo_ && fboApi_.deleteFramebuffers) fboApi_.deleteFramebuffers(1, &fbo_);
}

void CCRenderTexture::begin() {
    glPushMatrix();
    const CGSize texSize = texture_->contentSizeInPixels();
    const CGSize size = CCDirector::sharedDirector()->displaySizeInPixels();
    const float widthRatio = size.width / texSize.width;
    const float heightRatio = size.height / texSize.height;
    // Each ratio is display size over texture size in pixels, e.g. 480 / 256 = 1.875. Bounds of
    // plus or minus 1 / ratio scale the current matrix by that ratio in x and y, against the
    // smaller viewport set below.
    glOrthof(-1.0f / widthRatio, 1.0f / widthRatio, -1.0f / heightRatio, 1.0f / heightRatio, -1, 1);
    unturnProjection();
    // Saved before the viewport changes, so end can put it back.
    glGetIntegerv(GL_VIEWPORT, oldViewport_);
    glViewport(0, 0, static_cast<GLsizei>(texSize.width), static_cast<GLsizei>(texSize.height));
    // Read at every begin, so end returns to whatever framebuffer was bound then.
    oldFBO_ = fboApi_.currentFramebuffer();
    fboApi_.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    enableDefaultGLStates();
}

void CCRenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    GLfloat old[4];
    // The old clear colour is read first and set again after the clear.
    glGetFloatv(GL_COLOR_CLEAR_VALUE, old);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(old[0], old[1], old[2], old[3]);
}

void CCRenderTexture::end() {
    fboApi_.bindFramebuffer(GL_FRAMEBUFFER, oldFBO_);
    // Pops the projection pushed by unturnProjection, then the modelview pushed by begin.
    restoreProjection();
    glPopMatrix();
    // The viewport the director set, which on a scaled pad is the surface, not the window in pixels.
    glViewport(oldViewport_[0], oldViewport_[1], oldViewport_[2], oldViewport_[3]);
}

void CCRenderTexture::clear(float r, float g, float b, float a) {
    beginWithClear(r, g, b, a);
    end();
}

void CCRenderTexture::unturnProjection() {
    // The texture takes the scene as laid out, not turned for the window.
    GLfloat projection[16];
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    CCDirector::sharedDirector()->loadSurfaceTurnInverse();
    // The projection becomes the inverse surface turn times the old projection.
    glMultMatrixf(projection);
    // Leaves the modelview matrix current for the callers' drawing.
    glMatrixMode(GL_MODELVIEW);
}

void CCRenderTexture::restoreProjection() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
}

void CCRenderTexture::beginSimple() {
    glPushMatrix();
    unturnProjection();
    // The surface's viewport as the director set it, unturned.
    glGetIntegerv(GL_VIEWPORT, oldViewport_);
    // On a turned surface, width and height swap: a 1024 x 768 viewport becomes 768 x 1024.
    if (CCDirector::sharedDirector()->surfaceTurned()) glViewport(0, 0, oldViewport_[3], oldViewport_[2]);
    oldFBO_ = fboApi_.currentFramebuffer();
    fboApi_.bindFramebuffer(GL_FRAMEBUFFER, fbo_);
    enableDefaultGLStates();
}

void CCRenderTexture::endSimple() {
    fboApi_.bindFramebuffer(GL_FRAMEBUFFER, oldFBO_);
    restoreProjection();
    glPopMatrix();
    glViewport(oldViewport_[0], oldViewport_[1], oldViewport_[2], oldViewport_[3]);
}

void CCRenderTexture::setOpacity(uint8_t opacity) { sprite_->setOpacity(opacity); }

bool CCRenderTexture::readPixels(std::string& rows, int& width, int& height) {
    NSAssert(pixelFormat_ == kPixelFormatRGBA8888, "only RGBA8888 can be saved as image");
    const CGSize size = texture_->contentSizeInPixels();
    width = static_cast<int>(size.width);
    height = static_cast<int>(size.height);
    const size_t row = static_cast<size_t>(width) * 4;
    std::string bottomUp;
    try {
        bottomUp.resize(row * height);
        rows.resize(row * height);
    } catch (const std::bad_alloc&) {
        rows.clear();
        return false;
    }
    begin();
    // Rows are width x 4 bytes, so 4-byte packing adds no padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Reads only the content area from the bottom-left, not the whole power-of-two texture; begin
    // has bound the target.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, &bottomUp[0]);
    end();
    // GL gives the bottom row first: row y moves to height - 1 - y, so with height 3 the first row
    // read lands last.
    for (int y = 0; y < height; ++y) std::memcpy(&rows[row * (height - 1 - y)], &bottomUp[row * y], row);
    return true;
}

UIImage* CCRenderTexture::getUIImageFromBuffer() {
    CGImage image;
    std::string rows;
    if (!readPixels(rows, image.width, image.height)) return nullptr;
    unpremultiply(reinterpret_cast<uint8_t*>(&rows[0]), rows.size() / 4);
    image.pixels.assign(rows.begin(), rows.end());
    image.hasAlpha = true;
    return UIImage::imageWithCGImage(&image);
}

bool CCRenderTexture::getUIImageAsDataFromBuffer(int format, std::string& data) {
    std::string rows;
    platform::Image image;
    if (!readPixels(rows, image.width, image.height)) return false;
    if (format == kCCImageFormatRawData) {
        // Raw data is handed over premultiplied, as read.
        data.swap(rows);
        return true;
    }
    image.pixels.assign(rows.begin(), rows.end());
    if (format == kCCImageFormatPNG) {
        unpremultiply(image.pixels.data(), image.pixels.size() / 4);
        return image.encodePng(data);
    }
    // Every format other than raw and PNG is encoded as JPEG, at quality 100, from the
    // premultiplied rows.
    return image.encodeJpeg(data, 100);
}

bool CCRenderTexture::saveBuffer(const std::string& name) { return saveBuffer(name, kCCImageFormatJPG); }

bool CCRenderTexture::saveBuffer(const std::string& name, int format) {
    // The name is checked before any pixels are read.
    if (!platform::isSafeRelativeName(name)) {
        platform::logLine("CCRenderTexture: refusing to save to \"" + name + "\": not a name inside Documents");
        return false;
    }
    std::string data;
    if (!getUIImageAsDataFromBuffer(format, data)) {
        platform::logLine("CCRenderTexture: could not read back the texture for " + name);
        return false;
    }
    return platform::writeFileAtomically(CCFileUtils::documentsPath() + "/" + name, data);
}

}  // namespace glimward
