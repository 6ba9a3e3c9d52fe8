/*
 * Finds fonts by name through fontconfig, opens them with FreeType from the loaded FontLibrary,
 * and draws UTF-8 text into coverage bitmaps. findFont resolves a name to a face key, caching
 * opened faces and name lookups; measure and render take that key, set the shared face to the
 * font's size and lay the text out into lines, which render then draws glyph by glyph. Every
 * public call holds one mutex, since faces are shared and resized per call.
 */
#include "TextRenderer.h"

#include "FontLibrary.h"
#include "ImageDecoder.h"
#include "Log.h"
#include "Utf8.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace platform {

namespace {

const char* const kFallbackFamily = "DejaVu Sans";
constexpr float kDefaultFontSize = 12.0f;

// The phone fonts the games name, which a Linux desktop rarely carries: each stands for fontconfig's
// choice of its kind, so they are no miss.
struct FontKind {
    const char* name;
    const char* generic;
};
const FontKind kPhoneFonts[] = {
    {"Helvetica", "sans-serif"}, {"Arial", "sans-serif"}, {"Marker Felt", "sans-serif"}, {"Georgia", "serif"},
};

const char* phoneFontKind(const std::string& name) {
    for (const FontKind& font : kPhoneFonts)
        if (strcasecmp(font.name, name.c_str()) == 0) return font.generic;
    return nullptr;
}

bool namesMatch(const FontLibrary& fonts, FcPattern* font, const char* object, const std::string& name) {
    FcChar8* value = nullptr;
    // A font may carry several values for one object, such as family names in several languages;
    // each index is tried until fontconfig reports no more.
    for (int i = 0; fonts.fc_pattern_get_string(font, object, i, &value) == FcResultMatch; ++i) {
        if (value && strcasecmp(reinterpret_cast<const char*>(value), name.c_str()) == 0) return true;
    }
    return false;
}

// The font file fontconfig picks for a family; with exact, only when the pick really carries
// that family or full name (fontconfig otherwise answers its closest substitute).
bool locateSystemFont(const FontLibrary& fonts, const std::string& name, bool exact, std::string& file, int& index) {
    FcPattern* pattern = fonts.fc_pattern_create();
    if (!pattern) return false;
    fonts.fc_pattern_add_string(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // fontconfig expects both substitutions on a pattern before it is matched.
    fonts.fc_config_substitute(nullptr, pattern, FcMatchPattern);
    fonts.fc_default_substitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = fonts.fc_font_match(nullptr, pattern, &result);
    fonts.fc_pattern_destroy(pattern);
    if (!font) return false;
    bool found = !exact || namesMatch(fonts, font, FC_FAMILY, name) || namesMatch(fonts, font, FC_FULLNAME, name) ||
                 namesMatch(fonts, font, FC_POSTSCRIPT_NAME, name);
    FcChar8* path = nullptr;
    // The path points into the matched pattern, so it is copied into file before that pattern is
    // destroyed; a face without an index counts as index 0.
    if (found && fonts.fc_pattern_get_string(font, FC_FILE, 0, &path) == FcResultMatch && path) {
        file = reinterpret_cast<const char*>(path);
        if (fonts.fc_pattern_get_integer(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
    } else {
        found = false;
    }
    fonts.fc_pattern_destroy(font);
    return found;
}

bool isFontFile(const std::string& path) {
    struct stat info;
    // Only existing regular files ending in .ttf, .otf or .ttc, in any case; findFont opens these
    // at face index 0.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    const char* extension = path.c_str() + dot;
    return strcasecmp(extension, ".ttf") == 0 || strcasecmp(extension, ".otf") == 0 ||
           strcasecmp(extension, ".ttc") == 0;
}

// "/fonts/a.ttc" and 1 give "/fonts/a.ttc#1", the key of faces_ and the value of Font::face.
std::string faceKey(const std::string& file, int index) { return file + "#" + std::to_string(index); }

}  // namespace

TextRenderer& TextRenderer::shared() {
    // Function-local, so built at first use; FontLibrary::get itself runs only at the first
    // findFont.
    static TextRenderer renderer(&FontLibrary::get);
    return renderer;
}

TextRenderer::TextRenderer(const FontLibrary* (*loadFonts)()) : loadFonts_(loadFonts) {}

TextRenderer::~TextRenderer() {
    // Faces exist only once FreeType started, so a renderer that never started it has nothing to
    // free; faces go before the library that made them.
    if (!library_) return;
    for (auto& entry : faces_) fonts_->done_face(entry.second);
    fonts_->done_freetype(library_);
}

bool TextRenderer::startFonts() {
    // One attempt only: a failed load or FreeType start stays failed for the renderer's life, and
    // with no library loaded nothing is logged.
    if (fontsTried_) return library_ != nullptr;
    fontsTried_ = true;
    fonts_ = loadFonts_();
    if (fonts_ && fonts_->init_freetype(&library_) != 0) {
        library_ = nullptr;
        logLine("platform: FreeType cannot start; text cannot be drawn");
    }
    return library_ != nullptr;
}

FT_Face TextRenderer::openFace(const std::string& file, int index) {
    const std::string key = faceKey(file, index);
    auto found = faces_.find(key);
    if (found != faces_.end()) return found->second;
    FT_Face face = nullptr;
    // Failures are not cached, so the same file is tried again on the next request.
    if (fonts_->new_face(library_, file.c_str(), index, &face) != 0) return nullptr;
    fonts_->select_charmap(face, FT_ENCODING_UNICODE);
    faces_[key] = face;
    return face;
}

Font TextRenderer::findFont(const std::string& name, float size, const std::vector<std::string>& fontFiles) {
    std::lock_guard<std::mutex> lock(mutex_);
    Font font;
    font.size = size > 0 ? size : kDefaultFontSize;
    if (!startFonts()) return font;
    // The cache key is the name followed by each font file on its own line, so one name with other
    // files resolves separately.
    std::string lookup = name;
    for (const std::string& file : fontFiles) lookup += "\n" + file;
    auto cached = facesByName_.find(lookup);
    if (cached != facesByName_.end()) {
        font.face = cached->second;
        return font;
    }
    std::string file;
    int index = 0;
    // Exact here, so a substitute cannot stand in before the given files are tried.
    if (!name.empty() && locateSystemFont(*fonts_, name, true, file, index) && openFace(file, index)) {
        font.face = faceKey(file, index);
    }
    for (std::size_t i = 0; font.face.empty() && i < fontFiles.size(); ++i) {
        if (isFontFile(fontFiles[i]) && openFace(fontFiles[i], 0)) font.face = faceKey(fontFiles[i], 0);
    }
    // Phone fonts are mapped only when neither the exact name nor any file gave a face, and they
    // are not logged as missing.
    const char* kind = font.face.empty() ? phoneFontKind(name) : nullptr;
    if (kind && locateSystemFont(*fonts_, kind, false, file, index) && openFace(file, index))
        font.face = faceKey(file, index);
    if (font.face.empty()) {
        if (locateSystemFont(*fonts_, kFallbackFamily, false, file, index) && openFace(file, index))
            font.face = faceKey(file, index);
        // insert answers false for a name already reported, so each unknown name is logged once,
        // even when the fallback also fails.
        if (reportedFallbacks_.insert(name).second)
            logLine("platform: font \"" + name + "\" not found; using " + (font ? kFallbackFamily : "nothing"));
    }
    // Only found faces are cached, so an empty result is looked up again next time.
    if (font) facesByName_[lookup] = font.face;
    return font;
}

std::string TextRenderer::family(const Font& font) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = faces_.find(font.face);
    // "" when the key names no open face or the face has no family name.
    return found != faces_.end() && found->second->family_name ? found->second->family_name : "";
}

FT_Face TextRenderer::sizedFace(const Font& font) {
    auto found = faces_.find(font.face);
    if (found == faces_.end()) return nullptr;
    const float size = font.size > 0 ? font.size : kDefaultFontSize;
    // FreeType takes 26.6 fixed-point sizes at a resolution; at 72 dpi a point is a pixel, so 12
    // points becomes 768. The face is shared, so this size holds only while the mutex is held.
    if (fonts_->set_char_size(found->second, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) {
        logLine("platform: a font cannot be drawn at size " + std::to_string(size));
        return nullptr;
    }
    return found->second;
}

float TextRenderer::advance(FT_Face face, char32_t previous, char32_t current) {
    const FT_UInt glyph = fonts_->get_char_index(face, current);
    float width = 0.0f;
    // Advances are 26.6 fixed point, so 640 is 10 pixels; a glyph that fails to load takes no
    // room. face->glyph is left holding current's glyph, which drawLine relies on.
    if (fonts_->load_glyph(face, glyph, FT_LOAD_DEFAULT) == 0) width = face->glyph->advance.x / 64.0f;
    if (previous && FT_HAS_KERNING(face)) {
        FT_Vector kerning;
        if (fonts_->get_kerning(face, fonts_->get_char_index(face, previous), glyph, FT_KERNING_DEFAULT, &kerning) == 0)
            width += kerning.x / 64.0f;
    }
    return width;
}

void TextRenderer::layout(FT_Face face, const std::u32string& text, float maxWidth, std::vector<Line>& lines) {
    std::size_t paragraph = 0;
    // The <= lets a final empty paragraph through: "" gives one empty line and "a\n" gives two,
    // each counted in the height.
    while (paragraph <= text.size()) {
        std::size_t stop = text.find(U'\n', paragraph);
        if (stop == std::u32string::npos) stop = text.size();
        std::size_t begin = paragraph;
        float width = 0.0f;
        float widthAtSpace = 0.0f;
        std::size_t lastSpace = std::u32string::npos;
        for (std::size_t i = paragraph; i < stop; ++i) {
            const float step = advance(face, i > begin ? text[i - 1] : 0, text[i]);
            // Only a non-space character past maxWidth breaks, and never as a line's first, so
            // each line holds at least one. With advances of 10 and maxWidth 25, "ab cd" breaks at
            // c: "ab" is one line (20), "cd" the next (20).
            if (maxWidth > 0 && text[i] != U' ' && width + step > maxWidth && i > begin) {
                if (lastSpace != std::u32string::npos) {
                    // The line ends before the spaces preceding lastSpace and takes the width
                    // recorded at the first of them.
                    std::size_t end = lastSpace;
                    while (end > begin && text[end - 1] == U' ') --end;
                    lines.push_back({begin, end, widthAtSpace});
                    begin = lastSpace + 1;
                } else {
                    lines.push_back({begin, i, width});
                    begin = i;
                }
                lastSpace = std::u32string::npos;
                width = 0.0f;
                // The new line's width is rebuilt from its first character through i, since the
                // old kerning and the dropped spaces no longer count.
                for (std::size_t k = begin; k <= i; ++k) width += advance(face, k > begin ? text[k - 1] : 0, text[k]);
                continue;
            }
            if (text[i] == U' ') {
                // Only the first space of a run records width, so a run of spaces adds nothing to
                // the broken line.
                if (lastSpace == std::u32string::npos || lastSpace + 1 != i) widthAtSpace = width;
                lastSpace = i;
            }
            width += step;
        }
        std::size_t end = stop;
        // Trailing spaces are dropped with their advances; max keeps the width from going below
        // zero.
        while (end > begin && text[end - 1] == U' ') {
            --end;
            width -= advance(face, end > begin ? text[end - 1] : 0, text[end]);
        }
        lines.push_back({begin, end, std::max(0.0f, width)});
        paragraph = stop + 1;
    }
}

void TextRenderer::drawLine(FT_Face face, const std::u32string& text, const Line& line, float x, int baseline,
                            TextBitmap& target) {
    float pen = x;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const float step = advance(face, i > line.begin ? text[i - 1] : 0, text[i]);
        // advance left this glyph in face->glyph, so its kerning is what step adds beyond the bare
        // advance.
        const float kerning = step - face->glyph->advance.x / 64.0f;
        if (fonts_->load_char(face, text[i], FT_LOAD_RENDER) != 0) {
            pen += step;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& glyph = slot->bitmap;
        // Bitmap offsets place the glyph from the pen and the baseline; rows and columns outside
        // the target are clipped.
        const int left = static_cast<int>(std::lround(pen + kerning)) + slot->bitmap_left;
        const int top = baseline - slot->bitmap_top;
        for (unsigned int row = 0; row < glyph.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= target.height) continue;
            const unsigned char* source = glyph.buffer + static_cast<long>(row) * glyph.pitch;
            // Mono bitmaps hold one bit per pixel, high bit first, read as 0 or 255.
            for (unsigned int column = 0; column < glyph.width; ++column) {
                const int px = left + static_cast<int>(column);
                if (px < 0 || px >= target.width) continue;
                const unsigned int coverage = glyph.pixel_mode == FT_PIXEL_MODE_MONO
                                                  ? ((source[column / 8] >> (7 - column % 8)) & 1) * 255u
                                                  : source[column];
                // Overlapping glyphs add up as "over" compositing does.
                std::uint8_t& pixel = target.coverage[static_cast<std::size_t>(y) * target.width + px];
                // Coverage 128 over 128 gives 128 + 128 * 127 / 255 = 191; zero coverage leaves
                // the pixel untouched.
                if (coverage) pixel = static_cast<std::uint8_t>(coverage + pixel * (255 - coverage) / 255);
            }
        }
        pen += step;
    }
}

void TextRenderer::measureLines(FT_Face face, const std::u32string& text, int maxWidth, std::vector<Line>& lines,
                                int& width, int& height, int& lineHeight) {
    layout(face, text, static_cast<float>(maxWidth), lines);
    float widest = 0.0f;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    // Line spacing in 26.6, rounded up: 1120 gives 17.5, so 18 pixels per line.
    lineHeight = static_cast<int>(std::ceil(face->size->metrics.height / 64.0));
    width = static_cast<int>(std::ceil(widest));
    height = lineHeight * static_cast<int>(lines.size());
}

bool TextRenderer::measure(const Font& font, const std::string& text, int maxWidth, int& width, int& height) {
    std::lock_guard<std::mutex> lock(mutex_);
    FT_Face face = sizedFace(font);
    if (!face) return false;
    std::vector<Line> lines;
    int lineHeight = 0;
    // A maxWidth of 0 or less turns wrapping off, since layout wraps only when it is positive.
    measureLines(face, decodeUtf8(text), maxWidth, lines, width, height, lineHeight);
    return true;
}

bool TextRenderer::render(const Font& font, const std::string& text, int width, int height, TextAlign align,
                          TextVerticalAlign verticalAlign, TextBitmap& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    FT_Face face = sizedFace(font);
    if (!face) return false;
    const std::u32string codePoints = decodeUtf8(text);
    std::vector<Line> lines;
    int textWidth = 0, textHeight = 0, lineHeight = 0;
    measureLines(face, codePoints, width, lines, textWidth, textHeight, lineHeight);

    int offsetY = 0;
    // Only a box taller than the text moves it, and Top keeps 0: box 50 over text 36 gives 7 for
    // Middle and 14 for Bottom.
    if (height > textHeight) {
        if (verticalAlign == TextVerticalAlign::Middle) offsetY = (height - textHeight) / 2;
        else if (verticalAlign == TextVerticalAlign::Bottom) offsetY = height - textHeight;
    }
    TextBitmap bitmap;
    bitmap.width = std::max(width, textWidth);
    bitmap.height = std::max(height, textHeight);
    // Empty text in a box of width 0 ends here, since its one line is 0 wide.
    if (bitmap.width <= 0 || bitmap.height <= 0) return false;
    if (!imageSizeAllowed(static_cast<unsigned long>(bitmap.width), static_cast<unsigned long>(bitmap.height))) {
        logLine("platform: a text bitmap of " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
                " is too large");
        return false;
    }
    try {
        bitmap.coverage.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Each line's baseline is its top plus the ascender, lines stacked lineHeight apart below
    // offsetY.
    const int ascender = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float room = bitmap.width - lines[i].width;
        // Lines align in the bitmap, which may be wider than asked: width 100 and a 40-pixel line
        // put Center at 30 and Right at 60.
        const float x = align == TextAlign::Right ? room : align == TextAlign::Center ? room / 2 : 0.0f;
        drawLine(face, codePoints, lines[i], x, offsetY + static_cast<int>(i) * lineHeight + ascender, bitmap);
    }
    out = std::move(bitmap);
    return true;
}

}  // namespace platform
