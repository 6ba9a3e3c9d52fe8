#pragma once
// Text to an RGBA bitmap for CCImage: FreeType draws, fontconfig finds system fonts by family or
// full name; a font file in the bundle can be named instead. Unknown names use DejaVu Sans.
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace engine {

class CCFontRenderer {
public:
    struct Bitmap {
        unsigned char* data = nullptr;  // new[], width x height x 4, premultiplied white text
        int width = 0;
        int height = 0;
    };

    static CCFontRenderer& shared();

    // A width or height of 0 leaves that side free; align as CCImage::ETextAlign. False (and out
    // untouched) when there is no font at all, the text is empty and unconstrained, or too large.
    bool render(const std::string& text, int width, int height, int align, const std::string& fontName,
                float fontSize, Bitmap& out);

    // The family of the font a name resolves to (for a bundle font file, its own family).
    std::string familyFor(const std::string& fontName);

private:
    struct Line {
        std::size_t begin, end;  // into the code points
        float width;
    };

    CCFontRenderer();
    ~CCFontRenderer();

    FT_Face faceFor(const std::string& fontName);
    FT_Face openFace(const std::string& file, int index);
    float advance(FT_Face face, char32_t previous, char32_t current);
    void layout(FT_Face face, const std::u32string& text, float maxWidth, std::vector<Line>& lines);
    void drawLine(FT_Face face, const std::u32string& text, const Line& line, float x, int baseline,
                  Bitmap& target);

    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    std::map<std::string, FT_Face> m_faces;        // by file and face index
    std::map<std::string, FT_Face> m_facesByName;  // by requested name
    std::set<std::string> m_reportedFallbacks;
};

}  // namespace engine
