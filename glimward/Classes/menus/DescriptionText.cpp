/*
 * Swaps the shown description for a new text that fades in from hidden.
 */
#include "DescriptionText.h"

#include "TextArea.h"

namespace glimward {

namespace {

constexpr float kFadeSeconds = 0.4f;
constexpr int kZText = 5;

}  // namespace

TextArea* replaceDescription(CCNode* parent, TextArea* previous, const std::string* text, float width, CGPoint at) {
    if (previous) {
        // Actions are stopped first, so a fade still running on the old text ends with it.
        previous->stopAllActions();
        previous->removeFromParentAndCleanup(true);
    }
    if (!text) return nullptr;
    TextArea* area = TextArea::createTextAreaWithString(*text, width, 0, CGPoint{0, 1}, "chatFont.fnt");
    if (!area) return nullptr;
    // The anchor (0.5, 1) puts `at` at the text's top centre.
    area->setAnchorPoint(CGPointMake(0.5f, 1));
    area->setPosition(at);
    parent->addChild(area, kZText);
    // Everything is hidden first, so the 0.4 s fade-in starts from nothing.
    area->hideAll();
    area->fadeIn(kFadeSeconds, false);
    return area;
}

}  // namespace glimward
