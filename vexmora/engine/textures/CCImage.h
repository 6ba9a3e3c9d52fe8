#pragma once
// The engine's in-memory bitmap: always 8-bit RGBA, rows top to bottom, packed. Made from
// encoded image bytes (PNG, JPEG), from raw RGBA bytes, or by rendering text in white.
#include "CCObject.h"
#include "platform/ImageDecoder.h"

#include <vector>

namespace engine {

class CCImage : public CCObject {
public:
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng,
        kFmtTiff,
        kFmtRawData,  // bytes are RGBA already; every other code means "detect from the bytes"
        kFmtUnKnown
    };

    // Low four bits: 1 left, 2 right, 3 centre. High four bits: 1 top, 3 centre, else bottom.
    enum ETextAlign {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    // Decoded or rendered images above this many pixels are refused (64 MiB of RGBA).
    static constexpr unsigned int kMaxPixels = platform::kMaxImagePixels;

    CCImage() = default;

    // Every failure returns false, logs one line and leaves the image as it was.
    bool initWithImageData(const void* data, int length, EImageFormat format = kFmtUnKnown, int width = 0,
                           int height = 0, int bitsPerComponent = 8);
    // Copies width x height x 4 bytes; length is not used.
    bool initWithRawData(const void* data, int length, int width, int height, int bitsPerComponent);
    // White premultiplied text on transparent black. A width or height of 0 leaves that side free.
    // An unknown font name falls back to DejaVu Sans; fontName may also be a font file in the bundle.
    bool initWithString(const char* text, int width = 0, int height = 0, ETextAlign align = kAlignCenter,
                        const char* fontName = nullptr, float fontSize = 0);

    virtual unsigned short getWidth() { return m_nWidth; }
    virtual unsigned short getHeight() { return m_nHeight; }
    virtual int getBitsPerComponent() { return m_nBitsPerComponent; }

    unsigned char* getData() { return m_data.empty() ? nullptr : m_data.data(); }
    int getDataLen() const { return m_nWidth * m_nHeight * 4; }
    bool hasAlpha() const { return m_bHasAlpha; }
    bool isPremultipliedAlpha() const { return m_bPreMulti; }

private:
    void adopt(std::vector<unsigned char>& data, int width, int height, bool premultiplied);

    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
    std::vector<unsigned char> m_data;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
};

}  // namespace engine
