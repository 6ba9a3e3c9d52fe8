#pragma once
// Text to 8-bit coverage bitmaps for both engines: FreeType draws, fontconfig finds system fonts
// by family, full or PostScript name, a font file can be named instead, and an unknown name uses
// DejaVu Sans. One point is one pixel. Thread-safe: loader threads render too.
//
// Layout: lines break at "\n"; with a box width, words wrap to it and a word wider than the box
// breaks between characters. Trailing spaces take no room. Each line is as high as the font's
// line spacing.
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace platform {

struct FontLibrary;

// The codes are the phone platform's own text alignments.
enum class TextAlign { Left = 0, Center = 1, Right = 2 };
enum class TextVerticalAlign { Top, Middle, Bottom };

// A face found by name, at a size in points; empty when no font could be had at all.
struct Font {
    std::string face;  // the face's file and index, as the renderer keys it
    float size = 0;
    explicit operator bool() const { return !face.empty(); }
};

// One coverage byte per pixel (0 none, 255 full), top row first, rows packed.
struct TextBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;
};

class TextRenderer {
public:
    // Opens FreeType and fontconfig at its first findFont, not before.
    static TextRenderer& shared();
    // A renderer whose libraries come from `loadFonts`, called at its first findFont; with none
    // loaded, every font is empty and nothing is drawn.
    explicit TextRenderer(const FontLibrary* (*loadFonts)());
    ~TextRenderer();

    // A system font carrying that name; else the first of fontFiles that is a font file (.ttf,
    // .otf, .ttc); else, for the phone fonts Helvetica, Arial and Marker Felt, the system's sans
    // serif, and for Georgia its serif; else DejaVu Sans, with one log line per unknown name. A
    // size of 0 or less means 12 points.
    Font findFont(const std::string& name, float size, const std::vector<std::string>& fontFiles = {});
    // The family name of a font's face ("DejaVu Sans").
    std::string family(const Font& font);

    // The text's size when wrapped to maxWidth (0: no wrapping): the widest line rounded up, and
    // the number of lines times the line height. False when the font cannot be used.
    bool measure(const Font& font, const std::string& text, int maxWidth, int& width, int& height);

    // Draws the text into a box of width x height pixels (0 leaves that side to the text; a box
    // smaller than the text grows to it), aligning each line and the block in the box. False
    // (out untouched) when the font cannot be used, the bitmap would be empty, or too large.
    bool render(const Font& font, const std::string& text, int width, int height, TextAlign align,
                TextVerticalAlign verticalAlign, TextBitmap& out);

private:
    struct Line {
        std::size_t begin, end;  // into the code points
        float width;
    };

    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Loads the libraries on the first call; false when text cannot be drawn. Call with the mutex held.
    bool startFonts();
    FT_Face openFace(const std::string& file, int index);
    // The font's face set to its size, or null; call with the mutex held.
    FT_Face sizedFace(const Font& font);
    float advance(FT_Face face, char32_t previous, char32_t current);
    void layout(FT_Face face, const std::u32string& text, float maxWidth, std::vector<Line>& lines);
    // Lays the text out and returns the block's size and the line height.
    void measureLines(FT_Face face, const std::u32string& text, int maxWidth, std::vector<Line>& lines, int& width,
                      int& height, int& lineHeight);
    void drawLine(FT_Face face, const std::u32string& text, const Line& line, float x, int baseline,
                  TextBitmap& target);

    std::mutex mutex_;
    const FontLibrary* (*loadFonts_)();
    bool fontsTried_ = false;
    const FontLibrary* fonts_ = nullptr;
    FT_Library library_ = nullptr;
    std::map<std::string, FT_Face> faces_;           // by file and face index
    std::map<std::string, std::string> facesByName_;  // requested name to face key
    std::set<std::string> reportedFallbacks_;
};

}  // namespace platform
