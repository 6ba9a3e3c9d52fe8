/*
 * Lets one touch at a time pick a box on the quests page, and swaps the description text using the
 * page's own width and position.
 */
#include "PauseLayerTabThree.h"

#include "DescriptionText.h"
#include "ItemBoxSprite.h"
#include "ShellSounds.h"

namespace glimward {

namespace {

constexpr float kTextInset = 28;

}  // namespace

bool PauseLayerTabThree::initTabWithParent(CCNode* parent) {
    return initKindWithParent(parent);
}

void PauseLayerTabThree::showDescription(const std::string* text) {
    // The previous text area is handed in and the returned one kept, so each call works on the
    // latest; the inset of 28 narrows the wrap width.
    activeTextArea_ = replaceDescription(this, activeTextArea_, text, textBGWidth_ - kTextInset, textPosition_);
}

void PauseLayerTabThree::deselectActiveItemBox() {
    showFrame(activeItemBox_, itemBoxBtn);
    activeItemBox_ = nullptr;
}

void PauseLayerTabThree::ccTouchesBegan(const NSSet& touches, UIEvent*) {
    for (UITouch* touch : touches) {
        if (touchHash_) return;
        const CGPoint at = locationOf(touch);
        for (ItemBoxSprite* box : itemBoxContainer_) {
            if (box == activeItemBox_ || !CGRectContainsPoint(box->boundingBox(), at)) continue;
            playShellEffect(kSelectSound);
            touchHash_ = touch;
            selectItemBox(box);
            // One box per touch; the touch stays held until it ends.
            break;
        }
    }
}

void PauseLayerTabThree::ccTouchesEnded(const NSSet& touches, UIEvent*) {
    for (UITouch* touch : touches)
        if (touch == touchHash_) touchHash_ = nullptr;
}

void PauseLayerTabThree::ccTouchesCancelled(const NSSet& touches, UIEvent* event) { ccTouchesEnded(touches, event); }

}  // namespace glimward
