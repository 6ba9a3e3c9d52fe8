/*
 * Makes GL textures from decoded images, rendered text, PVR files and raw PVRTC data. The image
 * and text paths draw into a canvas in the texture's layout and upload it through initWithData.
 * initWithPVRFile takes a prefetched file or reads it, falling back from a damaged "-hd" variant
 * to the standard file. Every path sets name_, width_/height_ (the GL texture's size), size_ (the
 * content in pixels) and maxS_/maxT_ (their ratio). The image and PVR paths then call
 * standInForHdTwin, so a standard texture at content scale 2 reports the "-hd" measures. The
 * default alpha format and the PVR premultiplied flag are process-wide atomics read when each
 * texture is made.
 */
#include "textures/CCTexture2D.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <atomic>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "director/CCConfiguration.h"
#include "support/CCFileUtils.h"
#include "textures/CCPVRPrefetch.h"
#include "textures/CCTexturePVR.h"
#include "support/CGPointExtension.h"
#include "platform/UIFont.h"
#include "platform/UIImage.h"
#include "base/ccMacros.h"
#include "base/ccTypes.h"
#include "platform/GLFramebufferApi.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "platform/PixelConversion.h"

namespace glimward {

namespace {

// Used for images that have alpha or at least 8 bits per component; atomic, so it may be set from
// any thread.
std::atomic<CCTexture2DPixelFormat> defaultAlphaFormat{kPixelFormatRGBA8888};
// Copied into each PVR or PVRTC texture as it is made, so changing it later leaves existing
// textures as they are.
std::atomic<bool> pvrHavePremultipliedAlpha{false};

// Zero is excluded; 64 & 63 is 0, so 64 passes, while 48 & 47 is 32, so 48 fails.
bool isPowerOfTwo(unsigned value) { return value != 0 && (value & (value - 1)) == 0; }

// The three alpha-carrying formats that drawCanvas can write.
bool isRGBAFormat(CCTexture2DPixelFormat format) {
    return format == kPixelFormatRGBA8888 || format == kPixelFormatRGBA4444 || format == kPixelFormatRGB5A1;
}

// Every other format falls to RGBA8888, but initWithImage rejects those before it draws.
platform::PixelLayout layoutOf(CCTexture2DPixelFormat format) {
    switch (format) {
    case kPixelFormatRGB565: return platform::PixelLayout::RGB565;
    case kPixelFormatRGBA4444: return platform::PixelLayout::RGBA4444;
    case kPixelFormatRGB5A1: return platform::PixelLayout::RGB5A1;
    case kPixelFormatA8: return platform::PixelLayout::A8;
    default: return platform::PixelLayout::RGBA8888;
    }
}

// The image in the top-left corner of a canvas in the texture's own layout, converted row by row and
// only the padding cleared: no full-size RGBA canvas is zeroed and repacked. Colours are premultiplied
// when asked; otherwise alpha becomes 255, so that formats with alpha keep an opaque image opaque.
uint8_t* drawCanvas(const CGImage& image, platform::PixelLayout layout, bool premultiply, unsigned canvasWidth,
                    unsigned canvasHeight) {
    // Each row is one image row followed by cleared padding; for example, a 100-pixel RGBA8888
    // image in a 128-wide canvas gives 400 image bytes and 112 zeroed bytes per row.
    const size_t pixelBytes = platform::bytesPerPixel(layout);
    const size_t canvasRowBytes = size_t(canvasWidth) * pixelBytes;
    // With nothrow, a failed allocation returns null, and initWithImage logs it as out of memory.
    uint8_t* canvas = new (std::nothrow) uint8_t[canvasRowBytes * canvasHeight];
    if (!canvas) return nullptr;
    const size_t width = static_cast<size_t>(image.width), imageRowBytes = width * pixelBytes;
    // The scratch row is only needed when alpha is forced opaque; its size is width * 4 because
    // the source pixels are RGBA8.
    std::vector<uint8_t> row(premultiply ? 0 : width * 4);
    for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
        uint8_t* out = canvas + y * canvasRowBytes;
        const uint8_t* in = &image.pixels[y * width * 4];
        // A8 keeps only alpha, so forcing it to 255 would erase a mask.
        if (!premultiply && layout != platform::PixelLayout::A8) {
            std::memcpy(row.data(), in, row.size());
            for (size_t x = 0; x < width; ++x) row[x * 4 + 3] = 255;
            in = row.data();
        }
        // in is either the image row or its opaque copy.
        platform::convertPixels(in, width, layout, premultiply, out);
        std::memset(out + imageRowBytes, 0, canvasRowBytes - imageRowBytes);
    }
    const size_t drawnRows = static_cast<size_t>(image.height);
    // This relies on the canvas being at least as large as the image; initWithImage only keeps or
    // grows the image size.
    std::memset(canvas + drawnRows * canvasRowBytes, 0, (canvasHeight - drawnRows) * canvasRowBytes);
    return canvas;
}

// Function-local statics load the ES 1.1 entry points once, on first use. The load result is
// ignored, so generateMipmap checks the pointer instead.
platform::GLFramebufferApi& framebufferApi() {
    static platform::GLFramebufferApi api;
    static const bool loaded = api.load(platform::GLVersion::ES11);
    (void)loaded;
    return api;
}

}  // namespace

// A name of 0 means no GL texture was generated.
CCTexture2D::~CCTexture2D() {
    if (name_) glDeleteTextures(1, &name_);
}

// Uploads raw pixels and resets the premultiplied flag, the resolution type and the pixel scale,
// so callers that need other values set them afterwards.
bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned pixelsWide,
                               unsigned pixelsHigh, CGSize contentSizeInPixels) {
    GLenum format = 0, type = 0;
    switch (pixelFormat) {
    case kPixelFormatRGBA8888: format = GL_RGBA, type = GL_UNSIGNED_BYTE; break;
    case kPixelFormatRGB565: format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5; break;
    case kPixelFormatA8: format = GL_ALPHA, type = GL_UNSIGNED_BYTE; break;
    case kPixelFormatAI88: format = GL_LUMINANCE_ALPHA, type = GL_UNSIGNED_BYTE; break;
    case kPixelFormatRGBA4444: format = GL_RGBA, type = GL_UNSIGNED_SHORT_4_4_4_4; break;
    case kPixelFormatRGB5A1: format = GL_RGBA, type = GL_UNSIGNED_SHORT_5_5_5_1; break;
    default: NSAssert(false, "initWithData: pixel format %d cannot be uploaded raw", static_cast<int>(pixelFormat));
    }
    // Rows are read tightly packed; an A8 row 30 pixels wide is 30 bytes, and the default
    // alignment of 4 would expect 32.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (name_) glDeleteTextures(1, &name_);
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    width_ = pixelsWide;
    height_ = pixelsHigh;
    // setTexParameters binds name_ itself, so its filters land on this texture.
    setAntiAliasTexParameters();
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(pixelsWide),
                 static_cast<GLsizei>(pixelsHigh), 0, format, type, data);
    size_ = contentSizeInPixels;
    format_ = pixelFormat;
    // The fraction of the texture that holds content; for content 100 pixels wide in a 128-wide
    // texture, maxS_ is 0.78125. Zero sizes are guarded to avoid dividing by zero.
    maxS_ = pixelsWide ? contentSizeInPixels.width / pixelsWide : 0;
    maxT_ = pixelsHigh ? contentSizeInPixels.height / pixelsHigh : 0;
    hasPremultipliedAlpha_ = false;
    resolutionType_ = 0;
    filePixelScale_ = 1;
    return true;
}

// Pairs with the new[] in drawCanvas and in initWithString.
void CCTexture2D::releaseData(void* data) { delete[] static_cast<uint8_t*>(data); }

std::string CCTexture2D::description() const {
    char text[160];
    std::snprintf(text, sizeof text, "<%s = %08" PRIXPTR " | Name = %u | Dimensions = %ux%u | Coordinates = (%.2f, %.2f)>",
                  className().c_str(), reinterpret_cast<uintptr_t>(this), name_, width_, height_, maxS_, maxT_);
    return text;
}

// Converts pixels to points; at scale 2 a standard texture widened by standInForHdTwin to 200
// pixels reports 100 points, as its "-hd" file would.
CGSize CCTexture2D::contentSize() const {
    return CGSize{size_.width / __ccContentScaleFactor, size_.height / __ccContentScaleFactor};
}

// Acts only on standard textures at scale exactly 2, and reads resolutionType_, so that field must
// be set first. Each init path sets width_, height_ and size_ afresh before calling it.
void CCTexture2D::standInForHdTwin() {
    if (resolutionType_ != kCCResolutionStandard || __ccContentScaleFactor != 2) return;
    // The GL texture keeps its own pixels; only the measures the sprites and frames use double, so
    // texture coordinates, which are ratios of them, stay the same.
    filePixelScale_ = 2;
    // For example, a 128 x 64 texture with 100 x 50 content becomes 256 x 128 with 200 x 100
    // content; maxS_ stays 100/128 = 200/256.
    width_ *= 2;
    height_ *= 2;
    size_ = CGSize{size_.width * 2, size_.height * 2};
}

// Image

bool CCTexture2D::initWithImage(UIImage* image) { return initWithImage(image, 0); }

bool CCTexture2D::initWithImage(UIImage* uiImage, int resolutionType) {
    // A null UIImage or CGImage is logged and rejected.
    CGImageRef image = uiImage ? uiImage->CGImage() : nullptr;
    if (!image) {
        platform::logLine("CCTexture2D: no image to make a texture of");
        return false;
    }
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    unsigned width = static_cast<unsigned>(image->width), height = static_cast<unsigned>(image->height);
    // Without NPOT support the canvas is padded; 100 x 50 becomes 128 x 64.
    if (!configuration->supportsNPOT()) {
        width = ccNextPOT(width);
        height = ccNextPOT(height);
    }
    // The limit is checked against the padded size.
    const unsigned maxSize = static_cast<unsigned>(configuration->maxTextureSize());
    if (width > maxSize || height > maxSize) {
        char line[120];
        std::snprintf(line, sizeof line, "CCTexture2D: image (%u x %u) is bigger than the supported %u x %u", width,
                      height, maxSize, maxSize);
        platform::logLine(line);
        return false;
    }
    CCTexture2DPixelFormat format;
    if (image->isMask) format = kPixelFormatA8;
    else if (image->hasAlpha || image->bitsPerComponent >= 8) format = defaultAlphaPixelFormat();
    else format = kPixelFormatRGB565;

    // RGB565 has no alpha to premultiply, and A8 keeps only alpha.
    const bool premultiplied = image->hasAlpha && format != kPixelFormatRGB565 && format != kPixelFormatA8;
    // This rejects default formats such as AI88 that drawCanvas cannot write.
    if (!isRGBAFormat(format) && format != kPixelFormatRGB565 && format != kPixelFormatA8) {
        NSAssert(false, "Invalid pixel format");
        return false;
    }
    uint8_t* data = drawCanvas(*image, layoutOf(format), premultiplied, width, height);
    if (!data) {
        platform::logLine("CCTexture2D: out of memory for an image texture");
        return false;
    }
    // The content size is the unpadded image size, so maxS_ and maxT_ exclude the padding.
    initWithData(data, format, width, height,
                 CGSize{static_cast<float>(image->width), static_cast<float>(image->height)});
    // Set after initWithData, which resets it to false.
    hasPremultipliedAlpha_ = premultiplied;
    releaseData(data);
    resolutionType_ = resolutionType;
    standInForHdTwin();
    return true;
}

// Text

bool CCTexture2D::initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                 UILineBreakMode lineBreakMode, UIFont* font) {
    NSAssert(font, "Invalid font");
    // Text canvases are always rounded up to powers of two, whatever NPOT support there is;
    // negative sizes clamp to 0. For example, 100.5 x 20 becomes 128 x 32.
    const unsigned width = ccNextPOT(static_cast<uint32_t>(std::ceil(std::max(0.0f, dimensions.width))));
    const unsigned height = ccNextPOT(static_cast<uint32_t>(std::ceil(std::max(0.0f, dimensions.height))));
    if (!platform::imageSizeAllowed(width, height)) {
        platform::logLine("CCTexture2D: no text canvas of " + std::to_string(width) + " x " + std::to_string(height));
        return false;
    }
    // The () zero-fills the buffer: one alpha byte per pixel, which the font then draws into.
    uint8_t* data = new (std::nothrow) uint8_t[static_cast<size_t>(width) * height]();
    if (!data) return false;
    font->drawInRect(string, dimensions, alignment, lineBreakMode, data, static_cast<int>(width),
                     static_cast<int>(height));
    // Text textures keep a pixel scale of 1 and are never stood in for an "-hd" twin.
    initWithData(data, kPixelFormatA8, width, height, dimensions);
    releaseData(data);
    return true;
}

// The string's own measured size is used as the box, centred with word wrap.
bool CCTexture2D::initWithString(const std::string& string, const std::string& fontName, float fontSize) {
    UIFont* font = UIFont::fontWithName(fontName, fontSize);
    if (!font) return false;
    return initWithString(string, font->sizeWithString(string), UITextAlignmentCenter, UILineBreakModeWordWrap, font);
}

bool CCTexture2D::initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                 const std::string& fontName, float fontSize) {
    return initWithString(string, dimensions, alignment, UILineBreakModeWordWrap, fontName, fontSize);
}

bool CCTexture2D::initWithString(const std::string& string, CGSize dimensions, UITextAlignment alignment,
                                 UILineBreakMode lineBreakMode, const std::string& fontName, float fontSize) {
    UIFont* font = UIFont::fontWithName(fontName, fontSize);
    return font && initWithString(string, dimensions, alignment, lineBreakMode, font);
}

// PVR support

bool CCTexture2D::initWithPVRFile(const std::string& path) {
    // fullPathFromRelativePath reports whether it picked the standard or the "-hd" file.
    ccResolutionType resolution = kCCResolutionStandard;
    std::string fullPath = CCFileUtils::fullPathFromRelativePath(path, &resolution);
    unsigned char* data = nullptr;
    long length = -1;
    // A damaged "-hd" file's reader lines become the reason in its fallback's one line.
    platform::LogHold reasons;
    // A started prefetch batch hands over its bytes; otherwise the file is read here, and any
    // reader lines go into the hold.
    if (!CCPVRPrefetch::take(fullPath, &data, &length)) length = CCTexturePVR::readFileData(fullPath, &data);
    CCTexturePVR* pvr = new CCTexturePVR();
    // An unreadable file arrives as a length of -1 and fails here.
    bool read = pvr->initWithFileData(data, length, fullPath);
    // The held reader lines become the fallback's reason. The retry strips the suffix and resolves
    // the path again, which updates resolution.
    if (!read && CCFileUtils::fallBackFromVariant(fullPath, reasons)) {
        pvr->release();
        pvr = new CCTexturePVR();
        fullPath = CCFileUtils::fullPathFromRelativePath(CCFileUtils::removeSuffixFromFile(path), &resolution);
        read = pvr->initWithContentsOfFile(fullPath);
    }
    // The held lines are released only after the fallback is decided.
    reasons.release();
    if (!read) {
        pvr->release();
        return false;
    }
    // Keeps the GL name alive once pvr is released, so this texture owns it.
    pvr->setRetainName(true);
    if (name_) glDeleteTextures(1, &name_);
    name_ = pvr->name();
    width_ = pvr->textureWidth();
    height_ = pvr->textureHeight();
    size_ = CGSize{static_cast<float>(pvr->width()), static_cast<float>(pvr->height())};
    // The PVR's image size over its texture size.
    maxS_ = size_.width / static_cast<float>(width_);
    maxT_ = size_.height / static_cast<float>(height_);
    hasPremultipliedAlpha_ = pvrHavePremultipliedAlpha;
    format_ = pvr->format();
    pvr->release();
    setAntiAliasTexParameters();
    resolutionType_ = resolution;
    // Reset here because this path does not go through initWithData.
    filePixelScale_ = 1;
    standInForHdTwin();
    return true;
}

bool CCTexture2D::initWithPVRTCData(const void* data, int level, int bpp, bool hasAlpha, int length,
                                    CCTexture2DPixelFormat pixelFormat) {
    if (!CCConfiguration::sharedConfiguration()->supportsPVRTC()) {
        platform::logLine("CCTexture2D: this GL has no PVRTC support");
        return false;
    }
    if (name_) glDeleteTextures(1, &name_);
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // PVRTC data is square, so length is used as both edges.
    width_ = height_ = static_cast<unsigned>(length);
    filePixelScale_ = 1;
    setAntiAliasTexParameters();
    const GLenum format = hasAlpha ? (bpp == 4 ? GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG)
                                   : (bpp == 4 ? GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG : GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG);
    // Bytes are length² × bpp / 8, with a minimum of 32; at length 8 and 2 bpp that gives 16,
    // which is raised to 32.
    GLsizei size = length * length * bpp / 8;
    if (size < 32) size = 32;
    glCompressedTexImage2D(GL_TEXTURE_2D, level, format, length, length, 0, size, data);
    size_ = CGSize{static_cast<float>(length), static_cast<float>(length)};
    // The whole texture is content.
    maxS_ = maxT_ = 1.0f;
    hasPremultipliedAlpha_ = pvrHavePremultipliedAlpha;
    format_ = pixelFormat;
    return true;
}

// Stored globally and read when each texture is made.
void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied) {
    pvrHavePremultipliedAlpha = haveAlphaPremultiplied;
}

bool CCTexture2D::PVRImagesHavePremultipliedAlpha() { return pvrHavePremultipliedAlpha; }

// Drawing

void CCTexture2D::drawAtPoint(CGPoint point) {
    // width_ * maxS_ equals the content width in pixels, so only the content is drawn.
    const float width = width_ * maxS_, height = height_ * maxT_;
    drawInRect(CGRect{point, CGSize{width, height}});
}

void CCTexture2D::drawInRect(CGRect rect) {
    // The bottom vertices take t = maxT_, because canvas row 0, which is uploaded first, holds the
    // image's top row.
    const GLfloat coordinates[] = {0, maxT_, maxS_, maxT_, 0, 0, maxS_, 0};
    const float left = rect.origin.x, bottom = rect.origin.y;
    const float right = left + rect.size.width, top = bottom + rect.size.height;
    const GLfloat vertices[] = {left, bottom, right, bottom, left, top, right, top};
    glBindTexture(GL_TEXTURE_2D, name_);
    // The colour array is turned off for this draw and is turned back on afterwards, whatever its
    // state was before.
    glDisableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, vertices);
    glTexCoordPointer(2, GL_FLOAT, 0, coordinates);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnableClientState(GL_COLOR_ARRAY);
}

// Filters

void CCTexture2D::setTexParameters(const ccTexParams& texParams) {
    // NPOT textures must clamp on both axes.
    NSAssert((isPowerOfTwo(width_) && isPowerOfTwo(height_)) ||
                 (texParams.wrapS == GL_CLAMP_TO_EDGE && texParams.wrapT == GL_CLAMP_TO_EDGE),
             "GL_CLAMP_TO_EDGE should be used in NPOT textures");
    glBindTexture(GL_TEXTURE_2D, name_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(texParams.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(texParams.wrapT));
}

void CCTexture2D::setAliasTexParameters() {
    setTexParameters(ccTexParams{GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

void CCTexture2D::setAntiAliasTexParameters() {
    setTexParameters(ccTexParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE});
}

void CCTexture2D::generateMipmap() {
    // Mipmaps need power-of-two sizes on both axes.
    NSAssert(isPowerOfTwo(width_) && isPowerOfTwo(height_), "Mimpap texture only works in POT textures");
    glBindTexture(GL_TEXTURE_2D, name_);
    platform::GLFramebufferApi& api = framebufferApi();
    // Without the entry point, nothing is generated and a line is logged.
    if (api.generateMipmap) api.generateMipmap(GL_TEXTURE_2D);
    else platform::logLine("CCTexture2D: this GL cannot generate mipmaps");
}

// Pixel formats

void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) { defaultAlphaFormat = format; }

CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() { return defaultAlphaFormat; }

// Reports the bits per pixel of format_; an unrecognised format asserts and returns -1.
int CCTexture2D::bitsPerPixelForFormat() const {
    switch (format_) {
    case kPixelFormatRGBA8888: return 32;
    case kPixelFormatRGB888: return 24;
    case kPixelFormatRGB565:
    case kPixelFormatAI88:
    case kPixelFormatRGBA4444:
    case kPixelFormatRGB5A1: return 16;
    case kPixelFormatA8:
    case kPixelFormatI8: return 8;
    case kPixelFormatPVRTC4: return 4;
    case kPixelFormatPVRTC2: return 2;
    default:
        NSAssert(false, "bitsPerPixelForFormat: %ld, unrecognised pixel format", static_cast<long>(format_));
    }
    return -1;
}

}  // namespace glimward
