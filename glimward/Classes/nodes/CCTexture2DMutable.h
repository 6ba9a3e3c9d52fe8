#pragma once
// A texture that keeps its pixels in memory so they can be read and written one by one, then
// uploaded again with apply. Reads outside the content size (or of a texture without pixels) give
// transparent black; writes there are refused.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "textures/CCTexture2D.h"
#include "base/ccTypes.h"

namespace glimward {

class CCTexture2DMutable : public CCTexture2D {
public:
    // Uploads the pixels and keeps its own copy of them.
    bool initWithData(const void* data, CCTexture2DPixelFormat pixelFormat, unsigned pixelsWide, unsigned pixelsHigh,
                      CGSize contentSizeInPixels);
    // Replaces the kept pixels with a copy of the bytes; returns the texture's buffer.
    void* keepData(const void* data, size_t length);
    // The pixels stay in memory.
    void releaseData(void* data) override {}

    ccColor4B pixelAt(CGPoint at) const;
    // False for a point outside the content or an unsupported format (dirty then unchanged).
    bool setPixelAt(CGPoint at, ccColor4B color);
    void fill(ccColor4B color);
    // Uploads the pixels again.
    void apply();
    // A new, owned texture on a copy of the pixels: mutable, or a plain texture.
    CCTexture2D* copyMutable(bool isMutable) const;
    CCTexture2DMutable* copy() const;
    // Writes the other texture's pixels over this one's content, shifted by the offset.
    void copyOffset(const CCTexture2DMutable* other, CGPoint offset);
    // Not supported: stops the program.
    void restore();

    void* texData() { return data_.empty() ? nullptr : data_.data(); }
    bool dirty() const { return dirty_; }
    int bytesPerPixel() const { return bytesPerPixel_; }

private:
    // Byte offset of the pixel, or -1 outside the content or without pixels.
    long offsetOf(CGPoint at) const;

    std::vector<uint8_t> data_;
    int bytesPerPixel_ = 0;
    bool dirty_ = false;
};

}  // namespace glimward
