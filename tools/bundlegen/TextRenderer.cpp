/*
 * Renders text with FreeType into coverage masks and blends them into an Image with an optional
 * shadow, outline and vertical colour gradient. A TextRenderer owns one FreeType library and at
 * most one face; load has to succeed before metrics, glyph, kerning or renderLine return anything
 * but empty results. renderLine lays one line's glyph bitmaps on a shared baseline, drawCentred
 * shrinks the size to fit a width and centres the line, and drawMask paints the shadow, the
 * outline made by dilate, and the fill, in that order.
 */
#include "tools/bundlegen/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace bundlegen {

struct TextRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // Pixel size last passed to FreeType; -1 means none yet, so the first request always sets it.
    int currentSize = -1;

    // Skips the FreeType call when the size is unchanged, since metrics, glyph and kerning each
    // ask for one; sizes under 1 are sent as 1 but cached as given.
    void setSize(int pixelSize) {
        if (pixelSize != currentSize) {
            FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1, pixelSize)));
            currentSize = pixelSize;
        }
    }
};

TextRenderer::TextRenderer() : impl_(std::make_unique<Impl>()) {
    // On failure library stays null, which makes every later load return false.
    if (FT_Init_FreeType(&impl_->library) != 0) {
        impl_->library = nullptr;
        platform::logLine("bundlegen: FreeType could not start");
    }
}

TextRenderer::~TextRenderer() {
    if (impl_->face) FT_Done_Face(impl_->face);
    if (impl_->library) FT_Done_FreeType(impl_->library);
}

bool TextRenderer::load(const std::string& path) {
    if (!impl_->library) return false;
    // A second load frees the previous face and forgets its size, so the new face gets its size
    // set on first use.
    if (impl_->face) {
        FT_Done_Face(impl_->face);
        impl_->face = nullptr;
        impl_->currentSize = -1;
    }
    if (FT_New_Face(impl_->library, path.c_str(), 0, &impl_->face) != 0) {
        impl_->face = nullptr;
        platform::logLine("bundlegen: cannot open font " + path);
        return false;
    }
    return true;
}

bool TextRenderer::loaded() const { return impl_->face != nullptr; }

FontMetrics TextRenderer::metrics(int pixelSize) {
    FontMetrics m;
    if (!loaded()) return m;
    impl_->setSize(pixelSize);
    const FT_Size_Metrics& sm = impl_->face->size->metrics;
    // FreeType's size metrics are 26.6 fixed point, so dividing by 64 gives pixels; the descender
    // is negative, below the baseline.
    m.ascender = int(std::lround(sm.ascender / 64.0));
    m.descender = int(std::lround(sm.descender / 64.0));
    m.lineHeight = int(std::lround(sm.height / 64.0));
    return m;
}

bool TextRenderer::glyph(uint32_t code, int pixelSize, GlyphMask& out) {
    if (!loaded()) return false;
    impl_->setSize(pixelSize);
    FT_UInt index = FT_Get_Char_Index(impl_->face, code);
    // Index 0 is the missing glyph; it is refused except for a space.
    if (index == 0 && code != ' ') return false;
    if (FT_Load_Glyph(impl_->face, index, FT_LOAD_DEFAULT) != 0) return false;
    FT_GlyphSlot slot = impl_->face->glyph;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bm = slot->bitmap;
    out.mask.width = int(bm.width);
    out.mask.height = int(bm.rows);
    out.mask.coverage.assign(size_t(bm.width) * bm.rows, 0.0f);
    for (unsigned y = 0; y < bm.rows; ++y)
        for (unsigned x = 0; x < bm.width; ++x)
            out.mask.coverage[size_t(y) * bm.width + x] = bm.buffer[y * bm.pitch + x] / 255.0f;
    // Offsets from the pen on the baseline to the bitmap's left column and top row, the top
    // counted upward.
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.advance = int(std::lround(slot->advance.x / 64.0));
    return true;
}

int TextRenderer::kerning(uint32_t left, uint32_t right, int pixelSize) {
    if (!loaded() || !FT_HAS_KERNING(impl_->face)) return 0;
    // Kerning comes scaled to the face's current size, so the size is set first.
    impl_->setSize(pixelSize);
    FT_Vector delta{};
    FT_Get_Kerning(impl_->face, FT_Get_Char_Index(impl_->face, left), FT_Get_Char_Index(impl_->face, right),
                   FT_KERNING_DEFAULT, &delta);
    return int(std::lround(delta.x / 64.0));
}

Mask TextRenderer::renderLine(const std::string& text, int pixelSize, int pad) {
    Mask line;
    if (!loaded()) return line;
    FontMetrics m = metrics(pixelSize);
    std::vector<std::pair<int, GlyphMask>> placed;
    int pen = 0;
    uint32_t previous = 0;
    // Each byte is looked up as its own character code.
    for (unsigned char c : text) {
        // Kerning applies between consecutive bytes even when the earlier one had no glyph; a byte
        // with no glyph adds no advance.
        if (previous) pen += kerning(previous, c, pixelSize);
        GlyphMask g;
        if (glyph(c, pixelSize, g)) {
            placed.emplace_back(pen, g);
            pen += g.advance;
        }
        previous = c;
    }
    line.width = pen + pad * 2;
    // Ascender minus the negative descender spans the whole line; ascender 30, descender -8 and
    // pad 3 give 44 rows.
    line.height = (m.ascender - m.descender) + pad * 2;
    line.coverage.assign(size_t(std::max(0, line.width)) * std::max(0, line.height), 0.0f);
    for (const auto& [x, g] : placed) {
        // The baseline lies at pad + ascender; bitmap_top counts up from it, so the glyph's top
        // row sits that many rows higher.
        int ox = pad + x + g.left, oy = pad + m.ascender - g.top;
        for (int y = 0; y < g.mask.height; ++y) {
            for (int i = 0; i < g.mask.width; ++i) {
                int tx = ox + i, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= line.width || ty >= line.height) continue;
                float& dst = line.coverage[size_t(ty) * line.width + tx];
                // Overlapping glyphs add their coverage, capped at 1; pixels outside the line are
                // dropped.
                dst = std::min(1.0f, dst + g.mask.at(i, y));
            }
        }
    }
    return line;
}

void TextRenderer::drawCentred(Image& image, const std::string& text, float cx, float cy, int pixelSize,
                               float maxWidth, const TextStyle& style) {
    // The pad leaves room for the outline and shadow, which drawMask draws within the mask's own
    // bounds.
    int pad = int(std::ceil(style.outlineWidth + style.shadowOffset)) + 1;
    Mask line = renderLine(text, pixelSize, pad);
    if (maxWidth > 0 && line.width - 2 * pad > maxWidth && pixelSize > 6) {
        // One retry, scaled by how far the ink overshoots, never under 6 pixels: 40 px text 300
        // wide with a 200 limit is redrawn at 26 px.
        int smaller = std::max(6, int(pixelSize * maxWidth / float(line.width - 2 * pad)));
        line = renderLine(text, smaller, pad);
    }
    drawMask(image, line, int(std::lround(cx - line.width / 2.0f)), int(std::lround(cy - line.height / 2.0f)),
             style);
}

Mask dilate(const Mask& mask, float radius) {
    Mask out = mask;
    if (radius <= 0) return out;
    int r = int(std::ceil(radius)), side = 2 * r + 1;
    std::vector<float> kernel(size_t(side) * side);
    // Disc weights with a one-pixel soft rim: for radius 1.5 the centre and direct neighbours
    // weigh 1, diagonals about 0.59 and cells 2 away 0.
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx)
            kernel[size_t(dy + r) * side + dx + r] =
                std::clamp(radius + 0.5f - std::sqrt(float(dx * dx + dy * dy)), 0.0f, 1.0f);
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0;
            // Greyscale dilation: each pixel takes the strongest weighted coverage within the
            // disc, and the row loop stops once that reaches 1.
            for (int dy = -r; dy <= r && best < 1; ++dy) {
                int sy = y + dy;
                if (sy < 0 || sy >= mask.height) continue;
                const float* row = &mask.coverage[size_t(sy) * mask.width];
                const float* k = &kernel[size_t(dy + r) * side + r];
                // dx starts at -x and stops before the width, so reads stay inside the row.
                for (int dx = std::max(-r, -x); dx <= r && x + dx < mask.width; ++dx) {
                    float v = row[x + dx] * k[dx];
                    if (v > best) best = v;
                }
            }
            out.coverage[size_t(y) * mask.width + x] = best;
        }
    }
    return out;
}

void drawMask(Image& image, const Mask& mask, int x, int y, const TextStyle& style) {
    // The dilated mask keeps the glyph mask's size and shapes both the outline and, when there is
    // an outline, the shadow.
    Mask spread = style.outlineWidth > 0 ? dilate(mask, style.outlineWidth) : mask;
    if (style.shadow.a > 0) {
        int off = int(std::lround(style.shadowOffset));
        for (int j = 0; j < mask.height; ++j)
            for (int i = 0; i < mask.width; ++i) image.blend(x + i + off, y + j + off, style.shadow, spread.at(i, j));
    }
    if (style.outline.a > 0 && style.outlineWidth > 0) {
        for (int j = 0; j < mask.height; ++j)
            for (int i = 0; i < mask.width; ++i) image.blend(x + i, y + j, style.outline, spread.at(i, j));
    }
    for (int j = 0; j < mask.height; ++j) {
        // Row 0 takes fill and the bottom row fill2, a vertical gradient across the whole padded
        // line.
        float t = mask.height > 1 ? float(j) / float(mask.height - 1) : 0.0f;
        Color c = mix(style.fill, style.fill2, t);
        for (int i = 0; i < mask.width; ++i) image.blend(x + i, y + j, c, mask.at(i, j));
    }
}

}  // namespace bundlegen
