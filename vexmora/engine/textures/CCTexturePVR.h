#pragma once
// Reads PVR version 2 files (plain, ".gz" or ".ccz"), splits the mipmap levels and uploads them.
#include <GLES2/gl2.h>

#include "CCObject.h"
#include "CCTexture2D.h"

namespace engine {

struct CCPVRMipmap {
    const unsigned char* address;
    unsigned int len;
};

enum { CC_PVRMIPMAP_MAX = 16 };

class CCTexturePVR : public CCObject {
public:
    CCTexturePVR() = default;
    ~CCTexturePVR() override;

    // On failure the loader releases itself.
    bool initWithContentsOfFile(const char* path);
    // Checks the header against the bytes really present and fills the mipmap table.
    bool unpackPVRData(const unsigned char* data, unsigned int length);
    bool createGLTexture();

    GLuint getName() const { return m_uName; }
    unsigned int getWidth() const { return m_uWidth; }
    unsigned int getHeight() const { return m_uHeight; }
    CCTexture2DPixelFormat getFormat() const { return m_eFormat; }
    unsigned int getNumberOfMipmaps() const { return m_uNumberOfMipmaps; }
    const CCPVRMipmap& getMipmap(unsigned int i) const { return m_asMipmaps[i]; }
    bool hasAlpha() const { return m_bHasAlpha; }
    void setRetainName(bool retainName) { m_bRetainName = retainName; }

private:
    CCPVRMipmap m_asMipmaps[CC_PVRMIPMAP_MAX] = {};
    unsigned int m_uNumberOfMipmaps = 0;
    unsigned int m_uTableFormatIndex = 0;
    unsigned int m_uWidth = 0;
    unsigned int m_uHeight = 0;
    GLuint m_uName = 0;
    bool m_bHasAlpha = false;
    bool m_bRetainName = false;
    CCTexture2DPixelFormat m_eFormat = kCCTexture2DPixelFormat_RGBA8888;
};

}  // namespace engine
