/*
 * Renders character codes 32 to 126 of a TrueType face into styled glyph images, packs them onto
 * one page, and writes that page as a PNG plus a text descriptor (info, common, page, char and
 * kerning lines) that points to it. Every size in the spec's params is multiplied by scale, so the
 * "-hd" call yields the same font at twice the pixels. A missing glyph, a packing overflow or a
 * failed write returns false with error set. When only the descriptor write fails, the PNG is
 * already on disk.
 */
#include "tools/bundlegen/BitmapFont.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/bundlegen/SpriteSheet.h"

namespace bundlegen {

namespace {

// Inclusive range: 95 codes, from space to tilde.
constexpr uint32_t kFirstChar = 32, kLastChar = 126;

// The offsets already include the pad, so the padded page image and the descriptor line agree.
struct RenderedGlyph {
    uint32_t id;
    Image image;
    int xoffset, yoffset, xadvance;
};

}  // namespace

bool writeBitmapFont(const FontSpec& spec, int scale, const std::string& suffix, const std::string& dir,
                     FrameArt& art, std::string& error) {
    const Params& p = spec.params;
    std::string faceFile = p.text("face", "DejaVuSans-Bold.ttf");
    TextRenderer* face = art.face(faceFile);
    if (!face) {
        error = spec.name + ": cannot load face " + faceFile;
        return false;
    }
    // For example, size 24 at scale 2 gives 48 pixels.
    int px = int(std::lround(p.number("size", 24) * float(scale)));
    TextStyle style;
    style.fill = p.color("fill", Color{1, 1, 1, 1});
    style.fill2 = p.color("fill2", style.fill);
    style.outline = p.color("outline", Color{0, 0, 0, 0});
    // Outline width and shadow offset count only when their colour has alpha above zero, so the
    // transparent defaults add no padding.
    style.outlineWidth = style.outline.a > 0 ? p.number("ow", 0) * float(scale) : 0;
    style.shadow = p.color("shadow", Color{0, 0, 0, 0});
    style.shadowOffset = style.shadow.a > 0 ? p.number("so", 1) * float(scale) : 0;
    // Padding on every side keeps the outline and shadow inside the glyph image; ow 1 and so 1 at
    // scale 2 give a pad of 4.
    int pad = int(std::ceil(style.outlineWidth + style.shadowOffset));
    // The outline widens each glyph, so the advance grows by its width plus any tracking; ow 1.5
    // with no tracking at scale 1 rounds to 2.
    int extraAdvance = int(std::lround(style.outlineWidth + p.number("tracking", 0) * float(scale)));
    FontMetrics m = face->metrics(px);

    std::vector<RenderedGlyph> glyphs;
    std::vector<PackedRect> sizes;
    for (uint32_t code = kFirstChar; code <= kLastChar; ++code) {
        GlyphMask g;
        if (!face->glyph(code, px, g)) {
            error = spec.name + ": no glyph for code " + std::to_string(code);
            return false;
        }
        // yoffset is measured down from the line top (ascender minus the glyph's top) and moved up
        // by the pad to match the padded image.
        RenderedGlyph r{code, Image(), g.left - pad, m.ascender - g.top - pad, g.advance + extraAdvance};
        // Glyphs with empty masks, such as space, keep an empty image and a zero-size rect but
        // still write their advance.
        if (g.mask.width > 0 && g.mask.height > 0) {
            // The gradient runs over the line's height, not each glyph's, so letters match.
            Mask padded;
            padded.width = g.mask.width + 2 * pad;
            padded.height = g.mask.height + 2 * pad;
            padded.coverage.assign(size_t(padded.width) * padded.height, 0.0f);
            for (int y = 0; y < g.mask.height; ++y)
                for (int x = 0; x < g.mask.width; ++x)
                    padded.coverage[size_t(y + pad) * padded.width + x + pad] = g.mask.at(x, y);
            float lineH = float(m.ascender - m.descender);
            // t0 and t1 are the padded glyph's top and bottom as fractions of the line height.
            // With ascender 20, descender -5, top 15 and pad 1, t0 = 4/25 = 0.16; a padded height
            // of 18 gives t1 = 0.16 + 0.72 = 0.88.
            float t0 = float(m.ascender - g.top - pad) / lineH, t1 = t0 + float(padded.height) / lineH;
            TextStyle local = style;
            // The clamps keep both ends between fill and fill2 when the padding reaches above or
            // below the line.
            local.fill = mix(style.fill, style.fill2, std::max(0.0f, t0));
            local.fill2 = mix(style.fill, style.fill2, std::min(1.0f, t1));
            r.image = Image(padded.width, padded.height);
            drawMask(r.image, padded, 0, 0, local);
        }
        sizes.push_back(PackedRect{0, 0, r.image.width(), r.image.height()});
        glyphs.push_back(std::move(r));
    }

    Packing packing;
    // From here on, packing.rects[i] is read as the place of glyphs[i], both for pasting and for
    // the char lines.
    if (!packRects(sizes, 2, 2048, packing)) {
        error = spec.name + ": glyphs do not fit a 2048 page";
        return false;
    }
    Image page(packing.width, packing.height);
    for (size_t i = 0; i < glyphs.size(); ++i) page.paste(glyphs[i].image, packing.rects[i].x, packing.rects[i].y);

    std::string fntName = withSuffix(spec.name, suffix);
    // The PNG takes the descriptor's name with its last extension replaced, so "title-hd.fnt"
    // gives "title-hd.png".
    std::string pngName = fntName.substr(0, fntName.rfind('.')) + ".png";
    if (!page.writePng(dir + "/" + pngName)) {
        error = "cannot write " + pngName;
        return false;
    }

    std::ostringstream out;
    // The face name is the font file name without its extension, e.g. "DejaVuSans-Bold".
    std::string family = faceFile.substr(0, faceFile.rfind('.'));
    out << "info face=\"" << family << "\" size=" << px << " bold=0 italic=0 charset=\"\" unicode=0 stretchH=100"
        << " smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n";
    // lineHeight spans ascender to descender, and base is the ascender, the same top the glyph
    // yoffsets are measured from.
    out << "common lineHeight=" << (m.ascender - m.descender) << " base=" << m.ascender << " scaleW=" << packing.width
        << " scaleH=" << packing.height << " pages=1 packed=0\n";
    out << "page id=0 file=\"" << pngName << "\"\n";
    out << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const RenderedGlyph& g = glyphs[i];
        const PackedRect& r = packing.rects[i];
        out << "char id=" << g.id << " x=" << r.x << " y=" << r.y << " width=" << r.width << " height=" << r.height
            << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset << " xadvance=" << g.xadvance
            << " page=0 chnl=0\n";
    }
    std::vector<std::string> kerning;
    // Pairs run over 'A' to 'z'; isalpha skips the six punctuation codes between 'Z' and 'a', and
    // only nonzero amounts are written.
    for (uint32_t a = 'A'; a <= 'z'; ++a)
        for (uint32_t b = 'A'; b <= 'z'; ++b) {
            if (!std::isalpha(int(a)) || !std::isalpha(int(b))) continue;
            int amount = face->kerning(a, b, px);
            if (amount != 0)
                kerning.push_back("kerning first=" + std::to_string(a) + " second=" + std::to_string(b) +
                                  " amount=" + std::to_string(amount));
        }
    out << "kernings count=" << kerning.size() << "\n";
    for (const std::string& k : kerning) out << k << "\n";

    // The stream state is checked after writing, so a file that cannot be opened and a write that
    // fails give the same error.
    std::ofstream file(dir + "/" + fntName, std::ios::binary);
    file << out.str();
    if (!file) {
        error = "cannot write " + fntName;
        return false;
    }
    return true;
}

}  // namespace bundlegen
