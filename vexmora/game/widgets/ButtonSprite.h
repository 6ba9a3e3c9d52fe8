#pragma once
// The text button image: a bitmap-font label on a stretched nine-slice background that sizes
// itself to its text within a minimum width, a maximum width and a maximum label scale.
#include "CCSprite.h"

#include <string>

namespace engine {
class CCLabelBMFont;
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine

class ButtonSprite : public engine::CCSprite {
public:
    ButtonSprite() = default;
    ~ButtonSprite() override = default;

    // Font "goldFont.fnt" on "buttonBG2.png", no width limits, label scale at most 1.
    static ButtonSprite* create(const char* text);
    // maxLen <= 0: no limit; with lockW the button is maxLen wide whatever the text.
    static ButtonSprite* create(const char* text, int maxLen, int minLen, float maxScale, bool lockW);
    // height 0: the label's height plus a margin.
    static ButtonSprite* create(const char* text, int maxLen, int minLen, float maxScale, bool lockW,
                                const char* fontFile, const char* backgroundFile, float height);
    bool init(const char* text, int maxLen, int minLen, float maxScale, bool lockW, const char* fontFile,
              const char* backgroundFile, float height);

    void setString(const char* text);
    void setColor(const engine::ccColor3B& color) override;

    engine::CCLabelBMFont* getLabel() { return m_label; }
    engine::extension::CCScale9Sprite* getBackground() { return m_background; }
    const std::string& getString() const { return m_text; }

private:
    using engine::CCSprite::init;

    float m_maxLen = 0;
    float m_minLen = 0;
    float m_maxScale = 1;
    float m_height = 0;
    bool m_lockW = false;
    engine::CCLabelBMFont* m_label = nullptr;
    engine::extension::CCScale9Sprite* m_background = nullptr;
    engine::CCPoint m_labelOffset;
    std::string m_text;
};
