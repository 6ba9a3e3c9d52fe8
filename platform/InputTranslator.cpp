/*
 * Keeps the state that SDL events need to become InputEvents: which mouse button and fingers are
 * down, which keys are down, which key-touch bindings are held or waiting to be pressed, and
 * whether text input and minimise are on. translate hands each SDL event to a helper for its kind,
 * and translateKey serves both the four keys of their own and the key-touch bindings;
 * translateScripted reuses it for scripted keys. pollEvents first presses bound keys that were
 * already down, then drains SDL's queue. Losing focus and starting text input cancel held touches,
 * so no touch outlives the key or button that held it.
 */
#include "InputTranslator.h"

#include "Log.h"

#include <SDL.h>

namespace platform {

// The bindings are rebuilt from scratch; a binding's index in keyTouches_ fixes its touch id, so a
// name that is left out shifts the ids of the bindings after it.
int InputTranslator::setKeyTouchBindings(const std::vector<KeyTouchBinding>& bindings) {
    keyTouches_.clear();
    for (const KeyTouchBinding& b : bindings) {
        SDL_Keycode code = SDL_GetKeyFromName(b.key.c_str());
        if (code == SDLK_UNKNOWN) {
            logLine("platform: unknown key '" + b.key + "' in a key binding; left out");
            continue;
        }
        const auto keycode = static_cast<std::int32_t>(code);
        const int down = findKeyDown(keycode);
        // pressPending is set only while text input is off, for a key already in keysDown_ that
        // was not pressed this frame; held starts false, so its touch goes down at the next
        // pressKeysStillDown.
        keyTouches_.push_back({keycode, b.x, b.y, b.taps, false, !textInput_ && down >= 0 && !keysDown_[down].thisFrame});
    }
    return static_cast<int>(keyTouches_.size());
}

// Used for touch events only, so text stays empty.
void InputTranslator::push(std::vector<InputEvent>& out, InputEvent::Type type, int id, ViewPoint p) {
    out.emplace_back();
    InputEvent& e = out.back();
    e.type = type;
    e.touchId = id;
    e.x = p.x;
    e.y = p.y;
}

void InputTranslator::translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Fingers already arrive as finger events; SDL's mouse copies of them are dropped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            // A down while already down, or an up while already up, is dropped, so touch 0 always
            // alternates between began and ended.
            if ((event.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) return;
            mouseDown_ = event.type == SDL_MOUSEBUTTONDOWN;
            // The position is kept for the TouchCancelled that losing focus sends.
            mouseLast_ = mapping_.windowToView(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
            push(out, mouseDown_ ? InputEvent::Type::TouchBegan : InputEvent::Type::TouchEnded, 0, mouseLast_);
            return;
        case SDL_MOUSEMOTION:
            // Motion with no button held is not a touch; only a drag reports TouchMoved.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            mouseLast_ = mapping_.windowToView(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
            push(out, InputEvent::Type::TouchMoved, 0, mouseLast_);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            translateFinger(event, out);
            return;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            translateKey(event, out);
            return;
        case SDL_TEXTINPUT: {
            out.emplace_back();
            out.back().type = InputEvent::Type::Text;
            out.back().text = event.text.text;
            return;
        }
        case SDL_TEXTEDITING: {
            out.emplace_back();
            out.back().type = InputEvent::Type::TextEditing;
            out.back().text = event.edit.text;
            return;
        }
        case SDL_WINDOWEVENT:
            translateWindow(event, out);
            return;
        case SDL_QUIT:
            out.emplace_back();
            out.back().type = InputEvent::Type::QuitRequested;
            return;
        case SDL_APP_LOWMEMORY:
            out.emplace_back();
            out.back().type = InputEvent::Type::LowMemory;
            return;
        default:
            return;
    }
}

void InputTranslator::translateFinger(const SDL_Event& event, std::vector<InputEvent>& out) {
    // Slot i of the three finger arrays holds one SDL finger, and its touch id is i + 1, so ids
    // run from 1 to 10.
    const std::int64_t finger = event.tfinger.fingerId;
    int slot = -1;
    for (int i = 0; i < kMaxFingers && slot < 0; ++i)
        if (fingerActive_[i] && fingers_[i] == finger) slot = i;
    const ViewPoint p = mapping_.normalizedToView(event.tfinger.x, event.tfinger.y);
    if (event.type == SDL_FINGERDOWN) {
        // A second down for a finger that is already tracked is ignored.
        if (slot >= 0) return;
        for (int i = 0; i < kMaxFingers && slot < 0; ++i)
            if (!fingerActive_[i]) slot = i;
        if (slot < 0) return;  // more fingers than a phone tracks
        fingerActive_[slot] = true;
        fingers_[slot] = finger;
        fingerLast_[slot] = p;
        push(out, InputEvent::Type::TouchBegan, slot + 1, p);
        return;
    }
    // A finger that never got a slot, such as an eleventh, is ignored for its moves and its up as
    // well.
    if (slot < 0) return;
    fingerLast_[slot] = p;
    // The slot is freed on up, so the next new finger may get the same id.
    if (event.type == SDL_FINGERUP) fingerActive_[slot] = false;
    push(out, event.type == SDL_FINGERUP ? InputEvent::Type::TouchEnded : InputEvent::Type::TouchMoved, slot + 1, p);
}

int InputTranslator::findKeyDown(std::int32_t keycode) const {
    for (std::size_t i = 0; i < keysDown_.size(); ++i)
        if (keysDown_[i].keycode == keycode) return static_cast<int>(i);
    return -1;
}

void InputTranslator::translateKey(const SDL_Event& event, std::vector<InputEvent>& out) {
    const bool down = event.type == SDL_KEYDOWN;
    const SDL_Keycode code = event.key.keysym.sym;
    const int known = findKeyDown(code);
    if (down && known < 0) {
        // keysDown_ is updated before the text-input check below, so it stays right while typing
        // and bindings set later can see the key.
        keysDown_.push_back({code, true});
    } else if (!down && known >= 0) {
        // Removal swaps in the last entry; the order of keysDown_ does not matter.
        keysDown_[known] = keysDown_.back();
        keysDown_.pop_back();
    }
    // Repeats of Escape, F1 and Return are dropped, so each press gives one event.
    if (down && !event.key.repeat && (code == SDLK_ESCAPE || code == SDLK_F1 || code == SDLK_RETURN)) {
        out.emplace_back();
        out.back().type = code == SDLK_ESCAPE ? InputEvent::Type::BackKey
                          : code == SDLK_F1   ? InputEvent::Type::MenuKey
                                              : InputEvent::Type::ReturnKey;
        return;
    }
    // A held Backspace repeats, as deleting does in any text field.
    if (down && code == SDLK_BACKSPACE) {
        out.emplace_back();
        out.back().type = InputEvent::Type::BackspaceKey;
        return;
    }
    // Past this point only bindings and key presses remain, and both rest while a text field has
    // the focus.
    if (textInput_) return;
    bool bound = false;
    for (std::size_t i = 0; i < keyTouches_.size(); ++i) {
        KeyTouch& k = keyTouches_[i];
        if (k.keycode != code) continue;
        bound = true;
        // The key's own event now decides, so a press still pending from setKeyTouchBindings is
        // dropped.
        k.pressPending = false;
        // Only a change of state presses or releases; key repeats find held equal to down and do
        // nothing.
        if (k.held != down) pressKeyTouch(i, down, k.taps, out);
    }
    // A bound key never also reports a KeyDown.
    if (keyPresses_ && down && !bound && !event.key.repeat && code != SDLK_UNKNOWN) {
        out.emplace_back();
        out.back().type = InputEvent::Type::KeyDown;
        out.back().text = SDL_GetKeyName(code);
    }
}

std::string InputTranslator::canonicalKeyName(const std::string& name) {
    const SDL_Keycode code = SDL_GetKeyFromName(name.c_str());
    return code == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(code));
}

void InputTranslator::pressKeyTouch(std::size_t index, bool down, int taps, std::vector<InputEvent>& out) {
    KeyTouch& k = keyTouches_[index];
    k.held = down;
    // The id is kKeyTouchIdBase plus the binding's index, e.g. 1002 for the third binding.
    const int id = kKeyTouchIdBase + static_cast<int>(index);
    // With taps 2 a press gives began, ended, began: one full tap and then a second touch left
    // held. A release gives only ended, because the loop needs down.
    for (int tap = 1; down && tap < taps; ++tap) {
        push(out, InputEvent::Type::TouchBegan, id, ViewPoint{k.x, k.y});
        push(out, InputEvent::Type::TouchEnded, id, ViewPoint{k.x, k.y});
    }
    push(out, down ? InputEvent::Type::TouchBegan : InputEvent::Type::TouchEnded, id, ViewPoint{k.x, k.y});
}

void InputTranslator::pressKeysStillDown(std::vector<InputEvent>& out) {
    for (std::size_t i = 0; i < keyTouches_.size(); ++i) {
        if (!keyTouches_[i].pressPending) continue;
        keyTouches_[i].pressPending = false;
        // One touch even for a double-tap binding: a key held on is a hold, not a second dodge.
        if (!keyTouches_[i].held && !textInput_) pressKeyTouch(i, true, 1, out);
    }
    // Clearing thisFrame after the pending presses makes every key pressed so far count as held
    // from before for the next setKeyTouchBindings.
    for (KeyDown& key : keysDown_) key.thisFrame = false;
}

void InputTranslator::translateWindow(const SDL_Event& event, std::vector<InputEvent>& out) {
    InputEvent::Type type;
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Key and button releases go to another window now, so nothing may stay pressed.
            cancelHeldTouches(out);
            // cancelHeldTouches has already run, so the cancels come before FocusLost in out.
            type = InputEvent::Type::FocusLost;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: type = InputEvent::Type::FocusGained; break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // A second minimise with no restore in between is not reported again.
            if (minimised_) return;
            minimised_ = true;
            type = InputEvent::Type::Minimised;
            break;
        // Leaving maximised is "restored" too, and a maximised window comes back "maximised": only
        // the way back from a minimise is a return to the foreground.
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (!minimised_) return;
            minimised_ = false;
            type = InputEvent::Type::Restored;
            break;
        // SDL sends its quit event only when the last window closes; a hidden loader window may be open.
        case SDL_WINDOWEVENT_CLOSE: type = InputEvent::Type::QuitRequested; break;
        default: return;
    }
    out.emplace_back();
    out.back().type = type;
}

void InputTranslator::setTextInput(bool on, std::vector<InputEvent>& out) {
    if (on == textInput_) return;
    textInput_ = on;
    if (on) {
        // Held key touches are cancelled first: translateKey ignores bindings while text input is
        // on, so their key releases would never end them.
        cancelHeldKeyTouches(out);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void InputTranslator::cancelHeldTouches(std::vector<InputEvent>& out) {
    // The releases of the keys down now go to another window, so the list starts empty again.
    keysDown_.clear();
    if (mouseDown_) {
        mouseDown_ = false;
        push(out, InputEvent::Type::TouchCancelled, 0, mouseLast_);
    }
    cancelHeldKeyTouches(out);
}

void InputTranslator::cancelHeldKeyTouches(std::vector<InputEvent>& out) {
    for (std::size_t i = 0; i < keyTouches_.size(); ++i) {
        // A pending press is dropped too, so a cancelled binding is not pressed at the next poll.
        keyTouches_[i].pressPending = false;
        if (!keyTouches_[i].held) continue;
        keyTouches_[i].held = false;
        push(out, InputEvent::Type::TouchCancelled, kKeyTouchIdBase + static_cast<int>(i),
             ViewPoint{keyTouches_[i].x, keyTouches_[i].y});
    }
}

void InputTranslator::translateScripted(const InputEvent& event, std::vector<InputEvent>& out) {
    if (event.type != InputEvent::Type::KeyDown && event.type != InputEvent::Type::KeyUp) {
        out.push_back(event);
        return;
    }
    const SDL_Keycode code = SDL_GetKeyFromName(event.text.c_str());
    if (code == SDLK_UNKNOWN) {
        logLine("platform: unknown key '" + event.text + "' in an input script; skipped");
        return;
    }
    // Zero-initialised, so repeat is 0 and each scripted press counts as a fresh one.
    SDL_Event key{};
    key.type = event.type == InputEvent::Type::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
    key.key.keysym.sym = code;
    // Going through translateKey updates keysDown_ and the bindings just as a real key would.
    translateKey(key, out);
}

void InputTranslator::waitForEvents(double seconds) {
    // Seconds round to the nearest millisecond, e.g. 0.0166 gives 17; the null event pointer
    // leaves the event queued.
    SDL_WaitEventTimeout(nullptr, seconds > 0 ? static_cast<int>(seconds * 1000.0 + 0.5) : 0);
}

void InputTranslator::pollEvents(std::vector<InputEvent>& out) {
    // Pending presses go first, so a release already waiting in SDL's queue comes after the press
    // it ends.
    pressKeysStillDown(out);
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, out);
}

}  // namespace platform
