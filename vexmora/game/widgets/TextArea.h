#pragma once
// A block of running text: a bitmap font broken into lines at a width, with colour markup
// ("<cg>green</c>") and the newline escape backslash-n. Draws nothing itself; its label does.
#include "CCSprite.h"

#include <string>

class MultilineBitmapFont;

class TextArea : public engine::CCSprite {
public:
    TextArea() = default;
    ~TextArea() override = default;

    // align: the anchor of every line (x 0 left, 0.5 centred, 1 right).
    static TextArea* create(const char* text, float maxWidth, int order, const engine::CCPoint& align,
                            const char* fontFile);
    bool initWithText(const char* text, float maxWidth, int order, const engine::CCPoint& align, const char* fontFile);

    virtual int getOrder() { return m_order; }
    virtual void setOrder(int order) { m_order = order; }
    virtual float getLineSpace() { return m_lineSpace; }
    virtual void setLineSpace(float lineSpace) { m_lineSpace = lineSpace; }
    virtual engine::CCPoint getAlign() { return m_align; }
    virtual void setAlign(const engine::CCPoint& align) { m_align = align; }
    virtual int getTextHeight() { return m_textHeight; }
    virtual int getTextWidth() { return m_textWidth; }
    virtual float getLongestLineWidth() { return m_longestLineWidth; }
    virtual engine::CCPoint getTextPosition() { return m_textPosition; }

    // Replaces the whole text; an empty text shows one space.
    void setString(const std::string& text);
    void stopAllCharacterActions();
    void setOpacity(unsigned char opacity) override;
    void draw() override {}

    // The label currently shown; NULL when the font could not be used.
    MultilineBitmapFont* getLabel() { return m_label; }

private:
    MultilineBitmapFont* m_label = nullptr;
    float m_maxWidth = 0;
    std::string m_fontFile;
    int m_order = 0;
    float m_lineSpace = 0;
    engine::CCPoint m_align;
    int m_textHeight = 0;
    int m_textWidth = 0;
    float m_longestLineWidth = 0;
    engine::CCPoint m_textPosition;
};
