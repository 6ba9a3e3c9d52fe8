/*
 * Draws UTF-8 text into a premultiplied RGBA bitmap with FreeType. A font name is resolved to a
 * face through fontconfig, then as a bundle file, then through a fallback family, and each face is
 * cached both per file and per requested name. render lays the text out into lines, sizes the
 * bitmap and aligns each line in it. render and familyFor take the mutex, and the helpers they
 * call rely on it being held.
 */
#include "CCFontRenderer.h"

#include "CCFileUtils.h"
#include "CCImage.h"
#include "CCLog.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {

// Matched loosely, so fontconfig's closest substitute is accepted when this family is absent.
const char* const kFallbackFamily = "DejaVu Sans";
// Used when the requested size is 0 or negative.
constexpr float kDefaultFontSize = 12.0f;

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes: 0xxxxxxx has none, 110xxxxx one,
        // 1110xxxx two, 11110xxx three, and anything else is invalid.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        // All continuation bytes must lie inside the string.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            // For 0xC3 0xA9, cp starts at 0x03 and becomes (0x03 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        // A bad sequence yields U+FFFD and scanning resumes one byte later, so a stray byte costs
        // one replacement.
        if (!valid) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool sameName(const FcChar8* candidate, const std::string& name) {
    return candidate && strcasecmp(reinterpret_cast<const char*>(candidate), name.c_str()) == 0;
}

bool namesMatch(FcPattern* font, const char* object, const std::string& name) {
    FcChar8* value = nullptr;
    // A font may list several names for one object, so every value index is tried until fontconfig
    // reports no more.
    for (int i = 0; FcPatternGetString(font, object, i, &value) == FcResultMatch; ++i) {
        if (sameName(value, name)) {
            return true;
        }
    }
    return false;
}

// The font file fontconfig picks for a family; with exact, only when the pick really carries
// that family or full name (fontconfig otherwise answers its closest substitute).
bool locateSystemFont(const std::string& name, bool exact, std::string& file, int& index) {
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) {
        return false;
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Both substitution steps must run on the pattern before FcFontMatch.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!font) {
        return false;
    }
    bool found = !exact || namesMatch(font, FC_FAMILY, name) || namesMatch(font, FC_FULLNAME, name) ||
                 namesMatch(font, FC_POSTSCRIPT_NAME, name);
    FcChar8* path = nullptr;
    if (found && FcPatternGetString(font, FC_FILE, 0, &path) == FcResultMatch && path) {
        // The path is copied into file before the match pattern is destroyed below.
        file = reinterpret_cast<const char*>(path);
        // A face without an index entry is taken as the first face in its file.
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) {
            index = 0;
        }
    } else {
        found = false;
    }
    FcPatternDestroy(font);
    return found;
}

bool isFontFile(const std::string& path) {
    struct stat info;
    // Accepts only an existing regular file ending in .ttf, .otf or .ttc, compared
    // case-insensitively.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    const std::string extension = path.substr(dot);
    return strcasecmp(extension.c_str(), ".ttf") == 0 || strcasecmp(extension.c_str(), ".otf") == 0 ||
           strcasecmp(extension.c_str(), ".ttc") == 0;
}

// Premultiplied white over what is there.
void blendCoverage(unsigned char* pixel, unsigned int coverage) {
    for (int c = 0; c < 4; ++c) {
        // Every channel, alpha included, moves toward 255 by the coverage: coverage 128 over 0
        // gives 128, and over 255 gives 128 + 255*127/255 = 255.
        pixel[c] = static_cast<unsigned char>(coverage + pixel[c] * (255 - coverage) / 255);
    }
}

}  // namespace

CCFontRenderer& CCFontRenderer::shared() {
    static CCFontRenderer renderer;
    return renderer;
}

CCFontRenderer::CCFontRenderer() {
    if (FT_Init_FreeType(&m_library) != 0) {
        // A null library makes openFace fail, so later renders return false; fontconfig is started
        // regardless.
        m_library = nullptr;
        CCLog("FreeType cannot start; text cannot be drawn");
    }
    FcInit();
}

CCFontRenderer::~CCFontRenderer() {
    // Only the per-file cache is walked; m_facesByName points at these same faces.
    for (auto& entry : m_faces) {
        FT_Done_Face(entry.second);
    }
    if (m_library) {
        FT_Done_FreeType(m_library);
    }
}

FT_Face CCFontRenderer::openFace(const std::string& file, int index) {
    // The key is the file plus the face index, e.g. "a.ttc#1". This keeps two faces of one
    // collection apart, and a face is opened once however many names lead to it.
    const std::string key = file + "#" + std::to_string(index);
    auto found = m_faces.find(key);
    if (found != m_faces.end()) {
        return found->second;
    }
    FT_Face face = nullptr;
    // Failures are not cached, so a bad file is tried again on the next lookup.
    if (!m_library || FT_New_Face(m_library, file.c_str(), index, &face) != 0) {
        return nullptr;
    }
    // The Unicode charmap lets characters be looked up by code point.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    m_faces[key] = face;
    return face;
}

FT_Face CCFontRenderer::faceFor(const std::string& fontName) {
    auto cached = m_facesByName.find(fontName);
    if (cached != m_facesByName.end()) {
        return cached->second;
    }
    std::string file;
    int index = 0;
    FT_Face face = nullptr;
    // Lookup order is an exact system match, then the name as a bundle path, then the name plus
    // ".ttf", then the fallback family. An empty name skips straight to the fallback.
    if (!fontName.empty() && locateSystemFont(fontName, true, file, index)) {
        face = openFace(file, index);
    }
    if (!face && !fontName.empty()) {
        std::string path = CCFileUtils::sharedFileUtils()->resolveFullPath(fontName.c_str());
        if (!isFontFile(path)) {
            path = CCFileUtils::sharedFileUtils()->resolveFullPath((fontName + ".ttf").c_str());
        }
        if (isFontFile(path)) {
            face = openFace(path, 0);
        }
    }
    if (!face) {
        if (locateSystemFont(kFallbackFamily, false, file, index)) {
            face = openFace(file, index);
        }
        // The miss is logged once per requested name, even when no fallback face exists either.
        if (m_reportedFallbacks.insert(fontName).second) {
            CCLog("Font \"%s\" not found; using %s", fontName.c_str(), face ? kFallbackFamily : "nothing");
        }
    }
    if (face) {
        // The face found, fallback included, is cached under the requested name. A complete
        // failure is not cached, so it is looked up again on each call.
        m_facesByName[fontName] = face;
    }
    return face;
}

std::string CCFontRenderer::familyFor(const std::string& fontName) {
    std::lock_guard<std::mutex> lock(m_mutex);
    FT_Face face = faceFor(fontName);
    return face && face->family_name ? face->family_name : "";
}

float CCFontRenderer::advance(FT_Face face, char32_t previous, char32_t current) {
    const FT_UInt glyph = FT_Get_Char_Index(face, current);
    float width = 0.0f;
    if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) == 0) {
        // Advances are in 26.6 fixed point, so dividing by 64 gives pixels. Loading the glyph also
        // leaves it in face->glyph, which drawLine relies on.
        width = face->glyph->advance.x / 64.0f;
    }
    if (previous && FT_HAS_KERNING(face)) {
        FT_Vector kerning;
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, previous), glyph, FT_KERNING_DEFAULT, &kerning) == 0) {
            width += kerning.x / 64.0f;
        }
    }
    return width;
}

// Breaks at "\n", then word-wraps each paragraph to maxWidth (when above 0); a word wider than
// the box is broken between characters.
void CCFontRenderer::layout(FT_Face face, const std::u32string& text, float maxWidth, std::vector<Line>& lines) {
    std::size_t paragraph = 0;
    // The <= lets empty text, and text ending in a newline, still produce a last empty line: "a\n"
    // gives two lines.
    while (paragraph <= text.size()) {
        std::size_t stop = text.find(U'\n', paragraph);
        if (stop == std::u32string::npos) {
            stop = text.size();
        }
        std::size_t begin = paragraph;
        float width = 0.0f;
        float widthAtSpace = 0.0f;
        std::size_t lastSpace = std::u32string::npos;
        for (std::size_t i = paragraph; i < stop; ++i) {
            const float step = advance(face, i > begin ? text[i - 1] : 0, text[i]);
            // Only a non-space character that overflows breaks the line, and never the first
            // character of a line, so a character wider than the box still gets a line.
            if (maxWidth > 0 && text[i] != U' ' && width + step > maxWidth && i > begin) {
                if (lastSpace != std::u32string::npos) {
                    // Breaks at the last space: the run of spaces before it is trimmed, the width
                    // is the one taken before that run began, and the next line starts just after
                    // the last space.
                    std::size_t end = lastSpace;
                    while (end > begin && text[end - 1] == U' ') {
                        --end;
                    }
                    lines.push_back({begin, end, widthAtSpace});
                    begin = lastSpace + 1;
                } else {
                    // With no space on the line, the break falls between characters and i opens
                    // the next line.
                    lines.push_back({begin, i, width});
                    begin = i;
                }
                lastSpace = std::u32string::npos;
                width = 0.0f;
                // The new line's width is recounted from its start through i, because i's step
                // used the old line's kerning and continue skips the addition below.
                for (std::size_t k = begin; k <= i; ++k) {
                    width += advance(face, k > begin ? text[k - 1] : 0, text[k]);
                }
                continue;
            }
            if (text[i] == U' ') {
                if (lastSpace == std::u32string::npos || lastSpace + 1 != i) {
                    // Only the first space of a run records the width, so a break drops the whole
                    // run.
                    widthAtSpace = width;
                }
                lastSpace = i;
            }
            width += step;
        }
        // Trailing spaces take no room.
        std::size_t end = stop;
        while (end > begin && text[end - 1] == U' ') {
            --end;
            // Each trimmed space gives back its advance, and the clamp below keeps the width from
            // going under 0.
            width -= advance(face, end > begin ? text[end - 1] : 0, text[end]);
        }
        lines.push_back({begin, end, std::max(0.0f, width)});
        // Moves past the newline; after the last paragraph this exceeds the size and ends the
        // loop.
        paragraph = stop + 1;
    }
}

void CCFontRenderer::drawLine(FT_Face face, const std::u32string& text, const Line& line, float x, int baseline,
                              Bitmap& target) {
    float pen = x;
    for (std::size_t i = line.begin; i < line.end; ++i) {
        const float step = advance(face, i > line.begin ? text[i - 1] : 0, text[i]);
        // advance() just loaded the glyph, so the bare advance is in face->glyph and the
        // difference is the kerning.
        const float kerning = step - face->glyph->advance.x / 64.0f;
        // A glyph that cannot be rendered still moves the pen.
        if (FT_Load_Char(face, text[i], FT_LOAD_RENDER) != 0) {
            pen += step;
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& glyph = slot->bitmap;
        const int left = static_cast<int>(std::lround(pen + kerning)) + slot->bitmap_left;
        // Rows grow downward, so the glyph's top sits bitmap_top pixels above the baseline.
        const int top = baseline - slot->bitmap_top;
        for (unsigned int row = 0; row < glyph.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= target.height) {
                continue;
            }
            const unsigned char* source = glyph.buffer + static_cast<long>(row) * glyph.pitch;
            for (unsigned int column = 0; column < glyph.width; ++column) {
                const int px = left + static_cast<int>(column);
                if (px < 0 || px >= target.width) {
                    continue;
                }
                // Mono bitmaps pack eight pixels per byte, highest bit first, and become 0 or 255;
                // other modes are read as one coverage byte per pixel.
                unsigned int coverage = glyph.pixel_mode == FT_PIXEL_MODE_MONO
                                            ? ((source[column / 8] >> (7 - column % 8)) & 1) * 255u
                                            : source[column];
                if (coverage) {
                    blendCoverage(target.data + (static_cast<std::size_t>(y) * target.width + px) * 4, coverage);
                }
            }
        }
        pen += step;
    }
}

bool CCFontRenderer::render(const std::string& text, int width, int height, int align, const std::string& fontName,
                            float fontSize, Bitmap& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    FT_Face face = faceFor(fontName);
    if (!face) {
        return false;
    }
    const float size = fontSize > 0 ? fontSize : kDefaultFontSize;
    // The size is in 26.6 units at 72 dpi, so points equal pixels: size 12 becomes 768.
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) {
        CCLog("Font \"%s\" cannot be drawn at size %g", fontName.c_str(), size);
        return false;
    }
    const std::u32string codePoints = decodeUtf8(text);
    std::vector<Line> lines;
    // The requested width is the wrap width, and 0 or less means no wrapping.
    layout(face, codePoints, static_cast<float>(width), lines);

    const int lineHeight = static_cast<int>(std::ceil(face->size->metrics.height / 64.0));
    float widest = 0.0f;
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
    }
    const int textWidth = static_cast<int>(std::ceil(widest));
    const int textHeight = lineHeight * static_cast<int>(lines.size());

    int offsetY = 0;
    // align keeps the horizontal code in the low nibble and the vertical code above it. Vertical 1
    // is top, 3 is centre and anything else is bottom; centring 40 pixels of text in height 100
    // gives offsetY 30.
    const int vertical = (align >> 4) & 0x0F;
    if (height > textHeight) {
        offsetY = vertical == 1 ? 0 : vertical == 3 ? (height - textHeight) / 2 : height - textHeight;
    }
    Bitmap bitmap;
    // The bitmap is never smaller than the text, and a larger requested box is kept as given.
    bitmap.width = width > 0 && width > textWidth ? width : textWidth;
    bitmap.height = height > 0 && height > textHeight ? height : textHeight;
    if (bitmap.width <= 0 || bitmap.height <= 0) {
        return false;
    }
    // Each side stays within 0xFFFF and the area within CCImage::kMaxPixels before the buffer size
    // is computed.
    if (bitmap.width > 0xFFFF || bitmap.height > 0xFFFF ||
        static_cast<unsigned long>(bitmap.width) * bitmap.height > CCImage::kMaxPixels) {
        CCLog("Text bitmap of %dx%d is too large", bitmap.width, bitmap.height);
        return false;
    }
    // Value-initialised, so the bitmap starts fully transparent.
    bitmap.data = new (std::nothrow) unsigned char[static_cast<std::size_t>(bitmap.width) * bitmap.height * 4]();
    if (!bitmap.data) {
        return false;
    }
    const int horizontal = align & 0x0F;
    const int ascender = static_cast<int>(std::lround(face->size->metrics.ascender / 64.0));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float room = bitmap.width - lines[i].width;
        // Horizontal 2 is right, 3 is centre and anything else is left, all within the bitmap
        // width.
        const float x = horizontal == 2 ? room : horizontal == 3 ? room / 2 : 0.0f;
        // The baseline is offsetY + i * lineHeight + ascender: with lineHeight 15 and ascender 11,
        // the second line sits at offsetY + 26.
        drawLine(face, codePoints, lines[i], x, offsetY + static_cast<int>(i) * lineHeight + ascender, bitmap);
    }
    // out is written only here; every failure return leaves it untouched.
    out = bitmap;
    return true;
}

}  // namespace engine
