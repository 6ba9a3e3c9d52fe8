/*
 * Draws text in a bitmap font as one sprite per character inside a sprite batch node whose page
 * texture comes from the retained font configuration. Setting a string converts it from UTF-8 to
 * UTF-16 units, hides every existing glyph sprite, and lays the units out again. Glyph sprites are
 * tagged with their unit index, so a later string reuses the sprites at matching indices. Colour,
 * opacity and the premultiplied-alpha flag are stored on the label and passed to every glyph.
 * Changing the anchor point forces a new layout.
 */
#include "CCLabelBMFont.h"

#include <algorithm>

#include "CCSprite.h"
#include "CCTexture2D.h"
#include "ccCreate.h"
#include "platform/Log.h"

namespace glimward {

namespace {

// UTF-8 to UTF-16 code units into `out`; a malformed sequence becomes U+FFFD.
void toUtf16(const std::string& text, std::u16string& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        const unsigned lead = bytes[i];
        // The lead byte fixes the length: below 0x80 is one byte, C2 to DF two, E0 to EF three, F0
        // to F4 four. Continuation bytes, C0, C1 and F5 upward get 0 and are treated as invalid.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                              : lead >= 0xF0 && lead < 0xF5                    ? 4
                                                                                : 0;
        // The lead keeps only its payload bits: 0x7F >> 2 = 0x1F for a two-byte lead. For "é" (C3
        // A9), 0xC3 & 0x1F = 3, and (3 << 6) | 0x29 gives 0xE9.
        char32_t value = length == 1 ? lead : length ? lead & (0x7F >> length) : 0;
        bool valid = length != 0 && i + length <= size;
        for (size_t k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;
            value = (value << 6) | (bytes[i + k] & 0x3F);
        }
        // This rejects overlong three- and four-byte forms, surrogates encoded directly, and
        // values above U+10FFFF. Overlong two-byte forms were already excluded because C0 and C1
        // get length 0.
        valid = valid && !(length == 3 && (value < 0x800 || (value >= 0xD800 && value < 0xE000))) &&
                !(length == 4 && (value < 0x10000 || value > 0x10FFFF));
        if (!valid) {
            out += u'\uFFFD';
            // Only the bad lead byte is consumed, so the bytes after it are read again as leads of
            // their own.
            ++i;
            continue;
        }
        // A code point above the BMP becomes a surrogate pair. For U+1F600: 0x1F600 - 0x10000 =
        // 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (value >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((value - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(value);
        }
        i += length;
    }
}

}  // namespace

void CCLabelBMFont::purgeCachedData() { FNTConfigRemoveCache(); }

CCLabelBMFont* CCLabelBMFont::labelWithString(const std::string& string, const std::string& fntFile) {
    auto* label = new CCLabelBMFont();
    return ccAutoreleased(label, label->initWithString(string, fntFile));
}

bool CCLabelBMFont::initWithString(const std::string& string, const std::string& fntFile) {
    // This configuration is held until the destructor releases it.
    configuration_ = FNTConfigRetainFile(fntFile);
    if (!configuration_) return false;
    toUtf16(string, units_);
    // The batch node's capacity is the number of UTF-16 units, one sprite per unit at most.
    if (!CCSpriteBatchNode::initWithFile(configuration_->atlasName(), static_cast<uint32_t>(units_.size()))) {
        platform::logLine("CCLabelBMFont: " + fntFile + ": its page " + configuration_->atlasName() +
                          " cannot be loaded");
        return false;
    }
    opacity_ = 255;
    color_ = ccColor3B{255, 255, 255};
    setContentSizeInPixels(CGSizeZero);
    // Glyphs premultiply their colour by opacity only when the page texture has premultiplied
    // alpha.
    opacityModifyRGB_ = texture()->hasPremultipliedAlpha();
    CCSpriteBatchNode::setAnchorPoint(CGPoint{0.5f, 0.5f});
    // Layout needs the texture and configuration loaded above, so it runs last.
    setString(string);
    return true;
}

CCLabelBMFont::~CCLabelBMFont() { FNTConfigRelease(configuration_); }

// Looks up the pair in the font's kerning table and returns 0 when the pair has no entry.
int CCLabelBMFont::kerningAmountForFirst(uint32_t first, uint32_t second) const {
    const auto& kerning = configuration_->kerningDictionary();
    const auto found = kerning.find(CCBMFontConfiguration::kerningKey(first, second));
    return found == kerning.end() ? 0 : found->second;
}

void CCLabelBMFont::setString(const std::string& string) {
    string_ = string;
    toUtf16(string_, units_);
    // Every old glyph is hidden first. Layout shows only the ones it reuses, so glyphs left over
    // from a longer string stay hidden.
    if (CCArray* glyphs = children()) glyphs->makeObjectsPerformSelector(&CCNode::setVisible, false);
    createFontChars();
}

void CCLabelBMFont::setCString(const char* text) { setString(text ? text : ""); }

void CCLabelBMFont::createFontChars() {
    // Empty text leaves all glyphs hidden and keeps the previous content size.
    if (units_.empty()) return;
    const float lineHeight = static_cast<float>(configuration_->commonHeight());
    // A "\n" ending the text opens no line.
    const size_t lines = 1 + static_cast<size_t>(std::count(units_.begin(), units_.end() - 1, u'\n'));
    float nextX = 0, nextY = lineHeight * static_cast<float>(lines) - lineHeight, longestLine = 0;
    uint32_t previous = 0xFFFF;
    bool reportedBeyond = false;
    for (size_t i = 0; i < units_.size(); ++i) {
        const uint32_t c = units_[i];
        // A unit at or above kCCBMFontMaxChars is logged once per layout and skipped, but its
        // index still counts as a tag.
        if (c >= kCCBMFontMaxChars) {
            if (!reportedBeyond)
                platform::logLine("CCLabelBMFont: characters above " + std::to_string(kCCBMFontMaxChars - 1) +
                                  " skipped in \"" + string_ + "\"");
            reportedBeyond = true;
            continue;
        }
        if (c == u'\n') {
            // The previous character stays: the next line's first one is kerned against it.
            nextX = 0;
            nextY -= lineHeight;
            continue;
        }
        const int kerning = kerningAmountForFirst(previous, c);
        const ccBMFontDef& def = configuration_->BMFontArray()[c];
        const CGRect rect = def.rect;
        // Newlines and skipped units use up their index as well, so tags follow positions in
        // units_, not glyph count.
        const int tag = static_cast<int>(i);
        auto* glyph = static_cast<CCSprite*>(getChildByTag(tag));
        if (glyph) {
            glyph->setTextureRectInPixels(rect, false, rect.size);
            glyph->setVisible(true);
            glyph->setOpacity(255);
        } else {
            glyph = new CCSprite();
            glyph->initWithBatchNodeRectInPixels(this, rect);
            addChild(glyph, 0, tag);
            glyph->release();
        }
        // The x centre is pen + xOffset + half the glyph width + kerning. The y centre measures
        // yOffset down from the top of the line, then subtracts half the glyph height.
        glyph->setPositionInPixels(CGPoint{nextX + static_cast<float>(def.xOffset) + rect.size.width * 0.5f + kerning,
                                           nextY + (lineHeight - static_cast<float>(def.yOffset)) -
                                               rect.size.height * 0.5f});
        nextX += static_cast<float>(def.xAdvance + kerning);
        previous = c;
        glyph->setOpacityModifyRGB(opacityModifyRGB_);
        glyph->setColor(color_);
        // A reused glyph was just set to 255, and a new one starts opaque, so only a lowered
        // opacity needs setting here.
        if (opacity_ != 255) glyph->setOpacity(opacity_);
        // The widest line is the furthest pen position reached, including the last advance and
        // kerning.
        longestLine = std::max(longestLine, nextX);
    }
    // The height counts every line, including empty ones between newlines.
    setContentSizeInPixels(CGSize{longestLine, lineHeight * static_cast<float>(lines)});
}

void CCLabelBMFont::setColor(ccColor3B color) {
    color_ = color;
    // Glyphs created later get color_ during layout, so the stored value must be set before
    // forwarding.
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
    // Leaves the label alone when the anchor is unchanged, since each change costs a full layout.
    if (CGPointEqualToPoint(anchorPoint, this->anchorPoint())) return;
    CCSpriteBatchNode::setAnchorPoint(anchorPoint);
    createFontChars();
}

}  // namespace glimward
