#pragma once
// A piece of level text as a level object, so group calls show and hide it: signposts, guide texts
// and a character's speech, which sits on a speech bubble.
#include <cstdint>
#include <string>

#include "Block.h"

namespace glimward {

class MVChatBubble;
class TextArea;

class BlockTextArea : public Block {
public:
    // Autoreleased; the arguments of TextArea::createTextAreaWithString. Null when the text cannot
    // be made (an unreadable font).
    static BlockTextArea* createTextAreaWithString(const std::string& text, float maxWidth, int32_t order,
                                                   CGPoint align, const std::string& fontFile);
    bool initTextAreaWithString(const std::string& text, float maxWidth, int32_t order, CGPoint align,
                                const std::string& fontFile);

    // A bubble of the text's size behind the text.
    void createBubble();
    // Mirrors the bubble; nothing without one.
    void flipBubble(bool flipped);
    bool usesBubble() const { return usesBubble_; }
    MVChatBubble* bubble() const { return bubble_; }
    // The block, the bubble and the text.
    void setOpacity(uint8_t opacity) override;

    // Any call type only shows or hides the text; nothing else of the block's life runs.
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;

    // Forwarded to the text; fadeOut also hides the bubble at once.
    void setString(const std::string& text);
    float fadeIn(float duration, uint8_t flag);
    void fadeOut(float duration);
    void finishFade();
    void colorAllCharactersTo(ccColor3B color);
    void showAll();
    void hideAll();
    bool fadeInFinished() const;
    int32_t order() const;
    // Set by the guide trigger while it shows the text for a limited time.
    bool onTimer() const { return onTimer_; }
    void setOnTimer(bool onTimer) { onTimer_ = onTimer; }
    TextArea* textArea() const { return textArea_; }
    void draw() override {}

private:
    TextArea* textArea_ = nullptr;     // a child
    MVChatBubble* bubble_ = nullptr;   // a child once made
    bool usesBubble_ = false;
    bool onTimer_ = false;
};

}  // namespace glimward
