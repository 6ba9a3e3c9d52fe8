#pragma once
// A text button: a "goldFont.fnt" label over a nine-slice "buttonBG2.png" background 16 points
// wider than the text and 4 points taller. Text wider than the maximum length shrinks to it (never
// above the maximum scale); a locked width is always the maximum length. Inside a press-animated
// menu item the item takes the button's size.
#include <string>

#include "sprites/CCSprite.h"

namespace glimward {

class CCLabelBMFont;
class CCSpriteScale9;

class ButtonSprite : public CCSprite {
public:
    // Autoreleased; null when the font or the background cannot be loaded.
    static ButtonSprite* buttonSpriteWithString(const std::string& text, int maxLen, int minLen, float maxScale,
                                                bool lockW);
    bool initWithString(const std::string& text, int maxLen, int minLen, float maxScale, bool lockW);

    void setString(const std::string& text);
    // On the label and the background.
    void setColor(ccColor3B color) override;

    CCLabelBMFont* label() const { return btnLabel_; }
    CCSpriteScale9* background() const { return bgImage_; }

private:
    float maxLen_ = 0;
    float minLen_ = 0;
    float maxScale_ = 1;
    bool lockW_ = false;
    CCLabelBMFont* btnLabel_ = nullptr;   // a child
    CCSpriteScale9* bgImage_ = nullptr;   // a child
};

}  // namespace glimward
