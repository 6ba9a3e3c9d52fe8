#pragma once
// Scrolling widgets take a touch away from the buttons under the finger once it starts to scroll:
// every other handler is told the touch was cancelled (so a pressed button lets go without
// firing) and the widget keeps the touch as its own claim.
namespace engine {
class CCTouch;
class CCTouchDelegate;
}  // namespace engine

// `cancelling` is true while the others hear the cancel, so the claimer can ignore its own.
void claimTouchFromOthers(engine::CCTouchDelegate* claimer, engine::CCTouch* touch, bool& cancelling);
