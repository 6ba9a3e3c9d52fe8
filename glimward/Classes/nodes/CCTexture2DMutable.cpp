/*
 * A texture that keeps a CPU copy of its pixels, taken at initWithData, so single pixels can be
 * read and written in five pixel formats. offsetOf turns a point into a byte offset and guards
 * each single-pixel access. pixelAt unpacks a pixel, and setPixelAt packs one and marks the
 * texture dirty. apply uploads the whole buffer again and clears the flag, and copyMutable builds
 * a new texture on the kept pixels.
 */
#include "CCTexture2DMutable.h"

#include <GLES/gl.h>

#include <cstring>

#include "base/ccMacros.h"

namespace glimward {

namespace {

// Any other format gives 0, so nothing is kept and every pixel access fails.
int bytesFor(CCTexture2DPixelFormat format) {
    switch (format) {
        case kPixelFormatRGBA8888: return 4;
        case kPixelFormatRGB565:
        case kPixelFormatRGBA4444:
        case kPixelFormatRGB5A1: return 2;
        case kPixelFormatA8: return 1;
        default: return 0;
    }
}

// memcpy reads the two bytes in native order without an unaligned load, the order GL uses for
// packed 16-bit types.
uint16_t read16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

void write16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

}  // namespace

bool CCTexture2DMutable::initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned pixelsWide,
                                      unsigned pixelsHigh, CGSize contentSizeInPixels) {
    if (!CCTexture2D::initWithData(data, pixelFormat, pixelsWide, pixelsHigh, contentSizeInPixels)) return false;
    bytesPerPixel_ = bytesFor(pixelFormat);
    // The copy holds pixelsWide × pixelsHigh pixels, padding included, so apply can upload it as
    // it is. With null data nothing is copied.
    if (data) keepData(data, static_cast<size_t>(pixelsWide) * pixelsHigh * static_cast<size_t>(bytesPerPixel_));
    dirty_ = false;
    return true;
}

void* CCTexture2DMutable::keepData(const void* data, size_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    data_.assign(bytes, bytes + length);
    return texData();
}

long CCTexture2DMutable::offsetOf(CGPoint at) const {
    const CGSize size = contentSizeInPixels();
    if (data_.empty() || bytesPerPixel_ == 0) return -1;
    // Bounds use the content size, but the row stride is pixelsWide. In a 64-wide RGBA8888 texture
    // with 60 × 60 content, (2.7, 1.2) truncates to (2, 1), giving index 66 and offset 264.
    if (at.x < 0 || at.y < 0 || at.x >= size.width || at.y >= size.height) return -1;
    const long index = static_cast<long>(at.x) + static_cast<long>(at.y) * static_cast<long>(pixelsWide());
    const long offset = index * bytesPerPixel_;
    // A pixel that would run past the end of the buffer is refused.
    if (offset + bytesPerPixel_ > static_cast<long>(data_.size())) return -1;
    return offset;
}

ccColor4B CCTexture2DMutable::pixelAt(CGPoint at) const {
    const long offset = offsetOf(at);
    if (offset < 0) return ccColor4B{};
    const uint8_t* p = data_.data() + offset;
    switch (pixelFormat()) {
        case kPixelFormatRGBA8888: return ccColor4B{p[0], p[1], p[2], p[3]};
        case kPixelFormatRGB565: {
            const uint16_t v = read16(p);
            // Each field moves to the top of its byte and its low bits are zero: 0xFFFF reads as
            // 248, 252, 248, opaque.
            return ccColor4B{uint8_t((v >> 8) & 0xF8), uint8_t((v >> 3) & 0xFC), uint8_t((v << 3) & 0xFF), 255};
        }
        case kPixelFormatA8: return ccColor4B{255, 255, 255, p[0]};
        case kPixelFormatRGBA4444: {
            const uint16_t v = read16(p);
            // Multiplying a 4-bit field by 17 spreads 0–15 over 0–255 (15 × 17 = 255).
            return ccColor4B{uint8_t(((v >> 12) & 0xF) * 17), uint8_t(((v >> 8) & 0xF) * 17),
                             uint8_t(((v >> 4) & 0xF) * 17), uint8_t((v & 0xF) * 17)};
        }
        case kPixelFormatRGB5A1: {
            const uint16_t v = read16(p);
            // Alpha is all or nothing, taken from the lowest bit.
            return ccColor4B{uint8_t((v >> 8) & 0xF8), uint8_t((v >> 3) & 0xF8), uint8_t((v << 2) & 0xF8),
                             uint8_t((v & 1) ? 255 : 0)};
        }
        default: return ccColor4B{};
    }
}

bool CCTexture2DMutable::setPixelAt(CGPoint at, ccColor4B c) {
    const long offset = offsetOf(at);
    if (offset < 0) return false;
    dirty_ = true;
    uint8_t* p = data_.data() + offset;
    switch (pixelFormat()) {
        case kPixelFormatRGBA8888:
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
            return true;
        case kPixelFormatRGB565:
            // Packing drops the low bits: (255, 128, 0) becomes 0xFC00, which pixelAt reads back
            // as 248, 128, 0.
            write16(p, uint16_t(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)));
            return true;
        case kPixelFormatA8:
            p[0] = c.a;
            return true;
        case kPixelFormatRGBA4444:
            write16(p, uint16_t(((c.r >> 4) << 12) | ((c.g >> 4) << 8) | ((c.b >> 4) << 4) | (c.a >> 4)));
            return true;
        case kPixelFormatRGB5A1:
            // Any nonzero alpha sets the alpha bit.
            write16(p, uint16_t(((c.r >> 3) << 11) | ((c.g >> 3) << 6) | ((c.b >> 3) << 1) | (c.a ? 1 : 0)));
            return true;
        default:
            dirty_ = false;
            return false;
    }
}

void CCTexture2DMutable::fill(ccColor4B color) {
    const CGSize size = contentSizeInPixels();
    // This covers the content area only: padding pixels beyond it keep their bytes, though apply
    // uploads them too.
    for (int y = 0; y < static_cast<int>(size.height); ++y)
        for (int x = 0; x < static_cast<int>(size.width); ++x) setPixelAt(CGPointMake(x, y), color);
}

void CCTexture2DMutable::apply() {
    // A texture without kept pixels has nothing to upload.
    if (data_.empty()) return;
    GLenum format = 0, type = 0;
    switch (pixelFormat()) {
        case kPixelFormatRGBA8888: format = GL_RGBA, type = GL_UNSIGNED_BYTE; break;
        case kPixelFormatRGB565: format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5; break;
        case kPixelFormatA8: format = GL_ALPHA, type = GL_UNSIGNED_BYTE; break;
        case kPixelFormatRGBA4444: format = GL_RGBA, type = GL_UNSIGNED_SHORT_4_4_4_4; break;
        case kPixelFormatRGB5A1: format = GL_RGBA, type = GL_UNSIGNED_SHORT_5_5_5_1; break;
        default: NSAssert(false, "CCTexture2DMutable.apply: pixel format %d has no upload", int(pixelFormat()));
    }
    glBindTexture(GL_TEXTURE_2D, name());
    // Rows are tightly packed (an A8 row can be 30 bytes), so GL must not assume 4-byte row
    // alignment.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), static_cast<GLsizei>(pixelsWide()),
                 static_cast<GLsizei>(pixelsHigh()), 0, format, type, data_.data());
    dirty_ = false;
}

CCTexture2D* CCTexture2DMutable::copyMutable(bool isMutable) const {
    // The copy comes from new and is not autoreleased, so the caller owns it. Without kept pixels,
    // its init gets null data.
    CCTexture2D* copy = isMutable ? new CCTexture2DMutable() : new CCTexture2D();
    const void* pixels = data_.empty() ? nullptr : data_.data();
    const bool made = isMutable ? static_cast<CCTexture2DMutable*>(copy)->initWithData(
                                      pixels, pixelFormat(), pixelsWide(), pixelsHigh(), contentSizeInPixels())
                                : copy->initWithData(pixels, pixelFormat(), pixelsWide(), pixelsHigh(),
                                                     contentSizeInPixels());
    // When init fails, the half-built copy is released and null is returned.
    if (!made) {
        copy->release();
        return nullptr;
    }
    return copy;
}

// copyMutable(true) always builds a CCTexture2DMutable, so the cast holds; a null result still
// comes through.
CCTexture2DMutable* CCTexture2DMutable::copy() const { return static_cast<CCTexture2DMutable*>(copyMutable(true)); }

void CCTexture2DMutable::copyOffset(const CCTexture2DMutable* other, CGPoint offset) {
    if (!other) return;
    const CGSize size = contentSizeInPixels();
    // Walks this texture's content, writing the other texture's pixel (x, y) to (x + offset.x, y +
    // offset.y). Targets off this content are refused; sources off the other's content read as
    // transparent black and are written as such. With offset (5, 0) on 10-wide content, sources at
    // x 5–9 would land at 10–14 and are dropped.
    for (int y = 0; y < static_cast<int>(size.height); ++y)
        for (int x = 0; x < static_cast<int>(size.width); ++x)
            setPixelAt(CGPointMake(x + offset.x, y + offset.y), other->pixelAt(CGPointMake(x, y)));
}

void CCTexture2DMutable::restore() {
    NSAssert(false, "CCMutableTexture.restore: CCMutableTexture.restore was disabled by the user.");
}

}  // namespace glimward
