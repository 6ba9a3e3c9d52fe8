#pragma once
// One OpenGL ES 1.1 texture, made from raw pixels, a decoded image, a string or PVR data. Images
// whose sides are not powers of two sit in the top-left corner of a padded power-of-two texture
// (t = 0 is the image's top row); maxS and maxT are the content's far edges.
#include <string>

#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace glimward {

class UIFont;
class UIImage;
enum UITextAlignment : int;
enum UILineBreakMode : int;

enum CCTexture2DPixelFormat {
    kPixelFormatNone = 0,
    kPixelFormatRGBA8888 = 1,
    kPixelFormatRGB565 = 2,
    kPixelFormatRGB888 = 3,
    kPixelFormatA8 = 4,
    kPixelFormatI8 = 5,
    kPixelFormatAI88 = 6,
    kPixelFormatRGBA4444 = 7,
    kPixelFormatRGB5A1 = 8,
    kPixelFormatPVRTC4 = 9,
    kPixelFormatPVRTC2 = 10,
};

// Minification filter, magnification filter, wrap s, wrap t (GL enums).
struct ccTexParams {
    unsigned minFilter = 0;
    unsigned magFilter = 0;
    unsigned wrapS = 0;
    unsigned wrapT = 0;
};

class CCTexture2D : public NSObject {
public:
    ~CCTexture2D() override;

    // Core. GL copies the pixels; the caller keeps the buffer. Formats RGB888, I8 and the
    // PVRTC ones are refused as programming errors.
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned pixelsWide, unsigned pixelsHigh,
                      CGSize contentSizeInPixels);
    // Frees a pixel buffer that the image and string constructors allocated (with new[]), once
    // uploaded; a subclass overrides it to keep the pixels.
    virtual void releaseData(void* data);
    std::string description() const override;

    CCTexture2DPixelFormat pixelFormat() const { return format_; }
    unsigned pixelsWide() const { return width_; }
    unsigned pixelsHigh() const { return height_; }
    unsigned name() const { return name_; }
    CGSize contentSizeInPixels() const { return size_; }
    // In points: the content size over the content scale factor.
    CGSize contentSize() const;
    float maxS() const { return maxS_; }
    void setMaxS(float maxS) { maxS_ = maxS; }
    float maxT() const { return maxT_; }
    void setMaxT(float maxT) { maxT_ = maxT; }
    int resolutionType() const { return resolutionType_; }
    void setResolutionType(int type) { resolutionType_ = type; }
    // Texture pixels per pixel of the file it was read from: 2 for a standard-resolution file on a
    // double-resolution screen, which stands in for its "-hd" twin measured in that twin's pixels
    // (drawn from fewer pixels, laid out the same), else 1.
    float filePixelScale() const { return filePixelScale_; }
    bool hasPremultipliedAlpha() const { return hasPremultipliedAlpha_; }

    // Image: false when the image has no picture or is larger than the maximum texture size.
    bool initWithImage(UIImage* image);
    bool initWithImage(UIImage* image, int resolutionType);

    // Text, drawn white into an A8 texture of power-of-two sides; false when no font can be had.
    // A missing font object is a programming error.
    bool initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                        UILineBreakMode lineBreakMode, UIFont* font);
    // Dimensions are the string's measured size; centred, word wrap.
    bool initWithString(const std::string& string, const std::string& fontName, float fontSize);
    bool initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                        const std::string& fontName, float fontSize);
    bool initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                        UILineBreakMode lineBreakMode, const std::string& fontName, float fontSize);

    // PVR support. A refused or unreadable file gives false (one log line).
    bool initWithPVRFile(const std::string& path);
    // Raw square PVRTC data; false where the GL has no PVRTC support.
    bool initWithPVRTCData(const void* data, int level, int bpp, bool hasAlpha, int length,
                           CCTexture2DPixelFormat pixelFormat);
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool PVRImagesHavePremultipliedAlpha();

    // Drawing with the current GL state (vertex and texture-coordinate arrays on); the colour
    // array is switched off for the draw and on again after it.
    void drawAtPoint(CGPoint point);
    void drawInRect(CGRect rect);

    // Filters and wrap modes. A wrap other than clamp-to-edge, or mipmaps, on a texture whose
    // sides are not powers of two are programming errors.
    void setTexParameters(const ccTexParams& texParams);
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    void generateMipmap();

    // The format decoded images take (RGBA8888 at first); read when an image is decoded.
    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();
    // Bits per pixel of this texture's format: 32, 16, 24, 8 or 4 and 2 for the PVRTC ones.
    int bitsPerPixelForFormat() const;

protected:
    // Measures a file's texture as its "-hd" twin when it is a standard file on a double screen.
    void standInForHdTwin();

    unsigned name_ = 0;
    CGSize size_;
    unsigned width_ = 0;
    unsigned height_ = 0;
    CCTexture2DPixelFormat format_ = kPixelFormatNone;
    float maxS_ = 0;
    float maxT_ = 0;
    bool hasPremultipliedAlpha_ = false;
    int resolutionType_ = 0;
    float filePixelScale_ = 1;
};

}  // namespace glimward
