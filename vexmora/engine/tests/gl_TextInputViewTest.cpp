// The GL view's keyboard: taking the window's text input shows it and releasing it hides it, with
// the four notices a text-input delegate hears, the caret above it, and text being composed shown
// as marked text until it is typed or dropped.
#include "DirectorTestSupport.h"

#include "AccelerometerDispatcher.h"
#include "CCDirectorCaller.h"
#include "CCTextInputDispatcher.h"

#include <cstdio>

namespace enginetest {
namespace {

// Formats a rect as "(x,y wxh)" with %g, for example "(0,468 320x0)", so tests can compare text.
std::string rect(const CCRect& r) {
    char text[96];
    std::snprintf(text, sizeof(text), "(%g,%g %gx%g)", r.origin.x, r.origin.y, r.size.width, r.size.height);
    return text;
}

// Writes down what it hears, one line each.
class Listener : public CCTextInputDelegate {
public:
    // Uses the given length, so the text need not end in a null byte.
    void insertText(const char* text, int length) override { heard.push_back("insert " + std::string(text, length)); }
    void deleteBackward() override { heard.push_back("delete"); }
    void keyboardWillShow(CCKeyboardNotificationInfo& info) override { note("will show", info); }
    void keyboardDidShow(CCKeyboardNotificationInfo& info) override { note("did show", info); }
    void keyboardWillHide(CCKeyboardNotificationInfo& info) override { note("will hide", info); }
    void keyboardDidHide(CCKeyboardNotificationInfo& info) override { note("did hide", info); }
    std::vector<std::string> heard;

private:
    // One line per keyboard notice: the name, then the begin and end frames, then the duration
    // through std::to_string, which gives six decimals such as 0.250000.
    void note(const char* what, const CCKeyboardNotificationInfo& info) {
        heard.push_back(std::string(what) + " " + rect(info.begin) + " " + rect(info.end) + " " +
                        std::to_string(info.duration));
    }
};

// Each test gets a fresh 320x480 view with the listener added and attached to the shared
// dispatcher. TearDown detaches it, puts the orientation back to portrait after the rotation test,
// and removes the shared view.
class TextInputViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = EAGLView::viewWithOptions(testWindow(320, 480));
        ASSERT_NE(view, nullptr);
        dispatcher->addDelegate(&listener);
        dispatcher->attachDelegate(&listener);
    }
    void TearDown() override {
        dispatcher->removeDelegate(&listener);
        AccelerometerDispatcher::sharedAccelerometerDispather()->setOrientation(kOrientationPortrait);
        EAGLView::removeSharedView();
    }
    // A TextEditing event carries text still being composed; typed() is the same text as a
    // finished Text event.
    platform::InputEvent composing(const std::string& text) {
        platform::InputEvent event;
        event.type = platform::InputEvent::Type::TextEditing;
        event.text = text;
        return event;
    }
    platform::InputEvent typed(const std::string& text) {
        platform::InputEvent event = composing(text);
        event.type = platform::InputEvent::Type::Text;
        return event;
    }

    CCTextInputDispatcher* dispatcher = CCTextInputDispatcher::sharedDispatcher();
    EAGLView* view = nullptr;
    Listener listener;
};

TEST_F(TextInputViewTest, TakingAndReleasingTheTextInputShowsAndHidesTheKeyboardInOrder) {
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    glView->setIMEKeyboardState(true);
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_FALSE(view->acceptFirstResponder());
    // 468 is the 480-point height less 12, with a zero-height line the view's full width.
    EXPECT_EQ(rect(view->caretRectForPosition()), "(0,468 320x0)") << "one small line above the keyboard";
    glView->setIMEKeyboardState(true);  // already shown: no second pair of notices
    glView->setIMEKeyboardState(false);
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_EQ(rect(view->caretRectForPosition()), "(0,0 0x0)");
    // Already hidden, so this second release adds no notices either.
    glView->setIMEKeyboardState(false);

    // The desktop's keyboard covers nothing: it lies along the view's bottom edge and does not move.
    const std::string frames = " (0,0 320x0) (0,0 320x0) 0.000000";
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"will show" + frames, "did show" + frames,
                                                        "will hide" + frames, "did hide" + frames}));
    // After release the view no longer becomes first responder when asked.
    EXPECT_FALSE(view->becomeFirstResponder()) << "only while the view accepts it";
}

TEST_F(TextInputViewTest, KeyboardFramesTurnWithTheInterface) {
    struct Case {
        AccelerometerOrientation orientation;
        const char* end;
        const char* caret;
    };
    // A 216-point keyboard risen from below a 320 x 480 portrait screen.
    const Case cases[] = {
        {kOrientationPortrait, "(0,0 320x216)", "(0,252 320x0)"},
        {kOrientationPortraitUpsideDown, "(0,264 320x216)", "(0,-12 320x0)"},
        {kOrientationLandscapeRight, "(264,0 216x320)", "(264,-12 216x0)"},
        {kOrientationLandscapeLeft, "(264,0 216x320)", "(264,-12 216x0)"},
    };
    for (const Case& c : cases) {
        AccelerometerDispatcher::sharedAccelerometerDispather()->setOrientation(c.orientation);
        // Cleared per orientation, so each case must produce exactly one notice.
        listener.heard.clear();
        EAGLKeyboardNotification notification;
        notification.kind = EAGLKeyboardNotification::DidShow;
        notification.beginFrame = CCRect(0, 480, 320, 216);
        notification.endFrame = CCRect(0, 264, 320, 216);
        notification.duration = 0.25f;
        view->onUIKeyboardNotification(notification);
        ASSERT_EQ(listener.heard.size(), 1u);
        // A substring match on the end frame followed by " 0.25" accepts to_string's 0.250000.
        EXPECT_NE(listener.heard[0].find(std::string(" ") + c.end + " 0.25"), std::string::npos)
            << c.orientation << ": " << listener.heard[0];
        EXPECT_EQ(rect(view->caretRectForPosition()), c.caret) << c.orientation;
    }
}

TEST_F(TextInputViewTest, ComposedTextIsMarkedUntilItIsTypedOrDropped) {
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(true);
    listener.heard.clear();

    view->handleInputEvent(composing("k"));
    // A newer composition replaces the earlier one rather than adding to it.
    view->handleInputEvent(composing("\xe3\x81\x8b"));
    EXPECT_EQ(view->markedText(), "\xe3\x81\x8b");
    // Typing the composed text sends one insert and ends the marking.
    view->handleInputEvent(typed("\xe3\x81\x8b"));
    EXPECT_EQ(view->markedText(), "") << "typing the composed text ends it";

    view->handleInputEvent(composing("x"));
    // An empty composition drops the marked text without inserting anything.
    view->handleInputEvent(composing(""));
    EXPECT_EQ(view->markedText(), "") << "an empty composition drops it";

    view->handleInputEvent(composing("y"));
    // Unmarking commits the marked "y" as an insert.
    view->unmarkText();
    EXPECT_EQ(view->markedText(), "");

    view->handleInputEvent(composing("z"));
    // Hiding the keyboard commits the marked "z" before the hide notices.
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(false);
    EXPECT_EQ(view->markedText(), "");

    ASSERT_GE(listener.heard.size(), 3u);
    EXPECT_EQ(listener.heard[0], "insert \xe3\x81\x8b");
    EXPECT_EQ(listener.heard[1], "insert y");
    EXPECT_EQ(listener.heard[2], "insert z") << "hiding the keyboard keeps what was being composed";
    EXPECT_EQ(listener.heard.size(), 5u) << "then the two hide notices";
}

// Backspace goes through the director caller, as a real key event would.
TEST_F(TextInputViewTest, BackspaceDeletesBackwardOnlyWhileTheKeyboardIsUp) {
    platform::InputEvent backspace;
    backspace.type = platform::InputEvent::Type::BackspaceKey;
    CCDirectorCaller* caller = CCDirectorCaller::sharedDirectorCaller();

    caller->deliver(backspace);
    EXPECT_TRUE(listener.heard.empty()) << "no keyboard, no text to delete from";

    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(true);
    listener.heard.clear();
    // Marked text "k" is present when backspace arrives.
    view->handleInputEvent(composing("k"));
    caller->deliver(backspace);
    EXPECT_EQ(view->markedText(), "");
    // That backspace drops the composition without inserting it and still sends one delete.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"delete"});
    CCEGLView::sharedOpenGLView()->setIMEKeyboardState(false);
}

}  // namespace
}  // namespace enginetest
