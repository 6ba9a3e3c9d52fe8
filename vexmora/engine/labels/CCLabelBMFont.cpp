/*
 * Lays out a UTF-8 string as one sprite per character, each cut from a bitmap font's page texture
 * and batched under this node. setString converts the text to 16-bit units and calls
 * createFontChars, which places each glyph sprite by the font's offsets and advance and sets the
 * label's size. updateLabel then lays the original text out again, wraps it with wrapString when a
 * width is set, and shifts its lines with alignLines. Glyph sprites are indexed by character
 * position in m_glyphs, which holds one reference to each, and the layout setters run updateLabel
 * again.
 */
#include "CCLabelBMFont.h"

#include "CCDirector.h"
#include "CCFileUtils.h"
#include "CCLog.h"
#include "CCSprite.h"
#include "CCTexture2D.h"
#include "CCTextureCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

bool isWhitespace(char16_t c) {
    // Unicode whitespace code points in the 16-bit range, line feed included; they are used both
    // for trimming and as word breaks in wrapString.
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

void trimTrailingWhitespace(std::u16string& text) {
    while (!text.empty() && isWhitespace(text.back())) {
        text.pop_back();
    }
}

// The byte count a UTF-8 lead byte announces, including the old 5- and 6-byte forms. Continuation
// bytes below 0xC0 and the bytes 0xFE and 0xFF count as one.
int sequenceLength(unsigned char lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 1;
}

float contentScale() {
    return CCDirector::sharedDirector()->getContentScaleFactor();
}

}  // namespace

std::u16string CCLabelBMFont::utf8ToUtf16(const char* text) {
    std::u16string out;
    if (!text) {
        return out;
    }
    const std::size_t size = std::strlen(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        const int length = sequenceLength(lead);
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
        } else if (lead < 0xC0 || lead >= 0xFE || i + length > size) {
            // a stray continuation byte, an invalid lead, or a sequence cut off by the end
            out += char16_t(0xFFFF);
        } else {
            // The lead keeps its low 7 - length bits. Example: for E2 82 AC, 0xFF >> 4 keeps 0x2
            // from 0xE2, and the two continuation bytes build 0x20AC.
            unsigned long value = lead & (0xFF >> (length + 1));
            bool valid = true;
            for (int k = 1; k < length; ++k) {
                const unsigned char next = bytes[i + k];
                valid = valid && next >= 0x80 && next <= 0xBF;
                value = (value << 6) | (next & 0x3F);
            }
            // Code points above 0xFFFF keep only their low 16 bits. A bad continuation byte turns
            // the whole sequence into 0xFFFF, and either way the full announced length is
            // consumed.
            out += valid ? static_cast<char16_t>(value & 0xFFFF) : char16_t(0xFFFF);
        }
        // A sequence cut off by the end consumes the rest of the text, so only one 0xFFFF is added
        // for it.
        i += (i + length > size) ? size - i : static_cast<std::size_t>(length);
    }
    return out;
}

CCLabelBMFont::~CCLabelBMFont() {
    if (m_pConfiguration) {
        m_pConfiguration->release();
    }
    for (CCSprite* glyph : m_glyphs) {
        if (glyph) {
            glyph->release();
        }
    }
}

// A glyph that other code has taken out of this node is not returned, so createFontChars makes a
// fresh sprite instead of reusing it.
CCSprite* CCLabelBMFont::glyphAt(std::size_t index) const {
    CCSprite* glyph = index < m_glyphs.size() ? m_glyphs[index] : nullptr;
    return glyph && glyph->getParent() == this ? glyph : nullptr;
}

CCLabelBMFont* CCLabelBMFont::create(const char* text, const char* fntFile, float width, int alignment,
                                     const CCPoint& imageOffset) {
    CCLabelBMFont* label = new CCLabelBMFont();
    if (label->initWithString(text, fntFile, width, alignment, imageOffset)) {
        label->autorelease();
        return label;
    }
    label->release();
    return nullptr;
}

void CCLabelBMFont::purgeCachedData() {
    FNTConfigRemoveCache();
}

bool CCLabelBMFont::initWithString(const char* text, const char* fntFile, float width, int alignment,
                                   const CCPoint& imageOffset) {
    CCTexture2D* texture = nullptr;
    if (fntFile && *fntFile) {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        int resolution = 1;
        // The first-choice path and its resolution are taken before the configuration loads, so
        // passOverUnpairedVariant can judge them against the page that was actually loaded.
        const std::string firstChoice = files->fullPathFromRelativePath(fntFile, &resolution);
        CCBMFontConfiguration* configuration = FNTConfigLoadFile(fntFile);
        if (configuration) {
            texture = CCTextureCache::sharedTextureCache()->addImage(configuration->m_sAtlasName.c_str());
            // The glyphs of an "-hd" font fit only its "-hd" page: a damaged half makes the font standard.
            if (files->passOverUnpairedVariant(firstChoice, resolution, configuration->m_sAtlasName,
                                               texture != nullptr)) {
                // Reloading drops the cached configuration first, so the font is parsed again
                // rather than the same object being returned.
                configuration = FNTConfigReloadFile(fntFile);
                texture = configuration
                              ? CCTextureCache::sharedTextureCache()->addImage(configuration->m_sAtlasName.c_str())
                              : nullptr;
            }
        }
        if (!configuration) {
            CCLog("CCLabelBMFont: cannot use font %s", fntFile);
            return false;
        }
        // Retaining before releasing keeps the configuration alive when it is the same object as
        // the current one.
        configuration->retain();
        if (m_pConfiguration) {
            m_pConfiguration->release();
        }
        m_pConfiguration = configuration;
        m_sFntFile = fntFile;
        if (!texture) {
            CCLog("CCLabelBMFont: cannot load page image %s of font %s", m_pConfiguration->m_sAtlasName.c_str(),
                  fntFile);
            return false;
        }
    } else {
        // Without a font file the label still initializes, over an empty texture and with no
        // configuration, so createFontChars draws nothing.
        texture = new CCTexture2D();
        texture->autorelease();
    }
    if (!text) {
        text = "";
    }
    // The batch capacity is the byte length capped at kMaxTextLength, the same cap setString
    // applies.
    const std::size_t length = std::min(std::strlen(text), kMaxTextLength);
    if (!CCSpriteBatchNode::initWithTexture(texture, static_cast<unsigned int>(length))) {
        return false;
    }
    m_pAlignment = alignment;
    m_tImageOffset = imageOffset;
    m_fWidth = width;
    m_cOpacity = 255;
    m_tColor = ccColor3B{255, 255, 255};
    setContentSize(CCSizeZero);
    m_bIsOpacityModifyRGB = getTexture()->hasPremultipliedAlpha();
    // Width and alignment are stored before this call, so the full layout, updateLabel included,
    // already uses them.
    setString(text);
    setAnchorPoint(CCPoint(0.5f, 0.5f));
    return true;
}

void CCLabelBMFont::setString(const char* text, bool fromUpdate) {
    std::string whole = text ? text : "";
    if (whole.size() > kMaxTextLength) {
        std::size_t cut = kMaxTextLength;
        // Moves back over UTF-8 continuation bytes (10xxxxxx). Example: if the byte at
        // kMaxTextLength is the second byte of a two-byte character, cut moves back one and that
        // character is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(whole[cut]) & 0xC0) == 0x80) {
            --cut;  // never inside a character
        }
        CCLog("CCLabelBMFont: a text of %zu bytes is cut to %zu", whole.size(), cut);
        whole.resize(cut);
    }
    m_sString = utf8ToUtf16(whole.c_str());
    // Only a caller's text replaces m_sInitialString and resets the missing-glyph log. Layout
    // passes (fromUpdate) work on wrapped copies and keep the original for the next updateLabel.
    if (!fromUpdate) {
        m_sInitialString = whole;
        m_bMissingGlyphLogged = false;
    }
    updateString(fromUpdate);
}

void CCLabelBMFont::updateString(bool fromUpdate) {
    if (CCArray* children = getChildren()) {
        // All children are hidden first. createFontChars shows only the sprites it places, so
        // sprites left over from a longer earlier text stay hidden.
        for (unsigned int i = 0; i < children->count(); ++i) {
            static_cast<CCNode*>(children->objectAtIndex(i))->setVisible(false);
        }
    }
    createFontChars();
    // updateLabel calls back in with fromUpdate true, which stops the recursion.
    if (!fromUpdate) {
        updateLabel();
    }
}

void CCLabelBMFont::createFontChars() {
    if (m_sString.empty() || !m_pConfiguration) {
        return;
    }
    const float cs = contentScale();
    const float commonHeight = static_cast<float>(m_pConfiguration->m_uCommonHeight);
    int lines = 1;
    // Counts line feeds but ignores one in the last position, so "a\n" is one line. Example:
    // "ab\ncd" gives 2 lines, so totalHeight is twice the line height and penY starts one line
    // height up.
    for (std::size_t i = 0; i + 1 < m_sString.size(); ++i) {
        lines += m_sString[i] == u'\n' ? 1 : 0;
    }
    const float totalHeight = commonHeight * static_cast<float>(lines);
    float penY = commonHeight * static_cast<float>(lines - 1);
    float penX = 0;
    float longestLine = 0;

    for (std::size_t i = 0; i < m_sString.size(); ++i) {
        const char16_t c = m_sString[i];
        if (c == u'\n') {
            penX = 0;
            penY -= commonHeight;
            continue;
        }
        const BMFontDef* def = m_pConfiguration->fontDefForChar(c);
        if (!def) {
            // Skipped without advance; one line per text set is enough to find it.
            if (!m_bMissingGlyphLogged) {
                CCLog("CCLabelBMFont: font %s has no glyph for character %u", m_sFntFile.c_str(),
                      static_cast<unsigned int>(c));
                m_bMissingGlyphLogged = true;
            }
            continue;
        }
        // Font rectangles are in page pixels; dividing by the content scale gives the point
        // rectangle the sprite expects, and the image offset then shifts it within the page.
        CCRect rect(def->rect.origin.x / cs, def->rect.origin.y / cs, def->rect.size.width / cs,
                    def->rect.size.height / cs);
        rect.origin.x += m_tImageOffset.x;
        rect.origin.y += m_tImageOffset.y;

        // Sprites are reused by character index, so a character keeps its sprite across layouts.
        CCSprite* sprite = glyphAt(i);
        if (sprite) {
            sprite->setTextureRect(rect, false, rect.size);
            sprite->setVisible(true);
            sprite->setOpacity(255);
        } else {
            sprite = new CCSprite();
            sprite->initWithTexture(getTexture(), rect);
            // The sprite is tagged with its character index.
            addChild(sprite, 0, static_cast<int>(i));
            if (m_glyphs.size() <= i) {
                m_glyphs.resize(i + 1, nullptr);
            }
            if (m_glyphs[i]) {
                m_glyphs[i]->release();  // taken out of the label by someone else
            }
            m_glyphs[i] = sprite;  // keeps the creation reference
        }
        // Positions are sprite centres in font pixels: x adds the glyph's x offset and half its
        // width, and y measures yOffset down from the line's top. Example: line height 32, penY 0,
        // yOffset 4, height 20 give y = 28 - 10 = 18, which is then divided by the content scale.
        const float x = penX + def->xOffset + def->rect.size.width * 0.5f;
        const float y = penY + (commonHeight - def->yOffset) - def->rect.size.height * 0.5f;
        sprite->setPosition(CCPoint(x / cs, y / cs));
        // Only drawn glyphs advance the pen.
        penX += def->xAdvance;
        sprite->setOpacityModifyRGB(m_bIsOpacityModifyRGB);
        sprite->setColor(m_tColor);
        // Reused sprites were set to 255 above, so only a different label opacity needs to be
        // applied.
        if (m_cOpacity != 255) {
            sprite->setOpacity(m_cOpacity);
        }
        // The width is the farthest pen position, so it includes the last glyph's advance rather
        // than its drawn edge.
        if (penX > longestLine) {
            longestLine = penX;
        }
    }
    setContentSize(CCSize(longestLine / cs, totalHeight / cs));
}

void CCLabelBMFont::updateLabel() {
    // Each pass restarts from the original text, so wrapping never builds on a wrapped string. The
    // unwrapped layout comes first because wrapString measures the sprites it places.
    setString(m_sInitialString.c_str(), true);
    if (m_fWidth > 0) {
        wrapString();
        // The wrapped text is laid out again with fromUpdate true, so m_sInitialString keeps the
        // unwrapped text.
        updateString(true);
    }
    // Alignment 0 leaves lines at the left; in alignLines, 1 centres them and any other value
    // aligns them right.
    if (m_pAlignment != 0) {
        alignLines();
    }
}

void CCLabelBMFont::wrapString() {
    // Sprite positions belong to the unwrapped layout, so i indexes this copy while multiline is
    // built separately.
    const std::u16string whole = m_sString;
    const float sx = getScaleX();
    // For an anchor x of 0.5, left and right are the glyph's two edges, scaled by the label's x
    // scale.
    auto left = [sx](CCNode* s) {
        return s->getPosition().x * sx - s->getContentSize().width * sx * s->getAnchorPoint().x;
    };
    auto right = [sx](CCNode* s) {
        return s->getPosition().x * sx + s->getContentSize().width * sx * s->getAnchorPoint().x;
    };
    std::u16string multiline;
    std::u16string lastWord;
    bool startWord = false, startLine = false;
    float startOfWord = -1, startOfLine = -1;
    // The first character after a line feed is measured as if its line began at -1.
    bool afterLineFeed = false;
    // The first character of a line is placed even when it alone passes the width.
    bool freshLine = true;

    for (std::size_t i = 0; i < whole.size();) {
        const char16_t c = whole[i];
        if (c == u'\n') {
            trimTrailingWhitespace(lastWord);
            lastWord += u'\n';
            multiline += lastWord;
            lastWord.clear();
            startLine = false;
            startOfWord = -1;
            startOfLine = -1;
            afterLineFeed = true;
            freshLine = true;
            ++i;
            continue;
        }
        CCNode* sprite = glyphAt(i);
        if (!sprite || !sprite->isVisible()) {
            lastWord += c;  // a character the font cannot show takes no room
            ++i;
            continue;
        }
        // A word's start is taken from its first visible character.
        if (!startWord) {
            startOfWord = left(sprite);
        }
        float lineStart;
        if (afterLineFeed) {
            startOfWord = -1;
            lineStart = -1;
            afterLineFeed = false;
        } else {
            lineStart = startLine ? startOfLine : startOfWord;
            startLine = true;
        }
        if (isWhitespace(c)) {
            lastWord += c;
            multiline += lastWord;
            lastWord.clear();
            startWord = false;
            startOfLine = lineStart;
            startOfWord = -1;
            freshLine = false;
            ++i;
            continue;
        }
        // Example: with width 100 and a line starting at 0, a character whose right edge is at 104
        // does not fit. With break-without-space on, it is still placed if it is the first
        // character of its line.
        if (right(sprite) - lineStart <= m_fWidth || (m_bLineBreakWithoutSpace && freshLine)) {
            lastWord += c;
            startOfLine = lineStart;
            startWord = startLine;
            freshLine = false;
            ++i;
            continue;
        }
        // The line ends before this character and i is not advanced, so the same character is
        // measured again as the first of a new line that starts at -1.
        if (m_bLineBreakWithoutSpace) {
            trimTrailingWhitespace(lastWord);
            lastWord += u'\n';
            multiline += lastWord;
            lastWord.clear();
            startWord = startLine = false;
            startOfWord = startOfLine = -1;
            freshLine = true;
            continue;  // the same character starts the new line
        }
        // The overflowing character stays in the current word, and the break goes at the end of
        // the text already committed, before that word, so the whole word moves down. Committed
        // text made only of spaces is dropped instead of leaving a blank line.
        lastWord += c;
        bool onlyBlanks = true;
        for (char16_t u : multiline) {
            onlyBlanks = onlyBlanks && u == u' ';
        }
        if (!onlyBlanks) {
            trimTrailingWhitespace(multiline);
            if (!multiline.empty()) {
                multiline += u'\n';
            }
        } else {
            multiline.clear();
        }
        startOfLine = -1;
        startWord = startLine;
        startLine = false;
        ++i;
    }
    // The unfinished word is appended last; m_sString then holds the text with line feeds
    // inserted, ready to be laid out again.
    multiline += lastWord;
    m_sString = multiline;
}

void CCLabelBMFont::alignLines() {
    const float contentWidth = getContentSize().width;
    std::size_t lineLength = 0;
    int consumed = 0;
    int lineNumber = 0;
    // k runs one past the end, so the last line, which has no line feed, is handled like the
    // others.
    for (std::size_t k = 0; k <= m_sString.size(); ++k) {
        if (k < m_sString.size() && m_sString[k] != u'\n') {
            ++lineLength;
            continue;
        }
        // An empty line still counts, because its line feed takes up one character index.
        if (lineLength == 0) {
            ++lineNumber;
            continue;
        }
        // Sprite indexes count every character, line feeds included, so a line's first index is
        // the characters of earlier lines plus one per earlier line feed. Example: in "ab\ncd" the
        // second line starts at 2 + 1 = 3.
        const int first = consumed + lineNumber;
        // The last character of the line that has a sprite decides the line's width.
        CCNode* lastChar = nullptr;
        for (int tag = first + static_cast<int>(lineLength) - 1; tag >= first && !lastChar; --tag) {
            CCNode* candidate = glyphAt(static_cast<std::size_t>(tag));
            lastChar = candidate && candidate->isVisible() ? candidate : nullptr;
        }
        if (lastChar) {
            // The line's width is the right edge of its last visible sprite: that sprite's centre
            // plus half its width.
            const float lineWidth = lastChar->getPosition().x + lastChar->getContentSize().width / 2;
            // Example: with a content width of 200 and a line width of 120, a centred line shifts
            // by 40 and a right-aligned one by 80.
            const float shift = m_pAlignment == 1 ? contentWidth / 2 - lineWidth / 2 : contentWidth - lineWidth;
            if (shift != 0) {
                for (int m = 0; m < static_cast<int>(lineLength); ++m) {
                    if (CCNode* character = glyphAt(static_cast<std::size_t>(first + m))) {
                        const CCPoint& p = character->getPosition();
                        character->setPosition(CCPoint(p.x + shift, p.y));
                    }
                }
            }
        }
        consumed += static_cast<int>(lineLength);
        ++lineNumber;
        lineLength = 0;
    }
}

void CCLabelBMFont::setColor(const ccColor3B& color) {
    m_tColor = color;
    if (CCArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            // Hidden sprites are recoloured too, so they already have the current colour when
            // reused.
            static_cast<CCSprite*>(children->objectAtIndex(i))->setColor(color);
        }
    }
}

void CCLabelBMFont::setOpacity(unsigned char opacity) {
    m_cOpacity = opacity;
    if (CCArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            // Hidden children get the new opacity as well.
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) {
                rgba->setOpacity(opacity);
            }
        }
    }
}

void CCLabelBMFont::setOpacityModifyRGB(bool value) {
    m_bIsOpacityModifyRGB = value;
    if (CCArray* children = getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (auto* rgba = dynamic_cast<CCRGBAProtocol*>(children->objectAtIndex(i))) {
                rgba->setOpacityModifyRGB(value);
            }
        }
    }
}

void CCLabelBMFont::setAlignment(int alignment) {
    m_pAlignment = alignment;
    // Each layout setter runs updateLabel again, so wrapping and alignment follow the new value at
    // once.
    updateLabel();
}

void CCLabelBMFont::setWidth(float width) {
    m_fWidth = width;
    updateLabel();
}

void CCLabelBMFont::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    m_bLineBreakWithoutSpace = breakWithoutSpace;
    updateLabel();
}

void CCLabelBMFont::setScale(float scale) {
    // Scale changes the widths wrapString measures, so the text is wrapped again.
    CCNode::setScale(scale);
    updateLabel();
}

void CCLabelBMFont::setScaleX(float scaleX) {
    CCNode::setScaleX(scaleX);
    updateLabel();
}

void CCLabelBMFont::setScaleY(float scaleY) {
    CCNode::setScaleY(scaleY);
    updateLabel();
}

void CCLabelBMFont::setAnchorPoint(const CCPoint& point) {
    // An unchanged anchor skips the layout pass.
    if (!point.equals(getAnchorPoint())) {
        CCNode::setAnchorPoint(point);
        updateLabel();
    }
}

}  // namespace engine
