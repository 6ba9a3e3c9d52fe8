#pragma once
// A one-line text field drawn by the engine, standing in for the platform's text field: a label
// centred in a box of the field's size, its font shrunk to fit the width. The field with the focus
// receives typed text, Backspace and Return (the application object passes them on and turns the
// platform's text input on while a field has the focus). Each typed text is one replacement at the
// end and Backspace deletes one character; the delegate vets both, and answers Return. While it has
// the focus a blinking caret stands after the text, where typing goes.
#include <cstddef>
#include <string>

#include "nodes/CCNode.h"
#include "base/ccTypes.h"

namespace glimward {

class CCLabelTTF;
class CCLayerColor;
class TextField;

struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
};

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Whether the range of the text may become the replacement.
    virtual bool textField(TextField* field, TextRange range, const std::string& replacement) { return true; }
    // Return pressed; the answer is not used.
    virtual bool textFieldShouldReturn(TextField* field) { return false; }
};

class TextField : public CCNode {
public:
    // Autoreleased; null (logged) when no font can be had.
    static TextField* fieldWithSize(CGSize size, const std::string& fontName, float fontSize);
    // A white field that clears when editing begins, placed over the frame the view gives in its
    // own (portrait, top-left) coordinates and read across the landscape screen.
    static TextField* fieldInViewFrame(CGRect viewFrame, float fontSize, TextFieldDelegate* delegate);
    bool initWithSize(CGSize size, const std::string& fontName, float fontSize);
    ~TextField() override;

    // The field that has the focus, or null.
    static TextField* firstResponder() { return firstResponder_; }
    // Takes the focus (clearing the text first when it clears on editing).
    void becomeFirstResponder();
    void resignFirstResponder();
    bool isFirstResponder() const { return firstResponder_ == this; }

    // What the keyboard does; each goes through the delegate.
    void insertText(const std::string& text);
    void deleteBackward();
    void returnKey();

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
    void setClearsOnBeginEditing(bool clears) { clearsOnBeginEditing_ = clears; }
    void setTextColor(ccColor3B color);
    CCLabelTTF* label() const { return label_; }
    // The caret: shown (blinking) only while the field has the focus.
    CCLayerColor* caret() const { return caret_; }
    float fontScale() const;

    void onExit() override;

private:
    void replace(TextRange range, const std::string& replacement);
    void layoutLabel();
    void blinkCaret(float dt);
    void showCaret(bool shown);

    static TextField* firstResponder_;
    CCLabelTTF* label_ = nullptr;  // a child
    CCLayerColor* caret_ = nullptr;  // a child
    std::string text_;
    TextFieldDelegate* delegate_ = nullptr;  // not retained
    bool clearsOnBeginEditing_ = false;
};

}  // namespace glimward
