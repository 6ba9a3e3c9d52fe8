#pragma once
// One GL texture and what drawing from it needs: format, size, content part, premultiplied alpha.
#include <GLES2/gl2.h>

#include "CCGeometry.h"
#include "CCObject.h"
#include "ccTypes.h"

namespace engine {

class CCGLProgram;
class CCImage;
struct CCDecodedTexture;

enum CCTexture2DPixelFormat {
    kCCTexture2DPixelFormat_RGBA8888 = 0,
    kCCTexture2DPixelFormat_RGB888,
    kCCTexture2DPixelFormat_RGB565,
    kCCTexture2DPixelFormat_A8,
    kCCTexture2DPixelFormat_I8,
    kCCTexture2DPixelFormat_AI88,
    kCCTexture2DPixelFormat_RGBA4444,
    kCCTexture2DPixelFormat_RGB5A1,
    kCCTexture2DPixelFormat_PVRTC4,
    kCCTexture2DPixelFormat_PVRTC2,
};

enum CCTextAlignment { kCCTextAlignmentLeft, kCCTextAlignmentCenter, kCCTextAlignmentRight };
enum CCVerticalTextAlignment {
    kCCVerticalTextAlignmentTop,
    kCCVerticalTextAlignmentCenter,
    kCCVerticalTextAlignmentBottom
};

class CCTexture2D : public CCObject {
public:
    CCTexture2D() = default;
    ~CCTexture2D() override;

    virtual CCTexture2DPixelFormat getPixelFormat() { return m_ePixelFormat; }
    virtual unsigned int getPixelsWide() { return m_uPixelsWide; }
    virtual unsigned int getPixelsHigh() { return m_uPixelsHigh; }
    virtual GLuint getName() { return m_uName; }
    virtual GLfloat getMaxS() { return m_fMaxS; }
    virtual void setMaxS(GLfloat maxS) { m_fMaxS = maxS; }
    virtual GLfloat getMaxT() { return m_fMaxT; }
    virtual void setMaxT(GLfloat maxT) { m_fMaxT = maxT; }
    // In points.
    virtual CCSize getContentSize();
    virtual CCGLProgram* getShaderProgram();
    virtual void setShaderProgram(CCGLProgram* program);
    virtual int getResolutionType() { return m_nResolutionType; }
    virtual void setResolutionType(int type) { m_nResolutionType = type; }
    // Texture pixels per pixel of the file it was read from: 2 once standInForHdTwin was called, else 1.
    float getFilePixelScale() const { return m_fFilePixelScale; }
    // For a standard file read where "-hd" files are wanted: measured in its "-hd" twin's pixels
    // (twice its own), so frames, glyphs and sizes in points come out as the twin's, drawn from
    // fewer pixels. The GL texture keeps its own; texture coordinates are ratios and stay the same.
    void standInForHdTwin();

    bool hasPremultipliedAlpha() const { return m_bHasPremultipliedAlpha; }
    bool hasMipmaps() const { return m_bHasMipmaps; }
    const CCSize& getContentSizeInPixels() const { return m_tContentSize; }

    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned int pixelsWide,
                      unsigned int pixelsHigh, const CCSize& contentSize);
    // On failure the texture releases itself.
    bool initWithImage(CCImage* image, int resolutionType);
    bool initPremultipliedATextureWithImage(CCImage* image, unsigned int width, unsigned int height);
    // Uploads pixels already converted (CCTexturePrefetcher.h); false when the GL cannot hold them.
    // Unlike initWithImage the texture does not release itself on failure.
    bool initWithDecodedTexture(const CCDecodedTexture& decoded);
    bool initWithString(const char* text, const char* fontName, float fontSize);
    bool initWithString(const char* text, const CCSize& dimensions, CCTextAlignment hAlignment,
                        CCVerticalTextAlignment vAlignment, const char* fontName, float fontSize);
    bool initWithPVRFile(const char* path);

    void setTexParameters(const ccTexParams& params);

    static void setDefaultAlphaPixelFormat(CCTexture2DPixelFormat format);
    static CCTexture2DPixelFormat defaultAlphaPixelFormat();
    static void PVRImagesHavePremultipliedAlpha(bool haveAlphaPremultiplied);
    static bool PVRImagesHavePremultipliedAlpha();

    // The 16-bit and 8-bit conversions; out holds width*height pixels of the target format.
    static bool convertRGBA(const unsigned char* rgba, unsigned int pixels, CCTexture2DPixelFormat format,
                            unsigned char* out);
    // The format a picture's texture gets: alphaFormat (the default alpha pixel format) when it has
    // alpha, else RGB888 or RGB565; formats without a conversion from RGBA become RGBA8888.
    static CCTexture2DPixelFormat uploadFormat(bool hasAlpha, int bitsPerComponent,
                                               CCTexture2DPixelFormat alphaFormat);

private:
    CCTexture2DPixelFormat m_ePixelFormat = kCCTexture2DPixelFormat_RGBA8888;
    unsigned int m_uPixelsWide = 0;
    unsigned int m_uPixelsHigh = 0;
    GLuint m_uName = 0;
    GLfloat m_fMaxS = 0;
    GLfloat m_fMaxT = 0;
    CCSize m_tContentSize;
    bool m_bHasPremultipliedAlpha = false;
    bool m_bHasMipmaps = false;
    CCGLProgram* m_pShaderProgram = nullptr;
    int m_nResolutionType = 0;
    float m_fFilePixelScale = 1;
};

}  // namespace engine
