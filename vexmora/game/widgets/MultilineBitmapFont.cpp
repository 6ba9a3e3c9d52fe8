/*
 * Builds a sprite that shows bitmap-font text as a stack of line labels. initWithFont strips the
 * colour markup into spans, then asks stringWithMaxWidth for the next line, measured with the
 * font's cached width table. It makes one label per line, each placed lineSpace further down, and
 * colours that line's letters through takeLineColors, whose span index and cursor carry over from
 * line to line. Each label's children are collected so that setOpacity can reach them, and the
 * section array lives only while initWithFont runs. The text height, width and an anchor point for
 * the whole block are stored for the getters.
 */
#include "MultilineBitmapFont.h"

#include "BitmapFontCache.h"
#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "ColoredSection.h"
#include "MultilineTextLayout.h"

#include <cmath>
#include <cstring>
#include <vector>

using namespace engine;

MultilineBitmapFont::~MultilineBitmapFont() {
    // Both arrays are retained in initWithFont, which also releases and nulls the section array;
    // the checks cover an init that failed before the arrays were made.
    if (m_objectArray) {
        m_objectArray->release();
    }
    if (m_colorDescArray) {
        m_colorDescArray->release();
    }
}

MultilineBitmapFont* MultilineBitmapFont::create(const char* fontFile, const char* text, float scale, float width,
                                                 const CCPoint& align, int lineSpace) {
    MultilineBitmapFont* font = new MultilineBitmapFont();
    // On failure the half-built object is released rather than autoreleased, so it is freed at
    // once and the caller gets nullptr.
    if (font->initWithFont(fontFile, text, scale, width, align, lineSpace)) {
        font->autorelease();
        return font;
    }
    font->release();
    return nullptr;
}

std::string MultilineBitmapFont::readColorInfo(const std::string& text) {
    std::vector<ColorSpan> spans;
    // The spans come back with inclusive positions in the returned plain text. Each span becomes a
    // ColoredSection in the section array, which must already exist, so this works only during
    // initWithFont.
    const std::string plain = MultilineTextLayout::readColorInfo(text, spans);
    for (const ColorSpan& span : spans) {
        m_colorDescArray->addObject(ColoredSection::create(span.color, span.start, span.end));
    }
    return plain;
}

std::string MultilineBitmapFont::stringWithMaxWidth(const std::string& text, int maxWidthPixels, float scale) {
    return MultilineTextLayout::stringWithMaxWidth(text, m_fontWidths, maxWidthPixels, scale);
}

bool MultilineBitmapFont::initWithFont(const char* fontFile, const char* text, float scale, float width,
                                       const CCPoint& align, int lineSpace) {
    if (!CCSprite::init()) {
        return false;
    }
    m_colorDescArray = CCArray::create();
    m_colorDescArray->retain();
    m_objectArray = CCArray::create();
    m_objectArray->retain();
    // Copies the whole 300-entry width table, so measuring lines later needs no further cache
    // lookup.
    const FontObject* widths = BitmapFontCache::sharedFontCache()->fontWithConfigFile(fontFile, scale);
    std::memcpy(m_fontWidths, widths->getFontWidths(), sizeof(m_fontWidths));

    // A null text is read as empty, which gives zero lines.
    std::string rest = readColorInfo(text ? text : "");
    // The sections are turned back into plain spans so that takeLineColors can walk them by index.
    std::vector<ColorSpan> spans;
    for (unsigned int i = 0; i < m_colorDescArray->count(); ++i) {
        auto* section = static_cast<ColoredSection*>(m_colorDescArray->objectAtIndex(i));
        spans.push_back(ColorSpan{section->getCol(), section->getStartPos(), section->getEndPos()});
    }
    const float contentScale = CCDirector::sharedDirector()->getContentScaleFactor();
    // The wrap limit is in pixels: the width in points times the content scale, so 200 points at
    // scale 2 gives 400.
    const float limit = width * contentScale;

    int lineIndex = 0;
    int start = 0;
    // nextSpan and cursor persist across lines, so a span that crosses a line break keeps
    // colouring the next line.
    std::size_t nextSpan = 0;
    int cursor = 0;
    std::vector<LetterColor> letters;
    bool ok = true;
    while (!rest.empty()) {
        const std::string line = stringWithMaxWidth(rest, static_cast<int>(limit), scale);
        // start and end are this line's positions in the markup-free text. A newline comes back as
        // a space of the same length, so line.size() is also the number of characters consumed.
        const int end = start + static_cast<int>(line.size());
        CCLabelBMFont* label = CCLabelBMFont::create(line.c_str(), fontFile, kCCLabelAutomaticWidth, 0, CCPointZero);
        if (!label) {
            ok = false;
            break;
        }
        label->setPosition(CCPoint(0, static_cast<float>(-(lineIndex * lineSpace))));
        label->setScale(scale);
        // The scaled width, so the longest-line figure is in the sprite's own units.
        const float lineWidth = label->getContentSize().width * label->getScale();
        if (lineWidth > m_longestLineWidth) {
            m_longestLineWidth = lineWidth;
        }
        label->setAnchorPoint(align);
        // Centred lines start on a whole point so glyphs stay crisp.
        if (align.x == 0.5f) {
            label->setAnchorPoint(CCPoint(0, label->getAnchorPoint().y));
            label->setPosition(CCPoint(std::round(label->getPosition().x - 0.5f * label->getContentSize().width),
                                       label->getPosition().y));
        }
        if (align.y == 0.5f) {
            label->setAnchorPoint(CCPoint(label->getAnchorPoint().x, 0));
            label->setPosition(CCPoint(label->getPosition().x,
                                       std::round(label->getPosition().y - 0.5f * label->getContentSize().height)));
        }
        letters.clear();
        MultilineTextLayout::takeLineColors(spans, nextSpan, cursor, start, end, letters);
        for (const LetterColor& letter : letters) {
            // letter.first is the index within the line, and the label's child with that tag is
            // recoloured. A missing child is skipped.
            if (auto* sprite = static_cast<CCSprite*>(label->getChildByTag(letter.first))) {
                sprite->setColor(letter.second);
            }
        }
        addChild(label, 0);
        // Collected after the label is added, in line order, so that setOpacity can reach every
        // letter.
        if (CCArray* children = label->getChildren()) {
            for (unsigned int i = 0; i < children->count(); ++i) {
                m_objectArray->addObject(children->objectAtIndex(i));
            }
        }
        // Removes exactly what the line consumed, including a newline, so the loop ends once the
        // text is used up.
        rest.erase(0, line.size());
        ++lineIndex;
        start = end;
    }
    // The spans have been copied out, so the section array is no longer needed.
    m_colorDescArray->release();
    m_colorDescArray = nullptr;
    if (!ok) {
        return false;
    }
    // The distance from the first line's position to the last one's: 3 lines with lineSpace 20
    // give 40.
    m_textHeight = lineIndex * lineSpace - lineSpace;
    m_textWidth = static_cast<int>(limit / contentScale);
    // m_textPos takes the x of the block's aligned side within the wrap width (0 for left, the
    // full width for right, half otherwise) and the text height as y.
    if (align.x == 0) {
        m_textPos = CCPoint(0, static_cast<float>(m_textHeight));
    } else if (align.x == 1) {
        m_textPos = CCPoint(static_cast<float>(m_textWidth), static_cast<float>(m_textHeight));
    } else {
        m_textPos = CCPoint(static_cast<float>(m_textWidth / 2), static_cast<float>(m_textHeight));
    }
    return true;
}

void MultilineBitmapFont::setOpacity(unsigned char opacity) {
    if (m_objectArray) {
        for (unsigned int i = 0; i < m_objectArray->count(); ++i) {
            static_cast<CCSprite*>(m_objectArray->objectAtIndex(i))->setOpacity(opacity);
        }
    }
    CCSprite::setOpacity(opacity);
}
