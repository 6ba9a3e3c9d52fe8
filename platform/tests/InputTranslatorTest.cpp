/*
 * Tests platform::InputTranslator, which turns SDL events into platform InputEvents. The left
 * mouse button becomes touch 0 and each finger a small touch id of its own, both placed in view
 * points through a ViewMapping. Keys and window events become platform events, and keys bound with
 * setKeyTouchBindings hold touches at fixed view points with ids from kKeyTouchIdBase. The
 * translator keeps state across calls: which fingers and keys are down, whether the window is
 * minimised, whether text input is on, and which held keys pressKeysStillDown should press again
 * once bindings return.
 */
#include "platform/InputTranslator.h"

#include <gtest/gtest.h>

#include <SDL.h>

using platform::InputEvent;
using Type = platform::InputEvent::Type;

namespace {
// which defaults to 0, an ordinary mouse; SDL_TOUCH_MOUSEID marks SDL's mouse copy of a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
// For events whose payload the test does not need, such as SDL_APP_LOWMEMORY.
SDL_Event appEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

}  // namespace

TEST(InputTranslator, MouseIsTouchZeroInViewPointsOfALandscapeWindow) {
    platform::InputTranslator t;
    // A 320 by 480 view in a 960 by 640 window, turned a quarter: the expected values amount to
    // view x = (640 - window y) / 2 and view y = window x / 2, so a press at (96, 64) lands at
    // (288, 48) and a release at (0, 640) at (0, 0).
    t.setViewMapping(platform::ViewMapping(320, 480, 960, 640, platform::SurfaceRotation::TopToLeft));
    std::vector<InputEvent> out;
    t.translate(mouseMotion(5, 5), out);  // not pressed: no touch
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 96, 64), out);
    t.translate(mouseMotion(480, 320), out);
    t.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), out);  // copy of a finger
    t.translate(mouseButton(SDL_MOUSEBUTTONUP, 0, 640), out);
    // Of five mouse events only three count, since the unpressed motion and the SDL_TOUCH_MOUSEID
    // press yield nothing.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].touchId, 0);
    EXPECT_FLOAT_EQ(out[0].x, 288);
    EXPECT_FLOAT_EQ(out[0].y, 48);
    EXPECT_EQ(out[1].type, Type::TouchMoved);
    EXPECT_FLOAT_EQ(out[1].x, 160);
    EXPECT_FLOAT_EQ(out[1].y, 240);
    EXPECT_EQ(out[2].type, Type::TouchEnded);
    EXPECT_FLOAT_EQ(out[2].x, 0);
    EXPECT_FLOAT_EQ(out[2].y, 0);
}

TEST(InputTranslator, FingersGetSmallIdsOfTheirOwn) {
    platform::InputTranslator t;
    // Unrotated, finger coordinates are fractions of the view: 0.5 of 320 is 160, 1.0 of 480 is
    // 480, 0.25 of 320 is 80.
    t.setViewMapping(platform::ViewMapping(320, 480, 640, 960, platform::SurfaceRotation::None));
    std::vector<InputEvent> out;
    // SDL finger ids 9001 and 77 become touch ids 1 and 2 in order of first contact, and motion
    // from 9001 after it is lifted is ignored.
    t.translate(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f), out);
    t.translate(finger(SDL_FINGERDOWN, 77, 0.0f, 1.0f), out);
    t.translate(finger(SDL_FINGERMOTION, 9001, 0.25f, 0.5f), out);
    t.translate(finger(SDL_FINGERUP, 9001, 0.25f, 0.5f), out);
    t.translate(finger(SDL_FINGERMOTION, 9001, 0.3f, 0.5f), out);  // already lifted
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].touchId, 1);
    EXPECT_FLOAT_EQ(out[0].x, 160);
    EXPECT_EQ(out[1].touchId, 2);
    EXPECT_FLOAT_EQ(out[1].y, 480);
    EXPECT_EQ(out[2].type, Type::TouchMoved);
    EXPECT_FLOAT_EQ(out[2].x, 80);
    EXPECT_EQ(out[3].type, Type::TouchEnded);
    EXPECT_EQ(out[3].touchId, 1);
}

TEST(InputTranslator, KeysAndWindowEventsBecomePlatformEvents) {
    struct Case { SDL_Event event; Type type; };
    // Each case runs on a fresh translator so no state carries over; a repeated Backspace still
    // counts, unlike a repeated Escape below.
    const Case cases[] = {
        {key(SDL_KEYDOWN, SDLK_ESCAPE), Type::BackKey},
        {key(SDL_KEYDOWN, SDLK_F1), Type::MenuKey},
        {key(SDL_KEYDOWN, SDLK_RETURN), Type::ReturnKey},
        {key(SDL_KEYDOWN, SDLK_BACKSPACE), Type::BackspaceKey},
        {key(SDL_KEYDOWN, SDLK_BACKSPACE, true), Type::BackspaceKey},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), Type::FocusLost},
        {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Type::FocusGained},
        {windowEvent(SDL_WINDOWEVENT_MINIMIZED), Type::Minimised},
        // With a second (hidden) window open SDL sends no quit event for the main window's close.
        {windowEvent(SDL_WINDOWEVENT_CLOSE), Type::QuitRequested},
        {appEvent(SDL_APP_LOWMEMORY), Type::LowMemory},
    };
    for (const Case& c : cases) {
        platform::InputTranslator t;
        std::vector<InputEvent> out;
        t.translate(c.event, out);
        ASSERT_EQ(out.size(), 1u) << platform::inputEventTypeName(c.type);
        EXPECT_EQ(out[0].type, c.type);
    }
    platform::InputTranslator t;
    std::vector<InputEvent> out;
    // A repeated Escape gives nothing, while the SDL_TEXTINPUT bytes pass through unchanged as one
    // Text event.
    t.translate(key(SDL_KEYDOWN, SDLK_ESCAPE, true), out);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "\xc3\xa9t\xc3\xa9", sizeof(text.text.text));
    t.translate(text, out);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // SDL_QUIT and a main-window close both become QuitRequested.
    t.translate(quit, out);
    ASSERT_EQ(out.size(), 2u) << "a repeated Escape is not a second back key";
    EXPECT_EQ(out[0].type, Type::Text);
    EXPECT_EQ(out[0].text, "\xc3\xa9t\xc3\xa9");
    EXPECT_EQ(out[1].type, Type::QuitRequested);
}

TEST(InputTranslator, TextBeingComposedIsReportedApartFromTypedText) {
    platform::InputTranslator t;
    std::vector<InputEvent> out;
    // An empty composition is still passed on, as a TextEditing event with empty text.
    for (const char* composing : {"\xe3\x81\x8b", ""}) {
        SDL_Event editing{};
        editing.type = SDL_TEXTEDITING;
        SDL_strlcpy(editing.edit.text, composing, sizeof(editing.edit.text));
        t.translate(editing, out);
    }
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::TextEditing);
    EXPECT_EQ(out[0].text, "\xe3\x81\x8b");
    EXPECT_EQ(out[1].type, Type::TextEditing);
    EXPECT_EQ(out[1].text, "") << "an empty composition drops what was being composed";
}

TEST(InputTranslator, OnlyTheWayBackFromAMinimiseIsARestore) {
    // The window system's own sequences: leaving maximised reports "restored", and a maximised
    // window coming back from a minimise reports restored, maximised and restored again.
    struct Case {
        const char* what;
        std::vector<Uint8> events;
        std::vector<Type> expected;
    };
    // Restored is reported only on the way out of a minimise: a restore after maximising is
    // silent, the restored-maximised-restored run after a minimise yields one Restored, a maximise
    // straight out of a minimise counts as the restore, and a second minimise while still
    // minimised is not reported again.
    const Case cases[] = {
        {"maximised, then restored", {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_RESTORED}, {}},
        {"minimised, then restored", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {Type::Minimised, Type::Restored}},
        {"maximised, minimised, back maximised",
         {SDL_WINDOWEVENT_MAXIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_MAXIMIZED,
          SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_RESTORED},
         {Type::Minimised, Type::Restored}},
        {"minimised, back straight to maximised", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MAXIMIZED},
         {Type::Minimised, Type::Restored}},
        {"minimised twice over", {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                                  SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
         {Type::Minimised, Type::Restored, Type::Minimised, Type::Restored}},
    };
    for (const Case& c : cases) {
        platform::InputTranslator t;
        std::vector<InputEvent> out;
        for (Uint8 event : c.events) t.translate(windowEvent(event), out);
        std::vector<std::string> seen, expected;
        for (const InputEvent& e : out) seen.push_back(platform::inputEventTypeName(e.type));
        for (Type type : c.expected) expected.push_back(platform::inputEventTypeName(type));
        EXPECT_EQ(seen, expected) << c.what;
    }
}

TEST(InputTranslator, BoundKeysHoldTouchesTogether) {
    platform::InputTranslator t;
    // setKeyTouchBindings returns how many bindings it accepted; "No Such Key" names no key, so 2
    // of 3.
    EXPECT_EQ(t.setKeyTouchBindings({{"Left", 40, 280}, {"No Such Key", 1, 1}, {"Space", 440, 280}}), 2);
    std::vector<InputEvent> out;
    // Left down, a repeat of Left, Space down, Left up and unbound A give Began for Left, Began
    // for Space with the next id and Ended for Left; the repeat and A give nothing.
    t.translate(key(SDL_KEYDOWN, SDLK_LEFT), out);
    t.translate(key(SDL_KEYDOWN, SDLK_LEFT, true), out);
    t.translate(key(SDL_KEYDOWN, SDLK_SPACE), out);
    t.translate(key(SDL_KEYUP, SDLK_LEFT), out);
    t.translate(key(SDL_KEYDOWN, SDLK_a), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].touchId, platform::kKeyTouchIdBase);
    EXPECT_FLOAT_EQ(out[0].x, 40);
    EXPECT_FLOAT_EQ(out[0].y, 280);
    EXPECT_EQ(out[1].type, Type::TouchBegan);
    EXPECT_EQ(out[1].touchId, platform::kKeyTouchIdBase + 1);
    EXPECT_EQ(out[2].type, Type::TouchEnded);
    EXPECT_EQ(out[2].touchId, platform::kKeyTouchIdBase);

    // Space is still held when the window loses focus; its release will never arrive here.
    out.clear();
    // Losing focus cancels each held key touch before reporting FocusLost, and the later release
    // of Space is then ignored.
    t.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::TouchCancelled);
    EXPECT_EQ(out[0].touchId, platform::kKeyTouchIdBase + 1);
    EXPECT_EQ(out[1].type, Type::FocusLost);
    out.clear();
    t.translate(key(SDL_KEYUP, SDLK_SPACE), out);
    EXPECT_TRUE(out.empty());
}

TEST(InputTranslator, ScriptedKeysPlayThroughTheBindingsAndOtherEventsPassThrough) {
    platform::InputTranslator t;
    // Scripted KeyDown and KeyUp name keys as text, and the lookup ignores case, so "x" presses
    // the "X" binding. An unknown name gives nothing, an unbound "Escape" becomes BackKey, and
    // Text passes through unchanged.
    t.setKeyTouchBindings({{"Left", 40, 280}, {"X", 300, 280}});
    auto scripted = [](Type type, const char* text) {
        InputEvent e;
        e.type = type;
        e.text = text;
        return e;
    };
    std::vector<InputEvent> out;
    t.translateScripted(scripted(Type::KeyDown, "Left"), out);
    t.translateScripted(scripted(Type::KeyDown, "x"), out);
    t.translateScripted(scripted(Type::KeyDown, "No Such Key"), out);
    t.translateScripted(scripted(Type::KeyUp, "Left"), out);
    t.translateScripted(scripted(Type::KeyDown, "Escape"), out);
    t.translateScripted(scripted(Type::Text, "Ab1"), out);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].touchId, platform::kKeyTouchIdBase);
    EXPECT_FLOAT_EQ(out[0].x, 40);
    EXPECT_EQ(out[1].type, Type::TouchBegan);
    EXPECT_EQ(out[1].touchId, platform::kKeyTouchIdBase + 1);
    EXPECT_EQ(out[2].type, Type::TouchEnded);
    EXPECT_EQ(out[2].touchId, platform::kKeyTouchIdBase);
    EXPECT_EQ(out[3].type, Type::BackKey);
    EXPECT_EQ(out[4].type, Type::Text);
    EXPECT_EQ(out[4].text, "Ab1");
}

TEST(InputTranslator, ADoubleTapBindingTouchesTwiceAndHoldsTheSecond) {
    platform::InputTranslator t;
    platform::KeyTouchBinding dodge{"Q", 60, 270};
    // taps = 2 makes the key down a full tap followed by a held touch, the repeat nothing and the
    // key up the final Ended, all at the binding's x of 60.
    dodge.taps = 2;
    ASSERT_EQ(t.setKeyTouchBindings({dodge}), 1);
    std::vector<InputEvent> out;
    t.translate(key(SDL_KEYDOWN, SDLK_q), out);
    t.translate(key(SDL_KEYDOWN, SDLK_q, true), out);
    t.translate(key(SDL_KEYUP, SDLK_q), out);
    std::vector<Type> types;
    for (const InputEvent& e : out) {
        types.push_back(e.type);
        EXPECT_FLOAT_EQ(e.x, 60);
    }
    EXPECT_EQ(types, (std::vector<Type>{Type::TouchBegan, Type::TouchEnded, Type::TouchBegan, Type::TouchEnded}));
}

TEST(InputTranslator, TextInputRestsTheKeyTouchesAndKeepsTheEditingKeys) {
    platform::InputTranslator t;
    // Turning text input on cancels the held Z touch; while it is on, Z is swallowed and only
    // Return and Backspace come through, and turning it off brings the binding back.
    ASSERT_EQ(t.setKeyTouchBindings({{"Z", 400, 280}}), 1);
    std::vector<InputEvent> out;
    t.translate(key(SDL_KEYDOWN, SDLK_z), out);
    t.setTextInput(true, out);
    // out[0] is the TouchBegan from the Z press, out[1] its cancel.
    ASSERT_EQ(out.size(), 2u) << "the held key's touch is let go when typing starts";
    EXPECT_EQ(out[1].type, Type::TouchCancelled);
    EXPECT_EQ(out[1].touchId, platform::kKeyTouchIdBase);

    out.clear();
    for (SDL_Keycode code : {SDLK_z, SDLK_RETURN, SDLK_BACKSPACE}) t.translate(key(SDL_KEYDOWN, code), out);
    // The release of Z adds nothing, so only the two editing keys are out.
    t.translate(key(SDL_KEYUP, SDLK_z), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].type, Type::ReturnKey);
    EXPECT_EQ(out[1].type, Type::BackspaceKey);

    out.clear();
    t.setTextInput(false, out);
    t.translate(key(SDL_KEYDOWN, SDLK_z), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
}

TEST(InputTranslator, KeyPressesReportUnboundKeysOnceByNameWhenAskedFor) {
    platform::InputTranslator t;
    ASSERT_EQ(t.setKeyTouchBindings({{"Left", 40, 280}}), 1);
    std::vector<InputEvent> out;
    t.translate(key(SDL_KEYDOWN, SDLK_c), out);
    EXPECT_TRUE(out.empty()) << "off unless asked for";

    // setKeyPresses(true) adds KeyDown events for unbound keys under their canonical name, "C" for
    // the c key; repeats, releases and bound keys give none.
    t.setKeyPresses(true);
    t.translate(key(SDL_KEYDOWN, SDLK_c), out);
    t.translate(key(SDL_KEYDOWN, SDLK_c, true), out);
    t.translate(key(SDL_KEYUP, SDLK_c), out);
    t.translate(key(SDL_KEYDOWN, SDLK_LEFT), out);
    t.translate(key(SDL_KEYDOWN, SDLK_DOWN), out);
    std::vector<std::pair<Type, std::string>> got;
    for (const InputEvent& e : out) got.emplace_back(e.type, e.text);
    EXPECT_EQ(got, (std::vector<std::pair<Type, std::string>>{
                       {Type::KeyDown, "C"}, {Type::TouchBegan, ""}, {Type::KeyDown, "Down"}}))
        << "a repeat, a release and a key that holds a touch are no presses";

    out.clear();
    t.setTextInput(true, out);
    out.clear();
    t.translate(key(SDL_KEYDOWN, SDLK_c), out);
    EXPECT_TRUE(out.empty()) << "typing presses no key";
    // canonicalKeyName fixes the capitalisation of a known name and returns an empty string for an
    // unknown one.
    EXPECT_EQ(platform::InputTranslator::canonicalKeyName("left shift"), "Left Shift");
    EXPECT_EQ(platform::InputTranslator::canonicalKeyName("No Such Key"), "");
}

TEST(InputTranslator, KeysHeldWhileTheBindingsWereAwayPressOnceWhenTheyComeBack) {
    platform::InputTranslator t;
    platform::KeyTouchBinding dodge{"Q", 60, 270};
    dodge.taps = 2;
    const std::vector<platform::KeyTouchBinding> bindings{{"Right", 80, 280}, dodge, {"Space", 440, 280}};
    ASSERT_EQ(t.setKeyTouchBindings(bindings), 3);
    std::vector<InputEvent> out;
    t.translate(key(SDL_KEYDOWN, SDLK_RIGHT), out);
    // Keys pressed while the bindings are empty make no touches, but the translator still tracks
    // which are down.
    t.setKeyTouchBindings({});  // a pause takes the controls away
    t.translate(key(SDL_KEYDOWN, SDLK_q), out);
    t.translate(key(SDL_KEYDOWN, SDLK_SPACE), out);
    t.translate(key(SDL_KEYUP, SDLK_SPACE), out);  // tapped and let go during the pause
    out.clear();
    // Each pressKeysStillDown call stands for the start of a frame; with no bindings it has
    // nothing to press.
    t.pressKeysStillDown(out);  // the next frame
    ASSERT_TRUE(out.empty());
    t.setKeyTouchBindings(bindings);
    // With the bindings back, keys still held, Right and Q, get one TouchBegan each with ids from
    // kKeyTouchIdBase and no double tap for Q; Space, released meanwhile, gets none.
    t.pressKeysStillDown(out);
    ASSERT_EQ(out.size(), 2u) << "Right and Q are still down; Space is not";
    for (const InputEvent& e : out) EXPECT_EQ(e.type, Type::TouchBegan) << "one touch each, no double tap";
    EXPECT_EQ(out[0].touchId, platform::kKeyTouchIdBase);
    EXPECT_FLOAT_EQ(out[0].x, 80);
    EXPECT_EQ(out[1].touchId, platform::kKeyTouchIdBase + 1);

    out.clear();
    // A second call presses nothing new, a repeat of Right is ignored, and the release of Right
    // ends its touch.
    t.pressKeysStillDown(out);
    t.translate(key(SDL_KEYDOWN, SDLK_RIGHT, true), out);
    EXPECT_TRUE(out.empty()) << "pressed once only";
    t.translate(key(SDL_KEYUP, SDLK_RIGHT), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::TouchEnded);

    // Focus gone: releases go to another window, so nothing counts as down any more.
    out.clear();
    // Losing focus forgets held keys, so when the bindings return there is nothing left to press.
    t.translate(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), out);
    t.setKeyTouchBindings(bindings);
    out.clear();
    t.pressKeysStillDown(out);
    EXPECT_TRUE(out.empty());
}

TEST(InputTranslator, AKeyPressedInTheFrameTheBindingsComeBackWentToWhatItPressed) {
    // Space closes a dialog on its last page: the hero does not jump as the controls come back.
    platform::InputTranslator t;
    ASSERT_EQ(t.setKeyTouchBindings({{"Right", 80, 280}, {"Space", 440, 280}}), 2);
    std::vector<InputEvent> out;
    // Right goes down before the frame boundary marked by pressKeysStillDown; Space goes down
    // after it, in the same frame as the bindings are set again.
    t.translate(key(SDL_KEYDOWN, SDLK_RIGHT), out);
    t.pressKeysStillDown(out);
    t.translate(key(SDL_KEYDOWN, SDLK_SPACE), out);
    out.clear();
    t.setKeyTouchBindings({{"Right", 80, 280}, {"Space", 440, 280}});
    // Only Right is pressed again: Space's press in this frame counts as already used, so it gets
    // no touch.
    t.pressKeysStillDown(out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, Type::TouchBegan);
    EXPECT_EQ(out[0].touchId, platform::kKeyTouchIdBase);
}
