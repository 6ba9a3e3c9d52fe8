#include "PauseLayerTabThree.h"

#include "ItemBoxSprite.h"
#include "ShellSounds.h"
#include "TextArea.h"

namespace glimward {

namespace {

constexpr float kTextInset = 28, kFadeSeconds = 0.4f;
constexpr int kZText = 5;

}  // namespace

bool PauseLayerTabThree::initTabWithParent(CCNode* parent) {
    if (!PauseLayerTab::initTabWithParent(parent)) return false;
    pParent_ = parent;
    setupTab();
    return true;
}

void PauseLayerTabThree::showDescription(const std::string* text) {
    if (activeTextArea_) {
        activeTextArea_->stopAllActions();
        activeTextArea_->removeFromParentAndCleanup(true);
        activeTextArea_ = nullptr;
    }
    if (!text) return;
    activeTextArea_ =
        TextArea::createTextAreaWithString(*text, textBGWidth_ - kTextInset, 0, CGPoint{0, 1}, "chatFont.fnt");
    if (!activeTextArea_) return;
    activeTextArea_->setAnchorPoint(CGPointMake(0.5f, 1));
    activeTextArea_->setPosition(textPosition_);
    addChild(activeTextArea_, kZText);
    activeTextArea_->hideAll();
    activeTextArea_->fadeIn(kFadeSeconds, false);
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
