#pragma once
// Reads a PVR version 2 file (plain, ".gz" or ".ccz"): checks its 52-byte header against the
// bytes really there, splits the mipmap levels and uploads them, largest first. Refused files
// (wrong tag, short or lying header, a zero side, no data, more than 16 levels, an unknown pixel
// type, or PVRTC and BGRA where the GL lacks them) give one log line and no reader. A file with a
// side not a power of two (a sheet cut below its art) is stored as it is where the GL takes such
// textures, and otherwise in the next power-of-two texture with its pixels at the top.
#include <string>

#include "textures/CCTexture2D.h"
#include "base/NSObject.h"

namespace glimward {

struct CCPVRMipmap {
    const unsigned char* address = nullptr;
    unsigned len = 0;
};

enum { CC_PVRMIPMAP_MAX = 16 };

class CCTexturePVR : public NSObject {
public:
    // Autoreleased readers with their GL texture made; null when refused.
    static CCTexturePVR* pvrTextureWithContentsOfFile(const std::string& path);
    // Only "file://" URLs.
    static CCTexturePVR* pvrTextureWithContentsOfURL(const std::string& url);
    ~CCTexturePVR() override;

    bool initWithContentsOfFile(const std::string& path);
    bool initWithContentsOfURL(const std::string& url);
    // The file's bytes, inflated by its ending (".ccz", ".gz", else as stored): malloc'd for the
    // caller, or -1 with *data null (one log line). Needs no GL, so workers may read side by side.
    static long readFileData(const std::string& path, unsigned char** data);
    // Unpacks and uploads bytes from readFileData, and frees them.
    bool initWithFileData(unsigned char* data, long length, const std::string& path);

    // The two steps of reading. Unpacking only records where each level lies in the bytes,
    // which must outlive the upload.
    bool unpackPVRData(const unsigned char* data, unsigned length);
    bool createGLTexture();

    unsigned name() const { return name_; }
    unsigned width() const { return width_; }
    unsigned height() const { return height_; }
    // The GL texture's sides: the file's, or the powers of two it was padded to.
    unsigned textureWidth() const { return textureWidth_; }
    unsigned textureHeight() const { return textureHeight_; }
    bool hasAlpha() const { return hasAlpha_; }
    CCTexture2DPixelFormat format() const { return format_; }
    // Keeps the GL texture alive past the reader (a texture took it over).
    bool retainName() const { return retainName_; }
    void setRetainName(bool retainName) { retainName_ = retainName; }
    int numberOfMipmaps() const { return numberOfMipmaps_; }
    const CCPVRMipmap& mipmap(int level) const { return mipmaps_[level]; }

private:
    void reset();
    // The one level uploaded into a power-of-two texture, for a GL that takes no other sides.
    bool createPaddedTexture();

    CCPVRMipmap mipmaps_[CC_PVRMIPMAP_MAX];
    int numberOfMipmaps_ = 0;
    unsigned tableFormatIndex_ = ~0u;
    unsigned width_ = 0;
    unsigned height_ = 0;
    unsigned textureWidth_ = 0;
    unsigned textureHeight_ = 0;
    unsigned name_ = 0;
    bool hasAlpha_ = false;
    bool retainName_ = false;
    CCTexture2DPixelFormat format_ = kPixelFormatNone;
};

}  // namespace glimward
