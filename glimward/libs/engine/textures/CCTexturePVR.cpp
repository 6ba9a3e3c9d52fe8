/*
 * Reads a PVR version 2 file's bytes (inflated by their ending), checks the header against them,
 * records where each mipmap level lies, uploads those levels into a new GL texture and then frees
 * the bytes. initWithFileData drives the two steps: unpackPVRData fills mipmaps_,
 * numberOfMipmaps_, tableFormatIndex_ and the sides, and createGLTexture reads them back, so it
 * needs a successful unpack while the bytes are still alive. Where the GL takes no sides that are
 * not powers of two, the first level is copied into a zero-filled power-of-two buffer instead.
 * Every refusal goes through refuse: one log line and false.
 */
#include "textures/CCTexturePVR.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "director/CCConfiguration.h"
#include "support/CGPointExtension.h"
#include "support/ZipUtils.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// Header fields read below: height at byte 4, width at 8, pixel type in the low byte at 16, pixel
// byte count at 20, alpha flag at 40 and tag at 44; pixels start at byte 52.
constexpr unsigned kHeaderLength = 52;
constexpr unsigned kPVRTag = 0x21525650;  // "PVR!"

enum : unsigned {
    kPVRTypePVRTC2 = 0x18,
    kPVRTypePVRTC4 = 0x19,
    kPVRTypeBGRA8888 = 0x1A,
};

// One row per accepted pixel type: the arguments for the GL upload, bits per pixel for the level
// sizes, and whether the level goes through glCompressedTexImage2D.
struct PVRFormat {
    unsigned pixelType;
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    unsigned bpp;
    bool compressed;
    CCTexture2DPixelFormat pixelFormat;
};

// Tried in this order.
const PVRFormat kFormats[] = {
    {0x10, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, false, kPixelFormatRGBA4444},
    {0x11, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, false, kPixelFormatRGB5A1},
    {0x12, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, false, kPixelFormatRGBA8888},
    {0x13, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, false, kPixelFormatRGB565},
    {0x1B, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, false, kPixelFormatA8},
    {0x16, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 8, false, kPixelFormatI8},
    {0x17, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 16, false, kPixelFormatAI88},
    {kPVRTypePVRTC2, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 2, true, kPixelFormatPVRTC2},
    {kPVRTypePVRTC4, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, true, kPixelFormatPVRTC4},
    {kPVRTypeBGRA8888, GL_RGBA, GL_BGRA_EXT, GL_UNSIGNED_BYTE, 32, false, kPixelFormatRGBA8888},
};
constexpr unsigned kFormatCount = sizeof kFormats / sizeof kFormats[0];
// Sides above 2^16 are refused even when the GL reports a larger limit.
constexpr unsigned kMaxSide = 1u << 16;

// Little-endian read byte by byte, so it needs no alignment and gives the same value on any host
// byte order.
unsigned readWord(const unsigned char* p) {
    return static_cast<unsigned>(p[0]) | (static_cast<unsigned>(p[1]) << 8) | (static_cast<unsigned>(p[2]) << 16) |
           (static_cast<unsigned>(p[3]) << 24);
}

// Zero is excluded; 64 & 63 is 0 and passes, while 48 & 47 is 32 and fails.
bool isPowerOfTwo(unsigned value) { return value != 0 && (value & (value - 1)) == 0; }

// Case-sensitive; readFileData lowers its copy before calling.
bool endsWith(const std::string& text, const char* ending) {
    const std::string tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Returns false so that callers can write return refuse(...).
bool refuse(const std::string& why) {
    platform::logLine("CCTexturePVR: " + why);
    return false;
}

}  // namespace

CCTexturePVR* CCTexturePVR::pvrTextureWithContentsOfFile(const std::string& path) {
    CCTexturePVR* pvr = new CCTexturePVR();
    return ccAutoreleased(pvr, pvr->initWithContentsOfFile(path));
}

CCTexturePVR* CCTexturePVR::pvrTextureWithContentsOfURL(const std::string& url) {
    CCTexturePVR* pvr = new CCTexturePVR();
    return ccAutoreleased(pvr, pvr->initWithContentsOfURL(url));
}

CCTexturePVR::~CCTexturePVR() {
    // The GL name survives only when a texture has taken it over through setRetainName.
    if (name_ && !retainName_) glDeleteTextures(1, &name_);
}

// Lets one reader be filled again: the old texture is deleted (unless given away) and every field
// goes back to empty. Level addresses are cleared in initWithFileData instead.
void CCTexturePVR::reset() {
    if (name_ && !retainName_) glDeleteTextures(1, &name_);
    numberOfMipmaps_ = 0;
    name_ = 0;
    width_ = height_ = textureWidth_ = textureHeight_ = 0;
    // Marks "no format row"; createGLTexture refuses any index at or past kFormatCount.
    tableFormatIndex_ = ~0u;
    hasAlpha_ = false;
    retainName_ = false;
    format_ = kPixelFormatNone;
}

bool CCTexturePVR::initWithContentsOfURL(const std::string& url) {
    static const std::string kScheme = "file://";
    // compare clamps to the URL's length, so a URL shorter than the scheme compares unequal and is
    // refused, not read out of range.
    if (url.compare(0, kScheme.size(), kScheme) != 0) return refuse("not a file URL: " + url);
    // Whatever follows the scheme is used as the path as it stands.
    return initWithContentsOfFile(url.substr(kScheme.size()));
}

bool CCTexturePVR::initWithContentsOfFile(const std::string& path) {
    unsigned char* data = nullptr;
    // A failed read gives -1 and null, which initWithFileData reports together with the path.
    const long length = readFileData(path, &data);
    return initWithFileData(data, length, path);
}

long CCTexturePVR::readFileData(const std::string& path, unsigned char** data) {
    std::string lower = path;
    // Only the ending test uses the lowered copy, so "A.PVR.CCZ" is inflated as CCZ while the
    // original path is the one opened.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    *data = nullptr;
    long length;
    if (endsWith(lower, ".ccz")) length = ccInflateCCZFile(path.c_str(), data);
    else if (endsWith(lower, ".gz")) length = ccInflateGZipFile(path.c_str(), data);
    else length = ccLoadFileIntoMemory(path.c_str(), data);
    // A negative length or a null buffer becomes -1 with *data null, and any partial buffer is
    // freed here. A length of 0 with a buffer passes on and is refused by the header-length check.
    if (length < 0 || !*data) {
        std::free(*data);
        *data = nullptr;
        return -1;
    }
    return length;
}

bool CCTexturePVR::initWithFileData(unsigned char* data, long length, const std::string& path) {
    // From here the bytes belong to this call and are freed on every path.
    if (length < 0 || !data) {
        std::free(data);
        return refuse("cannot read " + path);
    }
    // The reset comes before unpacking, so a reused reader loses its earlier texture even when the
    // new file is refused.
    reset();
    // The upload runs only after a successful unpack, because it reads level addresses that point
    // into data.
    const bool ok = unpackPVRData(data, static_cast<unsigned>(length)) && createGLTexture();
    // GL holds the pixels now; the level table must not point into the freed bytes.
    std::free(data);
    for (CCPVRMipmap& mipmap : mipmaps_) mipmap.address = nullptr;
    // After a refusal numberOfMipmaps() reports no levels, while the sides a successful unpack set
    // remain.
    if (!ok) numberOfMipmaps_ = 0;
    return ok;
}

bool CCTexturePVR::unpackPVRData(const unsigned char* data, unsigned length) {
    numberOfMipmaps_ = 0;
    // The length check comes before any readWord, since the tag at 44 and the alpha flag at 40 lie
    // inside the header.
    if (!data || length < kHeaderLength) return refuse("file shorter than its 52-byte header");
    if (readWord(data + 44) != kPVRTag) return refuse("not a PVR version 2 file");
    const unsigned height = readWord(data + 4), width = readWord(data + 8);
    // Only the low byte of this word names the pixel type; its higher bits are ignored.
    const unsigned pixelType = readWord(data + 16) & 0xFF;
    const unsigned dataLength = readWord(data + 20);
    if (width == 0 || height == 0) return refuse("a side of zero pixels");
    CCConfiguration* configuration = CCConfiguration::sharedConfiguration();
    // A side the GL cannot take would only fail at upload, and sides this large make the byte
    // counts below wrap; the hard cap holds when the GL has not said its limit.
    const unsigned maxSide =
        configuration->maxTextureSize() > 0 ? std::min(static_cast<unsigned>(configuration->maxTextureSize()), kMaxSide) : kMaxSide;
    if (width > maxSide || height > maxSide)
        return refuse(std::to_string(width) + " x " + std::to_string(height) + " is larger than the " +
                      std::to_string(maxSide) + "-pixel limit");
    unsigned row = 0;
    while (row < kFormatCount && kFormats[row].pixelType != pixelType) ++row;
    if (row == kFormatCount) return refuse("unsupported pixel type " + std::to_string(pixelType));
    const bool npot = !isPowerOfTwo(width) || !isPowerOfTwo(height);
    // Uncompressed files with odd sides, such as 300 x 200 RGBA8888, continue from here.
    if (npot && kFormats[row].compressed) return refuse("compressed sides are not powers of two");
    if (dataLength == 0) return refuse("no pixel data");
    // length is at least 52 here, so the subtraction cannot wrap. Passing this check keeps every
    // level address plus its length inside the buffer.
    if (dataLength > length - kHeaderLength)
        return refuse("header claims " + std::to_string(dataLength) + " bytes of pixels but the file has " +
                      std::to_string(length - kHeaderLength));
    if (pixelType == kPVRTypeBGRA8888 && !configuration->supportsBGRA8888())
        return refuse("this GL has no BGRA8888 support");

    const PVRFormat& format = kFormats[row];
    unsigned offset = 0, levelWidth = width, levelHeight = height;
    int levels = 0;
    // Levels are walked largest first until the declared pixel bytes run out. Each level takes its
    // computed size or whatever bytes remain, so the last level can be short; createGLTexture
    // catches that for uncompressed types. Example: 256 x 256 PVRTC4 gives 64 x 64 blocks of 8
    // bytes, 32768 bytes for level 0.
    while (offset < dataLength) {
        if (levels == CC_PVRMIPMAP_MAX) return refuse("more than 16 mipmap levels");
        unsigned long long blockSize = 1, across = levelWidth, down = levelHeight;
        // A PVRTC4 block covers 4 x 4 pixels (16) and a PVRTC2 block 8 x 4 (32); uncompressed
        // types count single pixels.
        if (pixelType == kPVRTypePVRTC4) blockSize = 16, across = levelWidth / 4, down = levelHeight / 4;
        else if (pixelType == kPVRTypePVRTC2) blockSize = 32, across = levelWidth / 8, down = levelHeight / 4;
        // The floor of 2 applies to every type, so a 1 x 1 RGBA8888 level is sized as 2 x 2 x 4 =
        // 16 bytes, capped by the bytes that remain.
        if (across < 2) across = 2;
        if (down < 2) down = 2;
        // Example: 64 x 64 PVRTC2 gives 8 x 16 blocks of 32 * 2 / 8 = 8 bytes, 1024 bytes.
        const unsigned long long size = across * down * (blockSize * format.bpp / 8);
        const unsigned left = dataLength - offset;
        const unsigned levelLength = size < left ? static_cast<unsigned>(size) : left;
        mipmaps_[levels].address = data + kHeaderLength + offset;
        mipmaps_[levels].len = levelLength;
        ++levels;
        offset += levelLength;
        // Sides halve with a floor of 1, e.g. 5, 2, 1, 1.
        levelWidth = levelWidth > 1 ? levelWidth / 2 : 1;
        levelHeight = levelHeight > 1 ? levelHeight / 2 : 1;
    }
    // Smaller levels of an odd side would be padded each on their own; no sheet has them.
    if (npot && levels > 1) return refuse("mipmap levels of sides not powers of two");
    // Fields are set only after every check passes, so a refused file leaves the zeros from reset.
    numberOfMipmaps_ = levels;
    tableFormatIndex_ = row;
    width_ = width;
    height_ = height;
    // Any nonzero alpha word counts as alpha.
    hasAlpha_ = readWord(data + 40) != 0;
    format_ = format.pixelFormat;
    return true;
}

bool CCTexturePVR::createGLTexture() {
    // Refuses an upload that no successful unpack came before.
    if (numberOfMipmaps_ == 0 || tableFormatIndex_ >= kFormatCount) return refuse("no levels to upload");
    const PVRFormat& format = kFormats[tableFormatIndex_];
    if (format.compressed && !CCConfiguration::sharedConfiguration()->supportsPVRTC())
        return refuse("this GL has no PVRTC support");
    // A name from an earlier upload by this reader is deleted unless it was given away.
    if (name_ && !retainName_) glDeleteTextures(1, &name_);
    // Uncompressed rows are tightly packed in the file; a 3-pixel RGB565 row is 6 bytes, which the
    // default alignment of 4 would read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &name_);
    glBindTexture(GL_TEXTURE_2D, name_);
    // An error here is only logged; the upload goes on.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        char line[96];
        std::snprintf(line, sizeof line, "OpenGL error 0x%04X in %s", error, "-[CCTexturePVR createGLTexture]");
        platform::logLine(line);
    }
    textureWidth_ = width_;
    textureHeight_ = height_;
    // Falls through to the padded upload, which sets the texture sides again.
    if ((!isPowerOfTwo(width_) || !isPowerOfTwo(height_)) && !CCConfiguration::sharedConfiguration()->uploadsNPOT())
        return createPaddedTexture();
    unsigned width = width_, height = height_;
    for (int level = 0; level < numberOfMipmaps_; ++level) {
        const CCPVRMipmap& mipmap = mipmaps_[level];
        // Example: level 0 of 128 x 64 RGBA4444 needs 128 * 64 * 16 / 8 = 16384 bytes. Compressed
        // levels skip this check because their length came from the block count.
        const unsigned long long needed = 1ull * width * height * format.bpp / 8;
        if (!format.compressed && mipmap.len < needed) {
            // On refusal the texture is deleted and the name zeroed, so the reader keeps no
            // half-uploaded texture.
            glDeleteTextures(1, &name_);
            name_ = 0;
            return refuse("level " + std::to_string(level) + " holds " + std::to_string(mipmap.len) + " of its " +
                          std::to_string(needed) + " bytes");
        }
        if (format.compressed)
            glCompressedTexImage2D(GL_TEXTURE_2D, level, format.internalFormat, static_cast<GLsizei>(width),
                                   static_cast<GLsizei>(height), 0, static_cast<GLsizei>(mipmap.len), mipmap.address);
        else
            glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(format.internalFormat), static_cast<GLsizei>(width),
                         static_cast<GLsizei>(height), 0, format.format, format.type, mipmap.address);
        error = glGetError();
        if (error != GL_NO_ERROR) {
            char line[96];
            std::snprintf(line, sizeof line, "level %d of %u x %u failed to upload: GL error 0x%04X", level, width,
                          height, error);
            glDeleteTextures(1, &name_);
            name_ = 0;
            return refuse(line);
        }
        // Same halving as in unpacking, so each level is uploaded with the sides its length was
        // computed for.
        width = width > 1 ? width / 2 : 1;
        height = height > 1 ? height / 2 : 1;
    }
    return true;
}

// Uploads only level 0: unpacking refuses PVRTC and extra levels when a side is not a power of
// two. Example: 300 x 200 RGBA8888 has 1200-byte rows and needs 240000 bytes; it is padded to 512
// x 256, row y is copied to byte y * 2048, and the right and lower parts stay zero.
bool CCTexturePVR::createPaddedTexture() {
    const PVRFormat& format = kFormats[tableFormatIndex_];
    const CCPVRMipmap& mipmap = mipmaps_[0];
    // bpp / 8 is exact here, since every uncompressed row has 8, 16 or 32 bits per pixel.
    const std::size_t pixelBytes = format.bpp / 8, rowBytes = std::size_t(width_) * pixelBytes;
    if (mipmap.len < rowBytes * height_) {
        glDeleteTextures(1, &name_);
        name_ = 0;
        return refuse("level 0 holds " + std::to_string(mipmap.len) + " of its " + std::to_string(rowBytes * height_) +
                      " bytes");
    }
    textureWidth_ = ccNextPOT(width_);
    textureHeight_ = ccNextPOT(height_);
    // The padding is transparent, so edges sampled past the file's pixels read nothing.
    std::vector<unsigned char> padded(std::size_t(textureWidth_) * textureHeight_ * pixelBytes, 0);
    for (unsigned y = 0; y < height_; ++y)
        std::memcpy(&padded[std::size_t(y) * textureWidth_ * pixelBytes], mipmap.address + y * rowBytes, rowBytes);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format.internalFormat), static_cast<GLsizei>(textureWidth_),
                 static_cast<GLsizei>(textureHeight_), 0, format.format, format.type, padded.data());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        char line[96];
        std::snprintf(line, sizeof line, "%u x %u padded to %u x %u failed to upload: GL error 0x%04X", width_, height_,
                      textureWidth_, textureHeight_, error);
        glDeleteTextures(1, &name_);
        name_ = 0;
        return refuse(line);
    }
    return true;
}

}  // namespace glimward
