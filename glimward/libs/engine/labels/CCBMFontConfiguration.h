#pragma once
// A parsed ".fnt" bitmap font: line height, the one page image, 2048 glyph entries by character
// code and the kerning pairs. Parsed fonts are shared through the font table by file name; the
// table is locked, so labels can be made on a loader thread.
//
// Lines are told by their beginning and read by splitting at every "=", each value being the
// integer at the start of a piece, so keys must come in the usual order. A malformed file (page
// missing, unquoted, not id 0, more than one, unreadable or larger than the GL allows; bad
// numbers; negative glyph rectangles; file unreadable or not UTF-8) is refused with one log
// line. A glyph id above 2047 skips its line with a log line.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/CGGeometry.h"
#include "base/NSObject.h"

namespace glimward {

constexpr unsigned kCCBMFontMaxChars = 2048;

struct ccBMFontDef {
    uint32_t charID = 0;
    CGRect rect;  // texture pixels
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    int32_t xAdvance = 0;
};

class CCBMFontConfiguration : public NSObject {
public:
    // Autoreleased; null when the file cannot be read or is malformed.
    static CCBMFontConfiguration* configurationWithFNTFile(const std::string& fntFile);
    bool initWithFNTfile(const std::string& fntFile);
    // "<CCBMFontConfiguration = ADDRESS | Kernings:N | Image = PATH>"
    std::string description() const override;

    // Entries the file does not define are all zero.
    const std::array<ccBMFontDef, kCCBMFontMaxChars>& BMFontArray() const { return BMFontArray_; }
    unsigned commonHeight() const { return commonHeight_; }
    // The page image's path: the ".fnt" file's folder joined with the page's name.
    const std::string& atlasName() const { return atlasName_; }
    // Key (first << 16) | (second & 0xFFFF); a pair the file repeats has two entries.
    const std::unordered_multimap<uint32_t, int32_t>& kerningDictionary() const { return kerningDictionary_; }
    static uint32_t kerningKey(uint32_t first, uint32_t second) { return (first << 16) | (second & 0xFFFF); }

    bool parseConfigFile(const std::string& fntFile);
    // The same rules over text in memory; fntPath is the file's full path, which places the page.
    bool parseConfigString(std::string_view contents, const std::string& fntPath);
    void purgeKerningDictionary() { kerningDictionary_.clear(); }

private:
    // A standard file on a double-resolution screen is measured in its "-hd" twin's pixels, as its
    // page texture is (CCTexture2D::filePixelScale): every size, offset and advance doubles.
    void standInForHdTwin();
    // Reads and parses the file at path into a cleared configuration; false (refusal_ says why) when it cannot.
    bool parseFile(const std::string& fntFile, const std::string& path);
    // Each gives the reason a line is refused, or null.
    const char* parseCommonArguments(std::string_view line);
    const char* parseImageFileName(std::string_view line, const std::string& fntPath);
    const char* parseCharacterDefinition(std::string_view line, ccBMFontDef& characterDefinition, int64_t& id);
    const char* parseKerningEntry(std::string_view line);
    void parseKerningCapacity() {}

    std::array<ccBMFontDef, kCCBMFontMaxChars> BMFontArray_{};
    unsigned commonHeight_ = 0;
    std::string atlasName_;
    // Why the last parse failed, logged unless a standard-resolution file takes over.
    std::string refusal_;
    std::unordered_multimap<uint32_t, int32_t> kerningDictionary_;
};

// The table's configuration for the file, parsed and entered on first use; null (logged, nothing
// entered) when it cannot be had. The table owns it: hold it only within the current call on
// the main thread, or take it with FNTConfigRetainFile.
CCBMFontConfiguration* FNTConfigLoadFile(const std::string& fntFile);
// As FNTConfigLoadFile, with one more owner taken under the table's lock: a label made on a
// loader thread keeps its font this way, and gives it back with FNTConfigRelease.
CCBMFontConfiguration* FNTConfigRetainFile(const std::string& fntFile);
void FNTConfigRelease(CCBMFontConfiguration* configuration);
// Empties the font table; the next load parses again. Labels keep the fonts they hold.
void FNTConfigRemoveCache();

}  // namespace glimward
