#pragma once
// A piece of level text as a level object, so group calls show and hide it and the AI brain's
// dialog command can fade it in and out. A stand-in with what the dialog command uses until the
// full text block (speech bubble, colours, the guide trigger's timer) is built.
#include <cstdint>
#include <string>

#include "Block.h"

namespace glimward {

class TextArea;

class BlockTextArea : public Block {
public:
    // Autoreleased; the arguments of TextArea::createTextAreaWithString. Null when the text cannot
    // be made (an unreadable font).
    static BlockTextArea* createTextAreaWithString(const std::string& text, float maxWidth, int32_t order,
                                                   CGPoint align, const std::string& fontFile);
    bool initTextAreaWithString(const std::string& text, float maxWidth, int32_t order, CGPoint align,
                                const std::string& fontFile);

    // Any call type only shows or hides the text.
    void activateObject(int callType) override;
    void deactivateObject(int callType) override;

    // Forwarded to the text.
    float fadeIn(float duration, uint8_t flag);
    void fadeOut(float duration);
    void showAll();
    void hideAll();
    TextArea* textArea() const { return textArea_; }

private:
    TextArea* textArea_ = nullptr;  // a child
};

}  // namespace glimward
