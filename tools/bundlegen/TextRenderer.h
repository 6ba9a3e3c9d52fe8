#pragma once
// FreeType glyph rendering: coverage masks for single glyphs and lines, and outlined text drawing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/bundlegen/Image.h"

namespace bundlegen {

struct Mask {
    int width = 0, height = 0;
    std::vector<float> coverage;
    float at(int x, int y) const {
        return (x < 0 || y < 0 || x >= width || y >= height) ? 0.0f : coverage[size_t(y) * width + x];
    }
};

struct GlyphMask {
    Mask mask;
    int left = 0;     // pen to the mask's left edge
    int top = 0;      // baseline to the mask's top edge (up is positive)
    int advance = 0;  // pixels
};

struct FontMetrics {
    int ascender = 0, descender = 0, lineHeight = 0;  // pixels; descender is negative
};

// Text look shared by drawn labels and bitmap fonts.
struct TextStyle {
    Color fill{1, 1, 1, 1};
    Color fill2{1, 1, 1, 1};     // bottom of a vertical gradient; same as fill for flat text
    Color outline{0, 0, 0, 0};   // alpha 0: no outline
    float outlineWidth = 0;      // pixels
    Color shadow{0, 0, 0, 0};    // alpha 0: no drop shadow
    float shadowOffset = 0;      // pixels, down and right
};

// Spreads a mask by `radius` pixels with a soft edge, for outlines and shadows.
Mask dilate(const Mask& mask, float radius);
// Draws `mask` at (x, y) in `image` with a style; the mask's padding must already leave room for the outline.
void drawMask(Image& image, const Mask& mask, int x, int y, const TextStyle& style);

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Loads a font file; false (with a log line) when FreeType cannot open it.
    bool load(const std::string& path);
    bool loaded() const;

    FontMetrics metrics(int pixelSize);
    bool glyph(uint32_t code, int pixelSize, GlyphMask& out);
    int kerning(uint32_t left, uint32_t right, int pixelSize);
    // One line of UTF-8-free (Latin-1/ASCII) text, padded by `pad` pixels on every side.
    Mask renderLine(const std::string& text, int pixelSize, int pad);
    // Draws a line of text centred on (cx, cy), shrunk to fit maxWidth when given.
    void drawCentred(Image& image, const std::string& text, float cx, float cy, int pixelSize, float maxWidth,
                     const TextStyle& style);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bundlegen
