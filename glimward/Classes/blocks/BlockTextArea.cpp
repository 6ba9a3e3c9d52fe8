#include "BlockTextArea.h"

#include "TextArea.h"
#include "ccCreate.h"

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
    setSpriteWidth(float(int(textArea_->contentSize().width)));
    setSpriteHeight(float(int(textArea_->contentSize().height)));
    return true;
}

void BlockTextArea::activateObject(int callType) { setVisible(true); }

void BlockTextArea::deactivateObject(int callType) { setVisible(false); }

float BlockTextArea::fadeIn(float duration, uint8_t flag) { return textArea_->fadeIn(duration, flag); }

void BlockTextArea::fadeOut(float duration) { textArea_->fadeOut(duration); }

void BlockTextArea::showAll() { textArea_->showAll(); }

void BlockTextArea::hideAll() { textArea_->hideAll(); }

}  // namespace glimward
