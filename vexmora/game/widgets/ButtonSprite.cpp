/*
 * Builds the text button sprite. init adds a bitmap-font label and a nine-slice background as
 * children, and setString sizes both to fit the text. Each setString measures the label, shrinks
 * it to fit maxLen, caps it at maxScale, then stretches the background around it and centres both.
 * The sprite's content size follows the background, and every pixel constant is multiplied by the
 * director's iPad scale factor.
 */
#include "ButtonSprite.h"

#include "CCDirector.h"
#include "CCLabelBMFont.h"
#include "CCLog.h"
#include "CCScale9Sprite.h"

#include <algorithm>
#include <cstring>

using namespace engine;
using engine::extension::CCScale9Sprite;

ButtonSprite* ButtonSprite::create(const char* text) { return create(text, 0, 0, 1.0f, false); }

ButtonSprite* ButtonSprite::create(const char* text, int maxLen, int minLen, float maxScale, bool lockW) {
    return create(text, maxLen, minLen, maxScale, lockW, "goldFont.fnt", "buttonBG2.png", 0);
}

ButtonSprite* ButtonSprite::create(const char* text, int maxLen, int minLen, float maxScale, bool lockW,
                                   const char* fontFile, const char* backgroundFile, float height) {
    ButtonSprite* button = new ButtonSprite();
    if (!button->init(text, maxLen, minLen, maxScale, lockW, fontFile, backgroundFile, height)) {
        button->release();
        return nullptr;
    }
    button->autorelease();
    return button;
}

bool ButtonSprite::init(const char* text, int maxLen, int minLen, float maxScale, bool lockW, const char* fontFile,
                        const char* backgroundFile, float height) {
    if (!CCSprite::init()) return false;
    const float f = CCDirector::sharedDirector()->getIPadScaleFactor();
    m_maxLen = static_cast<float>(maxLen);
    m_minLen = static_cast<float>(minLen);
    m_maxScale = maxScale;
    m_height = height;
    m_lockW = lockW;
    m_labelOffset = CCPointZero;
    // Labels in "bigFont.fnt" are drawn one factor unit left of centre.
    if (fontFile && std::strcmp(fontFile, "bigFont.fnt") == 0) m_labelOffset = CCPoint(-f, 0);

    m_label = CCLabelBMFont::create("", fontFile, kCCLabelAutomaticWidth, 0, CCPointZero);
    // The 40-unit square is the rect the background image is sliced by. The 16-unit size set below
    // lasts only until setString.
    m_background = CCScale9Sprite::create(backgroundFile, CCRect(0, 0, 40 * f, 40 * f));
    if (!m_label || !m_background) {
        CCLog("ButtonSprite: cannot use the font %s or the background %s", fontFile ? fontFile : "(none)",
              backgroundFile ? backgroundFile : "(none)");
        // Both children are checked before either is added, so create releases a button that has
        // no children.
        return false;
    }
    addChild(m_label, 1);
    m_background->setContentSize(CCSize(16 * f, 16 * f));
    addChild(m_background, 0);
    setString(text);
    return true;
}

void ButtonSprite::setString(const char* text) {
    const float f = CCDirector::sharedDirector()->getIPadScaleFactor();
    // m_text keeps its own copy of the text; a null pointer is stored as empty.
    m_text = text ? text : "";
    m_label->setScale(1.0f);
    m_label->setString(m_text.c_str());

    const CCSize labelSize = m_label->getContentSize();
    float scale = 1.0f;
    // With maxLen 100 and a label 150 wide, scale is 2/3. With no limit and maxScale 0.8, the
    // label is drawn at 0.8 whatever its width.
    if (m_maxLen > 0 && labelSize.width > m_maxLen) scale = m_maxLen / labelSize.width;
    scale = std::min(scale, m_maxScale);
    m_label->setScale(scale);

    float width = m_maxLen;
    // With lockW the width is maxLen even when the text is wider or maxLen is 0. Without it, the
    // scaled label width is used, but never less than minLen.
    if (!m_lockW) width = std::max(labelSize.width * scale, m_minLen);
    const float height = m_height != 0 ? m_height : labelSize.height + 4 * f;

    // Adds 8 units of padding on each side. At factor 1, a scaled label 100 wide gives a
    // background 116 wide.
    m_background->setContentSize(CCSize(width + 16 * f, height));
    setContentSize(m_background->getContentSize());
    const CCSize size = getContentSize();
    m_label->setPosition(CCPoint(size.width / 2 + m_labelOffset.x, size.height / 2 + m_labelOffset.y));
    m_background->setPosition(CCPoint(size.width / 2, size.height / 2));
}

void ButtonSprite::setColor(const ccColor3B& color) {
    // The sprite's own setup may set a colour before the children exist.
    if (!m_label || !m_background) return;
    m_label->setColor(color);
    m_background->setColor(color);
}
