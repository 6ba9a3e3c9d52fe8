#pragma once
// Text in a bitmap font: a sprite batch over the font's page with one glyph sprite per character,
// laid out from the ".fnt" glyph entries and kerning pairs. Glyph sprites are tagged with their
// character's position in the text (UTF-16 code units) and reused by later texts. Characters
// beyond the font table (above 2047) are skipped, no quad and no advance, with one log line per
// text. Labels can be made on a loader thread; the font table is shared under its lock.
#include <string>

#include "labels/CCBMFontConfiguration.h"
#include "nodes/CCProtocols.h"
#include "sprites/CCSpriteBatchNode.h"

namespace glimward {

class CCLabelBMFont : public CCSpriteBatchNode, public CCRGBAProtocol, public CCLabelProtocol {
public:
    // Empties the font table; labels keep the fonts they hold.
    static void purgeCachedData();
    // Autoreleased; null when the font or its page cannot be had (one log line).
    static CCLabelBMFont* labelWithString(const std::string& string, const std::string& fntFile);
    bool initWithString(const std::string& string, const std::string& fntFile);
    ~CCLabelBMFont() override;

    void setString(const std::string& string) override;
    // Null is the empty text.
    void setCString(const char* text);
    const std::string& string() const override { return string_; }
    // The pair's kerning in pixels, 0 when the font has none.
    int kerningAmountForFirst(uint32_t first, uint32_t second) const;
    void createFontChars();
    CCBMFontConfiguration* configuration() const { return configuration_; }

    ccColor3B color() const override { return color_; }
    void setColor(ccColor3B color) override;
    uint8_t opacity() const override { return opacity_; }
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool modify);
    bool doesOpacityModifyRGB() const { return opacityModifyRGB_; }
    // A changed anchor point lays the characters out again.
    void setAnchorPoint(CGPoint anchorPoint) override;

private:
    std::string string_;
    // The text's code points, kept to spare an allocation per change.
    std::u32string codePoints_;
    CCBMFontConfiguration* configuration_ = nullptr;
    uint8_t opacity_ = 255;
    ccColor3B color_{255, 255, 255};
    bool opacityModifyRGB_ = false;
};

}  // namespace glimward
