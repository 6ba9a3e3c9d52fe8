/*
 * Keeps the laid-out text in one MultilineBitmapFont child and rebuilds that child on each
 * setString, copying its size and position and sizing this sprite's box to match. Opacity set here
 * is passed to the child, which hands it on to its line labels. Per-character work (stopping
 * actions, recolouring) reaches the glyph nodes under each line label through forEachCharacter.
 * Fades run as actions on the area itself, after any glyph actions are stopped, so the two never
 * pull opacity in different directions.
 */
#include "TextArea.h"

#include "actions/CCActionInstant.h"
#include "actions/CCActionInterval.h"
#include "actions/CCActionTween.h"
#include "base/CCArray.h"
#include "labels/CCLabelBMFont.h"
#include "MultilineBitmapFont.h"
#include "base/ccCreate.h"

namespace glimward {

TextArea* TextArea::createTextAreaWithString(const std::string& text, float maxWidth, int32_t order, CGPoint align,
                                             const std::string& fontFile) {
    auto* area = new TextArea();
    return ccAutoreleased(area, area->initTextAreaWithString(text, maxWidth, order, align, fontFile));
}

bool TextArea::initTextAreaWithString(const std::string& text, float maxWidth, int32_t order, CGPoint align,
                                      const std::string& fontFile) {
    if (!CCSprite::init()) return false;
    setIsRelativeAnchorPoint(true);
    order_ = order;
    maxWidth_ = maxWidth;
    align_ = align;
    font_ = fontFile;
    // An exact string match: a font given with a directory in front, such as "fonts/bigFont.fnt",
    // gets the normal line space of 20.
    lineSpace_ = fontFile == "bigFont.fnt" ? kBigFontLineSpace : kLineSpace;
    // Comes last because setString builds the text from font_, maxWidth_, align_ and lineSpace_,
    // so all of them must be set before it.
    setString(text);
    return true;
}

template <class Visit>
void TextArea::forEachCharacter(Visit visit) {
    // With no text built yet, or after a failed build, there is nothing to visit.
    if (!textArea_) return;
    CCArray* lines = textArea_->objectArray();
    for (uint32_t i = 0; i < lines->count(); ++i) {
        // Each entry of objectArray is a line label and its children are that line's glyph nodes;
        // a line with no children gives a null array, which the inner loop's test skips.
        CCArray* characters = static_cast<CCNode*>(lines->objectAtIndex(i))->children();
        for (uint32_t j = 0; characters && j < characters->count(); ++j)
            visit(static_cast<CCNode*>(characters->objectAtIndex(j)));
    }
}

void TextArea::setString(const char* text) {
    if (!text) return;
    if (textArea_) {
        // Stops the old glyphs' actions and blanks the old text before it is removed.
        hideAll();
        textArea_->removeAllChildrenWithCleanup(true);
        removeChild(textArea_, true);
        // Cleared first so that if the build below fails, the area has no child; the size and
        // position fields then keep the previous text's values.
        textArea_ = nullptr;
    }
    std::string prepared = text;
    // Turns each two-character backslash-n into one newline. The search goes on from the character
    // after the one just inserted, so "a\nb\nc" typed with backslashes becomes three lines.
    for (size_t at = prepared.find("\\n"); at != std::string::npos; at = prepared.find("\\n", at + 1))
        prepared.replace(at, 2, "\n");
    // Scale is always 1 here. The line space is cut to a whole number, so a line space of 20.5
    // becomes 20.
    textArea_ = MultilineBitmapFont::fontWithFont(font_, prepared, 1.0f, maxWidth_, align_,
                                                  static_cast<int32_t>(lineSpace_));
    if (!textArea_) return;
    textWidth_ = textArea_->textWidth();
    textHeight_ = textArea_->textHeight();
    textPosition_ = textArea_->textPos();
    // Sizing the texture rect to the text makes this sprite's box exactly the text's box, which is
    // what the relative anchor point set in init is measured against.
    setTextureRect(CGRectMake(0, 0, static_cast<float>(textWidth_), static_cast<float>(textHeight_)));
    addChild(textArea_, 1);
    textArea_->setPosition(textPosition_);
    // A new string always starts fully opaque, whatever fade was running before; fadeInFinished_
    // is left as it was.
    setOpacity(255);
}

void TextArea::stopAllCharacterActions() {
    forEachCharacter([](CCNode* character) { character->stopAllActions(); });
}

void TextArea::hideAll() {
    stopAllCharacterActions();
    setOpacity(0);
}

void TextArea::showAll() {
    stopAllCharacterActions();
    setOpacity(255);
    fadeInFinished_ = true;
}

float TextArea::fadeIn(float duration, uint8_t flag) {
    // Stops a running fade or tween on the area so a new fade does not compete with an old one.
    stopAllActions();
    stopAllCharacterActions();
    setOpacity(0);
    fadeInFinished_ = false;
    runAction(CCSequence::actions(CCFadeIn::actionWithDuration(duration), CCDelayTime::actionWithDuration(duration),
                                  CCCallFunc::actionWithTarget(this, &TextArea::finishFade)));
    // Returns only the fade's own length, not the doubled wait before finishFade.
    return duration;
}

void TextArea::fadeOut(float duration) {
    stopAllActions();
    stopAllCharacterActions();
    // Tweens from the current opacity, so a half-faded area fades out from where it stands;
    // fadeInFinished_ is not changed.
    runAction(CCActionTween::actionWithDuration(duration, "opacity", opacity(), 0));
}

void TextArea::setOpacity(uint8_t opacity) {
    CCSprite::setOpacity(opacity);
    // The child passes the value on to every line.
    if (textArea_) textArea_->setOpacity(opacity);
}

void TextArea::colorAllCharactersTo(ccColor3B color) {
    forEachCharacter([color](CCNode* character) {
        // Glyph nodes that are not sprites are skipped. Colours set by "<cX>" spans are
        // overwritten too.
        if (auto* sprite = dynamic_cast<CCSprite*>(character)) sprite->setColor(color);
    });
}

}  // namespace glimward
