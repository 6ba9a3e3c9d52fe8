/*
 * Wraps a TextArea as a child block and sizes the block to the text's size in whole points. A
 * speech bubble can be added behind the text. Most text calls pass straight to the TextArea, while
 * opacity also reaches the bubble and fade-out hides it.
 */
#include "BlockTextArea.h"

#include "MVChatBubble.h"
#include "TextArea.h"
#include "base/ccCreate.h"

namespace glimward {

BlockTextArea* BlockTextArea::createTextAreaWithString(const std::string& text, float maxWidth, int32_t order,
                                                       CGPoint align, const std::string& fontFile) {
    BlockTextArea* block = new BlockTextArea();
    return ccAutoreleased(block, block->initTextAreaWithString(text, maxWidth, order, align, fontFile));
}

bool BlockTextArea::initTextAreaWithString(const std::string& text, float maxWidth, int32_t order, CGPoint align,
                                           const std::string& fontFile) {
    if (!Block::init()) return false;
    textArea_ = TextArea::createTextAreaWithString(text, maxWidth, order, align, fontFile);
    if (!textArea_) return false;
    addChild(textArea_);
    // Truncated to whole points, so a text 120.7 points wide gives a width of 120.
    setSpriteWidth(float(int(textArea_->contentSize().width)));
    setSpriteHeight(float(int(textArea_->contentSize().height)));
    return true;
}

void BlockTextArea::createBubble() {
    // A second call keeps the existing bubble.
    if (bubble_) return;
    usesBubble_ = true;
    // The bubble matches the text's size, sits centred on the block and goes at z -1, behind the
    // text.
    bubble_ = MVChatBubble::createChatBubbleWithWidth(textArea_->contentSize().width, textArea_->contentSize().height);
    if (!bubble_) return;
    bubble_->setPosition(CGPointMake(contentSize().width / 2, contentSize().height / 2));
    addChild(bubble_, -1);
}

void BlockTextArea::flipBubble(bool flipped) {
    // An x scale of -1 mirrors the bubble about its centre.
    if (bubble_) bubble_->setScaleX(flipped ? -1.0f : 1.0f);
}

void BlockTextArea::setOpacity(uint8_t opacity) {
    Block::setOpacity(opacity);
    if (bubble_) bubble_->setOpacity(opacity);
    // The text gets the same opacity as the block and the bubble.
    textArea_->setOpacity(opacity);
}

void BlockTextArea::activateObject(int callType) { setVisible(true); }

void BlockTextArea::deactivateObject(int callType) { setVisible(false); }

void BlockTextArea::setString(const std::string& text) { textArea_->setString(text); }

// Returns the TextArea's value unchanged.
float BlockTextArea::fadeIn(float duration, uint8_t flag) { return textArea_->fadeIn(duration, flag); }

void BlockTextArea::fadeOut(float duration) {
    textArea_->fadeOut(duration);
    // The bubble vanishes at once, while the text fades over the whole duration.
    if (bubble_) bubble_->setVisible(false);
}

void BlockTextArea::finishFade() { textArea_->finishFade(); }

void BlockTextArea::colorAllCharactersTo(ccColor3B color) { textArea_->colorAllCharactersTo(color); }

void BlockTextArea::showAll() { textArea_->showAll(); }

void BlockTextArea::hideAll() { textArea_->hideAll(); }

bool BlockTextArea::fadeInFinished() const { return textArea_->fadeInFinished(); }

int32_t BlockTextArea::order() const { return textArea_->order(); }

}  // namespace glimward
