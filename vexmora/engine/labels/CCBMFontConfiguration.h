#pragma once
// A parsed ".fnt" bitmap-font description: line height, the one page image, the glyphs by
// character id and the kerning pairs. Configurations are shared process-wide by file name.
#include "CCGeometry.h"
#include "CCObject.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace engine {

struct BMFontDef {
    unsigned int charID = 0;
    // Pixels in the page image, origin at its top-left.
    CCRect rect;
    short xOffset = 0;
    short yOffset = 0;
    short xAdvance = 0;
};

struct BMFontPadding {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct KerningHashElement {
    int key = 0;  // (first << 16) | (second & 0xFFFF)
    int amount = 0;
};

class CCBMFontConfiguration : public CCObject {
public:
    CCBMFontConfiguration() = default;
    ~CCBMFontConfiguration() override = default;

    // Autoreleased, or NULL (with one log line) when the file is missing or malformed. A damaged
    // "-hd" file is passed over for the standard-resolution one.
    static CCBMFontConfiguration* create(const char* fntFile);

    bool parseConfigFile(const char* fntFile);
    // The same rules over text already in memory; fntFile only places the page image.
    bool parseConfigString(const std::string& contents, const char* fntFile);

    // NULL when the font has no glyph for the id.
    const BMFontDef* fontDefForChar(unsigned int charID) const;
    // 0 when the pair has no kerning.
    int kerningAmount(unsigned int first, unsigned int second) const;
    std::size_t glyphCount() const { return m_pFontDefDictionary.size(); }
    std::size_t kerningCount() const { return m_pKerningDictionary.size(); }

    std::unordered_map<unsigned int, BMFontDef> m_pFontDefDictionary;
    unsigned int m_uCommonHeight = 0;
    BMFontPadding m_tPadding;
    // Full path of the page image.
    std::string m_sAtlasName;
    std::unordered_map<int, KerningHashElement> m_pKerningDictionary;

private:
    // A standard font read where "-hd" files are wanted is measured in its "-hd" twin's pixels.
    void standInForHdTwin();
    bool parseLine(const std::string& line, const char* fntFile, std::string& error);
    bool parseCharacterDefinition(const std::string& line, std::string& error);
    bool parseKerningEntry(const std::string& line, std::string& error);
};

// The shared configuration for the file name, parsed and cached on first use; NULL on failure
// (nothing is cached then). Not owned by the caller.
CCBMFontConfiguration* FNTConfigLoadFile(const char* fntFile);
// Drops the file's cached configuration and loads it again, as after its "-hd" file was passed over.
CCBMFontConfiguration* FNTConfigReloadFile(const char* fntFile);
// Empties the shared configuration cache; the next load parses again.
void FNTConfigRemoveCache();

}  // namespace engine
