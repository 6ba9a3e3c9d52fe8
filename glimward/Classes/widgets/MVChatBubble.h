#pragma once
// The speech-bubble backdrop behind a character's text. A stand-in until the bubble is drawn: a
// node of the given size, centred on its position.
#include "CCNode.h"

namespace glimward {

class MVChatBubble : public CCNode {
public:
    // Autoreleased.
    static MVChatBubble* createChatBubbleWithWidth(float width, float height);
};

}  // namespace glimward
