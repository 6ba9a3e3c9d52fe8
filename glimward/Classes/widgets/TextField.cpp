/*
 * Implements an engine-drawn text field: a centred label and a caret layer as children, plus one
 * static focus pointer shared by all fields. Typed text and Backspace both go through replace, so
 * the delegate can refuse an edit before setText updates the label and lays it out again. Taking
 * and giving up the focus also starts and stops the caret's blink. Leaving the stage or being
 * destroyed gives the focus up.
 */
#include "TextField.h"

#include <algorithm>

#include "director/CCDirector.h"
#include "nodes/CCLayer.h"
#include "labels/CCLabelTTF.h"
#include "base/ccCreate.h"
#include "platform/Log.h"

namespace glimward {

// Cleared in the destructor, so it does not outlive the field it names.
TextField* TextField::firstResponder_ = nullptr;

namespace {
constexpr float kCaretWidth = 2, kCaretGap = 2, kCaretBlinkSeconds = 0.5f;
}  // namespace

TextField* TextField::fieldWithSize(CGSize size, const std::string& fontName, float fontSize) {
    auto* field = new TextField();
    return ccAutoreleased(field, field->initWithSize(size, fontName, fontSize));
}

TextField* TextField::fieldInViewFrame(CGRect viewFrame, float fontSize, TextFieldDelegate* delegate) {
    TextField* field = fieldWithSize(viewFrame.size, "DejaVu Sans", fontSize);
    if (!field) return nullptr;
    field->setTextColor(ccColor3B{255, 255, 255});
    field->setClearsOnBeginEditing(true);
    field->setDelegate(delegate);
    const CGPoint centre{viewFrame.origin.x + viewFrame.size.width / 2, viewFrame.origin.y + viewFrame.size.height / 2};
    // convertToGL turns the view's top-left point into the engine's bottom-left coordinates.
    field->setPosition(CCDirector::sharedDirector()->convertToGL(centre));
    return field;
}

bool TextField::initWithSize(CGSize size, const std::string& fontName, float fontSize) {
    if (!CCNode::init()) return false;
    label_ = CCLabelTTF::labelWithString("", fontName, fontSize);
    if (!label_) {
        platform::logLine("TextField: no font " + fontName);
        return false;
    }
    setContentSize(size);
    setAnchorPoint(CGPoint{0.5f, 0.5f});
    addChild(label_);
    // The caret is 2 wide and as tall as the font size. If it cannot be made, the field still
    // works without one.
    caret_ = CCLayerColor::layerWithColor(ccColor4B{255, 255, 255, 255}, kCaretWidth, fontSize);
    if (caret_) {
        caret_->setVisible(false);
        addChild(caret_, 1);
    }
    layoutLabel();
    return true;
}

TextField::~TextField() {
    if (firstResponder_ == this) firstResponder_ = nullptr;
}

void TextField::showCaret(bool shown) {
    if (!caret_) return;
    // Unscheduling first keeps repeated calls from stacking a second blink timer.
    unschedule(&TextField::blinkCaret);
    caret_->setVisible(shown);
    if (shown) schedule(&TextField::blinkCaret, kCaretBlinkSeconds);
}

void TextField::blinkCaret(float) {
    // Toggles every 0.5 s and stays hidden once the field loses the focus.
    if (caret_) caret_->setVisible(isFirstResponder() && !caret_->visible());
}

void TextField::onExit() {
    // A field off screen takes no keys.
    resignFirstResponder();
    CCNode::onExit();
}

void TextField::becomeFirstResponder() {
    // Clears only when the focus is new, so focusing the same field again keeps its text.
    if (clearsOnBeginEditing_ && firstResponder_ != this) setText("");
    // The previous field's caret is hidden directly, because its own resign would find the focus
    // already moved.
    if (firstResponder_ && firstResponder_ != this) firstResponder_->showCaret(false);
    firstResponder_ = this;
    showCaret(true);
}

void TextField::resignFirstResponder() {
    // Does nothing for a field without the focus, which lets onExit call it unconditionally.
    if (firstResponder_ != this) return;
    firstResponder_ = nullptr;
    showCaret(false);
}

void TextField::insertText(const std::string& text) {
    if (text.empty()) return;
    // A zero-length range at the text's length appends the text.
    replace(TextRange{text_.size(), 0}, text);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // One character: a UTF-8 lead byte and its continuation bytes.
    std::size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
    replace(TextRange{start, text_.size() - start}, "");
}

void TextField::returnKey() {
    if (delegate_) delegate_->textFieldShouldReturn(this);
}

void TextField::replace(TextRange range, const std::string& replacement) {
    // A refusing delegate leaves the text unchanged; with no delegate, every edit goes through.
    if (delegate_ && !delegate_->textField(this, range, replacement)) return;
    std::string changed = text_;
    changed.replace(range.location, range.length, replacement);
    setText(changed);
}

void TextField::setText(const std::string& text) {
    text_ = text;
    if (label_) label_->setString(text_);
    layoutLabel();
}

void TextField::setTextColor(ccColor3B color) {
    if (label_) label_->setColor(color);
}

float TextField::fontScale() const { return label_ ? label_->scale() : 1.0f; }

void TextField::layoutLabel() {
    if (!label_) return;
    const CGSize box = contentSize();
    const float width = label_->contentSize().width;
    // Shrinks to fit the width, never grows.
    const float scale = width > box.width && width > 0 ? box.width / width : 1.0f;
    label_->setScale(scale);
    label_->setPosition(CGPoint{box.width / 2, box.height / 2});
    if (caret_) {
        // The caret sits 2 points past the scaled text's right edge, clamped to the box. Example:
        // box 200 and text 120 at scale 1 give 162.
        const float right = std::min(box.width, box.width / 2 + width * scale / 2 + kCaretGap);
        caret_->setPosition(CGPoint{right, (box.height - caret_->contentSize().height) / 2});
    }
}

}  // namespace glimward
