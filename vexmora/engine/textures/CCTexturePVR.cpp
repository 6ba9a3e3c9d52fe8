/*
 * Loads a version 2 PVR file into one GL texture; the file may be plain or inflated from gzip or
 * ccz. unpackPVRData checks the 52-byte header against the real length and records each mipmap
 * level as a pointer and length into the file buffer. createGLTexture then uploads those levels.
 * The pointers live only until initWithContentsOfFile frees the buffer, so both steps run inside
 * it. The GL name belongs to the object unless setRetainName is set.
 */
#include "CCTexturePVR.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "CCConfiguration.h"
#include "CCFileUtils.h"
#include "ZipUtils.h"
#include "ccGLStateCache.h"
#include "ccUtils.h"
#include "platform/Log.h"

namespace engine {

namespace {

constexpr unsigned int kHeaderLength = 52;
constexpr unsigned int kPVRTag = 0x21525650;

// Pixel types, read from the low byte of the flags word at offset 16.
enum {
    kPVRPixelTypeRGBA4444 = 0x10,
    kPVRPixelTypeRGBA5551 = 0x11,
    kPVRPixelTypeRGBA8888 = 0x12,
    kPVRPixelTypeRGB565 = 0x13,
    kPVRPixelTypeRGB888 = 0x15,
    kPVRPixelTypeA8 = 0x1B,
    kPVRPixelTypeI8 = 0x16,
    kPVRPixelTypeAI88 = 0x17,
    kPVRPixelTypePVRTC2 = 0x18,
    kPVRPixelTypePVRTC4 = 0x19,
    kPVRPixelTypeBGRA8888 = 0x1A,
};

constexpr GLenum kGLCompressedPVRTC2 = 0x8C03;
constexpr GLenum kGLCompressedPVRTC4 = 0x8C02;
constexpr GLenum kGLBGRA = 0x80E1;

// bpp is bits per pixel. Compressed rows leave format and type unused, since
// glCompressedTexImage2D takes only internalFormat.
struct PVRFormat {
    unsigned int pvrType;
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    unsigned int bpp;
    bool compressed;
    CCTexture2DPixelFormat pixelFormat;
};

// Searched linearly by pvrType, and the row found is kept for createGLTexture. The BGRA row keeps
// an RGBA internal format and passes BGRA only as the source layout.
const PVRFormat kFormats[] = {
    {kPVRPixelTypeRGBA4444, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, kCCTexture2DPixelFormat_RGBA4444},
    {kPVRPixelTypeRGBA5551, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, kCCTexture2DPixelFormat_RGB5A1},
    {kPVRPixelTypeRGBA8888, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, kCCTexture2DPixelFormat_RGBA8888},
    {kPVRPixelTypeRGB565, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, kCCTexture2DPixelFormat_RGB565},
    {kPVRPixelTypeRGB888, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 24, false, kCCTexture2DPixelFormat_RGB888},
    {kPVRPixelTypeA8, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, kCCTexture2DPixelFormat_A8},
    {kPVRPixelTypeI8, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, kCCTexture2DPixelFormat_I8},
    {kPVRPixelTypeAI88, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false,
     kCCTexture2DPixelFormat_AI88},
    {kPVRPixelTypePVRTC2, kGLCompressedPVRTC2, 0, 0, 2, true, kCCTexture2DPixelFormat_PVRTC2},
    {kPVRPixelTypePVRTC4, kGLCompressedPVRTC4, 0, 0, 4, true, kCCTexture2DPixelFormat_PVRTC4},
    {kPVRPixelTypeBGRA8888, GL_RGBA, kGLBGRA, GL_UNSIGNED_BYTE, 32, false, kCCTexture2DPixelFormat_RGBA8888},
};

// Little-endian and read byte by byte, so host byte order and alignment do not matter; bytes 01 02
// 00 00 read as 513.
unsigned int readWord(const unsigned char* p) {
    return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) |
           (static_cast<unsigned int>(p[2]) << 16) | (static_cast<unsigned int>(p[3]) << 24);
}

bool contains(const std::string& haystack, const char* needle) { return haystack.find(needle) != std::string::npos; }

}  // namespace

CCTexturePVR::~CCTexturePVR() {
    if (m_uName && !m_bRetainName)
        ccGLDeleteTexture(m_uName);
}

bool CCTexturePVR::initWithContentsOfFile(const char* path) {
    std::string lower = path ? path : "";
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

    unsigned char* data = nullptr;
    long length = -1;
    bool newArray = false;
    // Inflated buffers are returned with std::free and raw file data with delete[]; newArray
    // records which one applies.
    if (path && contains(lower, ".ccz")) {
        length = ccInflateCCZFile(path, &data);
    } else if (path && contains(lower, ".gz")) {
        length = ccInflateGZipFile(path, &data);
    } else if (path) {
        unsigned long size = 0;
        data = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
        length = data ? static_cast<long>(size) : -1;
        newArray = true;
    }

    bool ok = false;
    if (length < 0 || !data) {
        platform::logLine(std::string("PVR: cannot read ") + (path ? path : "(null)"));
    } else {
        // State from an earlier load is cleared first, so a failure leaves an empty loader with no
        // GL name.
        m_uNumberOfMipmaps = 0;
        m_bHasAlpha = false;
        m_bRetainName = false;
        m_uWidth = m_uHeight = 0;
        if (m_uName)
            ccGLDeleteTexture(m_uName);
        m_uName = 0;
        // Chained because the mipmap table points into data, which is freed just below.
        ok = unpackPVRData(data, static_cast<unsigned int>(length)) && createGLTexture();
        if (!ok)
            platform::logLine(std::string("PVR: refused ") + path);
    }
    if (newArray)
        delete[] data;
    else
        std::free(data);
    // After false the object has released itself, so the caller must not touch it.
    if (!ok)
        release();
    return ok;
}

bool CCTexturePVR::unpackPVRData(const unsigned char* data, unsigned int length) {
    if (!data || length < kHeaderLength) {
        platform::logLine("PVR: file shorter than its header");
        return false;
    }
    // Header words read below: height at 4, width at 8, flags at 16, data length at 20, alpha mask
    // at 40, tag at 44.
    if (readWord(data + 44) != kPVRTag) {
        platform::logLine("PVR: not a version 2 PVR file");
        return false;
    }
    const unsigned int pixelType = readWord(data + 16) & 0xFF;
    const unsigned int height = readWord(data + 4);
    const unsigned int width = readWord(data + 8);
    CCConfiguration* config = CCConfiguration::sharedConfiguration();
    // Without NPOT support, a 300-pixel side is refused because ccNextPOT(300) is 512.
    if (!config->isSupportsNPOT() && (ccNextPOT(width) != width || ccNextPOT(height) != height)) {
        platform::logLine("PVR: size is not a power of two");
        return false;
    }
    unsigned int row = 0;
    while (row < sizeof(kFormats) / sizeof(kFormats[0]) && kFormats[row].pvrType != pixelType)
        ++row;
    if (row == sizeof(kFormats) / sizeof(kFormats[0])) {
        platform::logLine("PVR: unsupported pixel type " + std::to_string(pixelType));
        return false;
    }
    m_uTableFormatIndex = row;
    const PVRFormat& fmt = kFormats[row];

    // The header-length check above keeps the subtraction below from wrapping. A 1076-byte file
    // allows at most 1024 data bytes.
    const unsigned int dataLength = readWord(data + 20);
    // The header's data length is not trusted beyond the bytes the file really has.
    if (dataLength > length - kHeaderLength) {
        platform::logLine("PVR: header claims " + std::to_string(dataLength) + " bytes but the file has " +
                          std::to_string(length - kHeaderLength));
        return false;
    }
    if (pixelType == kPVRPixelTypeBGRA8888 && dataLength > 0 && !config->isSupportsBGRA8888()) {
        platform::logLine("PVR: BGRA8888 is not supported by this GL");
        return false;
    }

    m_uNumberOfMipmaps = 0;
    m_uWidth = width;
    m_uHeight = height;
    m_bHasAlpha = readWord(data + 40) != 0;
    m_eFormat = fmt.pixelFormat;

    unsigned int dataOffset = 0;
    unsigned int w = width, h = height;
    // Each pass records one level and halves the size, never below 1. packetLength is at least 1
    // while bytes remain, so the loop ends.
    while (dataOffset < dataLength) {
        // A seventeenth level would overflow m_asMipmaps, so the file is refused and the table
        // emptied.
        if (m_uNumberOfMipmaps == CC_PVRMIPMAP_MAX) {
            platform::logLine("PVR: more than 16 mipmap levels");
            m_uNumberOfMipmaps = 0;
            return false;
        }
        // Sizes are counted in blocks: PVRTC2 uses 8x4-pixel blocks, PVRTC4 uses 4x4, and
        // uncompressed formats count each pixel as one block. At least two blocks per side are
        // charged, and 64-bit products keep large header sizes from overflowing.
        unsigned long long blockSize = 1, widthBlocks = w, heightBlocks = h;
        if (pixelType == kPVRPixelTypePVRTC2) {
            blockSize = 8 * 4;
            widthBlocks = w / 8;
            heightBlocks = h / 4;
        } else if (pixelType == kPVRPixelTypePVRTC4) {
            blockSize = 4 * 4;
            widthBlocks = w / 4;
            heightBlocks = h / 4;
        }
        if (widthBlocks < 2)
            widthBlocks = 2;
        if (heightBlocks < 2)
            heightBlocks = 2;
        // PVRTC4 at 64x64 gives 16x16 blocks of 16*4/8 = 8 bytes, so 2048. At 4x4 it gives 1x1
        // blocks, raised to 2x2, so 32 bytes.
        const unsigned long long dataSize = widthBlocks * heightBlocks * ((blockSize * fmt.bpp) / 8);
        const unsigned long long left = dataLength - dataOffset;
        // A last level shorter than its size keeps only the bytes left; createGLTexture refuses
        // such a level when it is uncompressed.
        const unsigned int packetLength = static_cast<unsigned int>(left < dataSize ? left : dataSize);
        m_asMipmaps[m_uNumberOfMipmaps].address = data + kHeaderLength + dataOffset;
        m_asMipmaps[m_uNumberOfMipmaps].len = packetLength;
        ++m_uNumberOfMipmaps;
        dataOffset += packetLength;
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
    }
    return true;
}

bool CCTexturePVR::createGLTexture() {
    // A file with no data bytes has no levels and succeeds without creating a GL texture, leaving
    // the name 0.
    if (m_uNumberOfMipmaps == 0)
        return true;
    const PVRFormat& fmt = kFormats[m_uTableFormatIndex];
    if (fmt.compressed && !CCConfiguration::sharedConfiguration()->isSupportsPVRTC()) {
        platform::logLine("PVR: PVRTC is not supported by this GL");
        return false;
    }
    if (m_uName)
        ccGLDeleteTexture(m_uName);
    // Alignment is 1 because rows need not be multiples of 4 bytes; an RGB888 row 3 pixels wide is
    // 9 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &m_uName);
    ccGLBindTexture2D(m_uName);
    // Mipmap filtering is used only when the file holds more than one level.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, m_uNumberOfMipmaps == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    unsigned int w = m_uWidth, h = m_uHeight;
    for (unsigned int i = 0; i < m_uNumberOfMipmaps; ++i) {
        const CCPVRMipmap& level = m_asMipmaps[i];
        // An uncompressed level shorter than its size would let GL read past the file data.
        const unsigned long long need = static_cast<unsigned long long>(w) * h * fmt.bpp / 8;
        // RGB565 at 16x16 needs 16*16*16/8 = 512 bytes. Compressed levels are not checked against
        // a size.
        if (!fmt.compressed && level.len < need) {
            platform::logLine("PVR: level " + std::to_string(i) + " is truncated");
            return false;
        }
        // Earlier errors are drained, so the error read after the upload belongs to this level.
        while (glGetError() != GL_NO_ERROR) {
        }
        if (fmt.compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), fmt.internalFormat, static_cast<GLsizei>(w),
                                   static_cast<GLsizei>(h), 0, static_cast<GLsizei>(level.len), level.address);
        else
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), static_cast<GLint>(fmt.internalFormat),
                         static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, fmt.format, fmt.type, level.address);
        const GLenum err = glGetError();
        if (err != GL_NO_ERROR) {
            platform::logLine("PVR: GL error " + std::to_string(err) + " uploading level " + std::to_string(i));
            return false;
        }
        w = w / 2 > 1 ? w / 2 : 1;
        h = h / 2 > 1 ? h / 2 : 1;
    }
    return true;
}

}  // namespace engine
