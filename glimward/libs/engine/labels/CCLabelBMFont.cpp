/*
 * Lays out bitmap-font text as sprites in a batch over the font's page. initWithString takes a
 * shared owner of the parsed font, which the destructor gives back. It opens the batch with room
 * for the text's UTF-16 length, then calls setString. setString decodes to code points, hides
 * every existing glyph sprite, and lets createFontChars place one sprite per character; sprites
 * found by position tag are reused and the rest are created. Colour, opacity and
 * opacity-modifies-RGB are stored on the label, pushed to all children and applied again to each
 * glyph laid out.
 */
#include "labels/CCLabelBMFont.h"

#include <algorithm>

#include "sprites/CCSprite.h"
#include "textures/CCTexture2D.h"
#include "base/ccCreate.h"
#include "platform/Log.h"
#include "platform/Utf8.h"

namespace glimward {

namespace {

// The text's length as the platform's strings count it: UTF-16 code units.
size_t utf16Length(const std::u32string& codePoints) {
    // Code points above 0xFFFF take two units. For example, "a" followed by an emoji counts 2 + 1
    // = 3.
    size_t length = codePoints.size();
    for (char32_t c : codePoints) length += c > 0xFFFF;
    return length;
}

}  // namespace

void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

CCLabelBMFont* CCLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile) {
    auto* label = new CCLabelBMFont();
    return ccAutoreleased(label, label->initWithString(string, fntFile));
}

bool CCLabelBMFont::initWithString(const std::string& string, const std::string& fntFile) {
    // Retained rather than loaded, so that the destructor's FNTConfigRelease balances it.
    configuration_ = FNTConfigRetainFile(fntFile);
    if (!configuration_) return false;
    platform::decodeUtf8(string, codePoints_);
    // A page that cannot be decoded is logged by the texture cache.
    if (!CCSpriteBatchNode::initWithFile(configuration_->atlasName(), static_cast<uint32_t>(utf16Length(codePoints_))))
        return false;
    // Set before setString so that createFontChars applies them to the first glyphs.
    opacity_ = 255;
    color_ = ccColor3B{255, 255, 255};
    setContentSizeInPixels(CGSizeZero);
    opacityModifyRGB_ = texture()->hasPremultipliedAlpha();
    // Calls the base class directly, because the override would lay out characters before any text
    // is set.
    CCSpriteBatchNode::setAnchorPoint(CGPoint{0.5f, 0.5f});
    setString(string);
    return true;
}

CCLabelBMFont::~CCLabelBMFont() { FNTConfigRelease(configuration_); }

int CCLabelBMFont::kerningAmountForFirst(uint32_t first, uint32_t second) const {
    const auto& kerning = configuration_->kerningDictionary();
    // When the file repeats a pair, find yields one of its entries.
    const auto found = kerning.find(CCBMFontConfiguration::kerningKey(first, second));
    return found == kerning.end() ? 0 : found->second;
}

void CCLabelBMFont::setString(const std::string& string) {
    string_ = string;
    platform::decodeUtf8(string_, codePoints_);
    // Sprites the new text does not use stay hidden children rather than being removed.
    if (CCArray* glyphs = children()) glyphs->makeObjectsPerformSelector(&CCNode::setVisible, false);
    createFontChars();
}

void CCLabelBMFont::setCString(const char* text) { setString(text ? text : ""); }

void CCLabelBMFont::createFontChars() {
    // An empty text places nothing; the sprites were already hidden by setString, and the content
    // size is left as it was.
    if (codePoints_.empty()) return;
    const float lineHeight = static_cast<float>(configuration_->commonHeight());
    // A "\n" ending the text opens no line.
    const size_t lines = 1 + static_cast<size_t>(std::count(codePoints_.begin(), codePoints_.end() - 1, U'\n'));
    // The pen starts on the top line. For three lines of height 20, nextY takes the values 40,
    // then 20, then 0.
    float nextX = 0, nextY = lineHeight * static_cast<float>(lines) - lineHeight, longestLine = 0;
    // The first character is kerned against 0xFFFF, which matches only a pair whose first code is
    // 0xFFFF.
    uint32_t previous = 0xFFFF;
    bool reportedBeyond = false;
    // Glyphs are tagged with their UTF-16 position, as the platform's strings count.
    int position = 0;
    // Newlines and skipped characters still use a position, since continue runs the increment.
    // This keeps tags in step with utf16Length.
    for (size_t i = 0; i < codePoints_.size(); position += codePoints_[i] > 0xFFFF ? 2 : 1, ++i) {
        const uint32_t c = codePoints_[i];
        if (c >= kCCBMFontMaxChars) {
            if (!reportedBeyond)
                platform::logLine("CCLabelBMFont: characters above " + std::to_string(kCCBMFontMaxChars - 1) +
                                  " skipped in \"" + string_ + "\"");
            reportedBeyond = true;
            // A skipped character does not update previous, so the next glyph is kerned against
            // the last drawn one.
            continue;
        }
        if (c == U'\n') {
            // The previous character stays: the next line's first one is kerned against it.
            nextX = 0;
            nextY -= lineHeight;
            continue;
        }
        const int kerning = kerningAmountForFirst(previous, c);
        const ccBMFontDef& def = configuration_->BMFontArray()[c];
        const CGRect rect = def.rect;
        auto* glyph = static_cast<CCSprite*>(getChildByTag(position));
        if (glyph) {
            glyph->setTextureRectInPixels(rect, false, rect.size);
            glyph->setVisible(true);
            // Opacity is reset to full here, and opacity_ is applied again below when it is not
            // 255.
            glyph->setOpacity(255);
        } else {
            glyph = new CCSprite();
            glyph->initWithBatchNodeRectInPixels(this, rect);
            addChild(glyph, 0, position);
            // After addChild, the reference from new is dropped; the child list holds the sprite.
            glyph->release();
        }
        // Positions the sprite's centre. With nextX 0, xOffset 1, width 8 and kerning -1, x = 4.
        // With lineHeight 20, nextY 0, yOffset 4 and height 10, y = 11.
        glyph->setPositionInPixels(CGPoint{nextX + static_cast<float>(def.xOffset) + rect.size.width * 0.5f + kerning,
                                           nextY + (lineHeight - static_cast<float>(def.yOffset)) -
                                               rect.size.height * 0.5f});
        nextX += static_cast<float>(def.xAdvance + kerning);
        previous = c;
        glyph->setOpacityModifyRGB(opacityModifyRGB_);
        glyph->setColor(color_);
        if (opacity_ != 255) glyph->setOpacity(opacity_);
        // The width tracks the pen position after each advance, not the glyph's right edge.
        longestLine = std::max(longestLine, nextX);
    }
    // For example, two lines of height 20 give a height of 40, whatever the glyphs reach.
    setContentSizeInPixels(CGSize{longestLine, lineHeight * static_cast<float>(lines)});
}

void CCLabelBMFont::setColor(ccColor3B color) {
    color_ = color;
    // All children are treated as glyph sprites.
    if (CCArray* glyphs = children()) glyphs->makeObjectsPerformSelector(&CCSprite::setColor, color);
}

void CCLabelBMFont::setOpacity(uint8_t opacity) {
    opacity_ = opacity;
    if (CCArray* glyphs = children()) glyphs->makeObjectsPerformSelector(&CCSprite::setOpacity, opacity);
}

void CCLabelBMFont::setOpacityModifyRGB(bool modify) {
    opacityModifyRGB_ = modify;
    if (CCArray* glyphs = children()) glyphs->makeObjectsPerformSelector(&CCSprite::setOpacityModifyRGB, modify);
}

void CCLabelBMFont::setAnchorPoint(CGPoint anchorPoint) {
    // An unchanged anchor skips the relayout.
    if (CGPointEqualToPoint(anchorPoint, this->anchorPoint())) return;
    CCSpriteBatchNode::setAnchorPoint(anchorPoint);
    createFontChars();
}

}  // namespace glimward
