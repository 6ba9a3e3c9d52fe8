#pragma once
// Turns SDL's mouse, finger, key and window events into platform InputEvents in view points.
// The mouse is touch 0 (left button), fingers get ids from 1, and each key-touch binding holds
// touch kKeyTouchIdBase + its index down at its view point while its key is held. Escape, F1,
// Return and Backspace are keys of their own. With key presses on, any other key that holds no
// touch is reported as a KeyDown (text: its SDL key name) when it goes down, repeats left out, so
// menus can take arrows. While text input is on (a text field has the focus) SDL delivers typed
// text, and text being composed as TextEditing, and the key-touch bindings and key presses rest,
// so typing presses no touch. Closing any window is a quit request. Restored comes once after each
// Minimised, never for a window leaving maximised.
#include "InputEvent.h"
#include "ViewMapping.h"

#include <cstdint>
#include <string>
#include <vector>

union SDL_Event;

namespace platform {

struct KeyTouchBinding {
    std::string key;  // an SDL key name: "Left", "Right", "Space", "Z", ...
    float x = 0.0f;   // view point pressed while the key is held
    float y = 0.0f;
    int taps = 1;     // 2: each press touches twice (a double tap), the second touch held
};

class InputTranslator {
public:
    void setViewMapping(const ViewMapping& mapping) { mapping_ = mapping; }
    // Unknown key names are logged and left out; returns how many bindings were taken. A bound key
    // down since before this frame's events (held through whatever took the controls away) presses
    // its touch at the next pollEvents, once; a key pressed this frame went to what it pressed.
    int setKeyTouchBindings(const std::vector<KeyTouchBinding>& bindings);
    void setKeyPresses(bool on) { keyPresses_ = on; }
    // The name key events carry for `name` ("left" -> "Left"); empty for a name SDL does not know.
    static std::string canonicalKeyName(const std::string& name);

    // Turns SDL's text input on or off; turning it on releases held key touches into `out`.
    void setTextInput(bool on, std::vector<InputEvent>& out);
    bool textInput() const { return textInput_; }

    // Appends what `event` means to `out` (often nothing).
    void translate(const SDL_Event& event, std::vector<InputEvent>& out);
    // Presses the touches of bound keys still down since the bindings were set, then drains SDL's
    // queue through translate().
    void pollEvents(std::vector<InputEvent>& out);
    // The first half of pollEvents: the touches of bound keys still down, pressed.
    void pressKeysStillDown(std::vector<InputEvent>& out);
    // Sleeps until the window system has an event for pollEvents (left queued), or `seconds` pass:
    // for a loop with nothing to draw.
    static void waitForEvents(double seconds);
    // A scripted KeyDown / KeyUp played as the keyboard's own key event; other events pass through.
    // An unknown key name is logged and dropped.
    void translateScripted(const InputEvent& event, std::vector<InputEvent>& out);

private:
    struct KeyTouch {
        std::int32_t keycode;
        float x, y;
        int taps;
        bool held;
        bool pressPending;  // down when the bindings came: pressed at the next pollEvents
    };
    static constexpr int kMaxFingers = 10;

    void translateKey(const SDL_Event& event, std::vector<InputEvent>& out);
    void pressKeyTouch(std::size_t index, bool down, int taps, std::vector<InputEvent>& out);
    // Index into keysDown_, or -1.
    int findKeyDown(std::int32_t keycode) const;
    void translateFinger(const SDL_Event& event, std::vector<InputEvent>& out);
    void translateWindow(const SDL_Event& event, std::vector<InputEvent>& out);
    void cancelHeldTouches(std::vector<InputEvent>& out);
    void cancelHeldKeyTouches(std::vector<InputEvent>& out);
    static void push(std::vector<InputEvent>& out, InputEvent::Type type, int id, ViewPoint p);

    ViewMapping mapping_;
    std::vector<KeyTouch> keyTouches_;
    // Every key down now, bound or not: bindings come and go while keys stay held.
    struct KeyDown {
        std::int32_t keycode;
        bool thisFrame;  // pressed since the last pressKeysStillDown
    };
    std::vector<KeyDown> keysDown_;
    std::int64_t fingers_[kMaxFingers] = {};
    bool fingerActive_[kMaxFingers] = {};
    ViewPoint fingerLast_[kMaxFingers] = {};
    bool mouseDown_ = false;
    bool textInput_ = false;
    bool keyPresses_ = false;
    bool minimised_ = false;
    ViewPoint mouseLast_;
};

}  // namespace platform
