/*
 * Creates and sets up one GL texture from raw pixel buffers, CCImage bitmaps, already-converted
 * decoded textures, rendered text or PVR files. The pixel paths end in initWithData, which makes a
 * fresh GL name, uploads level 0, and resets the size, the texture-coordinate limits and the
 * flags; callers then set premultiplied alpha after it returns. Image uploads pick a format with
 * uploadFormat, from the image's alpha and the process-wide default alpha format, and convert RGBA
 * into a narrower buffer when needed. The two file-scope globals are read at init time, so they
 * must be set before the textures they should affect are made.
 */
#include "CCTexture2D.h"

#include <algorithm>
#include <memory>

#include "CCConfiguration.h"
#include "CCDirector.h"
#include "CCGLProgram.h"
#include "CCImage.h"
#include "CCMacros.h"
#include "CCShaderCache.h"
#include "CCTexturePVR.h"
#include "CCTexturePrefetcher.h"
#include "ccGLStateCache.h"
#include "ccUtils.h"
#include "platform/PixelConversion.h"

namespace engine {

namespace {

// Process-wide alpha format read by every image upload; changing it affects only textures made
// afterwards.
CCTexture2DPixelFormat g_defaultAlphaPixelFormat = kCCTexture2DPixelFormat_RGBA8888;
// Read when a PVR file is loaded, so it must be set before the load.
bool g_PVRHaveAlphaPremultiplied = false;

struct GLPixelType {
    GLenum format;
    GLenum type;
};

// Indexed by CCTexture2DPixelFormat, so the entries must stay in the enum's order from RGBA8888 to
// RGB5A1. The same enum serves as both internal format and format, as GL ES 2.0 requires.
const GLPixelType kUploadTypes[] = {
    {GL_RGBA, GL_UNSIGNED_BYTE},            {GL_RGB, GL_UNSIGNED_BYTE},
    {GL_RGB, GL_UNSIGNED_SHORT_5_6_5},      {GL_ALPHA, GL_UNSIGNED_BYTE},
    {GL_LUMINANCE, GL_UNSIGNED_BYTE},       {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE},
    {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},   {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1},
};

float contentScaleFactor() { return CCDirector::sharedDirector()->getContentScaleFactor(); }

}  // namespace

CCTexture2D::~CCTexture2D() {
    // Zero means no GL texture was ever made, so nothing is deleted.
    if (m_uName)
        ccGLDeleteTexture(m_uName);
    CC_SAFE_RELEASE(m_pShaderProgram);
}

CCSize CCTexture2D::getContentSize() {
    const float scale = contentScaleFactor();
    // Converts pixels to points: content 200 pixels wide at a scale factor of 2 is 100 points
    // wide.
    return CCSize(m_tContentSize.width / scale, m_tContentSize.height / scale);
}

CCGLProgram* CCTexture2D::getShaderProgram() {
    // Built on first use: sprites and batches draw textures with their own programs, and each
    // program built costs the driver a compile at launch.
    if (!m_pShaderProgram)
        setShaderProgram(CCShaderCache::sharedShaderCache()->programForKey(kCCShader_PositionTexture));
    return m_pShaderProgram;
}

void CCTexture2D::setShaderProgram(CCGLProgram* program) {
    // Retains before releasing, so setting the current program again does not free it.
    CC_SAFE_RETAIN(program);
    CC_SAFE_RELEASE(m_pShaderProgram);
    m_pShaderProgram = program;
}

bool CCTexture2D::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
    const bool pot = ccNextPOT(pixelsWide) == pixelsWide && ccNextPOT(pixelsHigh) == pixelsHigh;
    // RGBA8888 rows are width*4 bytes and always meet 4-byte alignment. Other formats use 1 unless
    // both sides are powers of two; for example, an RGB888 row 5 pixels wide is 15 bytes with no
    // padding.
    glPixelStorei(GL_UNPACK_ALIGNMENT, (pixelFormat == kCCTexture2DPixelFormat_RGBA8888 || pot) ? 4 : 1);

    // Re-initialising replaces the old GL name instead of keeping two.
    if (m_uName)
        ccGLDeleteTexture(m_uName);
    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Formats past RGB5A1 have no entry in the upload table, so for them a name is made but no
    // pixels are sent.
    if (pixelFormat <= kCCTexture2DPixelFormat_RGB5A1) {
        const GLPixelType& t = kUploadTypes[pixelFormat];
        glTexImage2D(GL_TEXTURE_2D, 0, t.format, static_cast<GLsizei>(pixelsWide), static_cast<GLsizei>(pixelsHigh),
                     0, t.format, t.type, data);
    }

    m_tContentSize = contentSize;
    m_uPixelsWide = pixelsWide;
    m_uPixelsHigh = pixelsHigh;
    m_ePixelFormat = pixelFormat;
    // The share of the texture that the content covers: 300 content pixels in a 512-wide texture
    // give 0.586. A zero side gives 0 instead of dividing by zero.
    m_fMaxS = pixelsWide ? contentSize.width / static_cast<float>(pixelsWide) : 0.0f;
    m_fMaxT = pixelsHigh ? contentSize.height / static_cast<float>(pixelsHigh) : 0.0f;
    // Reset to defaults; callers that know the image set premultiplied alpha after this returns.
    m_bHasPremultipliedAlpha = false;
    m_bHasMipmaps = false;
    m_nResolutionType = 0;
    m_fFilePixelScale = 1;
    return true;
}

void CCTexture2D::standInForHdTwin() {
    // Applies only once, so a second call leaves the doubled sizes as they are. For example, a
    // 100x80 texture then reports 200x160.
    if (m_fFilePixelScale != 1)
        return;
    m_fFilePixelScale = 2;
    m_uPixelsWide *= 2;
    m_uPixelsHigh *= 2;
    m_tContentSize = CCSize(m_tContentSize.width * 2, m_tContentSize.height * 2);
}

bool CCTexture2D::initWithImage(CCImage* image, int resolutionType) {
    // On these failures the texture releases itself, so a caller that holds only one reference
    // must not use it afterwards.
    if (!image || !image->getData()) {
        release();
        return false;
    }
    const unsigned int w = image->getWidth();
    const unsigned int h = image->getHeight();
    const unsigned int maxSize = static_cast<unsigned int>(CCConfiguration::sharedConfiguration()->getMaxTextureSize());
    // An image with either side above the GL limit is refused, for example a side of 5000 against
    // a maximum of 4096.
    if (maxSize < w || maxSize < h) {
        release();
        return false;
    }
    m_nResolutionType = resolutionType;
    initPremultipliedATextureWithImage(image, w, h);
    return true;
}

bool CCTexture2D::convertRGBA(const unsigned char* in, unsigned int pixels, CCTexture2DPixelFormat format,
                              unsigned char* out) {
    platform::PixelLayout layout;
    switch (format) {
    case kCCTexture2DPixelFormat_RGB565: layout = platform::PixelLayout::RGB565; break;
    case kCCTexture2DPixelFormat_RGBA4444: layout = platform::PixelLayout::RGBA4444; break;
    case kCCTexture2DPixelFormat_RGB5A1: layout = platform::PixelLayout::RGB5A1; break;
    case kCCTexture2DPixelFormat_A8: layout = platform::PixelLayout::A8; break;
    case kCCTexture2DPixelFormat_RGB888: layout = platform::PixelLayout::RGB888; break;
    default: return false;
    }
    platform::convertPixels(in, pixels, layout, false, out);
    return true;
}

CCTexture2DPixelFormat CCTexture2D::uploadFormat(bool hasAlpha, int bitsPerComponent,
                                                 CCTexture2DPixelFormat alphaFormat) {
    // A picture with alpha under an RGBA4444 default gets RGBA4444. One without alpha gets RGB888
    // at 8 bits per component, or RGB565 with fewer bits.
    CCTexture2DPixelFormat format = hasAlpha                ? alphaFormat
                                    : bitsPerComponent >= 8 ? kCCTexture2DPixelFormat_RGB888
                                                            : kCCTexture2DPixelFormat_RGB565;
    // Decoders hand RGBA for every picture, a padding byte where there is no alpha. I8 and AI88
    // have no conversion, and uploading RGBA bytes as them would misread the buffer.
    if (format == kCCTexture2DPixelFormat_I8 || format == kCCTexture2DPixelFormat_AI88 ||
        format > kCCTexture2DPixelFormat_RGB5A1)
        format = kCCTexture2DPixelFormat_RGBA8888;
    return format;
}

bool CCTexture2D::initPremultipliedATextureWithImage(CCImage* image, unsigned int width, unsigned int height) {
    const unsigned char* data = image->getData();
    const unsigned int pixels = width * height;
    const CCTexture2DPixelFormat format =
        uploadFormat(image->hasAlpha(), image->getBitsPerComponent(), g_defaultAlphaPixelFormat);
    std::unique_ptr<unsigned char[]> converted;
    const void* upload = data;
    if (format != kCCTexture2DPixelFormat_RGBA8888) {
        // A8 takes 1 byte per pixel, RGB888 takes 3, and RGB565, RGBA4444 and RGB5A1 take 2; a
        // 100x50 RGBA4444 picture needs 10000 bytes. RGBA8888 uploads the image's own bytes
        // without a copy.
        const unsigned int bytesPerPixel = format == kCCTexture2DPixelFormat_A8       ? 1
                                           : format == kCCTexture2DPixelFormat_RGB888 ? 3
                                                                                      : 2;
        converted.reset(new unsigned char[static_cast<size_t>(pixels) * bytesPerPixel]);
        convertRGBA(data, pixels, format, converted.get());
        upload = converted.get();
    }
    // The converted buffer lives until this function returns, after glTexImage2D has read it.
    initWithData(upload, format, width, height,
                 CCSize(static_cast<float>(width), static_cast<float>(height)));
    // Set after initWithData, which clears the flag.
    m_bHasPremultipliedAlpha = image->isPremultipliedAlpha();
    return true;
}

bool CCTexture2D::initWithDecodedTexture(const CCDecodedTexture& decoded) {
    const unsigned int maxSize = static_cast<unsigned int>(CCConfiguration::sharedConfiguration()->getMaxTextureSize());
    if (decoded.pixels.empty() || maxSize < decoded.width || maxSize < decoded.height)
        return false;
    // The picture keeps its full size; only its stored rows are uploaded.
    const unsigned int stored = decoded.storedHeight ? std::min(decoded.storedHeight, decoded.height) : decoded.height;
    initWithData(decoded.pixels.data(), decoded.format, decoded.width, stored,
                 CCSize(static_cast<float>(decoded.width), static_cast<float>(decoded.height)));
    m_bHasPremultipliedAlpha = decoded.premultiplied;
    return true;
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize) {
    // No dimensions are given, so the text decides the size; the text is centred horizontally and
    // placed at the top.
    return initWithString(text, CCSize(0, 0), kCCTextAlignmentCenter, kCCVerticalTextAlignmentTop, fontName,
                          fontSize);
}

bool CCTexture2D::initWithString(const char* text, const CCSize& dimensions, CCTextAlignment hAlignment,
                                 CCVerticalTextAlignment vAlignment, const char* fontName, float fontSize) {
    int code;
    // Builds a CCImage align code, with the horizontal part in the low nibble and the vertical
    // part in the high nibble. For example, right plus centre gives 0x32, which is kAlignRight.
    const int low = hAlignment == kCCTextAlignmentLeft ? 1 : hAlignment == kCCTextAlignmentRight ? 2 : 3;
    switch (vAlignment) {
    case kCCVerticalTextAlignmentTop:
        code = 0x10 | low;
        break;
    case kCCVerticalTextAlignmentBottom:
        code = 0x20 | low;
        break;
    case kCCVerticalTextAlignmentCenter:
        code = 0x30 | low;
        break;
    default:
        code = static_cast<int>(vAlignment);
        break;
    }
    CCImage image;
    if (!image.initWithString(text, static_cast<int>(dimensions.width), static_cast<int>(dimensions.height),
                              static_cast<CCImage::ETextAlign>(code), fontName, fontSize))
        return false;
    // The self-release on failure must not free a texture that was never allocated by new; keep a
    // reference across the call so only the caller's reference can go.
    retain();
    // On failure, initWithImage releases once, which balances the retain above. On success, that
    // retain is dropped here, so either way the caller's count ends where it started.
    const bool ok = initWithImage(&image, 0);
    if (ok)
        release();
    return ok;
}

bool CCTexture2D::initWithPVRFile(const char* path) {
    auto* pvr = new CCTexturePVR();
    const bool ok = pvr->initWithContentsOfFile(path);
    if (ok) {
        // setRetainName(true) is set before pvr is released. After that, the name belongs to this
        // texture, and its destructor deletes it.
        pvr->setRetainName(true);
        if (m_uName)
            ccGLDeleteTexture(m_uName);
        m_uName = pvr->getName();
        m_uPixelsWide = pvr->getWidth();
        m_uPixelsHigh = pvr->getHeight();
        // A PVR texture is used whole, so its content is its full pixel size and both coordinate
        // limits are 1.
        m_fMaxS = m_fMaxT = 1.0f;
        m_tContentSize = CCSize(static_cast<float>(m_uPixelsWide), static_cast<float>(m_uPixelsHigh));
        m_bHasPremultipliedAlpha = g_PVRHaveAlphaPremultiplied;
        m_ePixelFormat = pvr->getFormat();
        // Counts as mipmapped only with more than one level; the base level alone does not count.
        m_bHasMipmaps = pvr->getNumberOfMipmaps() > 1;
        m_fFilePixelScale = 1;
        pvr->release();
    }
    return ok;
}

void CCTexture2D::setTexParameters(const ccTexParams& params) {
    // glTexParameteri acts on the bound texture, so this texture is bound first.
    ccGLBindTexture2D(m_uName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(params.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(params.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(params.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(params.wrapT));
}

void CCTexture2D::setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format) { g_defaultAlphaPixelFormat = format; }
CCTexture2DPixelFormat CCTexture2D::defaultAlphaPixelFormat() { return g_defaultAlphaPixelFormat; }
void CCTexture2D::PVRImagesHavePremultipliedAlpha(bool value) { g_PVRHaveAlphaPremultiplied = value; }
bool CCTexture2D::PVRImagesHavePremultipliedAlpha() { return g_PVRHaveAlphaPremultiplied; }

}  // namespace engine
