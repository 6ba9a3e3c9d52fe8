#pragma once
// The description text the shop screen and the quests tab share: the old text goes, the new one
// fades in under its top centre.
#include <string>

#include "nodes/CCNode.h"

namespace glimward {

class TextArea;

// Stops and removes the previous text; null text leaves none. Returns the new text (a child at z 5),
// or null.
TextArea* replaceDescription(CCNode* parent, TextArea* previous, const std::string* text, float width, CGPoint at);

}  // namespace glimward
