#pragma once
// The game's block of running text: a string in a bitmap font, wrapped to a width, with colour
// markup (see MultilineBitmapFont); hidden, shown, faded and recoloured as a whole. The area is a
// box the size of its text, its first line at the top edge and its last at the bottom.
// "\n" typed as backslash and n in a string breaks the line like a newline character.
#include <cstdint>
#include <string>

#include "sprites/CCSprite.h"

namespace glimward {

class MultilineBitmapFont;

class TextArea : public CCSprite {
public:
    // Line space 20, or 30 for "bigFont.fnt".
    static constexpr float kLineSpace = 20;
    static constexpr float kBigFontLineSpace = 30;

    // Autoreleased. maxWidth in points; align is every line's anchor point.
    static TextArea* createTextAreaWithString(const std::string& text, float maxWidth, int32_t order, CGPoint align,
                                              const std::string& fontFile);
    bool initTextAreaWithString(const std::string& text, float maxWidth, int32_t order, CGPoint align,
                                const std::string& fontFile);

    // Replaces the text (fully opaque); null leaves it.
    void setString(const char* text);
    void setString(const std::string& text) { setString(text.c_str()); }

    void stopAllCharacterActions();
    void hideAll();
    // Also marks the fade-in finished.
    void showAll();
    // Fades in over the duration; finished after twice the duration. The flag changes nothing.
    float fadeIn(float duration, uint8_t flag);
    void finishFade() { fadeInFinished_ = true; }
    // Tweens "opacity" to 0.
    void fadeOut(float duration);
    // Down to every character of every line.
    void setOpacity(uint8_t opacity) override;
    // Over every character, span colours included.
    void colorAllCharactersTo(ccColor3B color);
    void draw() override {}

    MultilineBitmapFont* textArea() const { return textArea_; }
    int32_t textWidth() const { return textWidth_; }
    int32_t textHeight() const { return textHeight_; }
    CGPoint textPosition() const { return textPosition_; }
    int32_t order() const { return order_; }
    void setOrder(int32_t order) { order_ = order; }
    // Alignment and line space apply at the next setString.
    CGPoint align() const { return align_; }
    void setAlign(CGPoint align) { align_ = align; }
    float lineSpace() const { return lineSpace_; }
    void setLineSpace(float lineSpace) { lineSpace_ = lineSpace; }
    bool onTimer() const { return onTimer_; }
    void setOnTimer(bool onTimer) { onTimer_ = onTimer; }
    bool fadeInFinished() const { return fadeInFinished_; }

private:
    template <class Visit>
    void forEachCharacter(Visit visit);

    MultilineBitmapFont* textArea_ = nullptr;  // a child
    int32_t order_ = 0;
    float maxWidth_ = 0;
    CGPoint align_;
    std::string font_;
    float lineSpace_ = kLineSpace;
    int32_t textWidth_ = 0;
    int32_t textHeight_ = 0;
    CGPoint textPosition_;
    bool onTimer_ = false;
    bool fadeInFinished_ = false;
};

}  // namespace glimward
