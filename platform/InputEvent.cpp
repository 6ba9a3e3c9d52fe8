/*
 * Short lowercase labels for input event types, given as text.
 */
#include "InputEvent.h"

namespace platform {

const char* inputEventTypeName(InputEvent::Type type) {
    switch (type) {
        case InputEvent::Type::TouchBegan: return "down";
        case InputEvent::Type::TouchMoved: return "move";
        case InputEvent::Type::TouchEnded: return "up";
        case InputEvent::Type::TouchCancelled: return "cancel";
        case InputEvent::Type::BackKey: return "back";
        case InputEvent::Type::MenuKey: return "menu";
        case InputEvent::Type::Text: return "text";
        case InputEvent::Type::ReturnKey: return "return";
        case InputEvent::Type::BackspaceKey: return "backspace";
        case InputEvent::Type::FocusLost: return "focus-lost";
        case InputEvent::Type::FocusGained: return "focus-gained";
        case InputEvent::Type::Minimised: return "minimised";
        case InputEvent::Type::Restored: return "restored";
        case InputEvent::Type::QuitRequested: return "quit";
        case InputEvent::Type::KeyDown: return "press";
        case InputEvent::Type::KeyUp: return "release";
        case InputEvent::Type::TextEditing: return "composing";
        case InputEvent::Type::LowMemory: return "low-memory";
    }
    // Reached only for a value outside the listed enumerators, such as one cast from an integer,
    // since every listed case returns its own label.
    return "?";
}

}  // namespace platform
