#pragma once
// Glyph widths of bitmap fonts, for breaking lines before any label exists. One FontObject per
// font file and scale, kept for the life of the process.
#include "CCObject.h"

#include <string>

namespace engine {
class CCDictionary;
}

// Entries are width + xadvance of each glyph (about twice its advance), by character code.
class FontObject : public engine::CCObject {
public:
    static constexpr int kFontWidthCount = 300;

    // Autoreleased; the table stays all zero when the file cannot be read.
    static FontObject* create(const char* fntFile, float scale);
    void parseConfigFile(const char* fntFile);
    // The same rules over text already in memory.
    void parseConfigString(const std::string& contents);

    // 0 for codes outside the table.
    int getFontWidth(int code) const;
    const int* getFontWidths() const { return m_fontWidths; }

private:
    int m_fontWidths[kFontWidthCount] = {};
};

class BitmapFontCache : public engine::CCObject {
public:
    BitmapFontCache();
    ~BitmapFontCache() override;

    static BitmapFontCache* sharedFontCache();
    // Not owned by the caller; parsed on the first request for the pair.
    FontObject* fontWithConfigFile(const char* fntFile, float scale);

private:
    engine::CCDictionary* m_addedFiles;
};
