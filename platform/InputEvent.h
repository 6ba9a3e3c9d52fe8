#pragma once
// What the games receive from the keyboard, mouse, fingers and window, free of SDL types.
// Positions are in view points, origin at the top left of the (portrait) view.
#include <string>

namespace platform {

struct InputEvent {
    enum class Type {
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        BackKey,  // Escape
        MenuKey,  // F1
        Text,     // typed text, UTF-8
        ReturnKey,
        BackspaceKey,
        FocusLost,
        FocusGained,
        Minimised,
        Restored,
        QuitRequested,
        KeyDown,  // a key press (text: the key's name); a scripted one is played through the key bindings
        KeyUp,
        TextEditing,  // text being composed (UTF-8), not yet typed; empty when the composition is dropped
        LowMemory,    // the system is short of memory (SDL_APP_LOWMEMORY, where the system sends one)
    };

    Type type = Type::TouchBegan;
    int touchId = 0;  // mouse is 0, fingers from 1, key-held touches from kKeyTouchIdBase
    float x = 0.0f;
    float y = 0.0f;
    std::string text;

    bool isTouch() const { return type <= Type::TouchCancelled; }
};

constexpr int kKeyTouchIdBase = 1000;

const char* inputEventTypeName(InputEvent::Type type);

}  // namespace platform
