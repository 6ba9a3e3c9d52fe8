/*
 * Creates a text sprite whose visible text is a MultilineBitmapFont child label. create and
 * initWithText store the width, order, alignment, font file and line space, and only then call
 * setString, because setString reads all of them. Each setString tears down the previous label,
 * builds a new one, and sizes the sprite's texture rect to the measured text. setOpacity reaches
 * the label as well, since the sprite's own draw is empty.
 */
#include "TextArea.h"

#include "CCDirector.h"
#include "MultilineBitmapFont.h"
#include "MultilineTextLayout.h"

using namespace engine;

// On success the object is autoreleased; if init fails it is released and create returns NULL.
TextArea* TextArea::create(const char* text, float maxWidth, int order, const CCPoint& align, const char* fontFile) {
    TextArea* area = new TextArea();
    if (area->initWithText(text, maxWidth, order, align, fontFile)) {
        area->autorelease();
        return area;
    }
    area->release();
    return nullptr;
}

bool TextArea::initWithText(const char* text, float maxWidth, int order, const CCPoint& align, const char* fontFile) {
    if (!CCSprite::init()) {
        return false;
    }
    m_maxWidth = maxWidth;
    m_order = order;
    m_align = align;
    m_fontFile = fontFile ? fontFile : "";
    // Line space is 20 times the iPad scale factor, so a factor of 2 gives 40.
    m_lineSpace = 20 * CCDirector::sharedDirector()->getIPadScaleFactor();
    // A NULL text becomes an empty string, which setString then shows as one space.
    setString(text ? text : "");
    return true;
}

void TextArea::setString(const std::string& text) {
    const std::string shown = text.empty() ? std::string(" ") : text;
    if (m_label) {
        // The old label goes first: its letters' actions stop, then its children and the label
        // itself are removed with cleanup.
        stopAllCharacterActions();
        setOpacity(0);
        m_label->removeAllChildrenWithCleanup(true);
        m_label->removeFromParentAndCleanup(true);
        m_label = nullptr;
    }
    // The line space is truncated to an int here, so 20.5 becomes 20. Newline escapes are turned
    // into line breaks before layout.
    m_label = MultilineBitmapFont::create(m_fontFile.c_str(), MultilineTextLayout::replaceNewlineEscapes(shown).c_str(),
                                          1.0f, m_maxWidth, m_align, static_cast<int>(m_lineSpace));
    // If the font could not be built, every size becomes zero and the texture rect is empty.
    // m_label stays NULL, so getLabel returns NULL.
    if (!m_label) {
        m_textWidth = m_textHeight = 0;
        m_longestLineWidth = 0;
        m_textPosition = CCPointZero;
        setTextureRect(CCRect(0, 0, 0, 0));
        return;
    }
    m_textWidth = m_label->getTextWidth();
    m_textHeight = m_label->getTextHeight();
    m_textPosition = m_label->getTextPos();
    m_longestLineWidth = m_label->getLongestLineWidth();
    // The texture rect matches the text size, so the sprite's content size covers the text. The
    // label sits at z 1 at its measured position.
    setTextureRect(CCRect(0, 0, static_cast<float>(m_textWidth), static_cast<float>(m_textHeight)));
    addChild(m_label, 1);
    m_label->setPosition(m_textPosition);
}

void TextArea::stopAllCharacterActions() {
    // With no label or no letters array there is nothing to stop.
    if (!m_label || !m_label->getLetters()) {
        return;
    }
    CCArray* letters = m_label->getLetters();
    for (unsigned int i = 0; i < letters->count(); ++i) {
        static_cast<CCNode*>(letters->objectAtIndex(i))->stopAllActions();
    }
}

// Fading the area fades its text only because the opacity is forwarded to the label.
void TextArea::setOpacity(unsigned char opacity) {
    CCSprite::setOpacity(opacity);
    if (m_label) {
        m_label->setOpacity(opacity);
    }
}
