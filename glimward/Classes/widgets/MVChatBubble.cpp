#include "MVChatBubble.h"

#include "ccCreate.h"

namespace glimward {

MVChatBubble* MVChatBubble::createChatBubbleWithWidth(float width, float height) {
    auto* bubble = new MVChatBubble();
    const bool made = bubble->init();
    if (made) {
        bubble->setContentSize(CGSizeMake(width, height));
        bubble->setAnchorPoint(CGPointMake(0.5f, 0.5f));
    }
    return ccAutoreleased(bubble, made);
}

}  // namespace glimward
