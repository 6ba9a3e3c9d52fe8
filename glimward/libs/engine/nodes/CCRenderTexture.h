#pragma once
// An off-screen drawing target: a framebuffer object with a texture attached, shown by a sprite
// (flipped, as framebuffer rows run bottom-up). Draw into it between begin and end; read it back
// as an image, PNG or JPEG data, raw pixels, or a file in Documents. Main thread only; begin/end
// pairs do not nest.
#include <string>

#include "nodes/CCNode.h"
#include "textures/CCTexture2D.h"
#include "platform/GLFramebufferApi.h"

namespace glimward {

class CCSprite;
class UIImage;

enum tCCImageFormat { kCCImageFormatJPG = 0, kCCImageFormatPNG = 1, kCCImageFormatRawData = 2 };

class CCRenderTexture : public CCNode {
public:
    // Sizes in points; RGBA8888 unless a format is given. Autoreleased; null (logged) when the
    // texture or a complete framebuffer cannot be had. A8 is a programming error.
    static CCRenderTexture* renderTextureWithWidth(int width, int height);
    static CCRenderTexture* renderTextureWithWidth(int width, int height, CCTexture2DPixelFormat format);
    bool initWithWidth(int width, int height);
    bool initWithWidth(int width, int height, CCTexture2DPixelFormat format);
    ~CCRenderTexture() override;

    // Drawing goes into the texture, with the screen mapped onto it.
    void begin();
    // begin, then clears colour and depth to the colour; the clear colour is kept.
    void beginWithClear(float r, float g, float b, float a);
    // Back to the framebuffer, matrix and viewport that were in effect at begin.
    void end();
    void clear(float r, float g, float b, float a);
    // Only the framebuffer changes: what is drawn keeps the screen's projection and viewport.
    void beginSimple();
    void endSimple();

    void setOpacity(uint8_t opacity);
    CCSprite* sprite() const { return sprite_; }
    // Only stores the pointer.
    void setSprite(CCSprite* sprite) { sprite_ = sprite; }
    CCTexture2D* texture() const { return texture_; }

    // Writes the image (JPEG unless told) atomically into Documents under a relative name; false
    // (logged) for an absolute name, one with "..", or a failed read or write.
    bool saveBuffer(const std::string& name);
    bool saveBuffer(const std::string& name, int format);
    // Autoreleased; straight (not premultiplied) colours, top row first. Null when out of memory.
    UIImage* getUIImageFromBuffer();
    // JPEG (quality 1.0), PNG, or the raw RGBA bytes (premultiplied, top row first); false when
    // out of memory or the encoder fails. Only RGBA8888 targets can be read back (a programming
    // error otherwise).
    bool getUIImageAsDataFromBuffer(int format, std::string& data);

private:
    // The texture's pixels, top row first; false when out of memory.
    bool readPixels(std::string& rows, int& width, int& height);
    // Drawing into the texture uses the projection without the window's turn; restored after.
    void unturnProjection();
    void restoreProjection();

    platform::GLFramebufferApi fboApi_;
    unsigned fbo_ = 0;
    unsigned oldFBO_ = 0;
    int oldViewport_[4] = {0, 0, 0, 0};
    CCTexture2D* texture_ = nullptr;
    CCSprite* sprite_ = nullptr;
    CCTexture2DPixelFormat pixelFormat_ = kPixelFormatRGBA8888;
};

}  // namespace glimward
